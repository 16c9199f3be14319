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
     inside one may enter it again (an object's handler sends out of an outlet, the patch sends
     a message back into the same object, flext locks it once more);
   - object_post() and object_error() format their text printf-style.
   What it does not: patchers, boxes, the scheduler's real time (a clock set with clock_delay()
   runs when the host asks for due clocks), inlets beyond the first, DSP. */

#include "ext.h"
#include "ext_obex.h"
#include "ext_critical.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "standin.h"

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
    for (p = symbols[h]; p; p = p->next)
        if (strcmp(p->sym.s_name, s) == 0) return &p->sym;
    p = (standin_symbol *)calloc(1, sizeof *p);
    p->sym.s_name = _strdup(s);
    p->next = symbols[h];
    symbols[h] = p;
    return &p->sym;
}

/* ---- memory ------------------------------------------------------------------------------- */

t_ptr sysmem_newptr(t_ptr_size size) { return (t_ptr)malloc(size ? size : 1); }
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

/* ---- objects ------------------------------------------------------------------------------ */

typedef struct standin_outlet {
    t_object *owner;
    unsigned long serial;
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
    op->o_messlist = (t_messlist *)c;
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

void freeobject(void *x)
{
    t_object *op = (t_object *)x;
    standin_class *c;
    if (!op) return;
    c = class_of(op);
    if (c->freefn) AS(void (*)(t_object *), c->freefn)(op);
    remove_outlets(op);
    free(op);
}

void *outlet_new(void *x, C74_CONST char *s)
{
    standin_outlet *o = (standin_outlet *)calloc(1, sizeof *o);
    (void)s;
    o->owner = (t_object *)x;
    o->serial = ++outlet_serial;
    o->next = outlets;
    outlets = o;
    return o;
}

/* Outlets count from the left; each outlet made later stands left of this one. */
static int outlet_index(const standin_outlet *o)
{
    int index = 0;
    const standin_outlet *p;
    for (p = outlets; p; p = p->next)
        if (p->owner == o->owner && p->serial > o->serial) ++index;
    return index;
}

void *outlet_anything(t_outlet *o, t_symbol *s, short ac, t_atom *av)
{
    const standin_outlet *out = (const standin_outlet *)o;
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

/* ---- messages ----------------------------------------------------------------------------- */

void *typedmess(t_object *op, t_symbol *msg, short argc, t_atom *argp)
{
    standin_class *c = class_of(op);
    int i;
    if (msg == gensym("bang") && argc == 0 && c->bang) {
        AS(void (*)(t_object *), c->bang)(op);
        return NULL;
    }
    if (msg == gensym("int") && argc == 1 && argp[0].a_type == A_LONG && c->intfn) {
        AS(void (*)(t_object *, t_atom_long), c->intfn)(op, argp[0].a_w.w_long);
        return NULL;
    }
    if (msg == gensym("float") && argc == 1 && argp[0].a_type == A_FLOAT && c->floatfn) {
        AS(void (*)(t_object *, double), c->floatfn)(op, argp[0].a_w.w_float);
        return NULL;
    }
    for (i = 0; i < c->method_count; ++i) {
        const t_messlist *m = &c->methods[i];
        if (m->m_sym == msg && m->m_type[0] == A_GIMME) {
            AS(void (*)(t_object *, t_symbol *, long, t_atom *), m->m_fun)(op, msg, (long)argc, argp);
            return NULL;
        }
    }
    for (i = 0; i < c->method_count; ++i) {
        const t_messlist *m = &c->methods[i];
        if (m->m_sym == gensym("anything") && m->m_type[0] == A_GIMME) {
            AS(void (*)(t_object *, t_symbol *, long, t_atom *), m->m_fun)(op, msg, (long)argc, argp);
            return NULL;
        }
    }
    object_error(op, "%s: doesn't understand \"%s\"", c->name->s_name, msg->s_name);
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
        if (known)
            return AS(t_object * (*)(t_symbol *, long, t_atom *), c->newfn)(s, (long)argc, argv);
    }
    return NULL;
}

/* ---- critical regions: recursive, as Max's are -------------------------------------------- */

static CRITICAL_SECTION global_region;
static int global_region_ready;

static LPCRITICAL_SECTION region(t_critical x)
{
    if (x) return x;
    if (!global_region_ready) {
        InitializeCriticalSection(&global_region);
        global_region_ready = 1;
    }
    return &global_region;
}

static long region_depth; /* for the host: how deep the calling thread is inside regions */

void critical_new(t_critical *x)
{
    *x = (t_critical)malloc(sizeof(CRITICAL_SECTION));
    InitializeCriticalSection(*x);
}

static long region_deepest;

void critical_enter(t_critical x)
{
    EnterCriticalSection(region(x));
    if (++region_depth > region_deepest) region_deepest = region_depth;
}

void critical_exit(t_critical x)
{
    --region_depth;
    LeaveCriticalSection(region(x));
}

void critical_free(t_critical x)
{
    if (!x) return;
    DeleteCriticalSection(x);
    free(x);
}

long standin_region_depth(void) { return region_depth; }
long standin_region_deepest(void) { return region_deepest; }

static short lockout;
short lockout_set(short n)
{
    short was = lockout;
    lockout = n;
    return was;
}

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
    c->next = clocks;
    clocks = c;
    return (t_clock *)c;
}

void clock_delay(t_clock *x, long n)
{
    (void)n; /* no real time here: a set clock is due at the host's next call */
    ((standin_clock *)x)->set = 1;
}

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
