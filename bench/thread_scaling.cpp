// velk benchmarks - the step on big models over several threads: the 1000 x 1000 2-D mesh
// (1M masses, about 4M links) with 1, 2, 4 and 8 threads, and the 500 x 500 mesh (250k
// masses, about 1M links) with the same and with the automatic count (0), whose step is
// held against one Pd tick of 64 samples at 44.1 kHz (1.45 ms).
//
//   velk_thread_scaling [rounds]       (default: 5)
//
// Each figure is the fastest of `rounds` rounds of a few steps, after two steps that warm
// the caches and wake the workers. Prints a Markdown table, then one line per figure:
//   threads <scene> <threads> <ns per step>
// Where the model has no thread setting, only the one-thread figures are measured.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <utility>
#include <vector>

#include "tests/support/scenes.h"

namespace {

using velk_bench::Scene;

template <typename M, typename = void>
struct HasThreadSetting : std::false_type {};
template <typename M>
struct HasThreadSetting<M, std::void_t<decltype(std::declval<M &>().setThreads(1u))>> : std::true_type {};

template <typename M, typename = void>
struct HasHelperCount : std::false_type {};
template <typename M>
struct HasHelperCount<M, std::void_t<decltype(std::declval<const M &>().helperThreads())>> : std::true_type {};

// The threads that stepped the model last, the caller's and its helpers'; 0 where unknown.
template <typename M>
unsigned threadsAtWork(const M &model)
{
    if constexpr (HasHelperCount<M>::value)
        return model.helperThreads() + 1;
    else
        return (void)model, 0;
}

// Sets the model's number of threads; false where the model cannot be told.
template <typename M>
bool setThreads(M &model, unsigned n)
{
    if constexpr (HasThreadSetting<M>::value) {
        model.setThreads(n);
        return true;
    }
    else {
        (void)model;
        return n == 1;
    }
}

struct Figure {
    unsigned threads;
    double nsPerStep;  // < 0: not measured
    unsigned atWork;  // threads that took part, 0 where unknown
};

std::vector<Figure> measure(Scene<2> &scene, const std::vector<unsigned> &counts, int rounds, int steps)
{
    std::vector<Figure> figures;
    for (unsigned t : counts) {
        if (!setThreads(*scene.model, t)) {
            figures.push_back({t, -1, 0});
            continue;
        }
        for (int s = 0; s < 2; ++s) scene.model->step(scene.limits.data());
        double best = 1e30;
        for (int r = 0; r < rounds; ++r) {
            const auto start = std::chrono::steady_clock::now();
            for (int s = 0; s < steps; ++s) scene.model->step(scene.limits.data());
            const auto end = std::chrono::steady_clock::now();
            const double ns = std::chrono::duration<double, std::nano>(end - start).count() / steps;
            if (ns < best) best = ns;
        }
        figures.push_back({t, best, threadsAtWork(*scene.model)});
    }
    setThreads(*scene.model, 1);
    return figures;
}

void print(const char *label, const Scene<2> &scene, const std::vector<Figure> &figures)
{
    double one = -1;
    for (const Figure &f : figures)
        if (f.threads == 1) one = f.nsPerStep;
    for (const Figure &f : figures) {
        char threads[32];
        if (f.threads == 0 && f.atWork > 0)
            std::snprintf(threads, sizeof threads, "auto: %u", f.atWork);
        else if (f.threads == 0)
            std::snprintf(threads, sizeof threads, "auto");
        else
            std::snprintf(threads, sizeof threads, "%u", f.threads);
        if (f.nsPerStep < 0) {
            std::printf("| %s | %s | not measured: no thread setting | | | |\n", label, threads);
            continue;
        }
        char speedUp[32] = "";
        if (one > 0) std::snprintf(speedUp, sizeof speedUp, "%.2fx", one / f.nsPerStep);
        std::printf("| %s | %s | %.3f | %.2f | %.0f | %s |\n", label, threads, f.nsPerStep / 1e6,
                    f.nsPerStep / double(scene.linkCount()), double(scene.linkCount()) / f.nsPerStep * 1e3, speedUp);
    }
}

void lines(const char *label, const std::vector<Figure> &figures)
{
    for (const Figure &f : figures)
        if (f.nsPerStep >= 0) std::printf("threads %s %u %.0f\n", label, f.threads, f.nsPerStep);
}

}  // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    if (rounds < 1) {
        std::fprintf(stderr, "usage: velk_thread_scaling [rounds]\n");
        return 1;
    }
    if (!HasThreadSetting<velk::Model<2>>::value) std::printf("velk_thread_scaling: the model has no thread setting\n");

    std::printf("| scene | threads | ms per step | ns per link-step | M link-steps/s | speed-up |\n"
                "|---|---:|---:|---:|---:|---:|\n");
    std::vector<Figure> big, moon;
    {
        Scene<2> scene = velk_bench::mesh2D(1000, velk_bench::Variant::simple, "1M");
        big = measure(scene, {1, 2, 4, 8}, rounds, 6);
        print("mesh2D simple 1000 x 1000", scene, big);
    }
    {
        Scene<2> scene = velk_bench::mesh2D(500, velk_bench::Variant::simple, "250k");
        moon = measure(scene, {1, 2, 4, 8, 0}, rounds, 24);
        print("mesh2D simple 500 x 500", scene, moon);
    }
    std::printf("\n");
    lines("mesh2D-1000", big);
    lines("mesh2D-500", moon);
    return 0;
}
