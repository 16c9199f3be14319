// velk - the memory a model holds per mass and per link: the growth of the resident set while
// one model is built, 1M masses, then 1M links between them by number; and, in a process of
// its own, 1000 x 1000 links between two Ids. Prints bytes per item.
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "model/model.h"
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

template <int N>
velk::MassDef<N> massAt(const velk_support::Name *id, float x)
{
    velk::MassDef<N> def;
    def.id = id;
    def.pos[0] = x;
    return def;
}
template <int N>
velk::LinkDef<N> spring()
{
    velk::LinkDef<N> def;
    def.id = &linkId;
    def.K = 1;
    return def;
}

template <int N>
void measure()
{
    const int n = 1000000;
    auto model = std::make_unique<velk::Model<N>>();
    const long start = residentBytes();
    for (int i = 0; i < n; ++i) model->addMass(massAt<N>(&massId, float(i)));
    const long masses = residentBytes();
    for (int i = 0; i < n; ++i) model->addLink(spring<N>(), *model->findMass(i), *model->findMass((i + 1) % n));
    const long links = residentBytes();
    std::printf("N = %d: %ld bytes per mass, %ld per link by number\n", N, (masses - start) / n, (links - masses) / n);
}

template <int N>
void measureGrouped()
{
    const int n = 1000000;
    auto grouped = std::make_unique<velk::Model<N>>();
    for (int i = 0; i < 2000; ++i) grouped->addMass(massAt<N>(i < 1000 ? &massId : &otherId, float(i)));
    const long before = residentBytes();
    for (auto *a : grouped->massesOf(&massId))
        for (auto *b : grouped->massesOf(&otherId)) grouped->addLink(spring<N>(), *a, *b);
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
