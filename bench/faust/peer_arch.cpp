// The architecture file of the peer benchmark (faust -a): the generated class, and a function
// that makes one, named by the build (VELK_PEER_MAKE).
#include "bench/faust/peer_dsp.h"

<<includeIntrinsic>>

<<includeclass>>

dsp *VELK_PEER_MAKE() { return new FAUSTCLASS(); }
