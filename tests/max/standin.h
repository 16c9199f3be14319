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
/* how often any thread has entered the object's own critical region */
long standin_region_entries(t_object *op);
/* how many outlets the object has */
int standin_outlet_count(t_object *op);
/* the object's assist text of inlet (which 1) or outlet (which 2) index into text (at least
   512 bytes), as Max asks for it; 0 if the object has no assist method */
int standin_assist(t_object *op, long which, long index, char *text);
/* whether the calling thread is the audio thread (systhread_isaudiothread()) */
void standin_set_audio_thread(int yes);
/* how many of the object's outlets are signal outlets (they stand left of the others) */
int standin_signal_outlet_count(t_object *op);
/* the object's A_CANT method of that name ("dsp64", "assist"), NULL if it has none */
method standin_method(t_object *op, const char *name);
/* whether the calling thread is inside a perform routine (MaxAudio.dll says so) */
void standin_set_in_perform(int yes);
/* the calling thread enters (enter 1) or leaves (0) the object's own critical region, as a
   message handler that takes long would hold it */
void standin_object_region(t_object *op, int enter);

/* MaxAudio.dll's own: the signal chain. Starting it calls the dsp64 method of each object
   given that has one, in their order, as MSP does when DSP starts; returns how many perform
   routines the chain holds. Starting again starts anew; stopping empties the chain. */
int standin_dsp_start(t_object **objects, int count, double samplerate, long vectorsize);
void standin_dsp_stop(void);
/* One block of frames samples (at most the vector size): every perform routine in turn, each
   between two calls of around (if given) with its object's buffers: before it (after 0), when
   the host fills the inlets' buffers, and after it (after 1), when the host reads the
   outlets'. The chain does not change meanwhile. */
typedef void (*standin_block_fn)(t_object *op, double **in, long ins, double **out, long outs, long frames,
                                 int after);
void standin_dsp_run(long frames, standin_block_fn around);

#ifdef __cplusplus
}
#endif

#endif
