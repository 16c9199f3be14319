// velk benchmarks and step tests - showing that the ideal kernel computes what the model
// computes: on small chains, where no mass takes more than two link contributions, so that
// the order of summation cannot change a bit, the kernel and the literal step must agree
// exactly, step after step.
#ifndef VELK_TESTS_SUPPORT_KERNEL_CHECK_H
#define VELK_TESTS_SUPPORT_KERNEL_CHECK_H

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "model/bits.h"

#include "ideal_kernel.h"
#include "literal_step.h"
#include "scenes.h"

namespace velk_bench {

using velk::bitsOf;

// Where the kernel and the model first differ, as text; empty when every bit agrees.
template <int N>
std::string firstDifference(const IdealKernel<N> &k, const Model<N> &model)
{
    if (k.massCount() != model.massCount() || k.linkCount() != model.linkCount())
        return "different numbers of masses or links";
    auto differ = [](float a, float b) { return bitsOf(a) != bitsOf(b); };
    for (const Mass<N> *m : model.masses()) {
        const long i = k.indexOf(m->nr);
        if (i < 0) return "mass " + std::to_string(m->nr) + " missing";
        const size_t u = size_t(i);
        const velk::MassState<N> s = model.state(*m);
        for (int a = 0; a < N; ++a) {
            const char *field = nullptr;
            if (differ(k.pos[a][u], s.pos[a]))
                field = "pos";
            else if (differ(k.pos2[a][u], s.pos2[a]))
                field = "pos2";
            else if (differ(k.speed[a][u], s.speed[a]))
                field = "speed";
            else if (differ(k.force[a][u], s.force[a]))
                field = "force";
            else if (differ(k.lastForce[a][u], s.lastForce[a]))
                field = "lastForce";
            if (field) return "mass " + std::to_string(m->nr) + " " + field + "[" + std::to_string(a) + "]";
        }
    }
    for (size_t j = 0; j < k.linkCount(); ++j) {
        const Link<N> *l = model.findLink(k.linkNr[j]);
        if (!l) return "link " + std::to_string(k.linkNr[j]) + " missing";
        if (differ(k.prevLength[j], model.state(*l).prevLength)) return "link " + std::to_string(l->nr) + " prevLength";
    }
    return "";
}

// A chain of `count` masses along a bent path (every axis varies), each linked to the next
// only, so that no mass has more than two links. The links go through every kind and every
// branch of the force law: plain, tangential and normal (tangential ±1 in 1-D), exponents 1,
// 1.5, 2 and 0.5, length windows that the links leave and re-enter, D2, rest lengths cut or
// lengthened so that the chain moves. The ends and one inner mass are fixed, one inner mass
// is fixed while moving, two neighbours coincide, two fixed neighbours are linked, and one
// bound cuts through the chain's path so that masses are clamped.
template <int N>
Scene<N> tinyChain(int count)
{
    Scene<N> scene;
    scene.name = "tinyChain" + std::to_string(N) + "D";
    Model<N> &model = *scene.model;
    std::vector<const Mass<N> *> at;
    for (int k = 0; k < count; ++k) {
        const float all[3] = {float(k) * 0.9f, 0.4f * float(k % 3), 0.3f * float(k % 2)};
        velk::MassDef<N> def;
        def.id = symbol("chain");
        for (int i = 0; i < N; ++i) def.pos[i] = all[i];
        if (k == 6)  // coincides with its neighbour (in 1-D; in 2-D and 3-D on the axes it has)
            for (int i = 0; i < N; ++i) def.pos[i] = model.state(*at[5]).pos[i];
        const bool fixed = k == 0 || k == 1 || k == count - 1 || k == 4 || k == 9;
        def.mobile = !fixed;
        def.M = 1.0f + 0.25f * float(k % 4);
        const Mass<N> *m = model.addMass(def);
        at.push_back(m);
        const float v[3] = {0.02f * float(k % 5) - 0.03f, 0.015f * float(k % 3), -0.01f * float(k % 4)};
        if (!fixed || k == 9) kick(model, *m, v);  // mass 9 is fixed but moves
    }
    for (int k = 0; k + 1 < count; ++k) {
        velk::LinkDef<N> def;
        def.id = symbol("chain");
        float dir[3] = {0, 0, 0};
        switch (k % 4) {
        case 1:
            def.kind = velk::tangentialLink;
            dir[0] = N == 1 && k % 8 == 5 ? -1.0f : 1.0f;
            dir[1] = 0.5f;
            dir[2] = -0.25f;
            break;
        case 2:
            def.kind = N >= 2 ? velk::normalLink : velk::tangentialLink;
            if (N == 3 && k % 8 == 6) {
                dir[2] = 2.0f;  // a normal along Z alone
            }
            else {
                dir[0] = 0.3f;
                dir[1] = 1.0f;
                dir[2] = 0.7f;
            }
            break;
        default:
            break;
        }
        for (int i = N; i < 3; ++i) dir[i] = 0;  // as the creation messages pass them
        def.direct(dir[0], dir[1], dir[2]);
        static const float exponents[] = {1.0f, 1.5f, 2.0f, 0.5f, 1.0f};
        def.pow = exponents[k % 5];
        if (k % 3 == 1) def.Lmax = 1.0f;  // a stretched link leaves its window
        if (k % 7 == 3) def.Lmin = 0.95f;
        def.K = 0.05f + 0.02f * float(k % 3);
        def.D1 = 0.01f * float(k % 4);
        const Link<N> &l = *model.addLink(def, *at[size_t(k)], *at[size_t(k) + 1]);
        if (k % 2 == 0) model.setSpeedDamping(l, 0.03f);
        model.setRestLength(l, model.state(l).L * (k % 3 == 0 ? 0.8f : k % 3 == 1 ? 1.15f : 1.0f));
    }
    // The chain's last masses are clamped, and so are those on y = 0; the bounds also keep the
    // 1-D chain, whose pushing link makes it unstable, finite.
    scene.limits[0].min = -0.5f;
    scene.limits[0].max = float(count - 3) * 0.9f;
    if (N >= 2) scene.limits[1].min = 0.05f;
    return scene;
}

// Steps scene a with the literal step and the kernel built from b, a copy of it, and tells
// the first difference (empty when there is none), or that the kernel's positions stopped
// being finite.
template <int N>
std::string kernelAgrees(Scene<N> &a, const Scene<N> &b, int steps)
{
    IdealKernel<N> kernel(*b.model);
    for (int s = 0; s < steps; ++s) {
        literalStep(*a.model, a.limits.data());
        kernel.step(b.limits.data());
        std::string d = firstDifference(kernel, *a.model);
        if (!d.empty()) return a.name + ", step " + std::to_string(s + 1) + ": " + d;
    }
    for (size_t i = 0; i < kernel.massCount(); ++i)
        for (int k = 0; k < N; ++k)
            if (!std::isfinite(kernel.pos[k][i])) return a.name + " blew up";
    return "";
}

// ... on a tiny chain
template <int N>
std::string kernelAgreesOnTinyChain(int count, int steps)
{
    Scene<N> a = tinyChain<N>(count);
    return kernelAgrees(a, tinyChain<N>(count), steps);
}

}  // namespace velk_bench

#endif
