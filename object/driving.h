// velk - driving masses: forces, positions, bounds, mobility, Ids and the pointer drag.
#ifndef VELK_OBJECT_DRIVING_H
#define VELK_OBJECT_DRIVING_H

namespace velk {

// Sets one component of the force of each named mass (Mass::setForce).
template <int N, bool Signal>
void velkN<N, Signal>::m_force(int, const t_atom *argv, int axis, const char *sel)
{
    const float v = readNumber(argv[1]);
    forMasses(sel, argv[0], [&](MassT &m) { m.setForce(axis, v); });
}

template <int N, bool Signal>
void velkN<N, Signal>::m_pos(int, const t_atom *argv, int axis, const char *sel)
{
    const float v = readNumber(argv[1]);
    // outside the bounds: refused before any mass is looked up, and without a report
    if (!limits[axis].admits(v)) return;
    forMasses(sel, argv[0], [&](MassT &m) { m.place(axis, v); });
}

template <int N, bool Signal>
void velkN<N, Signal>::m_forceN(int, const t_atom *argv)
{
    const int32_t axis = readInteger(argv[0]);
    if (axisInRange("forceN", axis)) m_force(2, argv + 1, axis - 1, "forceN");
}

template <int N, bool Signal>
void velkN<N, Signal>::m_posN(int, const t_atom *argv)
{
    const int32_t axis = readInteger(argv[0]);
    if (axisInRange("posN", axis)) m_pos(2, argv + 1, axis - 1, "posN");
}

// bound 0 is the lower, 1 the upper; nothing checks that they stay ordered.
template <int N, bool Signal>
void velkN<N, Signal>::m_limit(int, const t_atom *argv, int axis, int bound, const char *)
{
    const float v = readNumber(argv[0]);
    if (bound == 0)
        limits[axis].min = v;
    else
        limits[axis].max = v;
}

template <int N, bool Signal>
void velkN<N, Signal>::m_limitN(int, const t_atom *argv, int bound, const char *sel)
{
    const int32_t axis = readInteger(argv[0]);
    if (axisInRange(sel, axis)) m_limit(1, argv + 1, axis - 1, bound, sel);
}

template <int N, bool Signal>
void velkN<N, Signal>::m_set_mobile(int, const t_atom *argv, bool mobile, const char *sel)
{
    forMasses(sel, argv[0], [&](MassT &m) { m.setMobile(mobile); });
}

template <int N, bool Signal>
void velkN<N, Signal>::m_setMassId(int, const t_atom *argv)
{
    const t_symbol *id = symbolOf(argv[1]);
    forMasses("setMassId", argv[0], [&](MassT &m) { model.massIds.refile(&m, id); });
}

// X Y click: click 1 holds the mass nearest to (X, Y) when the drag starts and moves it
// there, in the plane of the first two axes; any other click releases.
template <int N, bool Signal>
void velkN<N, Signal>::m_grab_mass(int, const t_atom *argv)
{
    const float x = readNumber(argv[0]);
    const float y = readNumber(argv[1]);
    const int32_t click = readInteger(argv[2]);
    if (click != 1 || model.massIndex.size() == 0) {
        grabbing = false;
        return;
    }
    if (!grabbing) grabbedNr = model.nearestMass(x, y)->nr;
    MassT *held = model.findMass(grabbedNr);
    if (!held) {  // deleted while held
        grabbing = false;
        return;
    }
    if (limits[0].admits(x)) held->place(0, x);
    if (limits[1].admits(y)) held->place(1, y);
    grabbing = true;
}

}  // namespace velk

#endif
