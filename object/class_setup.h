// velk - class registration and the message table.
#ifndef VELK_OBJECT_CLASS_SETUP_H
#define VELK_OBJECT_CLASS_SETUP_H

#include <string>

namespace velk {

template <int N>
flext_obj *velkN<N>::__init__(int argc, t_atom *argv)
{
    return new velkN<N>(argc, argv);
}

// Under its name and under the library-qualified one: Pd's loader creates [velk/velk2D] from
// velk/velk2D.pd_linux in any folder of its path and then asks for the class by that name.
template <int N>
void velkN<N>::registerClass()
{
    static const std::string names = std::string(className) + " velk/" + className;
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
#define VELK_NONE(call)                                                                                                \
    table::NoneHandler([](flext_base *b) {                                                                             \
        velkN *o = table::self<velkN>(b);                                                                              \
        Running running(*o);                                                                                           \
        o->call;                                                                                                       \
        return true;                                                                                                   \
    })
#define VELK_LIST(call)                                                                                                \
    table::ListHandler([](flext_base *b, int argc, t_atom *argv) {                                                     \
        velkN *o = table::self<velkN>(b);                                                                              \
        Running running(*o);                                                                                           \
        o->call;                                                                                                       \
        return true;                                                                                                   \
    })

// Handlers of an axis the class may lack: never called there, and not even compiled.
#define VELK_NONE_AXIS(axis, call)                                                                                     \
    table::NoneHandler([](flext_base *b) {                                                                             \
        velkN *o = table::self<velkN>(b);                                                                              \
        Running running(*o);                                                                                           \
        if constexpr ((axis) < N) o->call;                                                                             \
        return true;                                                                                                   \
    })
#define VELK_LIST_AXIS(axis, call)                                                                                     \
    table::ListHandler([](flext_base *b, int argc, t_atom *argv) {                                                     \
        velkN *o = table::self<velkN>(b);                                                                              \
        Running running(*o);                                                                                           \
        if constexpr ((axis) < N) o->call;                                                                             \
        else (void)argc, (void)argv;                                                                                   \
        return true;                                                                                                   \
    })

// The whole message table, in registration order. It also tells the reports of messages
// that match no entry which selectors take no arguments.
template <int N>
const std::vector<table::Entry> &velkN<N>::messageTable()
{
    static const std::vector<table::Entry> entries = {
        {"bang", 1, VELK_NONE(m_bang()), nullptr},
        {"reset", 1, VELK_NONE(m_reset()), nullptr},
        {"forceX", 1, nullptr, VELK_LIST(m_force(argc, argv, 0, "forceX"))},
        {"posX", 1, nullptr, VELK_LIST(m_pos(argc, argv, 0, "posX"))},
        {"Xmax", 1, nullptr, VELK_LIST(m_limit(argc, argv, 0, 1, "Xmax"))},
        {"Xmin", 1, nullptr, VELK_LIST(m_limit(argc, argv, 0, 0, "Xmin"))},
        {"forceN", 1, nullptr, VELK_LIST(m_forceN(argc, argv))},
        {"posN", 1, nullptr, VELK_LIST(m_posN(argc, argv))},
        {"Nmax", 1, nullptr, VELK_LIST(m_limitN(argc, argv, 1, "Nmax"))},
        {"Nmin", 1, nullptr, VELK_LIST(m_limitN(argc, argv, 0, "Nmin"))},
        {"massesPosL", 1, VELK_NONE(m_mass_dumpl()), nullptr},
        {"massesPosXL", 1, VELK_NONE(m_mass_dump_xl()), nullptr},
        {"forceY", 2, nullptr, VELK_LIST_AXIS(1, m_force(argc, argv, 1, "forceY"))},
        {"posY", 2, nullptr, VELK_LIST_AXIS(1, m_pos(argc, argv, 1, "posY"))},
        {"Ymax", 2, nullptr, VELK_LIST_AXIS(1, m_limit(argc, argv, 1, 1, "Ymax"))},
        {"Ymin", 2, nullptr, VELK_LIST_AXIS(1, m_limit(argc, argv, 1, 0, "Ymin"))},
        {"massesPosYL", 2, VELK_NONE_AXIS(1, m_mass_dump_yl()), nullptr},
        {"grabMass", 2, nullptr, VELK_LIST_AXIS(1, m_grab_mass(argc, argv))},
        {"forceZ", 3, nullptr, VELK_LIST_AXIS(2, m_force(argc, argv, 2, "forceZ"))},
        {"posZ", 3, nullptr, VELK_LIST_AXIS(2, m_pos(argc, argv, 2, "posZ"))},
        {"Zmax", 3, nullptr, VELK_LIST_AXIS(2, m_limit(argc, argv, 2, 1, "Zmax"))},
        {"Zmin", 3, nullptr, VELK_LIST_AXIS(2, m_limit(argc, argv, 2, 0, "Zmin"))},
        {"massesPosZL", 3, VELK_NONE_AXIS(2, m_mass_dump_zl()), nullptr},
        {"setMobile", 1, nullptr, VELK_LIST(m_set_mobile(argc, argv, true, "setMobile"))},
        {"setFixed", 1, nullptr, VELK_LIST(m_set_mobile(argc, argv, false, "setFixed"))},
        {"setMassId", 1, nullptr, VELK_LIST(m_setMassId(argc, argv))},
        {"setLinkId", 1, nullptr, VELK_LIST(m_setLinkId(argc, argv))},
        {"setK", 1, nullptr, VELK_LIST(m_setK(argc, argv))},
        {"setD", 1, nullptr, VELK_LIST(m_setD(argc, argv))},
        {"setL", 1, nullptr, VELK_LIST(m_setL(argc, argv))},
        {"setD2", 1, nullptr, VELK_LIST(m_setD2(argc, argv))},
        {"mass", 1, nullptr, VELK_LIST(m_mass(argc, argv))},
        {"link", 1, nullptr, VELK_LIST(m_link(argc, argv))},
        {"iLink", 1, nullptr, VELK_LIST(m_ilink(argc, argv))},
        {"tLink", 1, nullptr, VELK_LIST(m_tlink(argc, argv))},
        {"nLink", 1, nullptr, VELK_LIST(m_nlink(argc, argv))},
        {"get", 1, nullptr, VELK_LIST(m_get(argc, argv))},
        {"deleteLink", 1, nullptr, VELK_LIST(m_delete_link(argc, argv))},
        {"deleteMass", 1, nullptr, VELK_LIST(m_delete_mass(argc, argv))},
        {"infosL", 1, VELK_NONE(m_info_dumpl()), nullptr},
        {"massesForcesL", 1, VELK_NONE(m_force_dumpl()), nullptr},
        {"massesSpeedsL", 1, VELK_NONE(m_speed_dumpl()), nullptr},
        {"linksPosL", 1, VELK_NONE(m_link_pos_dumpl()), nullptr},
        {"linksLenghtsL", 1, VELK_NONE(m_link_length_dumpl()), nullptr},
        {"save", 1, VELK_NONE(m_save()), nullptr},
        {"restoreLimits", 1, nullptr, VELK_LIST(m_restore_limits(argc, argv))},
        {"restoreMass", 1, nullptr, VELK_LIST(m_restore_mass(argc, argv))},
        {"restoreLink", 1, nullptr, VELK_LIST(m_restore_link(argc, argv))},
        {"restoreNumbers", 1, nullptr, VELK_LIST(m_restore_numbers(argc, argv))},
    };
    return entries;
}

#undef VELK_NONE
#undef VELK_LIST
#undef VELK_NONE_AXIS
#undef VELK_LIST_AXIS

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
