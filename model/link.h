// velk - a spring-damper between two masses, and its force law.
#ifndef VELK_MODEL_LINK_H
#define VELK_MODEL_LINK_H

#include <cmath>
#include <cstdint>
#include <memory>

#include "mass.h"

namespace velk {

enum LinkKind : int32_t { plainLink = 0, tangentialLink = 1, normalLink = 2 };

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

// What the simulation step reads and writes of a link, kept apart from the rest of the
// record so that a model can hold it in dense memory.
template <int N>
struct LinkState {
    MassState<N> *a = nullptr;  // mass1
    MassState<N> *b = nullptr;  // mass2
    float K = 0;
    float D1 = 0;  // damps the change of length per step
    float D2 = 0;  // damps each end mass's own speed
    float L = 0;  // rest length
    float Lmin = 0;  // the link acts only inside [Lmin, Lmax]
    float Lmax = 0;
    float prevLength = 0;
    float pow = 1;
    int32_t kind = plainLink;
    float w[N] = {};  // per-axis weights: dir1, or dir1 + dir2 for a normal link

    // Present length: Euclidean for a plain link, weighted per axis for the other kinds.
    // A plain link weighs every axis 1 (d * 1 is d exactly, so this is the Euclidean
    // distance), and a link of no known kind 0, which makes its length 0; only a plain 1-D
    // length is taken without a root, as the absolute difference.
    float length() const
    {
        float d[N];
        for (int i = 0; i < N; ++i) d[i] = a->pos[i] - b->pos[i];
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

    // e = l - L;  F = (sign(e) K |e|^pow + D1 (l - l_prev)) / l;  h = F d w, d = pos1 - pos2
    // Outside [Lmin, Lmax], at l = 0 or between two fixed masses the link does not act.
    // A link that does not act stores h = 0 and D2 = 0 besides active = 0: its share then adds
    // nothing but a zero, which a mass may add without asking.
    void measure(LinkShare<N> &out)
    {
        if (a->invM == 0 && b->invM == 0) {  // not even prevLength changes
            out = LinkShare<N>();
            return;
        }
        float d[N];
        for (int i = 0; i < N; ++i) d[i] = a->pos[i] - b->pos[i];
        const float l = lengthOf(d);
        uint32_t acts = 0;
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
            acts = 1;
        }
        else {
            out = LinkShare<N>();
        }
        out.active = acts;
        prevLength = l;
    }
};

// A link as handlers see it. What the step reads and writes of it (state()) lives apart: in
// a model's pool, or for a link made on its own in storage its maker keeps.
template <int N>
struct Link {
    int32_t nr;
    // where a model keeps its state (and this record), in its pools of links; below 2^31,
    // since every slot holds more than 100 bytes
    uint32_t slot : 31;
    uint32_t dead : 1;  // taken out of the model; freed once no handler can still hold it
    velk::Id Id;  // the group it is filed under
    Mass<N> *mass1;  // not owned
    Mass<N> *mass2;  // not owned
    uint32_t prev[2];  // the slots of its neighbours in the links of mass1 and of mass2 (LinkList)
    uint32_t next[2];
    uint32_t groupAt = 0;  // where it stands in the group of its Id
    uint32_t nextDead = 0;  // the slot of the model's next deleted link awaiting collection

    // The direction (x, y, z) is normalised here; a zero direction gives not-a-number
    // weights, so creators check it with checkDirection() first. stored: the six weights a
    // link once stored (dir1, then dir2), in place of those the direction gives, or null.
    // storage: where the state lives; it is reset here and must outlive the link. Only the
    // weights allocate. The link is in no list of its masses: a model attaches the links it
    // files (LinkList), a link made on its own stays apart.
    Link(int32_t nr_, velk::Id id, Mass<N> *m1, Mass<N> *m2, float k, float d1, int32_t kind, float x, float y, float z,
         float pow, float lmin, float lmax, LinkState<N> &storage, const float *stored = nullptr)
        : nr(nr_), slot(0), dead(0), Id(id), mass1(m1),
          mass2(m2), prev{LinkList<N>::none, LinkList<N>::none}, next{LinkList<N>::none, LinkList<N>::none},
          state_(&storage)
    {
        const Normalised n = normalise(kind, x, y, z);
        float weights[6];
        for (int i = 0; i < 3; ++i) {
            weights[i] = stored ? stored[i] : n.dir1[i];
            weights[3 + i] = stored ? stored[3 + i] : n.dir2[i];
        }
        for (float v : weights)
            if (v != 0 || std::signbit(v)) {  // -0 too: weights are kept bit for bit
                directions_.reset(new Directions);
                for (int i = 0; i < 3; ++i) {
                    directions_->dir1[i] = weights[i];
                    directions_->dir2[i] = weights[3 + i];
                }
                break;
            }
        LinkState<N> &s = storage;
        s = LinkState<N>();
        s.a = &m1->state();
        s.b = &m2->state();
        s.kind = kind;
        s.K = k;
        s.D1 = d1;
        s.Lmin = lmin;
        s.Lmax = lmax;
        s.pow = pow;
        renewWeights();
        s.L = s.prevLength = length();
    }
    Link(const Link &) = delete;
    Link &operator=(const Link &) = delete;

    LinkState<N> &state() { return *state_; }
    const LinkState<N> &state() const { return *state_; }

    // The per-axis weights of tangential and normal links (dir1), and the second weights of a
    // 3-D normal link (dir2), three each; all 0 for a plain link.
    const float *dir1() const { return directions_ ? directions_->dir1 : noDirection; }
    const float *dir2() const { return directions_ ? directions_->dir2 : noDirection; }

    // The weights of the direction (x, y, z) for this kind, and the sums of squares that
    // normalise it, in the order they are taken. A 3-D normal along Z alone needs none.
    struct Normalised {
        float dir1[3] = {0, 0, 0};
        float dir2[3] = {0, 0, 0};
        float sums[2] = {1, 1};
        int sumCount = 0;
    };
    static Normalised normalise(int32_t kind, float x, float y, float z)
    {
        Normalised n;
        if (kind == tangentialLink) {
            // n = |(x, y, z)|, the sum formed from y on
            float sum = y * y;
            sum = sum + x * x;
            sum = sum + z * z;
            n.sums[n.sumCount++] = sum;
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
            n.sums[n.sumCount++] = r;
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
                n.sums[n.sumCount++] = sum;
                const float v = 1.0f / root(sum);
                n.dir2[0] = a * v;
                n.dir2[1] = b * v;
                n.dir2[2] = c * v;
            }
        }
        return n;
    }

    // Whether a direction can be normalised: null when a sum of squares that normalises it is
    // 0, so that the weights would divide by zero; invalid when a component, a sum or a
    // weight is infinite or not a number, so that the link would act with not-a-number
    // forces or, its sum overflowed, with weights 0 and never at all.
    enum class Direction { valid, null, invalid };
    static Direction checkDirection(int32_t kind, float x, float y, float z)
    {
        if (kind != tangentialLink && kind != normalLink) return Direction::valid;
        const float given[3] = {x, y, z};
        for (int i = 0; i < N; ++i)
            if (!std::isfinite(given[i])) return Direction::invalid;
        const Normalised n = normalise(kind, x, y, z);
        for (int s = 0; s < n.sumCount; ++s) {
            if (n.sums[s] == 0) return Direction::null;
            if (!std::isfinite(n.sums[s])) return Direction::invalid;
        }
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(n.dir1[i]) || !std::isfinite(n.dir2[i])) return Direction::invalid;
        return Direction::valid;
    }

    // Whether the six weights a link stored (dir1, then dir2), as a saved link brings them,
    // could be those of a direction that checkDirection takes. Invalid when one is infinite or
    // not a number; for a tangential or normal link, the weights its lengths and forces use
    // (dir1, or dir1 + dir2 for a normal link) are taken as the direction: null when the
    // float sum of their squares is 0, so that the link would never act, invalid when it
    // overflows, so that it would act with infinite lengths.
    static Direction checkWeights(int32_t kind, const float *dir1, const float *dir2)
    {
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(dir1[i]) || !std::isfinite(dir2[i])) return Direction::invalid;
        if (kind != tangentialLink && kind != normalLink) return Direction::valid;
        float sum = 0;
        for (int i = 0; i < N; ++i) {
            const float w = kind == normalLink ? dir1[i] + dir2[i] : dir1[i];
            sum = sum + w * w;
        }
        if (sum == 0) return Direction::null;
        if (!std::isfinite(sum)) return Direction::invalid;
        return Direction::valid;
    }

    void renewWeights()
    {
        for (int i = 0; i < N; ++i) state_->w[i] = weight(i);
    }

    // The weight of axis i in lengths and forces: 1 for a plain link, 0 for no known kind.
    float weight(int i) const
    {
        const int32_t kind = state_->kind;
        if (kind == plainLink) return 1;
        if (kind == tangentialLink) return dir1()[i];
        if (kind == normalLink) return dir1()[i] + dir2()[i];
        return 0;
    }

    float length() const { return state_->length(); }

    // The length measured at the previous step is set too, so the next step's D1 term sees
    // the link as having grown from the new rest length.
    void setRestLength(float v) { state_->L = state_->prevLength = v; }

    // The link on its own: measured, then pushed into mass1 and mass2, in that order.
    void compute()
    {
        LinkShare<N> share;
        state_->measure(share);
        if (!share.active) return;
        share.pushFirst(state_->a->force, state_->a->speed);
        share.pushSecond(state_->b->force, state_->b->speed);
    }

    static float root(float sum) { return float(std::sqrt(double(sum))); }

private:
    // Kept apart, and only where one is not +0: most links are plain, and have none.
    struct Directions {
        float dir1[3];
        float dir2[3];
    };
    static constexpr float noDirection[3] = {0, 0, 0};
    std::unique_ptr<Directions> directions_;
    LinkState<N> *state_;
};

}  // namespace velk

#endif
