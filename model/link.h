// velk - a spring-damper between two masses, and its force law.
#ifndef VELK_MODEL_LINK_H
#define VELK_MODEL_LINK_H

#include <cmath>
#include <cstdint>

#include "mass.h"

namespace velk {

enum LinkKind : int32_t { plainLink = 0, tangentialLink = 1, normalLink = 2 };

template <int N>
struct Link {
    int32_t nr;
    const t_symbol *Id;
    Mass<N> *mass1;  // not owned
    Mass<N> *mass2;  // not owned
    float K;
    float D1;    // damps the change of length per step
    float D2;    // damps each end mass's own speed
    float L;     // rest length
    float Lmin;  // the link acts only inside [Lmin, Lmax]
    float Lmax;
    float prevLength;
    float pow;
    int32_t kind;
    float dir1[3];  // per-axis weights of tangential and normal links
    float dir2[3];  // second weights of a 3-D normal link
    bool dead = false;  // taken out of the model; freed once no handler can still hold it
    bool leaving = false;  // its deletion has been announced

    // The direction (x, y, z) is normalised here; a zero direction gives not-a-number
    // weights, so creators check it with nullDirection() first. Attaches the link to the
    // lists of both masses.
    Link(int32_t nr_, const t_symbol *id, Mass<N> *m1, Mass<N> *m2, float k, float d1,
         int32_t kind_, float x, float y, float z, float pow_, float lmin, float lmax)
        : nr(nr_), Id(id), mass1(m1), mass2(m2), K(k), D1(d1), D2(0), L(0), Lmin(lmin),
          Lmax(lmax), prevLength(0), pow(pow_), kind(kind_), dir1{0, 0, 0}, dir2{0, 0, 0}
    {
        if (kind == tangentialLink) {
            // n = |(x, y, z)|, the sum formed from y on
            float sum = y * y;
            sum = sum + x * x;
            sum = sum + z * z;
            const float u = 1.0f / root(sum);
            dir1[0] = x * u;
            dir1[1] = y * u;
            dir1[2] = z * u;
        }
        else if (kind == normalLink && N == 3 && x == 0 && y == 0 && z != 0) {
            // a normal along Z: act along X and Y
            dir1[0] = 1;
            dir2[1] = 1;
        }
        else if (kind == normalLink && N >= 2) {
            const float u = 1.0f / root(x * x + y * y);
            dir1[0] = y * u;
            dir1[1] = x * u;
            if (N == 3) {
                const float a = z * x + x * y;
                const float b = z * y + x * y;
                const float c = x * x + y * y;
                float sum = b * b;
                sum = sum + a * a;
                sum = sum + c * c;
                const float v = 1.0f / root(sum);
                dir2[0] = a * v;
                dir2[1] = b * v;
                dir2[2] = c * v;
            }
        }
        L = prevLength = length();
        mass1->links.insert(this);
        mass2->links.insert(this);
    }

    // True when the sums of squares that normalise (x, y, z) for this kind are 0, so that
    // the weights would divide by zero. A 3-D normal along Z alone is valid.
    static bool nullDirection(int32_t kind, float x, float y, float z)
    {
        if (kind == tangentialLink) {
            float sum = y * y;
            sum = sum + x * x;
            sum = sum + z * z;
            return sum == 0;
        }
        if (kind == normalLink) {
            const float r = x * x + y * y;
            if (N < 3) return r == 0;
            if (x == 0 && y == 0) return z == 0;
            if (r == 0) return true;
            const float a = z * x + x * y;
            const float b = z * y + x * y;
            float sum = b * b;
            sum = sum + a * a;
            sum = sum + r * r;
            return sum == 0;
        }
        return false;
    }

    // The weight of axis i in lengths and forces; 1 for a plain link.
    float weight(int i) const
    {
        if (kind == tangentialLink) return dir1[i];
        return dir1[i] + dir2[i];
    }

    // Present length: Euclidean for a plain link, weighted per axis for the other kinds.
    float length() const
    {
        if (kind == plainLink) return Mass<N>::dist(*mass1, *mass2);
        if (kind != tangentialLink && kind != normalLink) return 0;
        float sum = 0;
        for (int i = 0; i < N; ++i) {
            const float d = (mass1->pos[i] - mass2->pos[i]) * weight(i);
            sum = sum + d * d;
        }
        return root(sum);
    }

    // e = l - L;  F = (sign(e) K |e|^pow + D1 (l - l_prev)) / l
    // mass1 gets -(F d + D2 v1), mass2 gets (F d - D2 v2), d = pos1 - pos2 (weighted).
    void compute()
    {
        if (mass1->invM == 0 && mass2->invM == 0) return;
        const float l = length();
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
            const double P = elastic(base, pow);
            const float damping = D1 * (l - prevLength);
            const float F = float((double(s) * P + double(damping)) / double(l));
            for (int i = 0; i < N; ++i) {
                float h = F * (mass1->pos[i] - mass2->pos[i]);
                if (kind != plainLink) h = h * weight(i);
                mass1->force[i] = mass1->force[i] - (D2 * mass1->speed[i] + h);
                mass2->force[i] = mass2->force[i] + (h - D2 * mass2->speed[i]);
            }
        }
        prevLength = l;
    }

    // base^pow in double; pow(x, 1) is x exactly, so the common exponent skips the call.
    static double elastic(float base, float exponent)
    {
        if (exponent == 1.0f) return double(base);
        return std::pow(double(base), double(exponent));
    }

    static float root(float sum) { return float(std::sqrt(double(sum))); }
};

} // namespace velk

#endif
