// velk - class registration and the message table.
#ifndef VELK_OBJECT_CLASS_SETUP_H
#define VELK_OBJECT_CLASS_SETUP_H

#include <new>
#include <stdexcept>

namespace velk {

template <int N>
flext_obj *velkN<N>::__init__(int argc, t_atom *argv)
{
    return new velkN<N>(argc, argv);
}

template <int N>
void velkN<N>::registerClass()
{
    flext_obj::obj_add(false, false, false, FLEXT_ATTRIBUTES, className, className, &velkN::__setup__,
                       &velkN::__init__, &velkN::__free__, FLEXTTPN_VAR, FLEXTTPN_NULL);
}

namespace table {

template <class Obj>
Obj *self(flext_base *b) { return static_cast<Obj *>(b); }

// A selector matched only by a message without atoms.
inline void none(flext_base::t_classid c, const char *sel, bool (*handler)(flext_base *))
{
    flext_base::AddMethod(c, 0, gensym(const_cast<char *>(sel)), handler);
}

// A selector whose handler receives every atom of the message.
inline void list(flext_base::t_classid c, const char *sel, bool (*handler)(flext_base *, int, t_atom *))
{
    flext_base::AddMethod(c, 0, gensym(const_cast<char *>(sel)), handler);
}

} // namespace table

// Every handler answers true: a message that reached one counts as handled, reported or not.
// Running out of memory is reported here, for every handler, and never leaves through Pd:
// the handler stops where it was, and what it made so far is whole (the model's creations are
// all or nothing).
#define VELK_GUARDED(sel, call)                                                                                        \
    velkN *o = table::self<velkN>(b);                                                                                  \
    Running running(*o);                                                                                               \
    try {                                                                                                              \
        o->call;                                                                                                       \
    }                                                                                                                  \
    catch (const std::bad_alloc &) {                                                                                   \
        o->reportOutOfMemory(sel);                                                                                     \
    }                                                                                                                  \
    catch (const std::length_error &) {                                                                                \
        o->reportOutOfMemory(sel);                                                                                     \
    }                                                                                                                  \
    return true;
#define VELK_NONE(sel, call) [](flext_base *b) { VELK_GUARDED(sel, call) }
#define VELK_LIST(sel, call) [](flext_base *b, int argc, t_atom *argv) { VELK_GUARDED(sel, call) }
#define NONE(sel, call) none(c, sel, VELK_NONE(sel, call))
#define LIST(sel, call) list(c, sel, VELK_LIST(sel, call))

template <int N>
void velkN<N>::setup(t_classid c)
{
    for (int i = 0; i < outSelectorCount; ++i) out[i] = gensym(const_cast<char *>(outSelectorNames[i]));

    using table::list;
    using table::none;
    flext_base::AddMethod(c, 0, sym_bang, VELK_NONE("bang", m_bang()));
    NONE("reset", m_reset());
    LIST("forceX", m_force(argc, argv, 0, "forceX"));
    LIST("posX", m_pos(argc, argv, 0, "posX"));
    LIST("Xmax", m_limit(argc, argv, 0, 1, "Xmax"));
    LIST("Xmin", m_limit(argc, argv, 0, 0, "Xmin"));
    LIST("forceN", m_forceN(argc, argv));
    LIST("posN", m_posN(argc, argv));
    LIST("Nmax", m_limitN(argc, argv, 1, "Nmax"));
    LIST("Nmin", m_limitN(argc, argv, 0, "Nmin"));
    NONE("massesPosL", m_mass_dumpl());
    NONE("massesPosXL", m_mass_dump_xl());
    if constexpr (N >= 2) {
        LIST("forceY", m_force(argc, argv, 1, "forceY"));
        LIST("posY", m_pos(argc, argv, 1, "posY"));
        LIST("Ymax", m_limit(argc, argv, 1, 1, "Ymax"));
        LIST("Ymin", m_limit(argc, argv, 1, 0, "Ymin"));
        NONE("massesPosYL", m_mass_dump_yl());
        LIST("grabMass", m_grab_mass(argc, argv));
    }
    if constexpr (N >= 3) {
        LIST("forceZ", m_force(argc, argv, 2, "forceZ"));
        LIST("posZ", m_pos(argc, argv, 2, "posZ"));
        LIST("Zmax", m_limit(argc, argv, 2, 1, "Zmax"));
        LIST("Zmin", m_limit(argc, argv, 2, 0, "Zmin"));
        NONE("massesPosZL", m_mass_dump_zl());
    }
    LIST("setMobile", m_set_mobile(argc, argv, true, "setMobile"));
    LIST("setFixed", m_set_mobile(argc, argv, false, "setFixed"));
    LIST("setMassId", m_setMassId(argc, argv));
    LIST("setLinkId", m_setLinkId(argc, argv));
    LIST("setK", m_setK(argc, argv));
    LIST("setD", m_setD(argc, argv));
    LIST("setL", m_setL(argc, argv));
    LIST("setD2", m_setD2(argc, argv));
    LIST("mass", m_mass(argc, argv));
    LIST("link", m_link(argc, argv));
    LIST("iLink", m_ilink(argc, argv));
    LIST("tLink", m_tlink(argc, argv));
    LIST("nLink", m_nlink(argc, argv));
    LIST("get", m_get(argc, argv));
    LIST("deleteLink", m_delete_link(argc, argv));
    LIST("deleteMass", m_delete_mass(argc, argv));
    NONE("infosL", m_info_dumpl());
    NONE("massesForcesL", m_force_dumpl());
}

#undef VELK_GUARDED
#undef VELK_NONE
#undef VELK_LIST
#undef NONE
#undef LIST

} // namespace velk

#endif
