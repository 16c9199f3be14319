// velk - the Id that names a group of masses or links.
#ifndef VELK_MODEL_ID_H
#define VELK_MODEL_ID_H

namespace velk {

// An opaque handle given by the host layer (an interned symbol in Pd and Max): the model only
// compares Ids for identity and orders them as addresses, and never looks inside one.
using Id = const void *;

}  // namespace velk

#endif
