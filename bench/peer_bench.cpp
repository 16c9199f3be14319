// velk benchmarks - the step beside Faust's mass-interaction library (mi.lib), in one process
// and one run: each scene of bench/faust/, as Debian's faust compiles it, and the same scene
// in the model (tests/support/scenes.h: peerChain, peerMesh), both driven by the same square
// wave on the same mass.
//
//   velk_peer_bench [rounds]       (default: 7)
//
// The model steps once per sample; Faust's class computes blocks of 64 samples, as Pd hands
// them to a signal object. Each round times every scene both ways, one after the other, for
// about 20 ms each; each figure is the fastest of the rounds. Prints a Markdown table, then
// one line per scene:
//   peer <scene> <masses> <links> <velk ns per step> <Faust ns per sample>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/faust/peer_dsp.h"
#include "tests/support/scenes.h"

dsp *make_chain10();
dsp *make_chain100();
dsp *make_chain400();
dsp *make_mesh8();
dsp *make_mesh16();

namespace {

using velk_bench::Drive;
using velk_bench::Scene;

struct Peer {
    const char *name;
    Scene<1> (*build)();
    dsp *(*make)();
};

const Peer peers[] = {
    {"chain10", [] { return velk_bench::peerChain(10); }, make_chain10},
    {"chain100", [] { return velk_bench::peerChain(100); }, make_chain100},
    {"chain400", [] { return velk_bench::peerChain(400); }, make_chain400},
    {"mesh8", [] { return velk_bench::peerMesh(8); }, make_mesh8},
    {"mesh16", [] { return velk_bench::peerMesh(16); }, make_mesh16},
};

constexpr int block = 64;
// The drive repeats every 48 steps, so one buffer of 192 (a multiple of 48 and 64) holds it
// for every block.
constexpr int driveLength = 192;

double seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

struct Timed {
    Scene<1> scene;
    const velk::Mass<1> *driven;
    std::unique_ptr<dsp> faust;
    float drive[driveLength];
    float heard[block];
    long steps = 0;  // of the model and of Faust alike, so that both drives stay in phase
    double bestVelk = 1e30, bestFaust = 1e30;  // ns per step
    long blocksPerRound = 0;

    explicit Timed(const Peer &p) : scene(p.build()), faust(p.make())
    {
        scene.model->setThreads(1);
        const Drive &d = scene.drives.front();
        driven = scene.model->findMass(d.mass);
        for (int s = 0; s < driveLength; ++s) drive[s] = velk_bench::driveForce(d, uint64_t(s));
        faust->init(44100);
    }

    double velkRound(long blocks)
    {
        const velk::Bounds *limits = scene.limits.data();
        const auto start = std::chrono::steady_clock::now();
        for (long b = 0; b < blocks; ++b) {
            const float *force = drive + (steps % driveLength);
            for (int s = 0; s < block; ++s) {
                scene.model->setForce(*driven, 0, force[s]);
                scene.model->step(limits);
            }
            steps += block;
        }
        return seconds(start) * 1e9 / double(blocks * block);
    }
    double faustRound(long blocks)
    {
        long at = steps - blocks * block;  // the samples the model just stepped
        const auto start = std::chrono::steady_clock::now();
        for (long b = 0; b < blocks; ++b, at += block) {
            float *in[1] = {drive + (at % driveLength)};
            float *out[1] = {heard};
            faust->compute(block, in, out);
        }
        return seconds(start) * 1e9 / double(blocks * block);
    }
};

}  // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    if (rounds < 1) {
        std::fprintf(stderr, "usage: velk_peer_bench [rounds]\n");
        return 1;
    }
    std::vector<std::unique_ptr<Timed>> timed;
    for (const Peer &p : peers) {
        timed.push_back(std::make_unique<Timed>(p));
        Timed &t = *timed.back();
        // about 20 ms a round for each: one round of a few blocks tells how many
        // the model first: Faust's round replays the drive of the steps the model just took
        const double velkNs = t.velkRound(16);
        const double ns = std::max(velkNs, t.faustRound(16));
        t.blocksPerRound = std::max(16L, long(20e6 / (ns * block)));
    }
    for (int r = 0; r < rounds; ++r)
        for (auto &t : timed) {
            t->bestVelk = std::min(t->bestVelk, t->velkRound(t->blocksPerRound));
            t->bestFaust = std::min(t->bestFaust, t->faustRound(t->blocksPerRound));
        }

    std::printf("| scene | masses | links | velk ns per step | Faust mi.lib ns per sample | velk / Faust |\n");
    std::printf("|---|---:|---:|---:|---:|---:|\n");
    for (size_t k = 0; k < timed.size(); ++k) {
        const Timed &t = *timed[k];
        std::printf("| %s | %zu | %zu | %.1f | %.1f | %.2f |\n", peers[k].name, t.scene.massCount(),
                    t.scene.linkCount(), t.bestVelk, t.bestFaust, t.bestVelk / t.bestFaust);
    }
    for (size_t k = 0; k < timed.size(); ++k) {
        const Timed &t = *timed[k];
        const float x = t.scene.model->state(*t.driven).pos[0];
        if (!std::isfinite(x) || !std::isfinite(t.heard[0]))
            std::printf("peer: %s blew up (the driven mass at %g in velk, the output %g in Faust)\n", peers[k].name,
                        double(x), double(t.heard[0]));
        std::printf("peer %s %zu %zu %.2f %.2f\n", peers[k].name, t.scene.massCount(), t.scene.linkCount(), t.bestVelk,
                    t.bestFaust);
    }
    return 0;
}
