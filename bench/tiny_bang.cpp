// velk benchmarks - what one "bang" costs on the smallest model that moves: two masses and one
// link between them (the bang handler is Model::step and nothing else). Whatever a step does
// around its links and masses - walking pools, deciding how to split the work - shows here
// at full size.
//
//   velk_tiny_bang [rounds] [steps per round]       (defaults: 9, 400000)
//
// Prints, for 1, 2 and 3 axes, the fastest round in nanoseconds per step, one line each:
//   tiny <N> <ns per step>
// The source uses only what every version of the model has had (addMass, addLink, step), so
// that bench/run.sh can build it against an older commit too and compare in the same run.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "model/step.h"

namespace {

struct Name {
    const char *text;
};
const Name pair{"pair"};

template <int N>
double nsPerStep(int rounds, long steps)
{
    auto model = std::make_unique<velk::Model<N>>();
    const float a[3] = {0.0f, 0.0f, 0.0f}, b[3] = {1.0f, 0.5f, 0.25f}, none[3] = {0, 0, 0};
    velk::Mass<N> *m1 = model->addMass(&pair, true, 1.0f, a);
    velk::Mass<N> *m2 = model->addMass(&pair, true, 2.0f, b);
    velk::Link<N> *link = model->addLink(&pair, m1, m2, 0.1f, 0.0f, velk::plainLink, none, 1.0f, 0.0f, 1e10f);
    // Shorter at rest than it is made, so that it swings; without damping it swings for ever
    // with the same amplitude, and no number drifts towards the slow subnormals.
    link->setRestLength(0.8f);
    velk::Bounds limits[N];
    for (velk::Bounds &l : limits) l = {-1e10f, 1e10f};

    double best = 1e30;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (long s = 0; s < steps; ++s) model->step(limits);
        const auto end = std::chrono::steady_clock::now();
        const double ns = std::chrono::duration<double, std::nano>(end - start).count() / double(steps);
        if (ns < best) best = ns;
    }
    // The state must be read, or the steps could be left out.
    if (!(m1->state().pos[0] == m1->state().pos[0])) std::printf("tiny: the pair blew up\n");
    return best;
}

}  // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 9;
    const long steps = argc > 2 ? std::atol(argv[2]) : 400000;
    if (rounds < 1 || steps < 1) {
        std::fprintf(stderr, "usage: velk_tiny_bang [rounds] [steps per round]\n");
        return 1;
    }
    std::printf("tiny 1 %.2f\n", nsPerStep<1>(rounds, steps));
    std::printf("tiny 2 %.2f\n", nsPerStep<2>(rounds, steps));
    std::printf("tiny 3 %.2f\n", nsPerStep<3>(rounds, steps));
    return 0;
}
