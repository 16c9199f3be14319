// velk - flext's ordered map, usable both inside an external and in host-free builds.
//
// Inside an external, flext.h (compiled inline) already brings the map's implementation.
// In a host-free build (the model tests, the benchmarks) only the map is wanted, not the
// rest of flext, so the implementation is pulled in without flext.h and its host calls.
#ifndef VELK_MODEL_TABLE_MAP_H
#define VELK_MODEL_TABLE_MAP_H

#ifndef FLEXT_INLINE
#error "velk compiles flext inline: build with -DFLEXT_INLINE"
#endif

#include <flprefix.h>
#include <flstdc.h>
#include <flmap.h>

#ifndef __FLEXT_MAP_CPP
#  ifndef __FLEXT_H
#    define __FLEXT_H
#    define VELK_FLEXT_H_BORROWED
#  endif
#  include <flmap.cpp>
#  ifdef VELK_FLEXT_H_BORROWED
#    undef __FLEXT_H
#    undef VELK_FLEXT_H_BORROWED
#  endif
#endif

#endif
