// velk - the memory a model holds per mass and per link: the growth of the resident set while
// one model is built, 1M masses, then 1M links between them by number; and, in a process of
// its own, 1000 x 1000 links between two Ids. Prints bytes per item.
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "model/step.h"
#include "tests/support/names.h"

namespace {

long residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4096;
}

const velk_support::Name massId{"mass"}, otherId{"other"}, linkId{"link"};
const float none[3] = {0, 0, 0};

template <int N>
void measure()
{
    const int n = 1000000;
    auto model = std::make_unique<velk::Model<N>>();
    const long start = residentBytes();
    for (int i = 0; i < n; ++i) {
        const float pos[3] = {float(i), 0, 0};
        model->addMass(&massId, true, 1.0f, pos);
    }
    const long masses = residentBytes();
    for (int i = 0; i < n; ++i)
        model->addLink(&linkId, model->findMass(i), model->findMass((i + 1) % n), 1, 0, velk::plainLink, none, 1, 0,
                       1e10f);
    const long links = residentBytes();
    std::printf("N = %d: %ld bytes per mass, %ld per link by number\n", N, (masses - start) / n, (links - masses) / n);
}

template <int N>
void measureGrouped()
{
    const int n = 1000000;
    auto grouped = std::make_unique<velk::Model<N>>();
    for (int i = 0; i < 2000; ++i) {
        const float pos[3] = {float(i), 0, 0};
        grouped->addMass(i < 1000 ? &massId : &otherId, true, 1.0f, pos);
    }
    const long before = residentBytes();
    for (auto *a : grouped->massesOf(&massId))
        for (auto *b : grouped->massesOf(&otherId))
            grouped->addLink(&linkId, a, b, 1, 0, velk::plainLink, none, 1, 0, 1e10f);
    const long after = residentBytes();
    std::printf("N = %d: %ld bytes per link between groups\n", N, (after - before) / n);
}

}  // namespace

// Each in a fresh process: freed memory stays resident and would be counted as free.
void inChild(void (*f)())
{
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        f();
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

int main()
{
    for (void (*f)() : {measure<1>, measureGrouped<1>, measure<2>, measureGrouped<2>, measure<3>, measureGrouped<3>})
        inChild(f);
}
