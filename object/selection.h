// velk - selecting masses and links by a No/Id argument.
#ifndef VELK_OBJECT_SELECTION_H
#define VELK_OBJECT_SELECTION_H

#include "velkN.h"

namespace velk {

// A symbol selects every member of its group, in group order, and an unknown Id nothing;
// anything else names one item by number, and a number that no item carries is reported.
// The group is copied first (Model::forEachMassOf): f may move items to another Id.
template <int N, bool Signal>
template <typename F>
bool velkN<N, Signal>::forMasses(const Row &row, const t_atom &a, F &&f)
{
    if (isSymbol(a)) {
        model.forEachMassOf(symbolOf(a), f);
        return true;
    }
    const MassT *m = model.findMass(readItemNumber(a));
    if (!m) {
        reportIndexNotFound(row);
        return false;
    }
    f(*m);
    return true;
}

template <int N, bool Signal>
template <typename F>
bool velkN<N, Signal>::forLinks(const Row &row, const t_atom &a, F &&f)
{
    if (isSymbol(a)) {
        model.forEachLinkOf(symbolOf(a), f);
        return true;
    }
    const LinkT *l = model.findLink(readItemNumber(a));
    if (!l) {
        reportIndexNotFound(row);
        return false;
    }
    f(*l);
    return true;
}

// Axis numbers count from 1; one outside the object's dimensions touches nothing.
template <int N, bool Signal>
bool velkN<N, Signal>::axisInRange(const Row &row, int32_t axis) const
{
    if (axis >= 1 && axis <= N) return true;
    report("%s - %s : Axis out of range", className, row.sel);
    return false;
}

}  // namespace velk

#endif
