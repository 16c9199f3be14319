// velk - a point mass and its integration step.
#ifndef VELK_MODEL_MASS_H
#define VELK_MODEL_MASS_H

#include <cmath>
#include <cstdint>

#include <m_pd.h>  // t_symbol: Ids are interned host symbols, compared by identity

#include "link_list.h"

namespace velk {

// Lower and upper bound of one axis.
struct Bounds {
    float min;
    float max;
};

template <int N>
struct Mass {
    static_assert(N >= 1 && N <= 3, "velk models 1, 2 or 3 dimensions");

    int32_t nr;
    const t_symbol *Id;
    float M;         // as given at creation, reported but never used by the dynamics
    float invM;      // 0 for a fixed mass; the only mobility flag there is
    float speed[N];  // displacement of the last step
    float pos[N];
    float pos2[N];   // position before the last step
    float force[N];  // accumulated for the coming step
    float lastForce[N];
    LinkList<N> links;
    bool dead = false;  // taken out of the model; freed once no handler can still hold it

    Mass(int32_t nr_, const t_symbol *id, bool mobile, float m, const float *position)
        : nr(nr_), Id(id), M(m), invM(inverseMass(mobile, m))
    {
        for (int i = 0; i < N; ++i) {
            speed[i] = 0;
            force[i] = 0;
            lastForce[i] = 0;
            pos[i] = position[i];
            pos2[i] = position[i];
        }
    }

    // A mobile mass of value 0 moves as if it weighed 1.
    static float inverseMass(bool mobile, float m)
    {
        if (!mobile) return 0;
        return m == 0 ? 1.0f : 1.0f / m;
    }

    bool mobile() const { return invM != 0; }

    // Position Verlet with a time step of one bang: x' = F/m + 2x - x_prev, then clamped.
    // Fixed masses are stepped too (invM 0), so they keep any displacement they had.
    void compute(const Bounds *limits)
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

    // |a - b|: Euclidean from two axes on (float sum, double root), a plain difference in 1-D.
    static float dist(const Mass &a, const Mass &b)
    {
        if (N == 1) return std::fabs(a.pos[0] - b.pos[0]);
        float sum = 0;
        for (int i = 0; i < N; ++i) {
            const float d = a.pos[i] - b.pos[i];
            sum = sum + d * d;
        }
        return float(std::sqrt(double(sum)));
    }
};

} // namespace velk

#endif
