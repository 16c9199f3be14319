// velk - flext, compiled inline into the object.
#ifndef VELK_OBJECT_FLEXT_HOST_H
#define VELK_OBJECT_FLEXT_HOST_H

// flext's own method and attribute listings key a map by an int, which its map reads as a
// size_t; the compiler sees that inside flext. Our own maps use size_t keys.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#include <flext.h>
#pragma GCC diagnostic pop

#endif
