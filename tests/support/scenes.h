// velk benchmarks and step tests - scenes: meshes, nets, chains and strings built through the
// model's public API, shared by the benchmarks, the callgrind driver and the step identity test.
//
// Every scene is deterministic: building it twice gives two models with the same numbers,
// the same parameters and the same state, so that two ways of stepping can be compared bit
// for bit. Parameters that vary from link to link or mass to mass come from an integer hash
// of the item's number, never from a random generator.
#ifndef VELK_TESTS_SUPPORT_SCENES_H
#define VELK_TESTS_SUPPORT_SCENES_H

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/model.h"
#include "names.h"

namespace velk_bench {

using velk::Bounds;
using velk::Link;
using velk::Mass;
using velk::Model;

// ---------------------------------------------------------------------------------------
// Ids

// Interned names; they live as long as the program, longer than any model.
inline velk::Id symbol(const std::string &name)
{
    static velk_support::NameTable table;
    return table(name);
}

// Ids of scene items: one group per 64 consecutive items, as a patch names its parts.
inline velk::Id groupOf(const char *prefix, uint32_t nr)
{
    return symbol(std::string(prefix) + std::to_string(nr / 64));
}

// ---------------------------------------------------------------------------------------
// Scenes

enum class Variant { simple, mixed };

inline const char *variantName(Variant v) { return v == Variant::simple ? "simple" : "mixed"; }

// The sizes the benchmarks and tests use: about 1k, 10k, 100k and 1M masses (the tests take
// the first two by their place in the list).
struct SceneSize {
    const char *label;
    int side2D;  // side x side masses
    int side3D;  // side^3 masses
    int chain;  // masses in a 1-D chain
};
inline constexpr SceneSize sceneSizes[] = {
    {"1k", 32, 10, 1000},
    {"10k", 100, 22, 10000},
    {"100k", 316, 46, 100000},
    {"1M", 1000, 100, 1000000},
};
// The small sizes the benchmarks add below them, where what a step costs around its links
// shows: about 10 and 100 masses.
inline constexpr SceneSize smallSceneSizes[] = {
    {"10", 4, 3, 10},
    {"100", 10, 5, 100},
};

// A force set on one axis of one mass before every step, as "forceX" and its kin do: a
// square wave of the given amplitude that flips sign every `period` steps.
struct Drive {
    int32_t mass;  // mass number
    int axis;
    float amplitude;
    int period;
};

inline float driveForce(const Drive &d, uint64_t step)
{
    return ((step / uint64_t(d.period)) & 1u) ? -d.amplitude : d.amplitude;
}

template <int N>
struct Scene {
    std::string name;  // e.g. "mesh2D/mixed/10k"
    std::unique_ptr<Model<N>> model = std::make_unique<Model<N>>();
    std::array<Bounds, N> limits;
    std::vector<Drive> drives;

    Scene()
    {
        for (Bounds &b : limits) b = {-1e10f, 1e10f};
    }
    size_t massCount() const { return model->massCount(); }
    size_t linkCount() const { return model->linkCount(); }
};

// Sets the forces of the drives for step `step`, finding each mass by number; masses that
// are gone are passed over.
template <int N>
void applyDrives(Model<N> &model, const std::vector<Drive> &drives, uint64_t step)
{
    for (const Drive &d : drives)
        if (const Mass<N> *m = model.findMass(d.mass)) model.setForce(*m, d.axis, driveForce(d, step));
}

// ---------------------------------------------------------------------------------------
// Building blocks

// An integer hash of an item number: the source of every per-item variation.
inline uint32_t mix(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// The variation of a link number, decorrelated from that of the mass with the same number.
inline uint32_t linkHash(uint32_t nr) { return mix(nr * 0x9e3779b9u + 0x632be5abu); }

// A mass of the given Id at pos (its first N values), and a plain link with the defaults of
// the creation messages (pow 1, window [0, 1e10]).
template <int N>
velk::MassDef<N> massDef(velk::Id id, const float *pos, bool mobile = true, float m = 1)
{
    velk::MassDef<N> def;
    def.id = id;
    def.mobile = mobile;
    def.M = m;
    for (int i = 0; i < N; ++i) def.pos[i] = pos[i];
    return def;
}
template <int N>
velk::LinkDef<N> plainDef(velk::Id id, float k, float d1)
{
    velk::LinkDef<N> def;
    def.id = id;
    def.K = k;
    def.D1 = d1;
    return def;
}

template <int N>
const Mass<N> *addMassAt(Model<N> &model, const float *pos, bool mobile, float m)
{
    return model.addMass(massDef<N>(groupOf("m", model.numbers().nextMass), pos, mobile, m));
}

// Gives a mass the displacement `v` for its last step, so that it starts moving with it.
template <int N>
void kick(Model<N> &model, const Mass<N> &m, const float *v)
{
    velk::MassState<N> s = model.state(m);
    for (int i = 0; i < N; ++i) s.pos2[i] = s.pos[i] - v[i];
    model.setState(m, s);
}

// A link of the given definition between a and b, filed under the Id of its number's group.
template <int N>
const Link<N> *linkOf(Model<N> &model, velk::LinkDef<N> def, const Mass<N> *a, const Mass<N> *b)
{
    def.id = groupOf("l", model.numbers().nextLink);
    return model.addLink(def, *a, *b);
}

template <int N>
const Link<N> *plain(Model<N> &model, const Mass<N> *a, const Mass<N> *b, float k, float d1)
{
    return linkOf(model, plainDef<N>(nullptr, k, d1), a, b);
}

// A change of a link's state as a test makes it: f(state).
template <int N, typename F>
void retune(Model<N> &model, const Link<N> &l, F &&f)
{
    velk::LinkState<N> s = model.state(l);
    f(s);
    model.setState(l, s);
}

// The link of a mixed scene between a and b, whose separation b - a is `geo` (unit-free):
// its kind, direction, exponent, window, dampings, stiffness and rest length all vary with
// the link number. About 10 % are tangential and 6 % normal (in 1-D: 16 % tangential along
// +X), 30 % have an exponent of 1.5, 2 or 0.5, a third have a length window (a few of them
// so narrow or so short that the link is out of it much of the time), a sixth have D2, a
// quarter have their rest length cut to 0.9 of the present one so that they pull from the
// first step on.
template <int N>
const Link<N> *mixedLink(Model<N> &model, const Mass<N> *a, const Mass<N> *b, const float *geo)
{
    const uint32_t h = linkHash(model.numbers().nextLink);

    // Directions with no negative component: a negative weight reverses the force along its
    // axis, and such a link pushes its masses apart when stretched, which would blow the
    // scene up (the 1-D chain has a few of those, kept weak, see chain1D).
    int32_t kind = velk::plainLink;
    float dir[3] = {0, 0, 0};
    const float g[3] = {std::fabs(geo[0]), N >= 2 ? std::fabs(geo[1]) : 0.0f, N >= 3 ? std::fabs(geo[2]) : 0.0f};
    const uint32_t r = h % 100;
    if (N == 1 && r < 16) {
        kind = velk::tangentialLink;  // along +X: measured like a plain link, |dx| by its own root
        dir[0] = 1.0f;
    }
    else if (r < 10) {
        kind = velk::tangentialLink;  // along the link, tilted a little
        for (int i = 0; i < 3; ++i) dir[i] = g[i] + 0.3f;
    }
    else if (r < 16) {
        kind = velk::normalLink;
        if (N == 3 && (h >> 7) % 5 == 0) {
            dir[2] = 1.0f;  // a normal along Z alone: its own weights
        }
        else {
            dir[0] = 0.2f + g[1];
            dir[1] = 0.1f + g[0];
            dir[2] = 0.3f + g[2];
        }
    }
    for (int i = N; i < 3; ++i) dir[i] = 0;  // the creation messages pass only N components

    float pow = 1.0f;
    switch ((h >> 8) % 10) {
    case 0:
        pow = 1.5f;
        break;
    case 1:
        pow = 2.0f;
        break;
    case 2:
        pow = 0.5f;
        break;
    default:
        break;
    }

    velk::LinkDef<N> def;
    def.kind = kind;
    def.K = 0.02f + 0.01f * float((h >> 20) % 9);
    def.D1 = 0.001f * float(1 + (h >> 24) % 8);
    def.direct(dir[0], dir[1], dir[2]);
    def.pow = pow;
    const Link<N> *l = linkOf(model, def, a, b);

    // The window is placed around the length the link found at creation (its rest length);
    // the creators store Lmin and Lmax unchanged and read them only in the step.
    const float l0 = model.state(*l).L;
    retune(model, *l, [&](velk::LinkState<N> &s) {
        switch ((h >> 12) % 12) {
        case 0:
            s.Lmax = l0 * 1.01f;
            break;
        case 1:
            s.Lmin = l0 * 0.99f;
            break;
        case 2:
            s.Lmax = l0 * 0.9f;
            break;
        case 3:
            s.Lmin = l0 * 0.995f;
            s.Lmax = l0 * 1.005f;
            break;
        default:
            break;
        }
        if ((h >> 16) % 6 == 0) s.D2 = 0.02f;
    });
    if ((h >> 28) % 4 == 0) model.setRestLength(*l, l0 * 0.9f);
    return l;
}

// A link of the scene's variant. Simple scenes: plain, pow 1, open window, K 0.05, D1 0.005,
// and every fifth link's rest length cut to 0.95 of the present one.
template <int N>
const Link<N> *sceneLink(Model<N> &model, Variant v, const Mass<N> *a, const Mass<N> *b, const float *geo)
{
    if (v == Variant::mixed) return mixedLink(model, a, b, geo);
    const bool shortened = linkHash(model.numbers().nextLink) % 5 == 0;
    const Link<N> *l = plain(model, a, b, 0.05f, 0.005f);
    if (shortened) model.setRestLength(*l, model.state(*l).L * 0.95f);
    return l;
}

// Mass value and mobility of a mass inside a scene (not on its border). Simple: mobile,
// M = 1. Mixed: M 1, 1.5 or 2, and about one in a hundred fixed.
inline bool innerMobile(Variant v, uint32_t nr) { return v == Variant::simple || mix(nr) % 97 != 5; }
inline float innerMassValue(Variant v, uint32_t nr)
{
    return v == Variant::simple ? 1.0f : 1.0f + 0.5f * float(mix(nr + 1) % 3);
}

// About one mobile mass in 41 starts moving with a small displacement. (A fixed mass that
// moves keeps moving for ever; the scenes leave that to the tests that want it.)
template <int N>
void maybeKick(Model<N> &model, const Mass<N> &m)
{
    if (!model.mobile(m)) return;
    const uint32_t h = mix(uint32_t(m.nr) + 7);
    if (h % 41 != 1) return;
    const float v[3] = {0.05f, -0.03f, 0.02f};
    kick(model, m, v);
}

// About one mobile mass in 199 of a mixed scene is driven on one axis.
template <int N>
void maybeDrive(Scene<N> &scene, const Mass<N> &m)
{
    const uint32_t h = mix(uint32_t(m.nr) + 11);
    if (h % 199 != 3 || !scene.model->mobile(m)) return;
    scene.drives.push_back(Drive{m.nr, int((h >> 8) % N), 0.02f, 24});
}

// ---------------------------------------------------------------------------------------
// The scenes

// side x side masses at integer positions (spacing 1), mass number y * side + x; border
// masses fixed. Each mass links to its right, lower, lower-right and lower-left neighbours,
// in that order, mass by mass, so about 4 links per mass.
//
// Mixed scenes also bound the space at X >= 0 and Y <= side - 1 (the border lies exactly on
// both bounds, which leaves it where it is) and throw some masses of the column x = 1 left
// and of the row y = side - 2 up, hard enough to be clamped by the bounds on their first step.
inline Scene<2> mesh2D(int side, Variant v, const std::string &label)
{
    Scene<2> scene;
    scene.name = std::string("mesh2D/") + variantName(v) + "/" + label;
    Model<2> &model = *scene.model;
    std::vector<const Mass<2> *> at(size_t(side) * size_t(side));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const uint32_t nr = model.numbers().nextMass;
            const bool border = x == 0 || y == 0 || x == side - 1 || y == side - 1;
            const float pos[2] = {float(x), float(y)};
            const Mass<2> *m = addMassAt(model, pos, !border && innerMobile(v, nr), innerMassValue(v, nr));
            at[size_t(y) * size_t(side) + size_t(x)] = m;
            if (!model.mobile(*m)) continue;
            maybeKick(model, *m);
            if (v == Variant::mixed) {
                if (x == 1 && y % 7 == 3) {
                    const float left[2] = {-1.3f, 0.0f};
                    kick(model, *m, left);
                }
                if (y == side - 2 && x % 5 == 2) {
                    const float up[2] = {0.0f, 1.2f};
                    kick(model, *m, up);
                }
                maybeDrive(scene, *m);
            }
        }
    auto mass = [&](int x, int y) { return at[size_t(y) * size_t(side) + size_t(x)]; };
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            static const int steps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};
            for (const auto &s : steps) {
                const int x2 = x + s[0], y2 = y + s[1];
                if (x2 < 0 || x2 >= side || y2 >= side) continue;
                const float geo[3] = {float(s[0]), float(s[1]), 0.0f};
                sceneLink(model, v, mass(x, y), mass(x2, y2), geo);
            }
        }
    if (v == Variant::mixed) {
        scene.limits[0].min = 0.0f;
        scene.limits[1].max = float(side - 1);
    }
    return scene;
}

// side^3 masses at integer positions, number (z * side + y) * side + x; border fixed. Each
// mass links to its +x, +y and +z neighbours; in mixed scenes every fourth mass (by hash)
// also to its (+1, +1, +1) neighbour. Mixed scenes bound X >= 0 and Z <= side - 1 and throw
// masses next to those faces at them, as the 2-D mesh does.
inline Scene<3> net3D(int side, Variant v, const std::string &label)
{
    Scene<3> scene;
    scene.name = std::string("net3D/") + variantName(v) + "/" + label;
    Model<3> &model = *scene.model;
    const size_t s = size_t(side);
    std::vector<const Mass<3> *> at(s * s * s);
    auto index = [&](int x, int y, int z) { return (size_t(z) * s + size_t(y)) * s + size_t(x); };
    for (int z = 0; z < side; ++z)
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const uint32_t nr = model.numbers().nextMass;
                const bool border = x == 0 || y == 0 || z == 0 || x == side - 1 || y == side - 1 || z == side - 1;
                const float pos[3] = {float(x), float(y), float(z)};
                const Mass<3> *m = addMassAt(model, pos, !border && innerMobile(v, nr), innerMassValue(v, nr));
                at[index(x, y, z)] = m;
                if (!model.mobile(*m)) continue;
                maybeKick(model, *m);
                if (v == Variant::mixed) {
                    if (x == 1 && (y + z) % 5 == 1) {
                        const float left[3] = {-1.3f, 0.0f, 0.0f};
                        kick(model, *m, left);
                    }
                    if (z == side - 2 && (x + y) % 6 == 2) {
                        const float up[3] = {0.0f, 0.0f, 1.2f};
                        kick(model, *m, up);
                    }
                    maybeDrive(scene, *m);
                }
            }
    for (int z = 0; z < side; ++z)
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const Mass<3> *m = at[index(x, y, z)];
                static const int steps[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
                for (int d = 0; d < 4; ++d) {
                    if (d == 3 && (v == Variant::simple || mix(uint32_t(m->nr) + 3) % 4 != 0)) continue;
                    const int x2 = x + steps[d][0], y2 = y + steps[d][1], z2 = z + steps[d][2];
                    if (x2 >= side || y2 >= side || z2 >= side) continue;
                    const float geo[3] = {float(steps[d][0]), float(steps[d][1]), float(steps[d][2])};
                    sceneLink(model, v, m, at[index(x2, y2, z2)], geo);
                }
            }
    if (v == Variant::mixed) {
        scene.limits[0].min = 0.0f;
        scene.limits[2].max = float(side - 1);
    }
    return scene;
}

// count masses on the X axis at 0, 1, 2, ...; both ends fixed. Each mass links to the next
// one (plain, or of the mixed kind) and to the one after it by a tangential link: direction
// +1 in simple scenes, +1 or (one in four) -1 in mixed ones, where a -1 link pushes its masses
// apart when stretched; its stiffness is kept well below the others' so that the chain stays
// stable. Mixed chains are bounded to [0, count - 1] and throw masses next to the ends
// at them.
inline Scene<1> chain1D(int count, Variant v, const std::string &label)
{
    Scene<1> scene;
    scene.name = std::string("chain1D/") + variantName(v) + "/" + label;
    Model<1> &model = *scene.model;
    std::vector<const Mass<1> *> at(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const uint32_t nr = model.numbers().nextMass;
        const bool end = i == 0 || i == count - 1;
        const float pos[1] = {float(i)};
        const Mass<1> *m = addMassAt(model, pos, !end && innerMobile(v, nr), innerMassValue(v, nr));
        at[size_t(i)] = m;
        if (!model.mobile(*m)) continue;
        maybeKick(model, *m);
        if (v == Variant::mixed) {
            if (i == 1 || i == count - 2) {
                const float out[1] = {i == 1 ? -1.3f : 1.3f};
                kick(model, *m, out);
            }
            maybeDrive(scene, *m);
        }
    }
    for (int i = 0; i + 1 < count; ++i) {
        const float geo[3] = {1, 0, 0};
        const Link<1> *next = v == Variant::mixed ? mixedLink(model, at[size_t(i)], at[size_t(i) + 1], geo)
                                                  : plain(model, at[size_t(i)], at[size_t(i) + 1], 0.2f, 0.01f);
        if (i + 2 < count) {
            // A pushing link only where the link to the next mass always acts (open window):
            // the links across any gap between neighbours then add up to a positive stiffness.
            const uint32_t h = linkHash(model.numbers().nextLink);
            const bool open = model.state(*next).Lmin == 0.0f && model.state(*next).Lmax == 1e10f;
            const bool pushing = v == Variant::mixed && h % 4 == 0 && open;
            const float dir[3] = {pushing ? -1.0f : 1.0f, 0, 0};
            velk::LinkDef<1> def;
            def.kind = velk::tangentialLink;
            def.K = pushing ? 0.004f : 0.03f;
            def.D1 = 0.004f;
            def.direct(dir[0], dir[1], dir[2]);
            const Link<1> *t = linkOf(model, def, at[size_t(i)], at[size_t(i) + 2]);
            if (v == Variant::mixed && (h >> 8) % 3 == 0) model.setRestLength(*t, model.state(*t).L * 0.9f);
        }
    }
    if (v == Variant::mixed) {
        scene.limits[0].min = 0.0f;
        scene.limits[0].max = float(count - 1);
    }
    return scene;
}

// count masses between two fixed ends, each linked to the next one only, by a spring with
// damping: a string. In 1-D the masses lie on the X axis at 0, 1, 2, ...; in 2-D and 3-D
// along X with Y (and in 3-D Z) stepping between 0 and 0.25, so that the string bends at every
// mass and every link has a direction of its own. Simple strings: plain links, K 0.2, D1 0.01,
// every fifth link's rest length cut to 0.95 of the present one; mixed strings: the links of
// the mixed scenes, the masses next to the ends thrown outwards, X bounded to [0, count - 1].
// No mass takes more than two links, so the ideal kernel gives the model's bits here.
template <int N>
Scene<N> stringScene(int count, Variant v, const std::string &label)
{
    Scene<N> scene;
    scene.name = "string" + std::to_string(N) + "D/" + variantName(v) + "/" + label;
    Model<N> &model = *scene.model;
    std::vector<const Mass<N> *> at(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const uint32_t nr = model.numbers().nextMass;
        const bool end = i == 0 || i == count - 1;
        const float all[3] = {float(i), 0.25f * float(i % 2), 0.25f * float((i / 2) % 2)};
        const Mass<N> *m = addMassAt(model, all, !end && innerMobile(v, nr), innerMassValue(v, nr));
        at[size_t(i)] = m;
        if (!model.mobile(*m)) continue;
        maybeKick(model, *m);
        if (v == Variant::mixed) {
            if (i == 1 || i == count - 2) {
                const float out[3] = {i == 1 ? -1.3f : 1.3f, 0.0f, 0.0f};
                kick(model, *m, out);
            }
            maybeDrive(scene, *m);
        }
    }
    for (int i = 0; i + 1 < count; ++i) {
        const Mass<N> *a = at[size_t(i)], *b = at[size_t(i) + 1];
        float geo[3] = {0, 0, 0};
        for (int k = 0; k < N; ++k) geo[k] = model.state(*b).pos[k] - model.state(*a).pos[k];
        if (v == Variant::mixed) {
            mixedLink(model, a, b, geo);
        }
        else {
            const bool shortened = linkHash(model.numbers().nextLink) % 5 == 0;
            const Link<N> *l = plain(model, a, b, 0.2f, 0.01f);
            if (shortened) model.setRestLength(*l, model.state(*l).L * 0.95f);
        }
    }
    if (v == Variant::mixed) {
        scene.limits[0].min = 0.0f;
        scene.limits[0].max = float(count - 1);
    }
    return scene;
}

// The scenes that the benchmarks time beside Faust's mass-interaction library (mi.lib), the
// same as bench/faust/scenes.lib builds there: 1-D, masses of 1 at rest where their links
// balance, plain links with K 0.2 and D1 0.01, and one mass driven by a square wave of 0.02
// that flips every 24 steps.
//
// A chain: count masses at X = 0, 1, ..., both ends fixed, each linked to the next; driven
// at mass count / 3.
inline Scene<1> peerChain(int count)
{
    Scene<1> scene;
    scene.name = "peerChain/" + std::to_string(count);
    Model<1> &model = *scene.model;
    for (int i = 0; i < count; ++i) {
        const float pos[1] = {float(i)};
        addMassAt(model, pos, i != 0 && i != count - 1, 1.0f);
    }
    for (int i = 0; i + 1 < count; ++i) plain(model, model.findMass(i), model.findMass(i + 1), 0.2f, 0.01f);
    scene.drives.push_back(Drive{count / 3, 0, 0.02f, 24});
    return scene;
}

// A mesh of 1-D values: side x side masses, mass y * side + x at X = y * side + x, the border
// fixed; first every mass linked to its right neighbour, row by row, then every mass to the
// one below it. Driven at row side / 2, column side / 3.
inline Scene<1> peerMesh(int side)
{
    Scene<1> scene;
    scene.name = "peerMesh/" + std::to_string(side);
    Model<1> &model = *scene.model;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float pos[1] = {float(y * side + x)};
            const bool border = x == 0 || y == 0 || x == side - 1 || y == side - 1;
            addMassAt(model, pos, !border, 1.0f);
        }
    for (int y = 0; y < side; ++y)
        for (int x = 0; x + 1 < side; ++x)
            plain(model, model.findMass(y * side + x), model.findMass(y * side + x + 1), 0.2f, 0.01f);
    for (int y = 0; y + 1 < side; ++y)
        for (int x = 0; x < side; ++x)
            plain(model, model.findMass(y * side + x), model.findMass((y + 1) * side + x), 0.2f, 0.01f);
    scene.drives.push_back(Drive{side * (side / 2) + side / 3, 0, 0.02f, 24});
    return scene;
}

// Where a step once took a slow path: a 2-D string of count masses between fixed ends, K 0.2
// and D1 0.01, driven along X at mass count / 3 as the scenes beside Faust are, its masses on
// the X axis (straight: every force along Y sums to exactly 0) or stepping between Y = 0 and
// 0.25 (a zigzag); and a chain beside Faust at rest, without its drive (every force sums to 0).
inline Scene<2> string2DLine(int count, bool straight)
{
    Scene<2> scene;
    scene.name = std::string(straight ? "line2D/" : "zigzag2D/") + std::to_string(count);
    Model<2> &model = *scene.model;
    for (int i = 0; i < count; ++i) {
        const float pos[2] = {float(i), straight ? 0.0f : 0.25f * float(i % 2)};
        addMassAt(model, pos, i != 0 && i != count - 1, 1.0f);
    }
    for (int i = 0; i + 1 < count; ++i) plain(model, model.findMass(i), model.findMass(i + 1), 0.2f, 0.01f);
    scene.drives.push_back(Drive{count / 3, 0, 0.02f, 24});
    return scene;
}
inline Scene<1> restingChain(int count)
{
    Scene<1> scene = peerChain(count);
    scene.name = "restingChain/" + std::to_string(count);
    scene.drives.clear();
    return scene;
}

// The scene of a given kind, for code that handles every dimension alike.
template <int N>
Scene<N> buildScene(Variant v, const SceneSize &size);
template <>
inline Scene<1> buildScene<1>(Variant v, const SceneSize &size)
{
    return chain1D(size.chain, v, size.label);
}
template <>
inline Scene<2> buildScene<2>(Variant v, const SceneSize &size)
{
    return mesh2D(size.side2D, v, size.label);
}
template <>
inline Scene<3> buildScene<3>(Variant v, const SceneSize &size)
{
    return net3D(size.side3D, v, size.label);
}

}  // namespace velk_bench

#endif
