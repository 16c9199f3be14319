// velk - tuning links: stiffness, dampings, rest length and Id.
#ifndef VELK_OBJECT_TUNING_H
#define VELK_OBJECT_TUNING_H

#include "velkN.h"

namespace velk {

// No/Id value: set(link, value) for every selected link.
template <int N, bool Signal>
template <typename F>
void velkN<N, Signal>::tuneLinks(const Row &row, const t_atom *argv, F &&set)
{
    // Read once, ahead of the selection, so that each link of a group gets the same number.
    const float v = readNumber(argv[1]);
    // The result of forLinks is dropped: a number that no link carries has been reported there,
    // and set has not run.
    forLinks(row, argv[0], [&](const LinkT &l) { set(l, v); });
}

template <int N, bool Signal>
void velkN<N, Signal>::m_setK(const Row &row, int, const t_atom *argv)
{
    // No range check on this path: zero or a negative value reaches the model as readNumber gives
    // it.
    tuneLinks(row, argv, [this](const LinkT &l, float v) { model.setStiffness(l, v); });
}

template <int N, bool Signal>
void velkN<N, Signal>::m_setD(const Row &row, int, const t_atom *argv)
{
    tuneLinks(row, argv, [this](const LinkT &l, float v) { model.setDamping(l, v); });
}

template <int N, bool Signal>
void velkN<N, Signal>::m_setL(const Row &row, int, const t_atom *argv)
{
    tuneLinks(row, argv, [this](const LinkT &l, float v) { model.setRestLength(l, v); });
}

// By Id only: a number selects nothing.
template <int N, bool Signal>
void velkN<N, Signal>::m_setD2(const Row &, int, const t_atom *argv)
{
    // Returns without a report, unlike tuneLinks, where an unknown number is reported.
    if (!isSymbol(argv[0])) return;
    const float v = readNumber(argv[1]);
    model.forEachLinkOf(symbolOf(argv[0]), [this, v](const LinkT &l) { model.setSpeedDamping(l, v); });
}

template <int N, bool Signal>
void velkN<N, Signal>::m_setLinkId(const Row &row, int, const t_atom *argv)
{
    const t_symbol *id = symbolOf(argv[1]);
    // Each call may take a link out of the very group being walked, so this relies on
    // forEachLinkOf allowing that.
    forLinks(row, argv[0], [&](const LinkT &l) { model.setId(l, id); });
}

}  // namespace velk

#endif
