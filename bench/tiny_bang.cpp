// velk benchmarks - what one "bang" costs on the smallest models: an empty one, and two masses
// and one link between them (the bang handler is Model::step and nothing else). Whatever a
// step does around its links and masses - walking its state, deciding how to split the work -
// shows here at full size.
//
//   velk_tiny_bang [rounds] [steps per round]       (defaults: 9, 400000)
//
// Prints, for 1, 2 and 3 axes, the fastest round in nanoseconds per step, one line each:
//   tiny <N> <ns per step>         (the pair)
//   empty <N> <ns per step>
// bench/run.sh builds the same source against the model of an older commit too, to compare
// in the same run: it makes its model through either front door, the definition records
// (model/step_state.h is there) or the positional arguments that came before them.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "model/model.h"

#if __has_include("model/step_state.h")
#define VELK_TINY_BY_DEFINITIONS 1
#else
#include "model/step.h"
#define VELK_TINY_BY_DEFINITIONS 0
#endif

namespace {

struct Name {
    const char *text;
};
const Name pair{"pair"};

// Two masses of 1 and 2 and a link between them, shorter at rest than it is made, so that it
// swings; without damping it swings for ever with the same amplitude, and no number drifts
// towards the slow subnormals. Returns a value of the state to read at the end.
template <int N, typename M>
float makePair(M &model)
{
    const float a[3] = {0.0f, 0.0f, 0.0f}, b[3] = {1.0f, 0.5f, 0.25f};
#if VELK_TINY_BY_DEFINITIONS
    velk::MassDef<N> first, second;
    first.id = second.id = &pair;
    second.M = 2;
    for (int i = 0; i < N; ++i) second.pos[i] = b[i];
    (void)a;
    const velk::Mass<N> &m1 = *model.addMass(first);
    const velk::Mass<N> &m2 = *model.addMass(second);
    velk::LinkDef<N> spring;
    spring.id = &pair;
    spring.K = 0.1f;
    model.setRestLength(*model.addLink(spring, m1, m2), 0.8f);
    return model.state(m1).pos[0];
#else
    const float none[3] = {0, 0, 0};
    velk::Mass<N> *m1 = model.addMass(&pair, true, 1.0f, a);
    velk::Mass<N> *m2 = model.addMass(&pair, true, 2.0f, b);
    model.addLink(&pair, m1, m2, 0.1f, 0.0f, velk::plainLink, none, 1.0f, 0.0f, 1e10f)->setRestLength(0.8f);
    return m1->state().pos[0];
#endif
}

template <int N>
double nsPerStep(int rounds, long steps, bool empty)
{
    auto model = std::make_unique<velk::Model<N>>();
    if (!empty) makePair<N>(*model);
    velk::Bounds limits[N];
    for (velk::Bounds &l : limits) l = {-1e10f, 1e10f};

    // read anew at every step, as a host's bang handler finds its object: the compiler may not
    // drop or merge the steps
    velk::Model<N> *volatile stepped = model.get();
    double best = 1e30;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (long s = 0; s < steps; ++s) stepped->step(limits);
        const auto end = std::chrono::steady_clock::now();
        const double ns = std::chrono::duration<double, std::nano>(end - start).count() / double(steps);
        if (ns < best) best = ns;
    }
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
    std::printf("tiny 1 %.2f\n", nsPerStep<1>(rounds, steps, false));
    std::printf("tiny 2 %.2f\n", nsPerStep<2>(rounds, steps, false));
    std::printf("tiny 3 %.2f\n", nsPerStep<3>(rounds, steps, false));
    std::printf("empty 1 %.2f\n", nsPerStep<1>(rounds, steps, true));
    std::printf("empty 2 %.2f\n", nsPerStep<2>(rounds, steps, true));
    std::printf("empty 3 %.2f\n", nsPerStep<3>(rounds, steps, true));
    return 0;
}
