// velk - driving masses: forces, positions, bounds, mobility, Ids and the pointer drag.
#ifndef VELK_OBJECT_DRIVING_H
#define VELK_OBJECT_DRIVING_H

#include "velkN.h"

namespace velk {

// Sets one component of the force of each named mass.
template <int N, bool Signal>
void velkN<N, Signal>::m_force(const Row &row, int, const t_atom *argv, int axis)
{
    const float v = readNumber(argv[1]);
    forMasses(row, argv[0], [&](const MassT &m) { model.setForce(m, axis, v); });
}

template <int N, bool Signal>
void velkN<N, Signal>::m_pos(const Row &row, int, const t_atom *argv, int axis)
{
    const float v = readNumber(argv[1]);
    // outside the bounds: refused before any mass is looked up, and without a report
    if (!limits[axis].admits(v)) return;
    forMasses(row, argv[0], [&](const MassT &m) { model.place(m, axis, v); });
}

template <int N, bool Signal>
void velkN<N, Signal>::m_forceN(const Row &row, int, const t_atom *argv)
{
    const int32_t axis = readInteger(argv[0]);
    if (axisInRange(row, axis)) m_force(row, 2, argv + 1, axis - 1);
}

template <int N, bool Signal>
void velkN<N, Signal>::m_posN(const Row &row, int, const t_atom *argv)
{
    const int32_t axis = readInteger(argv[0]);
    if (axisInRange(row, axis)) m_pos(row, 2, argv + 1, axis - 1);
}

// bound 0 is the lower, 1 the upper; nothing checks that they stay ordered.
template <int N, bool Signal>
void velkN<N, Signal>::m_limit(const Row &, int, const t_atom *argv, int axis, int bound)
{
    const float v = readNumber(argv[0]);
    if (bound == 0)
        limits[axis].min = v;
    else
        limits[axis].max = v;
}

template <int N, bool Signal>
void velkN<N, Signal>::m_limitN(const Row &row, int, const t_atom *argv, int bound)
{
    const int32_t axis = readInteger(argv[0]);
    if (axisInRange(row, axis)) m_limit(row, 1, argv + 1, axis - 1, bound);
}

template <int N, bool Signal>
void velkN<N, Signal>::m_set_mobile(const Row &row, int, const t_atom *argv, bool mobile)
{
    forMasses(row, argv[0], [&](const MassT &m) { model.setMobile(m, mobile); });
}

template <int N, bool Signal>
void velkN<N, Signal>::m_setMassId(const Row &row, int, const t_atom *argv)
{
    const t_symbol *id = symbolOf(argv[1]);
    forMasses(row, argv[0], [&](const MassT &m) { model.setId(m, id); });
}

// X Y click: click 1 holds the mass nearest to (X, Y) when the drag starts and moves it
// there, in the plane of the first two axes; any other click releases.
template <int N, bool Signal>
void velkN<N, Signal>::m_grab_mass(const Row &, int, const t_atom *argv)
{
    const float x = readNumber(argv[0]);
    const float y = readNumber(argv[1]);
    const int32_t click = readInteger(argv[2]);
    if (click != 1 || model.massCount() == 0) {
        grabbing = false;
        return;
    }
    if (!grabbing) grabbedNr = model.nearestMass(x, y)->nr;
    const MassT *held = model.findMass(grabbedNr);
    if (!held) {  // deleted while held
        grabbing = false;
        return;
    }
    if (limits[0].admits(x)) model.place(*held, 0, x);
    if (limits[1].admits(y)) model.place(*held, 1, y);
    grabbing = true;
}

}  // namespace velk

#endif
