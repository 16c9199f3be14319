// velk - a point mass: its definition, its record, and what one step does to it.
#ifndef VELK_MODEL_MASS_H
#define VELK_MODEL_MASS_H

#include <cstdint>

#include "id.h"

namespace velk {

// Lower and upper bound of one axis.
struct Bounds {
    float min;
    float max;

    // Where a mass may be placed: inside the bounds or on them (not-a-number passes).
    bool admits(float v) const { return !(v > max || v < min); }
};

// v added to a component of a force accumulator: onto an accumulator of zero, v itself, as
// setting it would put it, the sign of a zero included, so that a force added once to the
// zero a step leaves is exactly a force set.
inline void addToForce(float &f, float v) { f = f == 0 ? v : f + v; }

// What a new mass is: its Id, whether it moves, its mass value and its position. The
// defaults are those of the "mass" message where it leaves nothing out.
template <int N>
struct MassDef {
    static_assert(N >= 1 && N <= 3, "velk models 1, 2 or 3 dimensions");
    Id id = nullptr;
    bool mobile = true;
    float M = 1;  // as given: reported, and used only through the inverse mass
    float pos[N] = {};
};

// What the simulation step reads and writes of one mass, as a value: the model keeps it by
// field (step_state.h) and hands out and takes in copies.
template <int N>
struct MassState {
    float invM = 0;  // 0 for a fixed mass; the only mobility flag there is
    float speed[N] = {};  // displacement of the last step
    float pos[N] = {};
    float pos2[N] = {};  // position before the last step
    float force[N] = {};  // accumulated for the coming step
    float lastForce[N] = {};

    // A mobile mass of value 0 moves as if it weighed 1.
    static float inverseMass(bool mobile, float m)
    {
        if (!mobile) return 0;
        return m == 0 ? 1.0f : 1.0f / m;
    }

    // At rest at the definition's position.
    static MassState of(const MassDef<N> &def)
    {
        MassState s;
        s.invM = inverseMass(def.mobile, def.M);
        for (int i = 0; i < N; ++i) s.pos[i] = s.pos2[i] = def.pos[i];
        return s;
    }

    // Position Verlet with a time step of one bang: x' = F/m + 2x - x_prev, then clamped.
    // Fixed masses are stepped too (invM 0), so they keep any displacement they had. This
    // is the definition that every way of stepping gives the bits of.
    void integrate(const Bounds *limits)
    {
        for (int i = 0; i < N; ++i) {
            float x = pos[i] + pos[i];
            x = force[i] * invM + x;  // two roundings: no contraction into a fused multiply-add
            x = x - pos2[i];
            if (x < limits[i].min)
                x = limits[i].min;
            else if (x - limits[i].max >= 0)
                x = limits[i].max;
            speed[i] = x - pos[i];
            pos2[i] = pos[i];
            pos[i] = x;
            lastForce[i] = force[i];
            force[i] = 0;
        }
    }
};

// A mass as handlers see it: its number, Id and mass value, read-only. Its state lives in
// the model by field, under the same slot; the model alone writes either.
template <int N>
struct Mass {
    int32_t nr;
    // where the model keeps it and its state; below 2^31
    uint32_t slot : 31;
    uint32_t dead : 1;  // taken out of the model; freed once no handler can still hold it
    uint32_t group;  // the number of the group of its Id (Model::idOf)
    float M;  // as given at creation
    // where it stands in the group of its Id; once it has left its group, the slot of the
    // model's next deleted mass awaiting collection
    uint32_t groupAt;
};

}  // namespace velk

#endif
