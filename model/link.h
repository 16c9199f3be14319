// velk - a spring-damper between two masses: its definition, its directions, its record, and
// the force law.
#ifndef VELK_MODEL_LINK_H
#define VELK_MODEL_LINK_H

#include <cmath>
#include <cstdint>

#include "id.h"

namespace velk {

enum LinkKind : int32_t { plainLink = 0, tangentialLink = 1, normalLink = 2 };

// The per-axis weights of a tangential or normal link as stored: dir1, and for a 3-D normal
// link dir2, three each (only the first N take part); all 0 for a plain link.
struct LinkWeights {
    float dir1[3] = {0, 0, 0};
    float dir2[3] = {0, 0, 0};

    // Whether any weight is not +0: only then does a link keep them (-0 too: they are kept
    // bit for bit).
    bool any() const
    {
        for (int i = 0; i < 3; ++i)
            if (dir1[i] != 0 || std::signbit(dir1[i]) || dir2[i] != 0 || std::signbit(dir2[i])) return true;
        return false;
    }
};

// A direction given for a tangential or normal link: valid, null when a sum of squares that
// normalises it is 0, so that the weights would divide by zero; invalid when a component, a
// sum or a weight is infinite or not a number, so that the link would act with not-a-number
// forces or, its sum overflowed, with weights 0 and never at all.
enum class Direction { valid, null, invalid };

// The weights of the direction (x, y, z) for a kind of link in N dimensions, and whether it
// can be normalised; the one place where a direction is normalised.
template <int N>
struct DirectedWeights {
    Direction status = Direction::valid;
    LinkWeights weights;

    static float root(float sum) { return float(std::sqrt(double(sum))); }

    static DirectedWeights of(int32_t kind, float x, float y, float z)
    {
        DirectedWeights d;
        float sums[2] = {1, 1};
        int sumCount = 0;
        LinkWeights &n = d.weights;
        if (kind == tangentialLink) {
            // n = |(x, y, z)|, the sum formed from y on
            float sum = y * y;
            sum = sum + x * x;
            sum = sum + z * z;
            sums[sumCount++] = sum;
            const float u = 1.0f / root(sum);
            n.dir1[0] = x * u;
            n.dir1[1] = y * u;
            n.dir1[2] = z * u;
        }
        else if (kind == normalLink && N == 3 && x == 0 && y == 0 && z != 0) {
            // a normal along Z: act along X and Y
            n.dir1[0] = 1;
            n.dir2[1] = 1;
        }
        else if (kind == normalLink && N >= 2) {
            const float r = x * x + y * y;
            sums[sumCount++] = r;
            const float u = 1.0f / root(r);
            n.dir1[0] = y * u;
            n.dir1[1] = x * u;
            if (N == 3) {
                const float a = z * x + x * y;
                const float b = z * y + x * y;
                const float c = x * x + y * y;
                float sum = b * b;
                sum = sum + a * a;
                sum = sum + c * c;
                sums[sumCount++] = sum;
                const float v = 1.0f / root(sum);
                n.dir2[0] = a * v;
                n.dir2[1] = b * v;
                n.dir2[2] = c * v;
            }
        }
        if (kind != tangentialLink && kind != normalLink) return d;
        const float given[3] = {x, y, z};
        for (int i = 0; i < N; ++i)
            if (!std::isfinite(given[i])) d.status = Direction::invalid;
        for (int s = 0; s < sumCount && d.status == Direction::valid; ++s) {
            if (sums[s] == 0) d.status = Direction::null;
            if (!std::isfinite(sums[s])) d.status = Direction::invalid;
        }
        for (int i = 0; i < 3 && d.status == Direction::valid; ++i)
            if (!std::isfinite(n.dir1[i]) || !std::isfinite(n.dir2[i])) d.status = Direction::invalid;
        return d;
    }
};

// Whether the weights a link stored, as a saved link brings them, could be those of a
// direction that DirectedWeights takes. Invalid when one is infinite or not a number; for a
// tangential or normal link, the weights its lengths and forces use (dir1, or dir1 + dir2 for
// a normal link) are taken as the direction: null when the float sum of their squares is 0,
// so that the link would never act, invalid when it overflows, so that it would act with
// infinite lengths.
template <int N>
Direction checkStoredWeights(int32_t kind, const LinkWeights &w)
{
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(w.dir1[i]) || !std::isfinite(w.dir2[i])) return Direction::invalid;
    if (kind != tangentialLink && kind != normalLink) return Direction::valid;
    float sum = 0;
    for (int i = 0; i < N; ++i) {
        const float v = kind == normalLink ? w.dir1[i] + w.dir2[i] : w.dir1[i];
        sum = sum + v * v;
    }
    if (sum == 0) return Direction::null;
    if (!std::isfinite(sum)) return Direction::invalid;
    return Direction::valid;
}

// What a new link is, besides its two masses: its Id, kind, stiffness and damping, its
// weights, exponent and length window. The defaults are those of the creation messages where
// they leave the optional arguments out. Its rest length is its length when it is made.
template <int N>
struct LinkDef {
    Id id = nullptr;
    int32_t kind = plainLink;
    float K = 0;
    float D1 = 0;  // damps the change of length per step
    LinkWeights weights;  // of a tangential or normal link: direct() sets them
    float pow = 1;
    float Lmin = 0;
    float Lmax = 1e10f;

    // The weights of the direction (x, y, z) for the kind; a direction that is not valid
    // leaves them as they were.
    Direction direct(float x, float y, float z)
    {
        const DirectedWeights<N> d = DirectedWeights<N>::of(kind, x, y, z);
        if (d.status == Direction::valid) weights = d.weights;
        return d.status;
    }
};

// What one link pass found for a link: the force along each axis, to be pushed into both
// masses with the link's D2, if the link acts at all.
template <int N>
struct LinkShare {
    float h[N] = {};  // F d
    float D2 = 0;
    uint32_t active = 0;

    // mass1 gets -(D2 v1 + h), mass2 gets (h - D2 v2)
    void pushFirst(float *force, const float *speed) const
    {
        for (int i = 0; i < N; ++i) force[i] = force[i] - (D2 * speed[i] + h[i]);
    }
    void pushSecond(float *force, const float *speed) const
    {
        for (int i = 0; i < N; ++i) force[i] = force[i] + (h[i] - D2 * speed[i]);
    }
};

// What the simulation step reads and writes of one link, as a value: the model keeps it by
// field (step_state.h) and hands out and takes in copies.
template <int N>
struct LinkState {
    float K = 0;
    float D1 = 0;  // damps the change of length per step
    float D2 = 0;  // damps each end mass's own speed
    float L = 0;  // rest length
    float Lmin = 0;  // the link acts only inside [Lmin, Lmax]
    float Lmax = 0;
    float prevLength = 0;
    float pow = 1;
    int32_t kind = plainLink;
    float w[N] = {};  // per-axis weights: 1 for a plain link, dir1 or dir1 + dir2, 0 for no known kind

    // The weight of axis i in lengths and forces.
    static float weight(int32_t kind, const LinkWeights &stored, int i)
    {
        if (kind == plainLink) return 1;
        if (kind == tangentialLink) return stored.dir1[i];
        if (kind == normalLink) return stored.dir1[i] + stored.dir2[i];
        return 0;
    }

    // At rest length between masses at a and b.
    static LinkState of(const LinkDef<N> &def, const float *a, const float *b)
    {
        LinkState s;
        s.K = def.K;
        s.D1 = def.D1;
        s.Lmin = def.Lmin;
        s.Lmax = def.Lmax;
        s.pow = def.pow;
        s.kind = def.kind;
        for (int i = 0; i < N; ++i) s.w[i] = weight(def.kind, def.weights, i);
        s.L = s.prevLength = s.length(a, b);
        return s;
    }

    // Present length: Euclidean for a plain link, weighted per axis for the other kinds.
    // A plain link weighs every axis 1 (d * 1 is d exactly, so this is the Euclidean
    // distance), and a link of no known kind 0, which makes its length 0; only a plain 1-D
    // length is taken without a root, as the absolute difference.
    float length(const float *a, const float *b) const
    {
        float d[N];
        for (int i = 0; i < N; ++i) d[i] = a[i] - b[i];
        return lengthOf(d);
    }
    // ... of the separation d = pos1 - pos2
    float lengthOf(const float *d) const
    {
        if (N == 1 && kind == plainLink) return std::fabs(d[0]);
        float sum = 0;
        for (int i = 0; i < N; ++i) {
            const float dw = d[i] * w[i];
            sum = sum + dw * dw;
        }
        return float(std::sqrt(double(sum)));
    }

    // base^pow in double; pow(x, 1) is x exactly, so the common exponent skips the call.
    static double elastic(float base, float exponent)
    {
        if (exponent == 1.0f) return double(base);
        return std::pow(double(base), double(exponent));
    }

    // (s P + damping) / l in double, rounded to float once
    static float forceOf(float s, double P, float damping, float l)
    {
        return float((double(s) * P + double(damping)) / double(l));
    }

    // The force law, between mass1 (position a, inverse mass invA) and mass2 (b, invB):
    //   e = l - L;  F = (sign(e) K |e|^pow + D1 (l - l_prev)) / l;  h = F d w, d = pos1 - pos2
    // Outside [Lmin, Lmax], at l = 0 or between two fixed masses the link does not act.
    // A link that does not act stores h = 0 and D2 = 0 besides active = 0. This is the
    // definition that every way of stepping gives the bits of.
    void measure(const float *a, float invA, const float *b, float invB, LinkShare<N> &out)
    {
        out = LinkShare<N>();
        if (invA == 0 && invB == 0) return;  // not even prevLength changes
        float d[N];
        for (int i = 0; i < N; ++i) d[i] = a[i] - b[i];
        const float l = lengthOf(d);
        if (!(l < Lmin) && !(l > Lmax) && l != 0) {
            float base, s;
            const float e = l - L;
            if (e > 0) {
                base = e;
                s = K;
            }
            else {
                base = L - l;
                s = -K;
            }
            const float damping = D1 * (l - prevLength);
            const float F = forceOf(s, elastic(base, pow), damping, l);
            for (int i = 0; i < N; ++i) out.h[i] = (F * d[i]) * w[i];
            out.D2 = D2;
            out.active = 1;
        }
        prevLength = l;
    }
};

// A link as handlers see it: its number and Id, read-only. Its masses, kind, weights and
// state live in the model, its state by field under the same slot; the model alone writes
// either.
template <int N>
struct Link {
    int32_t nr;
    // where the model keeps it and its state; below 2^31
    uint32_t slot : 31;
    uint32_t dead : 1;  // taken out of the model; freed once no handler can still hold it
    uint32_t group;  // the number of the group of its Id (Model::idOf)
    // where it stands in the group of its Id; once it has left its group, the slot of the
    // model's next deleted link awaiting collection
    uint32_t groupAt;
    uint32_t attached;  // the order of attachment: a link attached later has a larger one
};

}  // namespace velk

#endif
