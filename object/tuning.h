// velk - tuning links: stiffness, dampings, rest length and Id.
#ifndef VELK_OBJECT_TUNING_H
#define VELK_OBJECT_TUNING_H

namespace velk {

// No/Id value: set(link, value) for every selected link.
template <int N, bool Signal>
template <typename F>
void velkN<N, Signal>::tuneLinks(int, const t_atom *argv, const char *sel, F &&set)
{
    const float v = readNumber(argv[1]);
    forLinks(sel, argv[0], [&](LinkT &l) { set(l, v); });
}

template <int N, bool Signal>
void velkN<N, Signal>::m_setK(int argc, const t_atom *argv)
{
    tuneLinks(argc, argv, "setK", [](LinkT &l, float v) { l.state().K = v; });
}

template <int N, bool Signal>
void velkN<N, Signal>::m_setD(int argc, const t_atom *argv)
{
    tuneLinks(argc, argv, "setD", [](LinkT &l, float v) { l.state().D1 = v; });
}

template <int N, bool Signal>
void velkN<N, Signal>::m_setL(int argc, const t_atom *argv)
{
    tuneLinks(argc, argv, "setL", [](LinkT &l, float v) { l.setRestLength(v); });
}

// By Id only: a number selects nothing.
template <int N, bool Signal>
void velkN<N, Signal>::m_setD2(int, const t_atom *argv)
{
    if (!isSymbol(argv[0])) return;
    const float v = readNumber(argv[1]);
    model.forEachLinkOf(symbolOf(argv[0]), [v](LinkT &l) { l.state().D2 = v; });
}

template <int N, bool Signal>
void velkN<N, Signal>::m_setLinkId(int, const t_atom *argv)
{
    const t_symbol *id = symbolOf(argv[1]);
    forLinks("setLinkId", argv[0], [&](LinkT &l) { model.linkIds.refile(&l, id); });
}

}  // namespace velk

#endif
