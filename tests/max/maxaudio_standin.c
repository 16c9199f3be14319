/* velk tests - a stand-in for Max's audio API (MaxAudio.dll). flext's Max side links these for
   signal objects; velk's objects are not, so no call may ever arrive: each one stops the host. */
#include "ext.h"
#include "z_dsp.h"

#include <stdio.h>
#include <stdlib.h>

static void unexpected(const char *name)
{
    printf("stand-in: unexpected call of %s\n", name);
    fflush(stdout);
    abort();
}

void dsp_add64(t_object *chain, t_object *x, t_perfroutine64 f, long flags, void *userparam)
{
    (void)chain; (void)x; (void)f; (void)flags; (void)userparam;
    unexpected("dsp_add64");
}
void z_dsp_setup(t_pxobject *x, long nsignals) { (void)x; (void)nsignals; unexpected("z_dsp_setup"); }
void z_dsp_free(t_pxobject *x) { (void)x; unexpected("z_dsp_free"); }
void z_add_signalmethod(void) { unexpected("z_add_signalmethod"); }
