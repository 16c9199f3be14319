// velk - class registration and the message table.
#ifndef VELK_OBJECT_CLASS_SETUP_H
#define VELK_OBJECT_CLASS_SETUP_H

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
#define VELK_NONE(call)                                                                                                \
    [](flext_base *b) {                                                                                                \
        velkN *o = table::self<velkN>(b);                                                                              \
        Running running(*o);                                                                                           \
        o->call;                                                                                                       \
        return true;                                                                                                   \
    }
#define VELK_LIST(call)                                                                                                \
    [](flext_base *b, int argc, t_atom *argv) {                                                                        \
        velkN *o = table::self<velkN>(b);                                                                              \
        Running running(*o);                                                                                           \
        o->call;                                                                                                       \
        return true;                                                                                                   \
    }

template <int N>
void velkN<N>::setup(t_classid c)
{
    for (int i = 0; i < outSelectorCount; ++i) out[i] = gensym(const_cast<char *>(outSelectorNames[i]));

    using table::list;
    using table::none;
    flext_base::AddMethod(c, 0, sym_bang, VELK_NONE(m_bang()));
    none(c, "reset", VELK_NONE(m_reset()));
    list(c, "forceX", VELK_LIST(m_force(argc, argv, 0, "forceX")));
    list(c, "posX", VELK_LIST(m_pos(argc, argv, 0, "posX")));
    list(c, "Xmax", VELK_LIST(m_limit(argc, argv, 0, 1, "Xmax")));
    list(c, "Xmin", VELK_LIST(m_limit(argc, argv, 0, 0, "Xmin")));
    list(c, "forceN", VELK_LIST(m_forceN(argc, argv)));
    list(c, "posN", VELK_LIST(m_posN(argc, argv)));
    list(c, "Nmax", VELK_LIST(m_limitN(argc, argv, 1, "Nmax")));
    list(c, "Nmin", VELK_LIST(m_limitN(argc, argv, 0, "Nmin")));
    none(c, "massesPosL", VELK_NONE(m_mass_dumpl()));
    none(c, "massesPosXL", VELK_NONE(m_mass_dump_xl()));
    if constexpr (N >= 2) {
        list(c, "forceY", VELK_LIST(m_force(argc, argv, 1, "forceY")));
        list(c, "posY", VELK_LIST(m_pos(argc, argv, 1, "posY")));
        list(c, "Ymax", VELK_LIST(m_limit(argc, argv, 1, 1, "Ymax")));
        list(c, "Ymin", VELK_LIST(m_limit(argc, argv, 1, 0, "Ymin")));
        none(c, "massesPosYL", VELK_NONE(m_mass_dump_yl()));
        list(c, "grabMass", VELK_LIST(m_grab_mass(argc, argv)));
    }
    if constexpr (N >= 3) {
        list(c, "forceZ", VELK_LIST(m_force(argc, argv, 2, "forceZ")));
        list(c, "posZ", VELK_LIST(m_pos(argc, argv, 2, "posZ")));
        list(c, "Zmax", VELK_LIST(m_limit(argc, argv, 2, 1, "Zmax")));
        list(c, "Zmin", VELK_LIST(m_limit(argc, argv, 2, 0, "Zmin")));
        none(c, "massesPosZL", VELK_NONE(m_mass_dump_zl()));
    }
    list(c, "setMobile", VELK_LIST(m_set_mobile(argc, argv, true, "setMobile")));
    list(c, "setFixed", VELK_LIST(m_set_mobile(argc, argv, false, "setFixed")));
    list(c, "setMassId", VELK_LIST(m_setMassId(argc, argv)));
    list(c, "setLinkId", VELK_LIST(m_setLinkId(argc, argv)));
    list(c, "setK", VELK_LIST(m_setK(argc, argv)));
    list(c, "setD", VELK_LIST(m_setD(argc, argv)));
    list(c, "setL", VELK_LIST(m_setL(argc, argv)));
    list(c, "setD2", VELK_LIST(m_setD2(argc, argv)));
    list(c, "mass", VELK_LIST(m_mass(argc, argv)));
    list(c, "link", VELK_LIST(m_link(argc, argv)));
    list(c, "iLink", VELK_LIST(m_ilink(argc, argv)));
    list(c, "tLink", VELK_LIST(m_tlink(argc, argv)));
    list(c, "nLink", VELK_LIST(m_nlink(argc, argv)));
    list(c, "get", VELK_LIST(m_get(argc, argv)));
    list(c, "deleteLink", VELK_LIST(m_delete_link(argc, argv)));
    list(c, "deleteMass", VELK_LIST(m_delete_mass(argc, argv)));
    none(c, "infosL", VELK_NONE(m_info_dumpl()));
    none(c, "massesForcesL", VELK_NONE(m_force_dumpl()));
}

#undef VELK_NONE
#undef VELK_LIST

} // namespace velk

#endif
