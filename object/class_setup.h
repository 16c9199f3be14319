// velk - class registration and the message table.
#ifndef VELK_OBJECT_CLASS_SETUP_H
#define VELK_OBJECT_CLASS_SETUP_H

#include <new>
#include <stdexcept>
#include <string>

namespace velk {

template <int N>
flext_obj *velkN<N>::__init__(int argc, t_atom *argv)
{
    return new velkN<N>(argc, argv);
}

// Under its name and, in Pd, under the library-qualified one: Pd's loader creates
// [velk/velk2D] from velk/velk2D.pd_linux in any folder of its path and then asks for the
// class by that name.
template <int N>
void velkN<N>::registerClass()
{
#if FLEXT_SYS == FLEXT_SYS_PD
    static const std::string names = std::string(className) + " velk/" + className;
#else
    static const std::string names = className;
#endif
    flext_obj::obj_add(false, false, false, FLEXT_ATTRIBUTES, className, names.c_str(), &velkN::__setup__,
                       &velkN::__init__, &velkN::__free__, FLEXTTPN_VAR, FLEXTTPN_NULL);
}

namespace table {

template <class Obj>
Obj *self(flext_base *b) { return static_cast<Obj *>(b); }

using NoneHandler = bool (*)(flext_base *);
using ListHandler = bool (*)(flext_base *, int, t_atom *);

// One selector of the table: matched either only by a message without atoms (none) or by a
// message with any atoms (list), in the classes of at least minN axes.
struct Entry {
    const char *sel;
    int minN;
    NoneHandler none;
    ListHandler list;
};

} // namespace table

// Every handler answers true: a message that reached one counts as handled, reported or not.
// Running out of memory is reported here, for every handler, and never leaves through Pd:
// the handler stops where it was, and what it made so far is whole (the model's creations are
// all or nothing). A handler of an axis the class lacks is never registered, and its call is
// not even compiled.
#define VELK_GUARDED(sel, minN, call)                                                                                  \
    velkN *o = table::self<velkN>(b);                                                                                  \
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
#define VELK_NONE(sel, minN, call)                                                                                     \
    table::Entry { sel, minN, [](flext_base *b) { VELK_GUARDED(sel, minN, call) }, nullptr }
#define VELK_LIST(sel, minN, call)                                                                                     \
    table::Entry                                                                                                       \
    {                                                                                                                  \
        sel, minN, nullptr, [](flext_base *b, int argc, t_atom *argv) {                                                \
            (void)argc, (void)argv;                                                                                    \
            VELK_GUARDED(sel, minN, call)                                                                              \
        }                                                                                                              \
    }

// The whole message table, in registration order. It also tells the reports of messages
// that match no entry which selectors take no arguments.
template <int N>
const std::vector<table::Entry> &velkN<N>::messageTable()
{
    static const std::vector<table::Entry> entries = {
        VELK_NONE("bang", 1, m_bang()),
        VELK_NONE("reset", 1, m_reset()),
        VELK_LIST("forceX", 1, m_force(argc, argv, 0, "forceX")),
        VELK_LIST("posX", 1, m_pos(argc, argv, 0, "posX")),
        VELK_LIST("Xmax", 1, m_limit(argc, argv, 0, 1, "Xmax")),
        VELK_LIST("Xmin", 1, m_limit(argc, argv, 0, 0, "Xmin")),
        VELK_LIST("forceN", 1, m_forceN(argc, argv)),
        VELK_LIST("posN", 1, m_posN(argc, argv)),
        VELK_LIST("Nmax", 1, m_limitN(argc, argv, 1, "Nmax")),
        VELK_LIST("Nmin", 1, m_limitN(argc, argv, 0, "Nmin")),
        VELK_NONE("massesPosL", 1, m_mass_dumpl()),
        VELK_NONE("massesPosXL", 1, m_mass_dump_xl()),
        VELK_LIST("forceY", 2, m_force(argc, argv, 1, "forceY")),
        VELK_LIST("posY", 2, m_pos(argc, argv, 1, "posY")),
        VELK_LIST("Ymax", 2, m_limit(argc, argv, 1, 1, "Ymax")),
        VELK_LIST("Ymin", 2, m_limit(argc, argv, 1, 0, "Ymin")),
        VELK_NONE("massesPosYL", 2, m_mass_dump_yl()),
        VELK_LIST("grabMass", 2, m_grab_mass(argc, argv)),
        VELK_LIST("forceZ", 3, m_force(argc, argv, 2, "forceZ")),
        VELK_LIST("posZ", 3, m_pos(argc, argv, 2, "posZ")),
        VELK_LIST("Zmax", 3, m_limit(argc, argv, 2, 1, "Zmax")),
        VELK_LIST("Zmin", 3, m_limit(argc, argv, 2, 0, "Zmin")),
        VELK_NONE("massesPosZL", 3, m_mass_dump_zl()),
        VELK_LIST("setMobile", 1, m_set_mobile(argc, argv, true, "setMobile")),
        VELK_LIST("setFixed", 1, m_set_mobile(argc, argv, false, "setFixed")),
        VELK_LIST("setMassId", 1, m_setMassId(argc, argv)),
        VELK_LIST("setLinkId", 1, m_setLinkId(argc, argv)),
        VELK_LIST("setK", 1, m_setK(argc, argv)),
        VELK_LIST("setD", 1, m_setD(argc, argv)),
        VELK_LIST("setL", 1, m_setL(argc, argv)),
        VELK_LIST("setD2", 1, m_setD2(argc, argv)),
        VELK_LIST("mass", 1, m_mass(argc, argv)),
        VELK_LIST("link", 1, m_link(argc, argv)),
        VELK_LIST("iLink", 1, m_ilink(argc, argv)),
        VELK_LIST("tLink", 1, m_tlink(argc, argv)),
        VELK_LIST("nLink", 1, m_nlink(argc, argv)),
        VELK_LIST("get", 1, m_get(argc, argv)),
        VELK_LIST("deleteLink", 1, m_delete_link(argc, argv)),
        VELK_LIST("deleteMass", 1, m_delete_mass(argc, argv)),
        VELK_NONE("infosL", 1, m_info_dumpl()),
        VELK_NONE("massesForcesL", 1, m_force_dumpl()),
        VELK_NONE("massesSpeedsL", 1, m_speed_dumpl()),
        VELK_NONE("linksPosL", 1, m_link_pos_dumpl()),
        VELK_NONE("linksLenghtsL", 1, m_link_length_dumpl()),
        VELK_NONE("save", 1, m_save()),
        VELK_LIST("restoreLimits", 1, m_restore_limits(argc, argv)),
        VELK_LIST("restoreMass", 1, m_restore_mass(argc, argv)),
        VELK_LIST("restoreLink", 1, m_restore_link(argc, argv)),
        VELK_LIST("restoreNumbers", 1, m_restore_numbers(argc, argv)),
    };
    return entries;
}

#undef VELK_GUARDED
#undef VELK_NONE
#undef VELK_LIST

template <int N>
void velkN<N>::setup(t_classid c)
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
}

// Whatever matched no entry of the table (flext has tried every reading of it by then).
template <int N>
bool velkN<N>::CbMethodResort(int, const t_symbol *s, int, const t_atom *)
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

} // namespace velk

#endif
