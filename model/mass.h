// velk - a point mass and its integration step.
#ifndef VELK_MODEL_MASS_H
#define VELK_MODEL_MASS_H

#include <cstdint>

#include "id.h"
#include "link_list.h"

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

// What the simulation step reads and writes of a mass, kept together and apart from the
// rest of the record so that a model can hold it in dense memory.
template <int N>
struct MassState {
    static_assert(N >= 1 && N <= 3, "velk models 1, 2 or 3 dimensions");

    float invM = 0;  // 0 for a fixed mass; the only mobility flag there is
    float speed[N] = {};  // displacement of the last step
    float pos[N] = {};
    float pos2[N] = {};  // position before the last step
    float force[N] = {};  // accumulated for the coming step
    float lastForce[N] = {};

    // Position Verlet with a time step of one bang: x' = F/m + 2x - x_prev, then clamped.
    // Fixed masses are stepped too (invM 0), so they keep any displacement they had.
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

// A mass as handlers see it. What the step reads and writes of it (state()) lives apart: in
// a model's pool, or for a mass made on its own in storage its maker keeps.
template <int N>
struct Mass {
    int32_t nr;
    // where a model keeps its state (and this record), in its pools of masses; below 2^31,
    // since every slot holds more than 100 bytes
    uint32_t slot : 31;
    uint32_t dead : 1;  // taken out of the model; freed once no handler can still hold it
    velk::Id Id;  // the group it is filed under
    float M;  // as given at creation, reported but never used by the dynamics
    uint32_t groupAt = 0;  // where it stands in the group of its Id
    LinkList<N> links;
    uint32_t nextDead = 0;  // the slot of the model's next deleted mass awaiting collection

    // storage: where the state lives; it is reset here and must outlive the mass
    Mass(int32_t nr_, velk::Id id, bool mobile, float m, const float *position, MassState<N> &storage)
        : nr(nr_), slot(0), dead(0), Id(id), M(m), state_(&storage)
    {
        storage = MassState<N>();
        storage.invM = inverseMass(mobile, m);
        for (int i = 0; i < N; ++i) {
            storage.pos[i] = position[i];
            storage.pos2[i] = position[i];
        }
    }
    Mass(const Mass &) = delete;
    Mass &operator=(const Mass &) = delete;

    MassState<N> &state() { return *state_; }
    const MassState<N> &state() const { return *state_; }

    // A mobile mass of value 0 moves as if it weighed 1.
    static float inverseMass(bool mobile, float m)
    {
        if (!mobile) return 0;
        return m == 0 ? 1.0f : 1.0f / m;
    }

    bool mobile() const { return state_->invM != 0; }
    // Fixed (false) or free to move (true).
    void setMobile(bool on) { state_->invM = inverseMass(on, M); }

    // Both pos and pos2: a placed mass starts again from rest along that axis.
    void place(int axis, float v)
    {
        state_->pos[axis] = v;
        state_->pos2[axis] = v;
    }

    // One component of the force accumulator, overwritten; it acts during the next step only.
    void setForce(int axis, float v) { state_->force[axis] = v; }
    // ... added to (addToForce).
    void addForce(int axis, float v) { addToForce(state_->force[axis], v); }

    void compute(const Bounds *limits) { state_->integrate(limits); }

private:
    MassState<N> *state_;
};

}  // namespace velk

#endif
