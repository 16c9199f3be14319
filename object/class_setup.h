// velk - class registration and the message table bound to the class.
#ifndef VELK_OBJECT_CLASS_SETUP_H
#define VELK_OBJECT_CLASS_SETUP_H

#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "messages.h"

namespace velk {

template <int N, bool Signal>
flext_obj *velkN<N, Signal>::__init__(int argc, t_atom *argv)
{
    return new velkN<N, Signal>(argc, argv);
}

// Under its name and, in Pd, under the library-qualified one: Pd's loader creates
// [velk/velk2D] from velk/velk2D.pd_linux in any folder of its path and then asks for the
// class by that name. A signal class has its left inlet take signals as well as messages.
template <int N, bool Signal>
void velkN<N, Signal>::registerClass()
{
#if FLEXT_SYS == FLEXT_SYS_PD
    static const std::string names = std::string(className) + " velk/" + className;
#else
    static const std::string names = className;
#endif
    flext_obj::obj_add(false, Signal, false, FLEXT_ATTRIBUTES, className, names.c_str(), &velkN::__setup__,
                       &velkN::__init__, &velkN::__free__, FLEXTTPN_VAR, FLEXTTPN_NULL);
}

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

// The entry of a selector of the table.
template <int N, bool Signal>
const table::Entry &velkN<N, Signal>::entryOf(const char *sel)
{
    for (const table::Entry &e : messageTable())
        if (std::strcmp(e.sel, sel) == 0) return e;
    throw std::logic_error(std::string("no message ") + sel);
}

template <int N, bool Signal>
void velkN<N, Signal>::reportSyntax(const char *sel) const
{
    const table::Entry &e = entryOf(sel);
    if (e.syntax == messages::Syntax::bare)
        report("%s : %s", e.sel, e.usage);
    else
        report("%s - %s Syntax : %s", className, e.sel, e.usage);
}

// Every handler answers true: a message that reached one counts as handled, reported or not.
// A message whose atoms do not fit the row's syntax is reported and goes no further.
// Running out of memory is reported here, for every handler, and never leaves through Pd:
// the handler stops where it was, and what it made so far is whole (the model's creations are
// all or nothing). A handler of an axis the class lacks is never registered, and its call is
// not even compiled.
#define VELK_GUARDED(sel, minN, call)                                                                                  \
    velkN *o = table::self<velkN>(b);                                                                                  \
    if (o->beingFreed()) return true;                                                                                  \
    Running running(*o);                                                                                               \
    try {                                                                                                              \
        if constexpr (N >= (minN)) o->call;                                                                            \
    }                                                                                                                  \
    catch (const std::bad_alloc &) {                                                                                   \
        o->reportOutOfMemory(sel);                                                                                     \
    }                                                                                                                  \
    catch (const std::length_error &) {                                                                                \
        o->reportOutOfMemory(sel);                                                                                     \
    }                                                                                                                  \
    return true;
#define VELK_HANDLER_none(sel, minN, call) [](flext_base *b) { VELK_GUARDED(sel, minN, call) }, nullptr
#define VELK_HANDLER_list(sel, minN, call)                                                                             \
    nullptr, [](flext_base *b, int argc, t_atom *argv) {                                                               \
        static const table::Entry &entry = entryOf(sel);                                                               \
        if (entry.usage && !entry.fits(argc, argv)) {                                                                  \
            table::self<velkN>(b)->reportSyntax(sel);                                                                  \
            return true;                                                                                               \
        }                                                                                                              \
        VELK_GUARDED(sel, minN, call)                                                                                  \
    }
#define VELK_ENTRY(sel, minN, kind, fewest, most, shape, syntax, usage, call)                                          \
    table::Entry{{sel, minN, messages::Kind::kind, fewest, most, shape, messages::Syntax::syntax, usage},              \
                 VELK_HANDLER_##kind(sel, minN, call)},

// The whole message table (object/messages.h), in registration order, with the signal
// classes' own rows last. It also tells the reports of messages that match no entry which
// selectors take no arguments.
template <int N, bool Signal>
const std::vector<table::Entry> &velkN<N, Signal>::messageTable()
{
    using messages::anyCount;
    using messages::perN;
    static const std::vector<table::Entry> entries = [] {
        std::vector<table::Entry> rows = {VELK_MESSAGES(VELK_ENTRY)};
        if constexpr (Signal) rows.insert(rows.end(), {VELK_SIGNAL_MESSAGES(VELK_ENTRY)});
        return rows;
    }();
    return entries;
}

#undef VELK_GUARDED
#undef VELK_HANDLER_none
#undef VELK_HANDLER_list
#undef VELK_ENTRY

template <int N, bool Signal>
void velkN<N, Signal>::setup(t_classid c)
{
    for (int i = 0; i < outSelectorCount; ++i) out[i] = gensym(const_cast<char *>(outSelectorNames[i]));
    for (const table::Entry &e : messageTable()) {
        if (e.minN > N) continue;
        const t_symbol *sel = gensym(const_cast<char *>(e.sel));
        if (e.none) {
            flext_base::AddMethod(c, 0, sel, e.none);
            withoutArguments.push_back(sel);
        }
        else
            flext_base::AddMethod(c, 0, sel, e.list);
    }
    if constexpr (Signal) withoutFlextEnable(c);
}

// Whatever matched no entry of the table (flext has tried every reading of it by then).
template <int N, bool Signal>
bool velkN<N, Signal>::CbMethodResort(int, const t_symbol *s, int, const t_atom *)
{
    const char *sel = s ? GetString(s) : "";
    for (const t_symbol *bare : withoutArguments)
        if (bare == s) {
            report("%s - %s : Takes no arguments", className, sel);
            return true;
        }
    report("%s - %s : Unknown message", className, sel);
    return true;
}

}  // namespace velk

#endif
