// velk benchmarks - how big a model a signal object steps in real time: for each dimension and
// scene of tests/support/scenes.h (the string, links to the next mass only; the chain, mesh
// and net, denser), the largest size whose block of samples (Model::stepSignals, one force
// drive and two taps, on one thread) takes at most half of one core at 48 kHz, 10.4 us a
// sample. Sizes are searched by halving; each is timed as the best of a few runs of blocks of
// 64 samples. Prints a table for doc/speed.md.
//
//   taskset -c 3 build/bench/velk_signal_fit
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "model/signal_step.h"
#include "tests/support/scenes.h"

namespace {

using namespace velk_bench;

constexpr double budget = 0.5 / 48000 * 1e9;  // ns a sample: half a core at 48 kHz
constexpr size_t block = 64;

struct Measured {
    int masses = 0, links = 0;
    double ns = 0;  // a sample
};

template <int N>
Measured measure(Scene<N> scene)
{
    Model<N> &m = *scene.model;
    m.setThreads(1);
    m.signals().setCounts(1, 2);
    velk::SignalBinding drive, tap, second;
    drive.key = uint8_t(velk::DriveKey::massForce);
    tap.key = uint8_t(velk::TapKey::massPos);
    second.key = uint8_t(velk::TapKey::massSpeed);
    drive.nr = int32_t(m.numbers().nextMass / 2);
    tap.nr = int32_t(m.numbers().nextMass / 3);
    second.nr = int32_t(m.numbers().nextMass * 2 / 3);
    m.signals().bindDrive(0, drive);
    m.signals().bindTap(0, tap);
    m.signals().bindTap(1, second);
    std::vector<float> in(block), out0(block), out1(block);
    for (size_t i = 0; i < block; ++i) in[i] = 1e-4f * float(int(i % 16) - 8);
    const float *inlets[1] = {in.data()};
    float *outlets[2] = {out0.data(), out1.data()};
    Measured r;
    r.masses = int(m.massCount());
    r.links = int(m.linkCount());
    r.ns = 1e300;
    for (int run = 0; run < 5; ++run) {
        size_t blocks = 0;
        const auto start = std::chrono::steady_clock::now();
        double elapsed = 0;
        do {
            m.stepSignals(scene.limits.data(), inlets, outlets, block);
            ++blocks;
            elapsed = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        } while (elapsed < 2e7);  // 20 ms
        r.ns = std::min(r.ns, elapsed / double(blocks * block));
    }
    return r;
}

// The largest size from lo to hi (lo fits) whose sample fits the budget.
Measured largest(const std::function<Measured(int)> &at, int lo, int hi)
{
    Measured best = at(lo);
    while (hi - lo > std::max(1, lo / 50)) {
        const int mid = lo + (hi - lo) / 2;
        const Measured m = at(mid);
        if (m.ns <= budget) {
            lo = mid;
            best = m;
        }
        else
            hi = mid;
    }
    return best;
}

void row(const char *cls, const char *scene, const std::function<Measured(int)> &at, int lo, int hi)
{
    const Measured m = largest(at, lo, hi);
    std::printf("| %s | %s | %d | %d | %.0f | %.1f |\n", cls, scene, m.masses, m.links, m.ns,
                m.ns / double(m.masses + m.links));
    std::fflush(stdout);
}

}  // namespace

int main()
{
    std::printf("The largest models a signal object steps within half of one core at 48 kHz (%.0f ns a sample):\n\n",
                budget);
    std::printf(
        "| object | scene | masses | links | ns a sample | ns per mass and link |\n|---|---|---|---|---|---|\n");
    row(
        "velk~", "string", [](int n) { return measure(stringScene<1>(n, Variant::simple, "")); }, 10, 20000);
    row(
        "velk~", "chain (2 links a mass)", [](int n) { return measure(chain1D(n, Variant::simple, "")); }, 10, 20000);
    row(
        "velk2D~", "string", [](int n) { return measure(stringScene<2>(n, Variant::simple, "")); }, 10, 20000);
    row(
        "velk2D~", "mesh (side x side)", [](int s) { return measure(mesh2D(s, Variant::simple, "")); }, 3, 150);
    row(
        "velk3D~", "string", [](int n) { return measure(stringScene<3>(n, Variant::simple, "")); }, 10, 20000);
    row(
        "velk3D~", "net (side^3)", [](int s) { return measure(net3D(s, Variant::simple, "")); }, 2, 30);
    return 0;
}
