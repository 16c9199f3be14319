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
#define VELK_NONE(call) [](flext_base *b) { table::self<velkN>(b)->call; return true; }
#define VELK_LIST(call) [](flext_base *b, int argc, t_atom *argv) { table::self<velkN>(b)->call; return true; }

template <int N>
void velkN<N>::setup(t_classid c)
{
    for (int i = 0; i < outSelectorCount; ++i) out[i] = gensym(const_cast<char *>(outSelectorNames[i]));

    flext_base::AddMethod(c, 0, sym_bang, VELK_NONE(m_bang()));
    table::none(c, "reset", VELK_NONE(m_reset()));
    table::list(c, "mass", VELK_LIST(m_mass(argc, argv)));
    table::list(c, "link", VELK_LIST(m_link(argc, argv)));
    table::list(c, "iLink", VELK_LIST(m_ilink(argc, argv)));
    table::list(c, "tLink", VELK_LIST(m_tlink(argc, argv)));
    table::list(c, "nLink", VELK_LIST(m_nlink(argc, argv)));
    table::none(c, "infosL", VELK_NONE(m_info_dumpl()));
}

#undef VELK_NONE
#undef VELK_LIST

} // namespace velk

#endif
