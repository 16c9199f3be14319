// velk - a row of the message table (object/messages.h) as the class binds it: the selector,
// the syntax its atoms must fit, and the handler flext calls.
#ifndef VELK_OBJECT_TABLE_H
#define VELK_OBJECT_TABLE_H

#include "flext_host.h"

#include "atoms.h"
#include "messages.h"

namespace velk {

namespace table {

template <class Obj>
Obj *self(flext_base *b)
{
    return static_cast<Obj *>(b);
}

using NoneHandler = bool (*)(flext_base *);
using ListHandler = bool (*)(flext_base *, int, t_atom *);

// One row of the message table, bound for the class: matched either only by a message without
// atoms (none) or by a message with any atoms (list), in the classes of at least minN axes.
struct Entry : messages::Signature {
    NoneHandler none;
    ListHandler list;

    // Whether the atoms have the count and the shape that the handler reads.
    bool fits(int argc, const t_atom *argv) const
    {
        if (fewest != messages::anyCount && (argc < fewest || argc > most)) return false;
        for (int i = 0; shape[i] && i < argc; ++i) {
            if (shape[i] == 's' && !isSymbol(argv[i])) return false;
            if (shape[i] == 'n' && !isNumber(argv[i])) return false;
        }
        return true;
    }
};

}  // namespace table

}  // namespace velk

#endif
