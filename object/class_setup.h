// velk - class registration and the message table bound to the class.
#ifndef VELK_OBJECT_CLASS_SETUP_H
#define VELK_OBJECT_CLASS_SETUP_H

#include <iterator>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "messages.h"
#include "velkN.h"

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

template <int N, bool Signal>
void velkN<N, Signal>::reportSyntax(const Row &row) const
{
    if (row.syntax == messages::Syntax::bare)
        report("%s : %s", row.sel, row.usage);
    else
        report("%s - %s Syntax : %s", className, row.sel, row.usage);
}

// Every handler answers true: a message that reached one counts as handled, reported or not.
// Each is handed its row of the table, found by its place there, never by name.
// A message whose atoms do not fit the row's syntax is reported and goes no further.
// Running out of memory is reported here, for every handler, and never leaves through Pd:
// the handler stops where it was, and what it made so far is whole (the model's creations are
// all or nothing). A handler of an axis the class lacks is never registered, and its call is
// not even compiled.
#define VELK_GUARDED(minN, call)                                                                                       \
    velkN *o = table::self<velkN>(b);                                                                                  \
    if (o->beingFreed()) return true;                                                                                  \
    Running running(*o);                                                                                               \
    try {                                                                                                              \
        if constexpr (N >= (minN)) o->call;                                                                            \
    }                                                                                                                  \
    catch (const std::bad_alloc &) {                                                                                   \
        o->reportOutOfMemory(row);                                                                                     \
    }                                                                                                                  \
    catch (const std::length_error &) {                                                                                \
        o->reportOutOfMemory(row);                                                                                     \
    }                                                                                                                  \
    return true;
#define VELK_HANDLER_none(sel, minN, call)                                                                             \
    [](flext_base *b) {                                                                                                \
        const Row &row = messageTable()[messages::rowOf::sel];                                                         \
        VELK_GUARDED(minN, call)                                                                                       \
    },                                                                                                                 \
        nullptr
#define VELK_HANDLER_list(sel, minN, call)                                                                             \
    nullptr, [](flext_base *b, int argc, t_atom *argv) {                                                               \
        const Row &row = messageTable()[messages::rowOf::sel];                                                         \
        if (row.usage && !row.fits(argc, argv)) {                                                                      \
            table::self<velkN>(b)->reportSyntax(row);                                                                  \
            return true;                                                                                               \
        }                                                                                                              \
        VELK_GUARDED(minN, call)                                                                                       \
    }
#define VELK_ENTRY(sel, minN, kind, fewest, most, shape, syntax, usage, call)                                          \
    table::Entry{{#sel, minN, messages::Kind::kind, fewest, most, shape, messages::Syntax::syntax, usage},             \
                 VELK_HANDLER_##kind(sel, minN, call)},

// The whole message table (object/messages.h), in registration order, with the signal
// classes' own rows last: each row where messages::rowOf puts it. It also tells the reports of
// messages that match no entry which selectors take no arguments.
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
    static_assert(messages::rowOf::count == std::size(messages::rows) + std::size(messages::signalRows),
                  "a row per selector");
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
