// velk benchmarks - the driver that callgrind.sh measures: builds the 100 x 100 2-D mesh (simple,
// or mixed with the argument "mixed"), then runs the same number of steps with the real step
// (Model::step) and with the ideal kernel, each inside a function of its own, so that
// callgrind can collect one of them alone (--toggle-collect=velk_real_steps or
// velk_ideal_steps). It prints the counts that turn callgrind's totals into instructions per
// link-step.
//
//   velk_callgrind_driver [simple|mixed] [steps]     (defaults: simple, 20)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/support/ideal_kernel.h"
#include "tests/support/scenes.h"

using velk_bench::IdealKernel;
using velk_bench::Scene;

// The drives' masses are found before the clock runs, as the benchmarks do.
struct Driven {
    std::vector<const velk::Mass<2> *> masses;  // in the model
    std::vector<size_t> indices;  // in the kernel
};

extern "C" {

__attribute__((noinline)) void velk_real_steps(Scene<2> *scene, const Driven *driven, int steps)
{
    for (int s = 0; s < steps; ++s) {
        for (size_t i = 0; i < scene->drives.size(); ++i)
            scene->model->setForce(*driven->masses[i], scene->drives[i].axis,
                                   velk_bench::driveForce(scene->drives[i], uint64_t(s)));
        scene->model->step(scene->limits.data());
    }
}

__attribute__((noinline)) void velk_ideal_steps(IdealKernel<2> *kernel, const Scene<2> *scene, const Driven *driven,
                                                int steps)
{
    for (int s = 0; s < steps; ++s) {
        for (size_t i = 0; i < scene->drives.size(); ++i) {
            const velk_bench::Drive &d = scene->drives[i];
            kernel->force[d.axis][driven->indices[i]] = velk_bench::driveForce(d, uint64_t(s));
        }
        kernel->step(scene->limits.data());
    }
}

}  // extern "C"

int main(int argc, char **argv)
{
    const bool mixed = argc > 1 && std::strcmp(argv[1], "mixed") == 0;
    const int steps = argc > 2 ? std::atoi(argv[2]) : 20;
    const velk_bench::Variant v = mixed ? velk_bench::Variant::mixed : velk_bench::Variant::simple;

    // Two copies of the scene, so that both ways start from the same state.
    Scene<2> forReal = velk_bench::mesh2D(100, v, "10k");
    const Scene<2> forIdeal = velk_bench::mesh2D(100, v, "10k");
    IdealKernel<2> kernel(*forIdeal.model);
    forReal.model->setThreads(1);  // callgrind collects the calling thread's function alone

    Driven driven;
    for (const velk_bench::Drive &d : forReal.drives) {
        driven.masses.push_back(forReal.model->findMass(d.mass));
        driven.indices.push_back(size_t(kernel.indexOf(d.mass)));
    }

    velk_real_steps(&forReal, &driven, steps);
    velk_ideal_steps(&kernel, &forIdeal, &driven, steps);

    std::printf("scene %s masses %zu links %zu steps %d drives %zu\n", forReal.name.c_str(), forReal.massCount(),
                forReal.linkCount(), steps, forReal.drives.size());
    return 0;
}
