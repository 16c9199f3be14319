// velk - the simulation step of a model, and the kernels that add a mass's shares.
#ifndef VELK_MODEL_STEP_H
#define VELK_MODEL_STEP_H

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <thread>
#include <type_traits>

#if defined(__linux__)
#include <sched.h>  // the cores this process may run on
#endif

#include "bits.h"
#include "link.h"
#include "link_pass.h"
#include "mass.h"
#include "model.h"
#include "share_lists.h"

// A 2-D or 3-D mass adds its shares and integrates four lanes at a time where SSE2 is there
// (every x86-64); elsewhere, and with VELK_SCALAR_SHARES defined, one axis at a time. Both
// give the same bits.
#if defined(__SSE2__) && !defined(VELK_SCALAR_SHARES)
#include <emmintrin.h>
#define VELK_VECTOR_SHARES 1
#else
#define VELK_VECTOR_SHARES 0
#endif

namespace velk {

// x with the given sign bit set (0 or 0x80000000).
inline float withSignBit(float x, uint32_t bit) { return floatOf(bitsOf(x) | bit); }

#if VELK_VECTOR_SHARES
// The shares of one mass's list added to F branch-free, with the axes side by side in the
// lanes of one register and zeros in the lanes past N; a template of its own, so that a model
// of one axis never makes it. V holds the mass's speed the same way.
template <int n>
__m128 addSharesLanes(__m128 F, __m128 V, const uint32_t *list, uint32_t count, const LinkShare<n> *shares)
{
    static_assert(n >= 2 && sizeof(LinkShare<n>) >= 16, "a share is read as four floats");
    const __m128 axes = _mm_castsi128_ps(_mm_set_epi32(0, n > 2 ? -1 : 0, -1, -1));
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t entry = list[k];
        const __m128 x = _mm_loadu_ps(shares[ShareEntry::slotOf(entry)].h);  // h..., D2, ...
        const __m128 D2 = _mm_shuffle_ps(x, x, _MM_SHUFFLE(n, n, n, n));
        const __m128 sign = _mm_castsi128_ps(_mm_set1_epi32(int32_t(entry & ShareEntry::secondEnd)));
        const __m128 h = _mm_and_ps(_mm_xor_ps(x, sign), axes);
        F = _mm_sub_ps(F, _mm_add_ps(_mm_mul_ps(D2, V), h));
    }
    return F;
}

// Whether the first n lanes of F are neither zero nor not-a-number.
template <int n>
bool lanesExact(__m128 F)
{
    const __m128 magnitude = _mm_andnot_ps(_mm_set1_ps(-0.0f), F);
    const int lanes = (1 << n) - 1;
    return (_mm_movemask_ps(_mm_cmpgt_ps(magnitude, _mm_setzero_ps())) & lanes) == lanes;
}

// A mass's integration with its axes in the lanes of one register, zeros past N: the same
// float operations per axis as MassState::integrate, in the same order, so the same bits.
template <int N>
struct MassLanes {
    __m128 min, max;  // the bounds, zero past N

    explicit MassLanes(const Bounds *limits)
    {
        static_assert(N == 2 || N == 3, "the lanes of a 2-D or 3-D mass");
        min = _mm_set_ps(0, N > 2 ? limits[N - 1].min : 0, limits[1].min, limits[0].min);
        max = _mm_set_ps(0, N > 2 ? limits[N - 1].max : 0, limits[1].max, limits[0].max);
    }

    // N floats at p, zeros past them; in 3-D the lane past them is read and masked
    static __m128 load(const float *p)
    {
        if constexpr (N == 2)
            return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)));
        else
            return _mm_and_ps(_mm_loadu_ps(p), _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1)));
    }

    // m.force is F (its exact sum of shares); then m.integrate(limits).
    void integrate(MassState<N> &m, __m128 F) const
    {
        using State = MassState<N>;
        constexpr size_t row = N * sizeof(float);
        static_assert(offsetof(State, speed) == sizeof(float) && offsetof(State, pos) == offsetof(State, speed) + row &&
                          offsetof(State, pos2) == offsetof(State, pos) + row &&
                          offsetof(State, force) == offsetof(State, pos2) + row &&
                          offsetof(State, lastForce) == offsetof(State, force) + row &&
                          sizeof(State) == offsetof(State, lastForce) + row,
                      "invM, then speed, pos, pos2, force and lastForce, each a row of N floats");
        const __m128 P = load(m.pos), P2 = load(m.pos2);
        __m128 x = _mm_add_ps(P, P);
        x = _mm_add_ps(_mm_mul_ps(F, _mm_set1_ps(m.invM)), x);
        x = _mm_sub_ps(x, P2);
        const __m128 below = _mm_cmplt_ps(x, min);
        const __m128 above = _mm_cmpge_ps(_mm_sub_ps(x, max), _mm_setzero_ps());
        x = _mm_or_ps(_mm_and_ps(above, max), _mm_andnot_ps(above, x));
        x = _mm_or_ps(_mm_and_ps(below, min), _mm_andnot_ps(below, x));
        const __m128 S = _mm_sub_ps(x, P);
        if constexpr (N == 2) {
            // speed pos | pos2 force | lastForce
            _mm_storeu_ps(m.speed, _mm_movelh_ps(S, x));
            _mm_storeu_ps(m.pos2, _mm_movelh_ps(P, _mm_setzero_ps()));
            _mm_storel_epi64(reinterpret_cast<__m128i *>(m.lastForce), _mm_castps_si128(F));
        }
        else {
            // each row spills its zero lane into the next, which the next store writes again
            _mm_storeu_ps(m.speed, S);
            _mm_storeu_ps(m.pos, x);
            _mm_storeu_ps(m.pos2, P);
            _mm_storel_epi64(reinterpret_cast<__m128i *>(m.force), _mm_setzero_si128());
            _mm_storeu_ps(m.force + 2, _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(F), 4)));
        }
    }
};
#endif

// Each share that acted pushed into f, as Link::compute pushes it.
template <int N>
void addSharesExactly(float *f, const float *v, const uint32_t *list, uint32_t count, const LinkShare<N> *shares)
{
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t entry = list[k];
        const LinkShare<N> &share = shares[ShareEntry::slotOf(entry)];
        if (!share.active) continue;
        if (entry & ShareEntry::secondEnd)
            share.pushSecond(f, v);
        else
            share.pushFirst(f, v);
    }
}

// f = the mass's force with each share that acted pushed into it, as Link::compute pushes it:
// the exact sum, where the branch-free one may not be.
template <int N>
void addSharesExactly(float *f, const MassState<N> &m, const uint32_t *list, uint32_t count, const LinkShare<N> *shares)
{
    for (int i = 0; i < N; ++i) f[i] = m.force[i];
    addSharesExactly(f, m.speed, list, count, shares);
}

// f = f - sum of (D2 v +- h), branch-free; false where that may not be exact.
template <int N>
bool addShares(float *f, const float *v, const uint32_t *list, uint32_t count, const LinkShare<N> *shares)
{
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t entry = list[k];
        const LinkShare<N> &share = shares[ShareEntry::slotOf(entry)];
        const float sign = withSignBit(1.0f, entry & ShareEntry::secondEnd);
        for (int i = 0; i < N; ++i) f[i] = f[i] - (share.D2 * v[i] + share.h[i] * sign);
    }
    bool exact = true;
    for (int i = 0; i < N; ++i) exact = exact & (std::fabs(f[i]) > 0.0f);  // neither zero nor not-a-number
    return exact;
}

// The shares of one mass's links into its force, in order, then its integration. The
// force and speed stay in registers while the shares are added.
//
// Mass1 of a link gets f - (D2 v + h) and mass2 gets f + (h - D2 v), which is
// f - (D2 v + (-h)): rounding is symmetric, so fl(h - a) = -fl(a - h). Adding every share
// in the first form, with the sign of h flipped for mass2, takes no branch on the end; a
// link that did not act stored h = 0 and D2 = 0 and adds a zero, so there is no branch on
// that either. The two ways of adding differ only in the sign of a zero and in what a
// not-a-number carries, and a zero's sign is lost again as soon as a term that is not zero
// is added. So the branch-free sum has the exact bits whenever it ends neither zero nor
// not-a-number; when it does, the mass adds its shares once more as the links define it.
template <int N>
struct MassStepper {
#if VELK_VECTOR_SHARES
    static constexpr bool inLanes = N >= 2;
#else
    static constexpr bool inLanes = false;
#endif
    const LinkShare<N> *shares;
    const Bounds *limits;
#if VELK_VECTOR_SHARES
    struct NoLanes {
        explicit NoLanes(const Bounds *) {}
    };
    std::conditional_t<inLanes, MassLanes<N>, NoLanes> lanes;
#endif

    MassStepper(const LinkShare<N> *s, const Bounds *l)
        : shares(s), limits(l)
#if VELK_VECTOR_SHARES
          ,
          lanes(l)
#endif
    {}

    void operator()(MassCell<N> &cell, const uint32_t *list) const
    {
        MassState<N> &m = cell.state;
        const uint32_t count = cell.count();
#if VELK_VECTOR_SHARES
        if constexpr (inLanes) {
            __m128 F = addSharesLanes(lanes.load(m.force), lanes.load(m.speed), list, count, shares);
            if (!lanesExact<N>(F)) {
                float f[4] = {};
                addSharesExactly(f, m, list, count, shares);
                F = _mm_loadu_ps(f);
            }
            lanes.integrate(m, F);
            return;
        }
#endif
        float f[N], v[N];
        for (int i = 0; i < N; ++i) {
            f[i] = m.force[i];
            v[i] = m.speed[i];
        }
        if (!addShares(f, v, list, count, shares)) addSharesExactly(f, m, list, count, shares);
        for (int i = 0; i < N; ++i) m.force[i] = f[i];
        m.integrate(limits);
    }
};

// One simulation step ("bang").
//
// What it computes: the literal step, which is every link's Link::compute in the order
// of the link registry (ascending bit-reversed link number), each pushing its share into
// the force of mass1 and then mass2, followed by every mass's Mass::compute (integration
// and bounds) in the order of the mass registry.
//
// How: a link's force depends only on the positions of the last step, and a mass moves
// only once every share is in its force; so the link pass (LinkState::measure, into
// linkShares by slot) may run in memory order of the link pool, and a mass may be
// integrated as soon as every link it lists has been measured (lastLink), which is while
// those shares are still in the cache. Masses do not read one another during
// integration, so their order does not matter either. A big model splits the link pass
// and then the mass pass over several threads (ThreadedStep); the bits are the same.
//
// Why the bits are the literal step's: the only order that changes a float result is
// the order of the additions into one mass's force, and each mass adds its shares from
// its share list, which is kept in the registry's order (attach, insertShare, sortSpills
// before the step). The shares are added branch-free (MassStepper explains why that is
// exact, and falls back to the literal additions where it might not be).
//
// Invariants on entry: every live mass is stepped() and lists exactly the live links
// that name it, once per end (compactSpills takes deleted ones out first); released
// link slots point at `nowhere` and measure to a zero share.
//
// Vector lanes: where SSE2 is there the N axes of a share sit in the lanes of one
// register, D2 in the lane after them (LinkShare's layout), and the lanes past N are
// masked to zero; the mass's force, speed and positions sit in the same lanes while it
// integrates. Each lane does the same float operations as the scalar code.
template <int N>
void Model<N>::step(const Bounds *limits, bool alone)
{
    compactSpills();
    sortSpills();
    const unsigned threads = alone ? 1 : stepThreads();
    if (threads > 1)
        stepOnThreads(limits, threads);
    else
        stepOnOneThread(limits);
}

// The link pass fused with the mass pass: each mass is integrated as soon as the links it
// lists are measured, while their shares are still in the cache.
template <int N>
void Model<N>::stepOnOneThread(const Bounds *limits)
{
    const MassStepper<N> stepMass(linkShares.data(), limits);
    const size_t massCount = massCells.used();
    size_t next = 0;  // masses before it are stepped
    auto settle = [&](size_t measured) {
        while (next < massCount) {
            MassCell<N> *cells = massCells.chunk(next / massCells.chunkSize);
            const size_t end = std::min(massCount, (next / massCells.chunkSize + 1) * massCells.chunkSize);
            for (size_t i = next % massCells.chunkSize; next < end; ++next, ++i) {
                MassCell<N> &cell = cells[i];
                if (cell.lastLink > measured) return;
                if (cell.stepped()) stepMass(cell, sharesOf(cell));
            }
        }
    };
    for (size_t c = 0; c < linkStates.chunkCount(); ++c) {
        LinkState<N> *links = linkStates.chunk(c);
        LinkShare<N> *out = linkShares.data() + c * linkStates.chunkSize;
        const size_t used = linkStates.chunkUsed(c);
        measureLinks(links, out, used);
        settle(c * linkStates.chunkSize + used);
    }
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

template <int N>
unsigned Model<N>::stepThreads() const
{
    const size_t slots = linkStates.used() + massCells.used();
    if (slots < threadedStepSlots) return 1;
    unsigned wanted = threadSetting;
    if (wanted == 0) wanted = std::min(std::max(coreCount(), 2u) - 1, maxThreads);
    return unsigned(std::max<size_t>(1, std::min<size_t>(wanted, slots / slotsPerThread)));
}

// A step split over threads: first the link pass, then, once every link is measured, the
// mass pass. The link pool is cut into pieces of whole chunks, and the masses into as many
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
    static constexpr unsigned maxPieces = piecesPerThread * Model<N>::maxThreads;

    Model<N> &model;
    const Bounds *limits;
    unsigned pieces;
    std::atomic<unsigned> linkPiecesDone{0};
    std::atomic<bool> linkPieceTaken[maxPieces] = {};
    std::atomic<bool> massPieceTaken[maxPieces] = {};

    ThreadedStep(Model<N> &m, const Bounds *l, unsigned threads)
        : model(m), limits(l), pieces(std::min(threads * piecesPerThread, maxPieces))
    {}

    // The first chunk of piece k of a pool of `chunks` chunks; piece k ends where k + 1 begins.
    size_t firstChunk(size_t chunks, unsigned k) const { return chunks * k / pieces; }

    void measure(unsigned k)
    {
        Pool<LinkState<N>> &states = model.linkStates;
        const size_t chunks = states.chunkCount();
        for (size_t c = firstChunk(chunks, k); c < firstChunk(chunks, k + 1); ++c)
            measureLinks(states.chunk(c), model.linkShares.data() + c * states.chunkSize, states.chunkUsed(c));
        linkPiecesDone.fetch_add(1, std::memory_order_release);
    }
    void integrate(unsigned k)
    {
        Pool<MassCell<N>> &cells = model.massCells;
        const MassStepper<N> stepMass(model.linkShares.data(), limits);
        const size_t chunks = cells.chunkCount();
        for (size_t c = firstChunk(chunks, k); c < firstChunk(chunks, k + 1); ++c) {
            MassCell<N> *chunk = cells.chunk(c);
            const size_t used = cells.chunkUsed(c);
            for (size_t i = 0; i < used; ++i)
                if (chunk[i].stepped()) stepMass(chunk[i], model.sharesOf(chunk[i]));
        }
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

template <int N>
void Model<N>::stepOnThreads(const Bounds *limits, unsigned threads)
{
    if (!workers) {
        try {
            workers = std::make_unique<Workers>();
        }
        catch (const std::bad_alloc &) {
            stepOnOneThread(limits);
            return;
        }
    }
    const unsigned helpers = workers->reserve(threads - 1);
    ThreadedStep<N> step(*this, limits, helpers + 1);
    workers->run(&ThreadedStep<N>::run, &step, helpers);
}

}  // namespace velk

#endif
