/* velk tests - the stand-in for Max's C API: its own functions, for the host program. */
#ifndef VELK_TESTS_MAX_STANDIN_H
#define VELK_TESTS_MAX_STANDIN_H

#ifdef __cplusplus
extern "C" {
#endif

/* every line Max would show in its window, one call per line */
typedef void (*standin_print_fn)(const char *line);
void standin_set_print(standin_print_fn fn);

/* every message an object sends out of one of its outlets (0 = leftmost) */
typedef void (*standin_outlet_fn)(t_object *owner, int outlet, const t_symbol *s, short ac, const t_atom *av);
void standin_set_outlet_hook(standin_outlet_fn fn);

/* names the class that the next setup() makes: Max names it after the file it loads */
void standin_loading(const char *name);
/* an object of the class so named, made as Max makes one for a box; NULL if it fails */
t_object *standin_new(const char *name, short argc, t_atom *argv);
/* runs the clocks set since the last call; how many ran */
int standin_run_clocks(void);
/* how deep the calling thread is inside critical regions */
long standin_region_depth(void);
/* the deepest any thread has been */
long standin_region_deepest(void);
/* the id of the thread inside the object's own critical region, 0 if none */
unsigned long standin_region_holder(t_object *op);
/* how many outlets the object has */
int standin_outlet_count(t_object *op);
/* the object's assist text of inlet (which 1) or outlet (which 2) index into text (at least
   512 bytes), as Max asks for it; 0 if the object has no assist method */
int standin_assist(t_object *op, long which, long index, char *text);
/* whether the calling thread is the audio thread (systhread_isaudiothread()) */
void standin_set_audio_thread(int yes);

#ifdef __cplusplus
}
#endif

#endif
