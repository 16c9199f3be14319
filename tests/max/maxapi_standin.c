/* velk tests - a stand-in for Max's C API (MaxAPI.dll), for loading the Windows objects under
   Wine without Max. It is not Max: it implements, against the Max SDK's headers, exactly the
   functions that velk.mxe64, velk2D.mxe64 and velk3D.mxe64 import (MaxAPI.def lists them),
   in the way Max documents them, and a few functions of its own (standin_*, standin.h) through
   which the host program loads an object, sends it messages and hears what it says.

   What it does as Max does:
   - classes of the old API: setup() makes a class named after the file being loaded, addmess(),
     addbang(), addint(), addfloat() bind its methods; newobject() and freeobject();
   - typedmess() delivers a message as Max delivers one: "bang" to the bang method, "int" with
     its 64-bit integer to the int method, "float" with a double to the float method, a selector
     of the class's own (A_GIMME) or else the "anything" method, with the atom count passed as a
     long; A_CANT methods (assist, dblclick, loadbang) are not for messages;
   - outlet_new() puts each new outlet to the left of those made before (Max's outlets are made
     from right to left);
   - critical regions are recursive, as Windows critical sections are and as Max's are: a thread
     inside one may enter it again;
   - object_post() and object_error() format their text printf-style;
   - its functions may be called from several threads at once, as Max's main and scheduler
     threads call them; systhread_isaudiothread() is true on the thread the host says is the
     audio thread; critical_tryenter() enters a region only if no other thread is inside it.
   What it does not: patchers, boxes, the scheduler's real time (a clock set with clock_delay()
   runs when the host asks for due clocks), messages to inlets beyond the first. MSP's part,
   the signal chain and its perform routines, is the stand-in's MaxAudio.dll
   (maxaudio_standin.c).

   What it checks, beyond Max, and prints as a "stand-in:" line: an object that sends out of an
   outlet while its thread holds the object's own critical region (the patch may carry the
   message into an object that another thread holds while it sends into this one); a message
   that is still inside an object when freeing it returns, and a region freed while a thread is
   inside it; a message sent into an object that is being freed; a perform routine that
   enters a critical region (it could wait there for a message handler), sends a message or
   asks for memory. It stops the host at more atoms than outlet_anything()'s short can
   count. */

#include "ext.h"
#include "ext_obex.h"
#include "ext_critical.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "standin.h"

/* The stand-in's own tables (symbols, objects, outlets) are kept under one lock, never held
   while an object's method runs. */
static SRWLOCK tables = SRWLOCK_INIT;
static void tables_enter(void) { AcquireSRWLockExclusive(&tables); }
static void tables_exit(void) { ReleaseSRWLockExclusive(&tables); }

/* ---- symbols ------------------------------------------------------------------------------ */

typedef struct standin_symbol {
    t_symbol sym;
    struct standin_symbol *next;
} standin_symbol;

static standin_symbol *symbols[1024];

static unsigned hash_text(const char *s)
{
    unsigned h = 5381;
    while (*s) h = h * 33u + (unsigned char)*s++;
    return h % 1024u;
}

t_symbol *gensym(C74_CONST char *s)
{
    unsigned h = hash_text(s);
    standin_symbol *p;
    tables_enter();
    for (p = symbols[h]; p; p = p->next)
        if (strcmp(p->sym.s_name, s) == 0) break;
    if (!p) {
        p = (standin_symbol *)calloc(1, sizeof *p);
        p->sym.s_name = _strdup(s);
        p->next = symbols[h];
        symbols[h] = p;
    }
    tables_exit();
    return &p->sym;
}

/* ---- the audio thread's perform routines -------------------------------------------------- */

static _Thread_local int in_perform; /* MaxAudio.dll runs a perform routine on this thread */

void standin_set_in_perform(int yes) { in_perform = yes; }

static void complain(const char *what);

/* ---- memory ------------------------------------------------------------------------------- */

t_ptr sysmem_newptr(t_ptr_size size)
{
    if (in_perform) complain("a perform routine asked for memory");
    return (t_ptr)malloc(size ? size : 1);
}
void sysmem_freeptr(void *ptr) { free(ptr); }

/* ---- printing ----------------------------------------------------------------------------- */

static standin_print_fn print_line;

void standin_set_print(standin_print_fn fn) { print_line = fn; }

static void print_formatted(const char *prefix, C74_CONST char *fmt, va_list args)
{
    char text[4096];
    size_t n = strlen(prefix);
    memcpy(text, prefix, n);
    vsnprintf(text + n, sizeof text - n, fmt, args);
    if (print_line) print_line(text);
}

/* Max shows the text in its window; here a post is one line as it is, and an error one line
   with "error: " before it, as Pd prints pd_error(). */
void object_post(t_object *x, C74_CONST char *s, ...)
{
    va_list args;
    (void)x;
    va_start(args, s);
    print_formatted("", s, args);
    va_end(args);
}

void object_error(t_object *x, C74_CONST char *s, ...)
{
    va_list args;
    (void)x;
    va_start(args, s);
    print_formatted("error: ", s, args);
    va_end(args);
}

/* Max calls a method with the arguments its kind asks for. */
#define AS(type, fn) ((type)(void (*)(void))(fn))

static void fail(const char *what)
{
    char text[256];
    snprintf(text, sizeof text, "stand-in: %s", what);
    if (print_line) print_line(text);
    fflush(stdout);
    abort();
}

/* ---- classes ------------------------------------------------------------------------------ */

#define STANDIN_METHODS 64
#define STANDIN_INLETS 10

typedef struct standin_class {
    t_symbol *name;
    method newfn;
    method freefn;
    long size;
    t_symbol *aliases[8];
    int alias_count;
    t_messlist methods[STANDIN_METHODS];
    int method_count;
    method bang, intfn, floatfn;
    method inx[STANDIN_INLETS], ftx[STANDIN_INLETS];
    struct standin_class *next;
} standin_class;

static standin_class *classes;
static standin_class *current;    /* the class setup() made last: addmess() and co. add to it */
static t_symbol *loading_name;    /* the file being loaded names its class */
static standin_class proxy_class; /* proxies and typed inlets: objects without methods */

void standin_loading(const char *name) { loading_name = gensym(name); }

void setup(t_messlist **ident, method makefun, method freefun, t_getbytes_size size, method menufun,
           short type, ...)
{
    standin_class *c = (standin_class *)calloc(1, sizeof *c);
    (void)menufun;
    if (type != A_GIMME) fail("setup() with a creation type other than A_GIMME");
    c->name = loading_name ? loading_name : gensym("");
    c->newfn = makefun;
    c->freefn = freefun;
    c->size = (long)size;
    c->next = classes;
    classes = c;
    current = c;
    *ident = (t_messlist *)c;
}

void alias(char *name)
{
    if (!current || current->alias_count == 8) fail("alias() without a class, or too many");
    current->aliases[current->alias_count++] = gensym(name);
}

void addmess(method f, char *s, short type, ...)
{
    t_messlist *m;
    if (!current || current->method_count == STANDIN_METHODS) fail("addmess() without a class, or too many");
    m = &current->methods[current->method_count++];
    m->m_sym = gensym(s);
    m->m_fun = f;
    memset(m->m_type, 0, sizeof m->m_type);
    m->m_type[0] = (char)type;
}

void addbang(method f) { if (current) current->bang = f; }
void addint(method f) { if (current) current->intfn = f; }
void addfloat(method f) { if (current) current->floatfn = f; }
void addinx(method f, short n) { if (current && n > 0 && n < STANDIN_INLETS) current->inx[n] = f; }
void addftx(method f, short n) { if (current && n > 0 && n < STANDIN_INLETS) current->ftx[n] = f; }

static standin_class *class_of(t_object *op) { return (standin_class *)op->o_messlist; }

/* A fault of an object that the host can live past: one line, and the host goes on. */
static void complain(const char *what)
{
    char text[256];
    snprintf(text, sizeof text, "stand-in: %s", what);
    if (print_line) print_line(text);
}

/* ---- critical regions: recursive, as Max's are -------------------------------------------- */

/* A region is a Windows critical section, with who holds it, for the checks and the host. */
typedef struct standin_region {
    CRITICAL_SECTION section;
    volatile LONG owner;   /* the holding thread's id, 0 when free */
    long depth;            /* how often the owner has entered it */
    volatile LONG entries; /* how often any thread has entered it */
} standin_region;

static standin_region global_region;
static INIT_ONCE global_region_once = INIT_ONCE_STATIC_INIT;

static BOOL CALLBACK init_global_region(PINIT_ONCE once, PVOID param, PVOID *context)
{
    (void)once;
    (void)param;
    (void)context;
    InitializeCriticalSection(&global_region.section);
    return TRUE;
}

static standin_region *region(t_critical x)
{
    if (x) return (standin_region *)x;
    InitOnceExecuteOnce(&global_region_once, init_global_region, NULL, NULL);
    return &global_region;
}

static _Thread_local long region_depth; /* how deep the calling thread is inside regions */
static volatile LONG region_deepest;      /* the deepest any thread has been */
static _Thread_local struct standin_live *being_made; /* the object newobject() made last here */

static void attach_region(standin_region *r);

void critical_new(t_critical *x)
{
    standin_region *r = (standin_region *)calloc(1, sizeof *r);
    InitializeCriticalSection(&r->section);
    *x = &r->section;
    attach_region(r);
}

static void entered(standin_region *r)
{
    LONG deepest;
    InterlockedExchange(&r->owner, (LONG)GetCurrentThreadId());
    InterlockedIncrement(&r->entries);
    ++r->depth;
    ++region_depth;
    while ((deepest = region_deepest) < region_depth &&
           InterlockedCompareExchange(&region_deepest, region_depth, deepest) != deepest) {
    }
}

void critical_enter(t_critical x)
{
    standin_region *r = region(x);
    if (in_perform) complain("a perform routine entered a critical region: it may wait for a message handler");
    EnterCriticalSection(&r->section);
    entered(r);
}

/* Max's: 0 when the region was entered, non-zero when another thread is inside it. */
short critical_tryenter(t_critical x)
{
    standin_region *r = region(x);
    if (!TryEnterCriticalSection(&r->section)) return 1;
    entered(r);
    return 0;
}

void critical_exit(t_critical x)
{
    standin_region *r = region(x);
    --region_depth;
    if (--r->depth == 0) InterlockedExchange(&r->owner, 0);
    LeaveCriticalSection(&r->section);
}

void critical_free(t_critical x)
{
    standin_region *r = (standin_region *)x;
    if (!r) return;
    if (r->owner != 0) complain("critical_free() of a region that a thread is inside");
    DeleteCriticalSection(&r->section);
    free(r);
}

long standin_region_depth(void) { return region_depth; }
long standin_region_deepest(void) { return region_deepest; }

static volatile LONG lockout;
short lockout_set(short n) { return (short)InterlockedExchange(&lockout, n); }

/* ---- objects ------------------------------------------------------------------------------ */

/* Every object made by newobject() until it is freed: its critical region (made by
   critical_new() while the object is being made, as flext makes it), and how many messages
   are being delivered into it. */
typedef struct standin_live {
    t_object *op;
    standin_region *region;
    volatile LONG inside;
    volatile LONG freeing;
    struct standin_live *next;
} standin_live;

static standin_live *live_objects;

static standin_live *live_of(t_object *op)
{
    standin_live *l;
    tables_enter();
    for (l = live_objects; l && l->op != op; l = l->next) {
    }
    tables_exit();
    return l;
}

static void attach_region(standin_region *r)
{
    if (being_made && !being_made->region) being_made->region = r;
}

typedef struct standin_outlet {
    t_object *owner;
    unsigned long serial;
    int signal; /* made as a signal outlet, outlet_new(x, "signal") */
    struct standin_outlet *next;
} standin_outlet;

static standin_outlet *outlets;
static unsigned long outlet_serial;
static standin_outlet_fn outlet_hook;

void standin_set_outlet_hook(standin_outlet_fn fn) { outlet_hook = fn; }

void *newobject(void *maxclass)
{
    standin_class *c = (standin_class *)maxclass;
    t_object *op = (t_object *)calloc(1, (size_t)c->size);
    standin_live *l = (standin_live *)calloc(1, sizeof *l);
    op->o_messlist = (t_messlist *)c;
    l->op = op;
    tables_enter();
    l->next = live_objects;
    live_objects = l;
    tables_exit();
    being_made = l;
    return op;
}

static void remove_outlets(t_object *op)
{
    standin_outlet **p = &outlets;
    while (*p) {
        if ((*p)->owner == op) {
            standin_outlet *gone = *p;
            *p = gone->next;
            free(gone);
        } else {
            p = &(*p)->next;
        }
    }
}

/* Max frees an object on its main thread while another thread may be delivering a message
   into it; the object has to wait for that message itself. What is still inside when its
   free method returns is reported, and the object's memory then kept, so that the host can
   go on to say so. */
void freeobject(void *x)
{
    t_object *op = (t_object *)x;
    standin_class *c;
    standin_live *l, **p;
    if (!op) return;
    c = class_of(op);
    l = live_of(op);
    if (l) InterlockedExchange(&l->freeing, 1);
    if (c->freefn) AS(void (*)(t_object *), c->freefn)(op);
    if (l && l->inside != 0) {
        complain("an object's free method returned while a message was still inside it");
        return;
    }
    tables_enter();
    remove_outlets(op);
    for (p = &live_objects; *p; p = &(*p)->next)
        if (*p == l) {
            *p = l->next;
            break;
        }
    tables_exit();
    free(l);
    free(op);
}

void *outlet_new(void *x, C74_CONST char *s)
{
    standin_outlet *o = (standin_outlet *)calloc(1, sizeof *o);
    o->owner = (t_object *)x;
    o->signal = s && strcmp(s, "signal") == 0;
    tables_enter();
    o->serial = ++outlet_serial;
    o->next = outlets;
    outlets = o;
    tables_exit();
    return o;
}

/* Outlets count from the left; each outlet made later stands left of this one. */
static int outlet_index(const standin_outlet *o)
{
    int index = 0;
    const standin_outlet *p;
    tables_enter();
    for (p = outlets; p; p = p->next)
        if (p->owner == o->owner && p->serial > o->serial) ++index;
    tables_exit();
    return index;
}

int standin_outlet_count(t_object *op)
{
    int n = 0;
    const standin_outlet *p;
    tables_enter();
    for (p = outlets; p; p = p->next) n += p->owner == op;
    tables_exit();
    return n;
}

int standin_signal_outlet_count(t_object *op)
{
    int n = 0;
    const standin_outlet *p;
    tables_enter();
    for (p = outlets; p; p = p->next) n += p->owner == op && p->signal;
    tables_exit();
    return n;
}

void *outlet_anything(t_outlet *o, t_symbol *s, short ac, t_atom *av)
{
    const standin_outlet *out = (const standin_outlet *)o;
    const standin_live *l = live_of(out->owner);
    if (ac < 0) fail("outlet_anything() with a negative count: more atoms than a short counts");
    if (in_perform) complain("a perform routine sent a message");
    if (l && l->region && l->region->owner == (LONG)GetCurrentThreadId())
        complain("an object sent out of an outlet inside its own critical region");
    if (outlet_hook) outlet_hook(out->owner, outlet_index(out), s, ac, av);
    return NULL;
}

static void *new_proxy(void)
{
    t_object *op = (t_object *)calloc(1, sizeof(t_object));
    op->o_messlist = (t_messlist *)&proxy_class;
    return op;
}

void *intin(void *x, short n) { (void)x; (void)n; return new_proxy(); }
void *floatin(void *x, short n) { (void)x; (void)n; return new_proxy(); }
void *proxy_new(void *x, long id, long *stuffloc) { (void)x; (void)id; (void)stuffloc; return new_proxy(); }

static long current_inlet; /* messages arrive at the left inlet only */
long proxy_getinlet(t_object *master) { (void)master; return current_inlet; }

void standin_object_region(t_object *op, int enter)
{
    const standin_live *l = live_of(op);
    if (!l || !l->region) return;
    if (enter)
        critical_enter(&l->region->section);
    else
        critical_exit(&l->region->section);
}

unsigned long standin_region_holder(t_object *op)
{
    const standin_live *l = live_of(op);
    return l && l->region ? (unsigned long)l->region->owner : 0;
}

long standin_region_entries(t_object *op)
{
    const standin_live *l = live_of(op);
    return l && l->region ? (long)l->region->entries : 0;
}

/* ---- messages ----------------------------------------------------------------------------- */

static void deliver(t_object *op, t_symbol *msg, short argc, t_atom *argp)
{
    standin_class *c = class_of(op);
    int i;
    if (msg == gensym("bang") && argc == 0 && c->bang) {
        AS(void (*)(t_object *), c->bang)(op);
        return;
    }
    if (msg == gensym("int") && argc == 1 && argp[0].a_type == A_LONG && c->intfn) {
        AS(void (*)(t_object *, t_atom_long), c->intfn)(op, argp[0].a_w.w_long);
        return;
    }
    if (msg == gensym("float") && argc == 1 && argp[0].a_type == A_FLOAT && c->floatfn) {
        AS(void (*)(t_object *, double), c->floatfn)(op, argp[0].a_w.w_float);
        return;
    }
    for (i = 0; i < c->method_count; ++i) {
        const t_messlist *m = &c->methods[i];
        if (m->m_sym == msg && m->m_type[0] == A_GIMME) {
            AS(void (*)(t_object *, t_symbol *, long, t_atom *), m->m_fun)(op, msg, (long)argc, argp);
            return;
        }
    }
    for (i = 0; i < c->method_count; ++i) {
        const t_messlist *m = &c->methods[i];
        if (m->m_sym == gensym("anything") && m->m_type[0] == A_GIMME) {
            AS(void (*)(t_object *, t_symbol *, long, t_atom *), m->m_fun)(op, msg, (long)argc, argp);
            return;
        }
    }
    object_error(op, "%s: doesn't understand \"%s\"", c->name->s_name, msg->s_name);
}

void *typedmess(t_object *op, t_symbol *msg, short argc, t_atom *argp)
{
    standin_live *l = live_of(op);
    if (l && l->freeing) {
        complain("a message to an object that is being freed");
        return NULL;
    }
    if (l) InterlockedIncrement(&l->inside);
    deliver(op, msg, argc, argp);
    if (l) InterlockedDecrement(&l->inside);
    return NULL;
}

t_object *standin_new(const char *name, short argc, t_atom *argv)
{
    t_symbol *s = gensym(name);
    standin_class *c;
    int i;
    for (c = classes; c; c = c->next) {
        int known = c->name == s;
        for (i = 0; i < c->alias_count; ++i) known = known || c->aliases[i] == s;
        if (known) {
            t_object *op = AS(t_object * (*)(t_symbol *, long, t_atom *), c->newfn)(s, (long)argc, argv);
            being_made = NULL;
            return op;
        }
    }
    return NULL;
}

method standin_method(t_object *op, const char *name)
{
    standin_class *c = class_of(op);
    t_symbol *s = gensym(name);
    int i;
    for (i = 0; i < c->method_count; ++i) {
        const t_messlist *m = &c->methods[i];
        if (m->m_sym == s && m->m_type[0] == A_CANT) return m->m_fun;
    }
    return NULL;
}

/* The A_CANT method "assist", as Max calls it when the pointer rests on an inlet or outlet. */
int standin_assist(t_object *op, long which, long index, char *text)
{
    method assist = standin_method(op, "assist");
    text[0] = 0;
    if (!assist) return 0;
    AS(void (*)(t_object *, void *, long, long, char *), assist)(op, NULL, which, index, text);
    return 1;
}

/* ---- threads ------------------------------------------------------------------------------ */

static _Thread_local int audio_thread;

void standin_set_audio_thread(int yes) { audio_thread = yes; }
short systhread_isaudiothread(void) { return (short)audio_thread; }

/* ---- clocks: run when the host asks for due ones, not in real time -------------------------- */

typedef struct standin_clock {
    t_object ob; /* freed with freeobject() in Max; flext never frees its clocks */
    void *owner;
    method fn;
    int set;
    struct standin_clock *next;
} standin_clock;

static standin_clock *clocks;

t_clock *clock_new(void *obj, method fn)
{
    standin_clock *c = (standin_clock *)calloc(1, sizeof *c);
    c->ob.o_messlist = (t_messlist *)&proxy_class;
    c->owner = obj;
    c->fn = fn;
    tables_enter();
    c->next = clocks;
    clocks = c;
    tables_exit();
    return (t_clock *)c;
}

void clock_delay(t_clock *x, long n)
{
    (void)n; /* no real time here: a set clock is due at the host's next call */
    ((standin_clock *)x)->set = 1;
}

/* Only the host's main thread asks, as only Max's scheduler runs clocks. */
int standin_run_clocks(void)
{
    int ran = 0;
    standin_clock *c;
    for (c = clocks; c; c = c->next) {
        if (c->set) {
            c->set = 0;
            AS(void (*)(void *), c->fn)(c->owner);
            ++ran;
        }
    }
    return ran;
}
