// velk - the simulation step: every link measured into its share, every mass stepped with the
// shares it lists; on one thread or several, at the width in use.
#ifndef VELK_MODEL_STEP_H
#define VELK_MODEL_STEP_H

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

#if defined(__linux__)
#include <sched.h>  // the cores this process may run on
#endif

#include "bits.h"
#include "link.h"
#include "mass.h"
#include "share_lists.h"
#include "step_state.h"
#include "step_width.h"
#include "workers.h"

namespace velk {

// What the step works on: the state by field, the share lists, and how many slots of each
// have been handed out (the passes in lanes go on to the end of the last block, which is
// zero where no item is); of the links' also how far any was used (linkReach), past which
// the blocks handed out hold none and their measure changes nothing.
template <int N>
struct StepParts {
    MassColumns<N> &masses;
    LinkColumns<N> &links;
    const ShareLists &lists;
    size_t massSlots, linkSlots, linkReach;

    size_t massBlocks() const { return (massSlots + slotBlock - 1) / slotBlock; }
    size_t linkBlocks() const { return (linkSlots + slotBlock - 1) / slotBlock; }
};

// LinkState::measure for the link slots [first, first + count), one at a time.
template <int N>
void measureLinksScalar(const MassColumns<N> &masses, LinkColumns<N> &links, size_t first, size_t count)
{
    for (size_t s = first; s < first + count; ++s) {
        const uint32_t a = links.a[s], b = links.b[s];
        LinkState<N> state;
        state.K = links.K[s];
        state.D1 = links.D1[s];
        state.D2 = links.D2[s];
        state.L = links.L[s];
        state.Lmin = links.Lmin[s];
        state.Lmax = links.Lmax[s];
        state.prevLength = links.prevLength[s];
        state.pow = links.pow[s];
        state.kind = links.kind[s];
        float pa[N], pb[N];
        for (int i = 0; i < N; ++i) {
            state.w[i] = links.w[i][s];
            pa[i] = masses.pos[i][a];
            pb[i] = masses.pos[i][b];
        }
        LinkShare<N> share;
        state.measure(pa, masses.invM[a], pb, masses.invM[b], share);
        links.prevLength[s] = state.prevLength;
        links.setShare(uint32_t(s), share);
    }
}

// The masses of slots [first, first + count), one at a time: each that is stepped adds the
// shares it lists, each that acted as its link pushes it, then integrates, in place.
template <int N>
void stepMassesScalar(MassColumns<N> &masses, const LinkColumns<N> &links, const ShareLists &lists,
                      const Bounds *limits, size_t first, size_t count)
{
#if VELK_VECTOR_STEP
    if constexpr (N >= 2) {
        const lanes::AxesLanes<N> axes(limits);
        for (uint32_t m = uint32_t(first); m < first + count; ++m)
            if (lists.stepped(m)) axes.step(masses, links, lists, m);
        return;
    }
#endif
    const ShareRow *rows = links.shares.data();
    for (uint32_t m = uint32_t(first); m < first + count; ++m) {
        const uint8_t flags = lists.countsAndFlags()[m];
        if (!(flags & ShareLists::steppedBit)) continue;
        MassState<N> state;
        state.invM = masses.invM[m];
        for (int i = 0; i < N; ++i) {
            state.speed[i] = masses.speed[i][m];
            state.pos[i] = masses.pos[i][m];
            state.pos2[i] = masses.pos2[i][m];
            state.force[i] = masses.force[i][m];
        }
        auto push = [&](uint32_t e) {
            const uint32_t share = ShareEntry::shareOf(e);
            const float *v = rows[share].v;
            if (!(N < 3 ? bitsOf(v[N + 1 < 4 ? N + 1 : 0]) : links.shareActs[share])) return;
            const float D2 = v[N];
            if (e & ShareEntry::secondEnd)
                for (int i = 0; i < N; ++i) state.force[i] = state.force[i] + (v[i] - D2 * state.speed[i]);
            else
                for (int i = 0; i < N; ++i) state.force[i] = state.force[i] - (D2 * state.speed[i] + v[i]);
        };
        if (flags & ShareLists::spilledBit)
            lists.forEachEntry(m, push);
        else
            for (uint32_t k = 0, n = flags & ShareLists::countBits; k < n; ++k)
                push(lists.columns()[ShareLists::at(m, k)]);
        state.integrate(limits);
        for (int i = 0; i < N; ++i) {
            masses.speed[i][m] = state.speed[i];
            masses.pos[i][m] = state.pos[i];
            masses.pos2[i][m] = state.pos2[i];
            masses.force[i][m] = state.force[i];
            masses.lastForce[i][m] = state.lastForce[i];
        }
    }
}

// Below these many slots in use a pass goes one item at a time: the lanes' setup would cost
// more than they save.
#ifndef VELK_VECTOR_LINKS_FROM
#define VELK_VECTOR_LINKS_FROM 6
#endif
#ifndef VELK_VECTOR_MASSES_FROM
#define VELK_VECTOR_MASSES_FROM 14
#endif
inline constexpr size_t vectorLinksFrom = VELK_VECTOR_LINKS_FROM;
inline constexpr size_t vectorMassesFrom = VELK_VECTOR_MASSES_FROM;  // slots: the first block holds no mass

// In lanes a pass takes whole blocks, but where the last block holds fewer slots in use than
// these, they go one at a time: a block in lanes costs about as much however few it holds
// (a chain of 10 masses, a block of 8 links and one more, 8 masses and two more, steps in
// 0.85 of the time).
#ifndef VELK_LANES_TAIL_LINKS
#define VELK_LANES_TAIL_LINKS 2
#endif
#ifndef VELK_LANES_TAIL_MASSES
#define VELK_LANES_TAIL_MASSES 3
#endif
inline constexpr size_t lanesTailLinks = VELK_LANES_TAIL_LINKS;
inline constexpr size_t lanesTailMasses = VELK_LANES_TAIL_MASSES;

// Where a pass in lanes over `slots` slots in use ends: at the end of their last block, or at
// its start where it holds fewer than `tail` of them, which then go one at a time.
inline size_t lanesEnd(size_t slots, size_t tail)
{
    const size_t rest = slots % slotBlock;
    if (rest == 0) return slots;
    return rest < tail ? slots - rest : slots - rest + slotBlock;
}

// The passes at width w, over whole blocks of slots.
template <int N>
void measureLinks(const MassColumns<N> &masses, LinkColumns<N> &links, size_t first, size_t count, StepWidth w)
{
#if VELK_VECTOR_STEP
    if (w == StepWidth::avx2) return lanes::measureLinksAvx2(masses, links, first, count);
    if (w == StepWidth::sse2) return lanes::measureLinksSse2(masses, links, first, count);
#endif
    (void)w;
    measureLinksScalar(masses, links, first, count);
}
template <int N>
void stepMasses(MassColumns<N> &masses, const LinkColumns<N> &links, const ShareLists &lists, const Bounds *limits,
                size_t first, size_t count, StepWidth w)
{
#if VELK_VECTOR_STEP
    if (w == StepWidth::avx2) return lanes::stepMassesAvx2(masses, links, lists, limits, first, count);
    if (w == StepWidth::sse2) return lanes::stepMassesSse2(masses, links, lists, limits, first, count);
#endif
    (void)w;
    stepMassesScalar(masses, links, lists, limits, first, count);
}

// One step on the calling thread: the link pass fused with the mass pass, each block of
// masses stepped as soon as every link it lists is measured, while the shares are still in
// the cache. One item at a time, a pass takes only the slots handed out; in lanes, whole
// blocks, but a last block that holds only a few goes one item at a time, after the others.
// The link slots go only as far as any was used: the blocks past them hold none.
template <int N>
void stepOnOneThread(const StepParts<N> &p, const Bounds *limits)
{
    const size_t links = p.linkReach;
    if (links < vectorLinksFrom && p.massSlots < vectorMassesFrom) {
        // a few items: one at a time, links and then masses (the first block holds none)
        measureLinksScalar(p.masses, p.links, 0, links);
        stepMassesScalar(p.masses, p.links, p.lists, limits, slotBlock, p.massSlots - slotBlock);
        return;
    }
    const StepWidth w = stepWidth();
    const StepWidth linkWidth = links < vectorLinksFrom ? StepWidth::scalar : w;
    const StepWidth massWidth = p.massSlots < vectorMassesFrom ? StepWidth::scalar : w;
    // the slots before these go at the width, those from there on one at a time
    const size_t linkEnd = linkWidth == StepWidth::scalar ? links : lanesEnd(links, lanesTailLinks);
    const size_t massEnd = massWidth == StepWidth::scalar ? p.massSlots : lanesEnd(p.massSlots, lanesTailMasses);
    const size_t massBlocks = p.massBlocks();
    size_t next = 1;  // blocks of masses before it are stepped; the first holds none
    auto settle = [&](size_t measured) {
        const size_t from = next;
        while (next < massBlocks && p.lists.lastLinkOfBlock(next) <= measured) ++next;
        if (next == from) return;
        const size_t first = from * slotBlock, end = next * slotBlock;
        if (std::min(end, massEnd) > first)
            stepMasses(p.masses, p.links, p.lists, limits, first, std::min(end, massEnd) - first, massWidth);
        if (end > massEnd && p.massSlots > massEnd)  // the last block, with the rest
            stepMassesScalar(p.masses, p.links, p.lists, limits, massEnd, p.massSlots - massEnd);
    };
    constexpr size_t chunk = 1024;  // link slots measured before the masses that are ready
    for (size_t first = 0; first < linkEnd; first += chunk) {
        const size_t count = std::min(chunk, linkEnd - first);
        measureLinks(p.masses, p.links, first, count, linkWidth);
        if (first + count < linkEnd) settle(first + count);  // those of the last chunk below
    }
    if (links > linkEnd) measureLinksScalar(p.masses, p.links, linkEnd, links - linkEnd);
    settle(SIZE_MAX);
}

// Where splitting a step pays (bench/thread_breakeven.cpp measures it): a step of about 10k link
// and mass slots takes about 100 us on one thread, and two threads were no faster than one
// there (waking a helper takes tens of microseconds); from about 20k slots on, two threads
// took 0.55 of the time and four 0.4. So: at least this many slots in all, and a thread
// for each slotsPerThread of them. A build may set them to measure.
#ifndef VELK_THREADED_STEP_SLOTS
#define VELK_THREADED_STEP_SLOTS 16384
#endif
#ifndef VELK_SLOTS_PER_THREAD
#define VELK_SLOTS_PER_THREAD 8192
#endif
inline constexpr size_t threadedStepSlots = VELK_THREADED_STEP_SLOTS;
inline constexpr size_t slotsPerThread = VELK_SLOTS_PER_THREAD;

// The most threads a step takes, the calling thread among them.
inline constexpr unsigned maxStepThreads = 64;

// The cores the process may run on, asked once: the system may read a file to answer. On
// Linux those the process is allowed (taskset, a container's share), not all the machine's.
inline unsigned coreCount()
{
    static const unsigned cores = [] {
#if defined(__linux__)
        cpu_set_t allowed;
        if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return std::max(1, CPU_COUNT(&allowed));
#endif
        return int(std::max(1u, std::thread::hardware_concurrency()));
    }();
    return unsigned(cores);
}

// The threads a step of `slots` link and mass slots takes, with the setting `setting` (0:
// automatic, one less than the cores).
inline unsigned stepThreads(size_t slots, unsigned setting)
{
    if (slots < threadedStepSlots) return 1;
    unsigned wanted = setting;
    if (wanted == 0) wanted = std::min(std::max(coreCount(), 2u) - 1, maxStepThreads);
    return unsigned(std::max<size_t>(1, std::min<size_t>(wanted, slots / slotsPerThread)));
}

// A step split over threads: first the link pass, then, once every link is measured, the
// mass pass. The link slots are cut into pieces of whole chunks, and the masses into as many
// pieces of whole chunks, mass piece k about where link piece k is (in a model built mass
// by mass, a mass's links were made near it). Each thread has pieces of its own, the same
// at every step, so that what it reads stays in its cache from one step to the next; it
// does its own, then takes any piece nobody took yet, so that a thread that is late (or
// never wakes) only loses its help. Each link writes only its own share and prevLength,
// each mass reads only shares and writes only its own state, so no two threads write the
// same memory, and every mass adds its shares in its list's order as on one thread: the
// bits do not depend on the threads.
template <int N>
struct ThreadedStep {
    static constexpr unsigned piecesPerThread = 4;
    static constexpr unsigned maxPieces = piecesPerThread * maxStepThreads;
    static constexpr size_t chunk = 1024;  // slots; pieces are whole chunks

    const StepParts<N> &parts;
    const Bounds *limits;
    const StepWidth width = stepWidth();
    unsigned pieces;
    std::atomic<unsigned> linkPiecesDone{0};
    std::atomic<bool> linkPieceTaken[maxPieces] = {};
    std::atomic<bool> massPieceTaken[maxPieces] = {};

    ThreadedStep(const StepParts<N> &p, const Bounds *l, unsigned threads)
        : parts(p), limits(l), pieces(std::min(threads * piecesPerThread, maxPieces))
    {}

    // Slots [first, end) of piece k, of `blocks` blocks in use.
    void range(size_t blocks, unsigned k, size_t &first, size_t &end) const
    {
        const size_t slots = blocks * slotBlock, chunks = (slots + chunk - 1) / chunk;
        first = std::min(slots, chunks * k / pieces * chunk);
        end = std::min(slots, chunks * (k + 1) / pieces * chunk);
    }
    void measure(unsigned k)
    {
        size_t first, end;
        range(parts.linkBlocks(), k, first, end);
        if (end > first) measureLinks(parts.masses, parts.links, first, end - first, width);
        linkPiecesDone.fetch_add(1, std::memory_order_release);
    }
    void integrate(unsigned k)
    {
        size_t first, end;
        range(parts.massBlocks(), k, first, end);
        if (end > first) stepMasses(parts.masses, parts.links, parts.lists, limits, first, end - first, width);
    }
    // f(k) for every piece whose flag this thread raises first: its own, then the others.
    template <typename F>
    void forPieces(std::atomic<bool> *taken, unsigned thread, F &&f)
    {
        const unsigned first = std::min(thread * piecesPerThread, pieces);
        for (unsigned i = 0; i < pieces; ++i) {
            const unsigned k = (first + i) % pieces;
            if (!taken[k].exchange(true, std::memory_order_relaxed)) f(k);
        }
    }

    void work(unsigned thread)
    {
        forPieces(linkPieceTaken, thread, [this](unsigned k) { measure(k); });
        for (unsigned spin = 0; linkPiecesDone.load(std::memory_order_acquire) < pieces; ++spin)
            if (spin >= 64) std::this_thread::yield();
        forPieces(massPieceTaken, thread, [this](unsigned k) { integrate(k); });
    }
    static void run(void *self, unsigned thread) { static_cast<ThreadedStep *>(self)->work(thread); }
};

// One simulation step ("bang").
//
// What it computes: the literal step, which is every link's LinkState::measure in the order
// of the link registry (ascending bit-reversed link number), each pushing its share into the
// force of mass1 and then mass2 (LinkShare::pushFirst, pushSecond), followed by every mass's
// MassState::integrate (integration and bounds) in the order of the mass registry.
//
// How: a link's force depends only on the positions of the last step, and a mass moves
// only once every share is in its force; so the link pass (into the shares by slot) may run
// in slot order, and a mass may be stepped as soon as every link it lists has been measured
// (lastLinkOfBlock), which is while those shares are still in the cache. Masses do not read
// one another when they move, so their order does not matter either. A big model splits the
// link pass and then the mass pass over several threads (ThreadedStep); the bits are the
// same.
//
// Why the bits are the literal step's: the only order that changes a float result is the
// order of the additions into one mass's force, and each mass adds its shares from its share
// list, which is kept in the registry's order (ShareLists); each addition is the one its link
// would make, in lanes or not.
//
// Invariants on entry: the long share lists are compacted and sorted (ShareLists::compact);
// every live mass is stepped and lists exactly the live links that name it, once per end; a
// link slot that no link holds joins mass slot 0 (fixed, never stepped) to itself, and
// measures to a share that does not act.
template <int N>
void step(const StepParts<N> &parts, const Bounds *limits, unsigned threads, std::unique_ptr<Workers> &workers)
{
    if (threads > 1 && !workers) {
        try {
            workers = std::make_unique<Workers>();
        }
        catch (const std::bad_alloc &) {
            threads = 1;
        }
    }
    if (threads <= 1) return stepOnOneThread(parts, limits);
    const unsigned helpers = workers->reserve(threads - 1);
    ThreadedStep<N> split(parts, limits, helpers + 1);
    workers->run(&ThreadedStep<N>::run, &split, helpers);
}

}  // namespace velk

#endif
