/*
 * velk_testlib: test-only Pd objects used by the host test harness.
 *
 * Loaded as a library (pd ... -lib velk_testlib); velk_testlib_setup() is
 * the only exported symbol.  It registers:
 *
 *   [velkprobe TAG]  prints every message it receives to stderr as one line
 *                    "TAG: selector atom atom ..." (fflush'ed, any length).
 *                    Floats use %.9g so every 32-bit float round-trips; every
 *                    NaN prints as "nan" whatever its sign bit; infinities as
 *                    "inf"/"-inf"; negative zero as "-0"; subnormals by
 *                    their value, though Pd flushes them to zero in any
 *                    arithmetic (it runs with FTZ/DAZ set).  The selector is the
 *                    one Pd delivers: "bang", "float", "symbol", "list" or the
 *                    message name.
 *
 *   [velkatoms]      forwards any message unchanged, except that these
 *                    symbol atoms become floats, so a patch can send values
 *                    Pd's text parser cannot write:
 *                      @inf @-inf @nan        infinities, NaN
 *                      @big @-big             +-3e38
 *                      @huge @-huge           +-1e10
 *                      @max @-max             +-FLT_MAX
 *                      @min                   FLT_MIN (smallest normal)
 *                      @denorm                smallest subnormal
 *                      @-0                    negative zero
 *                    The selector stays, unless it is one of these: then
 *                    the message becomes a list (a float when it is the
 *                    only atom), as a message box makes of a leading
 *                    number.  "@@name" passes as the symbol "@name".
 *
 *   [velkfault]      drives the harness's own failure paths:
 *                    error TEXT  -> pd_error(x, TEXT)
 *                    post TEXT   -> post(TEXT)
 *                    log N TEXT  -> logpost(x, N, TEXT)
 *                    raw TEXT    -> TEXT on stderr, bypassing Pd's printing
 *                    env NAME    -> prints "velkfault: env NAME=VALUE" (or
 *                                   "velkfault: env NAME unset")
 *                    exit N      -> exit(N)
 *                    signal N    -> raise(N)
 *                    hang        -> never returns
 *                    overflow    -> writes one byte past a heap block (for
 *                                   checking that AddressSanitizer reports
 *                                   reach the harness)
 *                    sanitized   -> prints "velkfault: sanitized address"
 *                                   when built with -fsanitize=address,
 *                                   else "velkfault: sanitized none"
 *                    and prints "velkfault: freed" when it is destroyed.
 *
 *   [velkmeter]      bang -> the resident set of the Pd process, in MB, as a
 *                    float on its outlet (for the benchmarks).
 */

#define _POSIX_C_SOURCE 200809L

#include <m_pd.h>

#include <float.h>
#include <math.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#define VELK_EXPORT __attribute__((visibility("default")))

/* ------------------------------------------------------------------ */
/* growable text buffer                                               */

typedef struct _vtext {
    char *buf;
    size_t len;
    size_t cap;
    char local[512];
} t_vtext;

static void vtext_init(t_vtext *t)
{
    t->buf = t->local;
    t->len = 0;
    t->cap = sizeof(t->local);
    t->buf[0] = 0;
}

static void vtext_free(t_vtext *t)
{
    if (t->buf != t->local) free(t->buf);
    vtext_init(t);
}

static void vtext_append(t_vtext *t, const char *s, size_t n)
{
    if (t->len + n + 1 > t->cap) {
        size_t cap = t->cap * 2;
        char *nb;
        while (cap < t->len + n + 1) cap *= 2;
        if (t->buf == t->local) {
            nb = (char *)malloc(cap);
            if (nb) memcpy(nb, t->buf, t->len);
        }
        else
            nb = (char *)realloc(t->buf, cap);
        if (!nb) abort();
        t->buf = nb;
        t->cap = cap;
    }
    memcpy(t->buf + t->len, s, n);
    t->len += n;
    t->buf[t->len] = 0;
}

static void vtext_puts(t_vtext *t, const char *s) { vtext_append(t, s, strlen(s)); }

/* Pd runs with the SSE flush-to-zero and denormals-are-zero bits set, so
   converting a subnormal float to double would print it as 0.  Work from
   the bit pattern instead, which also keeps the sign of NaN out of it. */
#if PD_FLOATSIZE == 64
static void vtext_float(t_vtext *t, t_float f)
{
    char num[64];
    if (isnan(f))
        strcpy(num, "nan");
    else if (isinf(f))
        strcpy(num, f > 0 ? "inf" : "-inf");
    else
        snprintf(num, sizeof(num), "%.17g", f);
    vtext_puts(t, num);
}
#else
static void vtext_float(t_vtext *t, t_float f)
{
    char num[64];
    float g = (float)f;
    uint32_t bits, exponent, mantissa;
    int negative;
    memcpy(&bits, &g, sizeof(bits));
    negative = (bits >> 31) != 0;
    exponent = (bits >> 23) & 0xff;
    mantissa = bits & 0x7fffff;
    if (exponent == 0xff) {
        if (mantissa)
            strcpy(num, "nan");
        else
            strcpy(num, negative ? "-inf" : "inf");
    }
    else if (exponent == 0 && mantissa)
        snprintf(num, sizeof(num), "%.9g", (negative ? -1.0 : 1.0) * ldexp((double)mantissa, -149));
    else
        snprintf(num, sizeof(num), "%.9g", (double)g);
    vtext_puts(t, num);
}
#endif

static void vtext_atom(t_vtext *t, const t_atom *a)
{
    char other[64];
    switch (a->a_type) {
    case A_FLOAT:
        vtext_float(t, atom_getfloat(a));
        break;
    case A_SYMBOL:
        vtext_puts(t, a->a_w.w_symbol ? a->a_w.w_symbol->s_name : "");
        break;
    case A_POINTER:
        vtext_puts(t, "(pointer)");
        break;
    case A_DOLLAR:
        snprintf(other, sizeof(other), "$%d", a->a_w.w_index);
        vtext_puts(t, other);
        break;
    case A_DOLLSYM:
        vtext_puts(t, a->a_w.w_symbol ? a->a_w.w_symbol->s_name : "");
        break;
    case A_SEMI:
        vtext_puts(t, ";");
        break;
    case A_COMMA:
        vtext_puts(t, ",");
        break;
    default:
        snprintf(other, sizeof(other), "(atomtype %d)", (int)a->a_type);
        vtext_puts(t, other);
        break;
    }
}

static void vtext_atoms(t_vtext *t, int argc, const t_atom *argv)
{
    int i;
    for (i = 0; i < argc; i++) {
        if (i) vtext_puts(t, " ");
        vtext_atom(t, argv + i);
    }
}

/* one write per line, so nothing else on stderr lands inside it */
static void vtext_emit(t_vtext *t)
{
    vtext_puts(t, "\n");
    fwrite(t->buf, 1, t->len, stderr);
    fflush(stderr);
}

/* ------------------------------------------------------------------ */
/* [velkprobe TAG]                                                    */

static t_class *velkprobe_class;

typedef struct _velkprobe {
    t_object x_obj;
    char *x_tag;
} t_velkprobe;

static void *velkprobe_new(t_symbol *s, int argc, t_atom *argv)
{
    t_velkprobe *x = (t_velkprobe *)pd_new(velkprobe_class);
    t_vtext t;
    (void)s;
    vtext_init(&t);
    if (argc)
        vtext_atoms(&t, argc, argv);
    else
        vtext_puts(&t, "velkprobe");
    x->x_tag = strdup(t.buf);
    vtext_free(&t);
    return x;
}

static void velkprobe_free(t_velkprobe *x) { free(x->x_tag); }

static void velkprobe_anything(t_velkprobe *x, t_symbol *s, int argc, t_atom *argv)
{
    t_vtext t;
    vtext_init(&t);
    vtext_puts(&t, x->x_tag);
    vtext_puts(&t, ": ");
    vtext_puts(&t, s ? s->s_name : "");
    if (argc) {
        vtext_puts(&t, " ");
        vtext_atoms(&t, argc, argv);
    }
    vtext_emit(&t);
    vtext_free(&t);
}

/* ------------------------------------------------------------------ */
/* [velkatoms]                                                        */

static t_class *velkatoms_class;

typedef struct _velkatoms {
    t_object x_obj;
} t_velkatoms;

typedef struct _vnamed {
    const char *name;
    t_float value;
} t_vnamed;

static const t_vnamed velkatoms_table[] = {
    {"@inf", (t_float)INFINITY},
    {"@-inf", (t_float)-INFINITY},
    {"@nan", (t_float)NAN},
    {"@big", (t_float)3.0e38},
    {"@-big", (t_float)-3.0e38},
    {"@huge", (t_float)1e10},
    {"@-huge", (t_float)-1e10},
    {"@max", (t_float)FLT_MAX},
    {"@-max", (t_float)-FLT_MAX},
    {"@min", (t_float)FLT_MIN}, /* smallest normal */
    {"@denorm", (t_float)(FLT_MIN / 8388608.0)}, /* smallest subnormal */
    {"@-0", (t_float)-0.0},
    {NULL, 0},
};

/* 0 if the symbol is an ordinary one */
static int velkatoms_lookup(const t_symbol *s, t_float *f)
{
    const t_vnamed *e;
    if (!s || s->s_name[0] != '@') return 0;
    for (e = velkatoms_table; e->name; e++)
        if (!strcmp(s->s_name, e->name)) {
            *f = e->value;
            return 1;
        }
    return 0;
}

/* "@@name" -> "@name"; other symbols unchanged */
static t_symbol *velkatoms_unescape(t_symbol *s)
{
    if (s && s->s_name[0] == '@' && s->s_name[1] == '@') return gensym(s->s_name + 1);
    return s;
}

static void velkatoms_convert(t_atom *a)
{
    t_float f;
    if (a->a_type != A_SYMBOL) return;
    if (velkatoms_lookup(a->a_w.w_symbol, &f))
        SETFLOAT(a, f);
    else
        a->a_w.w_symbol = velkatoms_unescape(a->a_w.w_symbol);
}

#define VELKATOMS_STACK 64

static void velkatoms_anything(t_velkatoms *x, t_symbol *s, int argc, t_atom *argv)
{
    /* not static: the outlet may lead back into this object */
    t_atom stackvec[VELKATOMS_STACK];
    t_atom *vec = stackvec;
    int n = argc + 1, i;
    t_float f;
    int leading = velkatoms_lookup(s, &f);

    if (n > VELKATOMS_STACK) vec = (t_atom *)getbytes(n * sizeof(t_atom));
    if (leading) {
        SETFLOAT(vec, f);
        for (i = 0; i < argc; i++) vec[i + 1] = argv[i];
        for (i = 0; i < argc; i++) velkatoms_convert(vec + i + 1);
        if (argc == 0)
            outlet_float(x->x_obj.ob_outlet, f);
        else
            outlet_list(x->x_obj.ob_outlet, &s_list, argc + 1, vec);
    }
    else {
        for (i = 0; i < argc; i++) {
            vec[i] = argv[i];
            velkatoms_convert(vec + i);
        }
        outlet_anything(x->x_obj.ob_outlet, velkatoms_unescape(s), argc, vec);
    }
    if (vec != stackvec) freebytes(vec, n * sizeof(t_atom));
}

static void *velkatoms_new(void)
{
    t_velkatoms *x = (t_velkatoms *)pd_new(velkatoms_class);
    outlet_new(&x->x_obj, 0);
    return x;
}

/* ------------------------------------------------------------------ */
/* [velkfault]                                                        */

static t_class *velkfault_class;

typedef struct _velkfault {
    t_object x_obj;
} t_velkfault;

static void velkfault_text(t_vtext *t, int argc, const t_atom *argv)
{
    vtext_init(t);
    vtext_atoms(t, argc, argv);
}

static void velkfault_error(t_velkfault *x, t_symbol *s, int argc, t_atom *argv)
{
    t_vtext t;
    (void)s;
    velkfault_text(&t, argc, argv);
    pd_error(x, "%s", t.buf);
    vtext_free(&t);
}

static void velkfault_post(t_velkfault *x, t_symbol *s, int argc, t_atom *argv)
{
    t_vtext t;
    (void)x;
    (void)s;
    velkfault_text(&t, argc, argv);
    post("%s", t.buf);
    vtext_free(&t);
}

static void velkfault_log(t_velkfault *x, t_symbol *s, int argc, t_atom *argv)
{
    t_vtext t;
    int level = argc ? (int)atom_getfloat(argv) : PD_NORMAL;
    (void)s;
    velkfault_text(&t, argc ? argc - 1 : 0, argv + (argc ? 1 : 0));
    logpost(x, level, "%s", t.buf);
    vtext_free(&t);
}

static void velkfault_raw(t_velkfault *x, t_symbol *s, int argc, t_atom *argv)
{
    t_vtext t;
    (void)x;
    (void)s;
    velkfault_text(&t, argc, argv);
    vtext_emit(&t);
    vtext_free(&t);
}

static void velkfault_env(t_velkfault *x, t_symbol *name)
{
    const char *value = getenv(name->s_name);
    t_vtext t;
    (void)x;
    vtext_init(&t);
    vtext_puts(&t, "velkfault: env ");
    vtext_puts(&t, name->s_name);
    if (value) {
        vtext_puts(&t, "=");
        vtext_puts(&t, value);
    }
    else
        vtext_puts(&t, " unset");
    vtext_emit(&t);
    vtext_free(&t);
}

static void velkfault_exit(t_velkfault *x, t_floatarg code)
{
    (void)x;
    exit((int)code);
}

static void velkfault_signal(t_velkfault *x, t_floatarg sig)
{
    (void)x;
    raise((int)sig);
}

static void velkfault_hang(t_velkfault *x)
{
    (void)x;
    for (;;) sleep(1);
}

static void velkfault_overflow(t_velkfault *x)
{
    volatile size_t past = 16;
    char *block = (char *)malloc(16);
    (void)x;
    if (!block) return;
    block[past] = 1;
    free(block);
}

static void velkfault_sanitized(t_velkfault *x)
{
    (void)x;
#if defined(__SANITIZE_ADDRESS__)
    fputs("velkfault: sanitized address\n", stderr);
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    fputs("velkfault: sanitized address\n", stderr);
#else
    fputs("velkfault: sanitized none\n", stderr);
#endif
#else
    fputs("velkfault: sanitized none\n", stderr);
#endif
    fflush(stderr);
}

static void *velkfault_new(void) { return pd_new(velkfault_class); }

static void velkfault_free(t_velkfault *x)
{
    (void)x;
    fputs("velkfault: freed\n", stderr);
    fflush(stderr);
}

/* ------------------------------------------------------------------ */
/* [velkmeter]                                                        */

static t_class *velkmeter_class;

typedef struct _velkmeter {
    t_object x_obj;
} t_velkmeter;

/* the second field of /proc/self/statm: resident pages */
static void velkmeter_bang(t_velkmeter *x)
{
    long size = 0, resident = 0;
    FILE *f = fopen("/proc/self/statm", "r");
    if (f) {
        if (fscanf(f, "%ld %ld", &size, &resident) != 2) resident = 0;
        fclose(f);
    }
#ifdef _WIN32
    /* no /proc there (the benchmarks that read it run on Linux): 0 */
    outlet_float(x->x_obj.ob_outlet, 0);
#else
    outlet_float(x->x_obj.ob_outlet, (t_float)((double)resident * (double)sysconf(_SC_PAGESIZE) / 1048576.0));
#endif
}

static void *velkmeter_new(void)
{
    t_velkmeter *x = (t_velkmeter *)pd_new(velkmeter_class);
    outlet_new(&x->x_obj, &s_float);
    return x;
}

/* ------------------------------------------------------------------ */

VELK_EXPORT void velk_testlib_setup(void)
{
    velkprobe_class = class_new(gensym("velkprobe"), (t_newmethod)(void (*)(void))velkprobe_new,
                                (t_method)velkprobe_free, sizeof(t_velkprobe), CLASS_DEFAULT, A_GIMME, 0);
    class_addanything(velkprobe_class, velkprobe_anything);

    velkatoms_class =
        class_new(gensym("velkatoms"), (t_newmethod)velkatoms_new, 0, sizeof(t_velkatoms), CLASS_DEFAULT, 0);
    class_addanything(velkatoms_class, velkatoms_anything);

    velkfault_class = class_new(gensym("velkfault"), (t_newmethod)velkfault_new, (t_method)velkfault_free,
                                sizeof(t_velkfault), CLASS_DEFAULT, 0);
    class_addmethod(velkfault_class, (t_method)velkfault_error, gensym("error"), A_GIMME, 0);
    class_addmethod(velkfault_class, (t_method)velkfault_post, gensym("post"), A_GIMME, 0);
    class_addmethod(velkfault_class, (t_method)velkfault_log, gensym("log"), A_GIMME, 0);
    class_addmethod(velkfault_class, (t_method)velkfault_raw, gensym("raw"), A_GIMME, 0);
    class_addmethod(velkfault_class, (t_method)velkfault_env, gensym("env"), A_SYMBOL, 0);
    class_addmethod(velkfault_class, (t_method)velkfault_exit, gensym("exit"), A_FLOAT, 0);
    class_addmethod(velkfault_class, (t_method)velkfault_signal, gensym("signal"), A_FLOAT, 0);
    class_addmethod(velkfault_class, (t_method)velkfault_hang, gensym("hang"), 0);
    class_addmethod(velkfault_class, (t_method)velkfault_overflow, gensym("overflow"), 0);
    class_addmethod(velkfault_class, (t_method)velkfault_sanitized, gensym("sanitized"), 0);

    velkmeter_class =
        class_new(gensym("velkmeter"), (t_newmethod)velkmeter_new, 0, sizeof(t_velkmeter), CLASS_DEFAULT, 0);
    class_addbang(velkmeter_class, velkmeter_bang);
}
