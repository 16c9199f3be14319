/* velk tests - a stand-in for Max's audio API (MaxAudio.dll): MSP's part of an object, for
   loading the signal objects under Wine without Max. It is not MSP: it implements, against the
   SDK's headers, exactly the functions that the objects import from MaxAudio.dll (MaxAudio.def
   lists them), in the way the SDK documents them, and a signal chain that the host program
   (max_host.cpp) starts, runs block by block on a thread of its choosing and stops
   (standin_dsp_*, standin.h).

   What it does as MSP does:
   - z_dsp_setup() makes an object a signal object with that many signal inlets (the left inlet
     among them), z_add_signalmethod() is the class's part (nothing to do here), sys_getsr()
     and sys_getblksize() answer the sample rate and the vector size of the chain;
   - starting DSP calls every signal object's "dsp64" method, on the starting thread, with the
     sample rate, the vector size and a count of connections per inlet and outlet; each
     dsp_add64() it makes adds its perform routine to the chain, in the objects' order;
   - a block calls every perform routine with double-precision buffers: one per signal inlet
     and one per signal outlet, an outlet's buffer the inlet's of the same index where there is
     one (MSP may compute in place, so an object must read its inputs before it writes);
   - z_dsp_free() takes the object out of the chain: it waits for a block in progress, and no
     perform routine of the object runs after it returns (an object frees the memory its
     perform routine uses after it).
   What it does not: patch cords between signal objects (the host fills the inlets' buffers and
   reads the outlets'), scheduler and audio settings, devices, real time.

   What it checks, beyond MSP, and prints as a "stand-in:" line (MaxAPI.dll checks the rest
   while a perform routine runs): a dsp_add64() outside the chain's start, an object that
   starts no perform routine, z_dsp_setup() of an object twice. */
#include "ext.h"
#include "z_dsp.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "standin.h"

static void complain(const char *what) { printf("stand-in: %s\n", what); fflush(stdout); }

/* A perform routine in the chain, and the buffers of its object. */
typedef struct standin_dsp_item {
    t_object *op;
    t_perfroutine64 perform;
    long flags;
    void *userparam;
    long ins, outs;
    double **in, **out;
    double *buffers; /* max(ins, outs) buffers of the vector size */
} standin_dsp_item;

static SRWLOCK chain_lock = SRWLOCK_INIT; /* shared while a block runs, exclusive to change the chain */
static standin_dsp_item *chain;
static long chain_length, chain_room;
static volatile LONG starting;      /* dsp_add64() is expected: a dsp64 method is running */
static t_object *started_object;    /* the object whose dsp64 method runs */
static double sample_rate = 44100;
static long vector_size = 64;

float sys_getsr(void) { return (float)sample_rate; }
int sys_getblksize(void) { return (int)vector_size; }

void z_add_signalmethod(void) {}

void z_dsp_setup(t_pxobject *x, long nsignals)
{
    if (x->z_count) complain("z_dsp_setup() of an object twice");
    x->z_count = (short)nsignals;
    x->z_disabled = 0;
    x->z_misc = 0;
}

void dsp_add64(t_object *dsp64, t_object *x, t_perfroutine64 f, long flags, void *userparam)
{
    standin_dsp_item *item;
    (void)dsp64;
    if (!starting || x != started_object) {
        complain("dsp_add64() outside an object's dsp64 method");
        return;
    }
    if (chain_length == chain_room) {
        chain_room = chain_room ? 2 * chain_room : 8;
        chain = (standin_dsp_item *)realloc(chain, (size_t)chain_room * sizeof *chain);
    }
    item = &chain[chain_length++];
    memset(item, 0, sizeof *item);
    item->op = x;
    item->perform = f;
    item->flags = flags;
    item->userparam = userparam;
}

static void free_item(standin_dsp_item *item)
{
    free(item->in);
    free(item->out);
    free(item->buffers);
}

/* The chain's lock, exclusively, with the chain emptied of the object's perform routines. */
void z_dsp_free(t_pxobject *x)
{
    long i, kept = 0;
    AcquireSRWLockExclusive(&chain_lock);
    for (i = 0; i < chain_length; ++i) {
        if (chain[i].op == (t_object *)x)
            free_item(&chain[i]);
        else
            chain[kept++] = chain[i];
    }
    chain_length = kept;
    ReleaseSRWLockExclusive(&chain_lock);
}

typedef void (*dsp64_method)(t_object *x, t_object *dsp64, short *count, double samplerate, long maxvectorsize,
                             long flags);

int standin_dsp_start(t_object **objects, int count, double samplerate, long vectorsize)
{
    int i;
    standin_dsp_stop();
    AcquireSRWLockExclusive(&chain_lock);
    sample_rate = samplerate;
    vector_size = vectorsize;
    for (i = 0; i < count; ++i) {
        t_object *op = objects[i];
        dsp64_method dsp64 = op ? (dsp64_method)(void (*)(void))standin_method(op, "dsp64") : NULL;
        long ins, outs, j, before = chain_length;
        short connections[256];
        if (!dsp64) continue;
        ins = ((t_pxobject *)op)->z_count;
        outs = standin_signal_outlet_count(op);
        for (j = 0; j < 256; ++j) connections[j] = 1; /* every inlet and outlet connected */
        started_object = op;
        InterlockedExchange(&starting, 1);
        dsp64(op, NULL, connections, samplerate, vectorsize, 0);
        InterlockedExchange(&starting, 0);
        if (chain_length == before) complain("a signal object started no perform routine");
        for (j = before; j < chain_length; ++j) {
            standin_dsp_item *item = &chain[j];
            long buffers = ins > outs ? ins : outs, k;
            item->ins = ins;
            item->outs = outs;
            item->buffers = (double *)calloc((size_t)(buffers ? buffers : 1) * (size_t)vectorsize, sizeof(double));
            item->in = (double **)calloc((size_t)(ins ? ins : 1), sizeof(double *));
            item->out = (double **)calloc((size_t)(outs ? outs : 1), sizeof(double *));
            for (k = 0; k < ins; ++k) item->in[k] = item->buffers + k * vectorsize;
            for (k = 0; k < outs; ++k) item->out[k] = item->buffers + k * vectorsize;
        }
    }
    i = (int)chain_length;
    ReleaseSRWLockExclusive(&chain_lock);
    return i;
}

void standin_dsp_stop(void)
{
    long i;
    AcquireSRWLockExclusive(&chain_lock);
    for (i = 0; i < chain_length; ++i) free_item(&chain[i]);
    chain_length = 0;
    ReleaseSRWLockExclusive(&chain_lock);
}

void standin_dsp_run(long frames, standin_block_fn around)
{
    long i;
    AcquireSRWLockShared(&chain_lock);
    if (frames > vector_size) frames = vector_size;
    for (i = 0; i < chain_length; ++i) {
        const standin_dsp_item *item = &chain[i];
        if (around) around(item->op, item->in, item->ins, item->out, item->outs, frames, 0);
        standin_set_in_perform(1);
        item->perform(item->op, NULL, item->in, item->ins, item->out, item->outs, frames, item->flags,
                      item->userparam);
        standin_set_in_perform(0);
        if (around) around(item->op, item->in, item->ins, item->out, item->outs, frames, 1);
    }
    ReleaseSRWLockShared(&chain_lock);
}
