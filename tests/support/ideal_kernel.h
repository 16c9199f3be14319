// velk benchmarks - the yardstick: the simulation step as a structure-of-arrays kernel.
//
// Masses sit in flat arrays, one per field and axis; links are pairs of mass indices with
// their parameters in flat arrays; both are visited in plain array order (ascending number).
// The arithmetic is that of LinkState::measure and MassState::integrate, term for term: 32-bit floats,
// square root and power in double, the power skipped for an exponent of 1, the same order of
// operations (the build has -ffp-contract=off). What differs is the order in which the links
// add into a mass's accumulator (array order here, bit-reversed order in the model), so on a
// mass with three or more contributions the sums may round differently; with at most two
// contributions to a cleared accumulator the order cannot matter, and there the kernel gives
// the model's bits (see kernel_check.h).
//
// It is built by copying a model and does not write back; it exists to show how fast the
// step's arithmetic can go when nothing else stands in the way.
#ifndef VELK_TESTS_SUPPORT_IDEAL_KERNEL_H
#define VELK_TESTS_SUPPORT_IDEAL_KERNEL_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "model/model.h"

namespace velk_bench {

template <int N>
class IdealKernel {
public:
    using MassT = velk::Mass<N>;
    using LinkT = velk::Link<N>;

    // Masses (index i): in ascending mass number.
    std::vector<int32_t> massNr;
    std::vector<float> invM;
    std::vector<float> pos[N], pos2[N], speed[N], force[N], lastForce[N];

    // Links (index j): in ascending link number.
    std::vector<int32_t> linkNr;
    std::vector<uint32_t> end1, end2;
    std::vector<float> K, D1, D2, L, Lmin, Lmax, prevLength, exponent;
    // Per-axis weight of the separation: 1 for a plain link, dir1 for a tangential one,
    // dir1 + dir2 for a normal one (as LinkState::weight forms it), 0 for any other kind, whose
    // length is 0. Multiplying by 1 changes no bit, so plain links need no branch of their own.
    std::vector<float> weight[N];
    // 1-D plain links measure |dx| without a root, as LinkState::lengthOf does.
    std::vector<uint8_t> absLength;

    explicit IdealKernel(const velk::Model<N> &model)
    {
        std::vector<const MassT *> masses = model.massesByNumber();
        std::unordered_map<const MassT *, uint32_t> index;
        index.reserve(masses.size());
        for (const MassT *m : masses) {
            index.emplace(m, uint32_t(massNr.size()));
            massNr.push_back(m->nr);
            const velk::MassState<N> s = model.state(*m);
            invM.push_back(s.invM);
            for (int i = 0; i < N; ++i) {
                pos[i].push_back(s.pos[i]);
                pos2[i].push_back(s.pos2[i]);
                speed[i].push_back(s.speed[i]);
                force[i].push_back(s.force[i]);
                lastForce[i].push_back(s.lastForce[i]);
            }
        }

        for (const LinkT *l : model.linksByNumber()) {
            const velk::LinkState<N> s = model.state(*l);
            linkNr.push_back(l->nr);
            end1.push_back(index.at(&model.mass1(*l)));
            end2.push_back(index.at(&model.mass2(*l)));
            K.push_back(s.K);
            D1.push_back(s.D1);
            D2.push_back(s.D2);
            L.push_back(s.L);
            Lmin.push_back(s.Lmin);
            Lmax.push_back(s.Lmax);
            prevLength.push_back(s.prevLength);
            exponent.push_back(s.pow);
            for (int i = 0; i < N; ++i) weight[i].push_back(s.w[i]);
            absLength.push_back(N == 1 && s.kind == velk::plainLink);
        }
    }

    size_t massCount() const { return massNr.size(); }
    size_t linkCount() const { return linkNr.size(); }

    // The index of the mass with number nr, or -1.
    long indexOf(int32_t nr) const
    {
        auto it = std::lower_bound(massNr.begin(), massNr.end(), nr);
        return it != massNr.end() && *it == nr ? long(it - massNr.begin()) : -1;
    }

    void step(const velk::Bounds *limits)
    {
        linkPass();
        massPass(limits);
    }

    void linkPass()
    {
        // Every array through a local pointer, taken once: the power function is a call, and
        // across it the compiler would otherwise reload each vector's data pointer.
        const size_t n = linkCount();
        const uint32_t *e1 = end1.data(), *e2 = end2.data();
        const float *stiffness = K.data(), *lengthDamping = D1.data(), *speedDamping = D2.data();
        const float *rest = L.data(), *lmin = Lmin.data(), *lmax = Lmax.data(), *ex = exponent.data();
        const uint8_t *absLen = absLength.data();
        float *prev = prevLength.data();
        const float *im = invM.data();
        const float *p[N], *v[N], *w[N];
        float *f[N];
        for (int i = 0; i < N; ++i) {
            p[i] = pos[i].data();
            v[i] = speed[i].data();
            w[i] = weight[i].data();
            f[i] = force[i].data();
        }
        for (size_t j = 0; j < n; ++j) {
            const uint32_t a = e1[j], b = e2[j];
            if (im[a] == 0 && im[b] == 0) continue;
            float d[N];
            for (int i = 0; i < N; ++i) d[i] = p[i][a] - p[i][b];
            float l;
            if (N == 1 && absLen[j]) {
                l = std::fabs(d[0]);
            }
            else {
                float sum = 0;
                for (int i = 0; i < N; ++i) {
                    const float wd = d[i] * w[i][j];
                    sum = sum + wd * wd;
                }
                l = float(std::sqrt(double(sum)));
            }
            if (!(l < lmin[j]) && !(l > lmax[j]) && l != 0) {
                float base, s;
                const float e = l - rest[j];
                if (e > 0) {
                    base = e;
                    s = stiffness[j];
                }
                else {
                    base = rest[j] - l;
                    s = -stiffness[j];
                }
                const double P = ex[j] == 1.0f ? double(base) : std::pow(double(base), double(ex[j]));
                const float damping = lengthDamping[j] * (l - prev[j]);
                const float F = float((double(s) * P + double(damping)) / double(l));
                const float d2 = speedDamping[j];
                for (int i = 0; i < N; ++i) {
                    const float h = (F * d[i]) * w[i][j];
                    f[i][a] = f[i][a] - (d2 * v[i][a] + h);
                    f[i][b] = f[i][b] + (h - d2 * v[i][b]);
                }
            }
            prev[j] = l;
        }
    }

    void massPass(const velk::Bounds *limits)
    {
        const size_t n = massCount();
        const float *__restrict im = invM.data();
        for (int i = 0; i < N; ++i) {
            float *__restrict p = pos[i].data();
            float *__restrict p2 = pos2[i].data();
            float *__restrict sp = speed[i].data();
            float *__restrict f = force[i].data();
            float *__restrict lf = lastForce[i].data();
            const float lo = limits[i].min, hi = limits[i].max;
            for (size_t k = 0; k < n; ++k) {
                float x = p[k] + p[k];
                x = f[k] * im[k] + x;
                x = x - p2[k];
                if (x < lo)
                    x = lo;
                else if (x - hi >= 0)
                    x = hi;
                sp[k] = x - p[k];
                p2[k] = p[k];
                p[k] = x;
                lf[k] = f[k];
                f[k] = 0;
            }
        }
    }
};

}  // namespace velk_bench

#endif
