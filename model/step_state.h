// velk - what the simulation step reads and writes, by field: one array per field (and per
// axis) of every mass and of every link, indexed by slot.
#ifndef VELK_MODEL_STEP_STATE_H
#define VELK_MODEL_STEP_STATE_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

#include "bits.h"
#include "link.h"
#include "mass.h"
#include "room.h"

namespace velk {

// Slots come in blocks of this many, a multiple of every vector width: the passes read and
// write whole blocks, so a block is made whole (zeroed) as soon as its first slot is used.
inline constexpr size_t slotBlock = 8;

// One growable array of a plain type by slot. Growing may move it (nothing keeps its
// address: the step names items by slot); room is made in steps that double, and memory
// that no slot has used is never written, so it costs no resident memory (room.h). Only
// reserve() allocates. `pad` more elements are always there past the capacity, for the lanes
// that read a little beyond the last slot.
template <typename T, size_t pad = 0>
class Column {
    static_assert(std::is_trivially_copyable<T>::value, "a column holds plain values");

public:
    Column() = default;
    Column(const Column &) = delete;
    Column &operator=(const Column &) = delete;
    ~Column() { clear(); }

    // Room for n, the first `kept` elements keeping their values.
    void reserve(size_t n, size_t kept)
    {
        if (n <= capacity_) return;
        size_t c = capacity_ < 64 ? 64 : capacity_;
        while (c < n) c *= 2;
        T *grown = static_cast<T *>(room::grow(data_, bytes(capacity_), kept * sizeof(T), bytes(c)));
        // the pad past the capacity, read by lanes but never by a slot, is always defined
        std::memset(static_cast<void *>(grown + c), 0, pad * sizeof(T));
        data_ = grown;
        capacity_ = c;
    }
    // Gives all memory back.
    void clear()
    {
        room::give(data_, bytes(capacity_));
        data_ = nullptr;
        capacity_ = 0;
    }
    T *data() { return data_; }
    const T *data() const { return data_; }
    T &operator[](size_t i) { return data_[i]; }
    const T &operator[](size_t i) const { return data_[i]; }
    size_t capacity() const { return capacity_; }

private:
    T *data_ = nullptr;
    size_t capacity_ = 0;

    static size_t bytes(size_t capacity) { return capacity ? (capacity + pad) * sizeof(T) : 0; }
};

// The slots of one kind of item: handed out from a free list first, then fresh; the free list
// always has room for every slot, so that releasing one cannot fail.
class Slots {
public:
    // The slot the next acquire() gives: fresh slots are used() on.
    uint32_t next() const { return free_.empty() ? uint32_t(used_) : free_.back(); }
    // Room in the free list for every slot up to n (what acquire needs of it).
    void reserve(size_t n)
    {
        if (free_.capacity() < n) free_.reserve(n < 2 * free_.capacity() ? 2 * free_.capacity() : n);
    }
    // The slot next() named; room was reserved for it.
    uint32_t acquire()
    {
        if (!free_.empty()) {
            const uint32_t slot = free_.back();
            free_.pop_back();
            return slot;
        }
        return uint32_t(used_++);
    }
    void release(uint32_t slot) { free_.push_back(slot); }
    void clear()
    {
        free_.reset();
        used_ = 0;
    }
    // Every slot handed out so far, live or released.
    size_t used() const { return used_; }
    // ... and rounded up to whole blocks
    size_t blocks() const { return (used_ + slotBlock - 1) / slotBlock; }

private:
    Vector<uint32_t> free_;
    size_t used_ = 0;
};

// The slots of links, handed out so that a link that continues another - one that joins the
// masses of the slots after those of the other - lies in the slot after it: the links of a
// string, and those of each direction along the rows of a mesh or a net built mass by mass
// (which come every few links), each get blocks of their own, which the link pass reads a row
// at a time. A link that continues none takes a slot given back first, else the next of a
// block of such links. A few runs are followed at a time; a run left behind gives its block's
// unused slots back. Slots below used() are in blocks handed out, and only take() and
// release() change anything; neither allocates.
class LinkSlots {
public:
    // Until this many slots are in blocks, every link is packed: a small model gains more from
    // few blocks than from runs (a 4 x 4 mesh steps in two thirds of the time).
    static constexpr size_t runsFrom = 64;

    // Where the next link between the masses of slots a and b goes, and how.
    struct Place {
        uint32_t slot;
        bool newBlock;  // the slot opens a block
        int run;  // the run it continues, or -1
        enum How { runOn, runMoved, given, next, nextInNewBlock } how;
    };

    Place place(uint32_t a, uint32_t b) const
    {
        const Place alone = !free_.empty() ? Place{free_.back(), false, -1, Place::given}
                            : next_ < end_ ? Place{next_, false, -1, Place::next}
                                           : Place{uint32_t(used_), true, -1, Place::nextInNewBlock};
        if (used_ < runsFrom) return alone;
        for (int r = 0; r < count_; ++r) {
            const Run &run = runs_[r];
            if (run.a != a || run.b != b) continue;
            if (run.own && run.next % slotBlock != 0) return {run.next, false, r, Place::runOn};
            // a run among the links that continue none goes on where the next of them would go
            if (!run.own && run.next == alone.slot && !alone.newBlock) return {alone.slot, false, r, alone.how};
            return {uint32_t(used_), true, r, Place::runMoved};
        }
        return alone;
    }
    // Room in the free list for every slot up to n: what take and release need of it.
    void reserve(size_t n)
    {
        if (free_.capacity() < n) free_.reserve(n < 2 * free_.capacity() ? 2 * free_.capacity() : n);
    }
    // Hands out the slot of place(a, b); room was reserved for used() + slotBlock.
    void take(const Place &p, uint32_t a, uint32_t b)
    {
        if (p.slot >= reach_) reach_ = size_t(p.slot) + 1;
        switch (p.how) {
        case Place::runOn:
            advance(runs_[p.run]);
            return;
        case Place::runMoved:
            used_ += slotBlock;
            runs_[p.run].own = true;
            runs_[p.run].next = p.slot;
            advance(runs_[p.run]);
            return;
        case Place::given:
            free_.pop_back();
            break;
        case Place::next:
            ++next_;
            break;
        case Place::nextInNewBlock:
            next_ = uint32_t(used_) + 1;
            end_ = uint32_t(used_ + slotBlock);
            used_ += slotBlock;
            break;
        }
        if (p.run >= 0)
            advance(runs_[p.run]);
        else
            follow(a, b, p.slot);
    }
    void release(uint32_t slot) { free_.push_back(slot); }
    void clear()
    {
        free_.reset();
        used_ = reach_ = 0;
        next_ = end_ = 0;
        count_ = 0;
    }
    // Every slot in the blocks handed out so far, live, given back or not yet used.
    size_t used() const { return used_; }
    size_t blocks() const { return used_ / slotBlock; }
    // One past the highest slot handed out so far: the slots from there on have never held
    // a link (they join slot 0 to itself, as zeroBlock left them).
    size_t reach() const { return reach_; }

private:
    struct Run {
        uint32_t a, b;  // the masses the next link of the run joins
        uint32_t next;  // its slot
        bool own;  // in a block of the run's own, else among the links that continue none
        uint32_t seen;  // when it last went on
    };
    static constexpr int maxRuns = 8;
    Run runs_[maxRuns] = {};
    int count_ = 0;
    uint32_t clock_ = 0;
    Vector<uint32_t> free_;
    size_t used_ = 0, reach_ = 0;
    uint32_t next_ = 0, end_ = 0;  // the block of links that continue none: its next slot and its end

    void advance(Run &run)
    {
        ++run.a;
        ++run.b;
        ++run.next;
        run.seen = ++clock_;
    }
    // A run that a link between a and b in `slot` may start; the one left behind longest makes
    // way, and gives back what its block has left.
    void follow(uint32_t a, uint32_t b, uint32_t slot)
    {
        int r = count_ < maxRuns ? count_++ : 0;
        if (r == 0 && count_ == maxRuns) {
            for (int k = 1; k < maxRuns; ++k)
                if (runs_[k].seen < runs_[r].seen) r = k;
            const Run &old = runs_[r];
            if (old.own && old.next % slotBlock != 0)  // handed out again from the lowest
                for (uint32_t s = (old.next / slotBlock + 1) * slotBlock; s-- > old.next;) free_.push_back(s);
        }
        runs_[r] = Run{a, b, slot, false, 0};
        advance(runs_[r]);
    }
};

// Every mass's step state by field. Slot 0 is no mass: it is fixed at the origin and never
// stepped, and a link slot that no link holds joins it to itself, so that it never acts.
template <int N>
struct MassColumns {
    Column<float> invM;
    Column<float> speed[N], pos[N], pos2[N], force[N], lastForce[N];

    // Room for n slots, the first `kept` keeping their state.
    void reserve(size_t n, size_t kept)
    {
        invM.reserve(n, kept);
        for (int i = 0; i < N; ++i)
            for (Column<float> *c : {&speed[i], &pos[i], &pos2[i], &force[i], &lastForce[i]}) c->reserve(n, kept);
    }
    // A whole block of slots from `first` on, all zero: fixed at rest at the origin.
    void zeroBlock(size_t first)
    {
        auto zero = [first](Column<float> &c) { std::memset(&c[first], 0, slotBlock * sizeof(float)); };
        zero(invM);
        for (int i = 0; i < N; ++i)
            for (Column<float> *c : {&speed[i], &pos[i], &pos2[i], &force[i], &lastForce[i]}) zero(*c);
    }
    void clear()
    {
        invM.clear();
        for (int i = 0; i < N; ++i)
            for (Column<float> *c : {&speed[i], &pos[i], &pos2[i], &force[i], &lastForce[i]}) c->clear();
    }

    MassState<N> get(uint32_t slot) const
    {
        MassState<N> s;
        s.invM = invM[slot];
        for (int i = 0; i < N; ++i) {
            s.speed[i] = speed[i][slot];
            s.pos[i] = pos[i][slot];
            s.pos2[i] = pos2[i][slot];
            s.force[i] = force[i][slot];
            s.lastForce[i] = lastForce[i][slot];
        }
        return s;
    }
    void set(uint32_t slot, const MassState<N> &s)
    {
        invM[slot] = s.invM;
        for (int i = 0; i < N; ++i) {
            speed[i][slot] = s.speed[i];
            pos[i][slot] = s.pos[i];
            pos2[i][slot] = s.pos2[i];
            force[i][slot] = s.force[i];
            lastForce[i][slot] = s.lastForce[i];
        }
    }
    void position(uint32_t slot, float *p) const
    {
        for (int i = 0; i < N; ++i) p[i] = pos[i][slot];
    }
};

// The share that the link pass finds for a link, as the mass pass reads it: four floats, h
// (N of them), D2 where the link acts (else 0), and in 1-D and 2-D whether it acts (all bits
// or none); in 3-D that is apart (LinkColumns::shareActs).
struct ShareRow {
    float v[4];
};

// Every link's step state by field, its masses' slots, and the share that the link pass
// finds for it. Share 0 is no link's and never acts, so that lists may be padded with it;
// the share of link slot s is share s + 1.
template <int N>
struct LinkColumns {
    Column<uint32_t> a, b;  // mass1 and mass2
    Column<float> K, D1, D2, L, Lmin, Lmax, prevLength, pow;
    Column<uint8_t> kind;
    Column<float> w[N];
    // the shares, one more than the slots
    Column<ShareRow> shares;
    Column<uint32_t> shareActs;  // 3-D only: whether each acts
    static constexpr int actsInRow = N < 3 ? N + 1 : -1;  // the float of a row that tells, if any

    // Room for n slots, the first `kept` keeping their state.
    void reserve(size_t n, size_t kept)
    {
        a.reserve(n, kept);
        b.reserve(n, kept);
        for (Column<float> *c : floats()) c->reserve(n, kept);
        kind.reserve(n, kept);
        for (Column<float> &c : w) c.reserve(n, kept);
        const size_t keptShares = kept ? kept + 1 : 0;
        shares.reserve(n + 1, keptShares);
        if (N == 3) shareActs.reserve(n + 1, keptShares);
    }
    // A whole block of slots from `first` on: no link's, each joining slot 0 to itself.
    void zeroBlock(size_t first)
    {
        std::memset(&a[first], 0, slotBlock * sizeof(uint32_t));
        std::memset(&b[first], 0, slotBlock * sizeof(uint32_t));
        for (Column<float> *c : floats()) std::memset(&(*c)[first], 0, slotBlock * sizeof(float));
        std::memset(&kind[first], 0, slotBlock);
        for (Column<float> &c : w) std::memset(&c[first], 0, slotBlock * sizeof(float));
        // the shares of the block, and share 0 with the first block
        const size_t from = first == 0 ? 0 : first + 1, count = first == 0 ? slotBlock + 1 : slotBlock;
        std::memset(static_cast<void *>(&shares[from]), 0, count * sizeof(ShareRow));
        if (N == 3) std::memset(&shareActs[from], 0, count * sizeof(uint32_t));
    }
    void clear()
    {
        a.clear();
        b.clear();
        for (Column<float> *c : floats()) c->clear();
        kind.clear();
        for (Column<float> &c : w) c.clear();
        shares.clear();
        shareActs.clear();
    }
    // Takes a slot out of use: it joins mass slot 0 to itself, which never acts.
    void release(uint32_t slot)
    {
        a[slot] = b[slot] = 0;
        set(slot, LinkState<N>());
        setShare(slot, LinkShare<N>());
    }

    LinkState<N> get(uint32_t slot) const
    {
        LinkState<N> s;
        s.K = K[slot];
        s.D1 = D1[slot];
        s.D2 = D2[slot];
        s.L = L[slot];
        s.Lmin = Lmin[slot];
        s.Lmax = Lmax[slot];
        s.prevLength = prevLength[slot];
        s.pow = pow[slot];
        s.kind = kind[slot];
        for (int i = 0; i < N; ++i) s.w[i] = w[i][slot];
        return s;
    }
    void set(uint32_t slot, const LinkState<N> &s)
    {
        K[slot] = s.K;
        D1[slot] = s.D1;
        D2[slot] = s.D2;
        L[slot] = s.L;
        Lmin[slot] = s.Lmin;
        Lmax[slot] = s.Lmax;
        prevLength[slot] = s.prevLength;
        pow[slot] = s.pow;
        kind[slot] = uint8_t(s.kind);
        for (int i = 0; i < N; ++i) w[i][slot] = s.w[i];
    }
    // The share of a link slot, as a value, and back.
    LinkShare<N> share(uint32_t slot) const
    {
        const ShareRow &row = shares[slot + 1];
        LinkShare<N> s;
        for (int i = 0; i < N; ++i) s.h[i] = row.v[i];
        s.D2 = row.v[N];
        s.active = (N < 3 ? bitsOf(row.v[actsInRow < 0 ? 0 : actsInRow]) : shareActs[slot + 1]) ? 1 : 0;
        return s;
    }
    void setShare(uint32_t slot, const LinkShare<N> &s)
    {
        ShareRow &row = shares[slot + 1];
        for (int i = 0; i < N; ++i) row.v[i] = s.h[i];
        row.v[N] = s.D2;
        const uint32_t acts = s.active ? UINT32_MAX : 0;
        if (N < 3)
            row.v[actsInRow < 0 ? 0 : actsInRow] = floatOf(acts);
        else
            shareActs[slot + 1] = acts;
    }

private:
    std::array<Column<float> *, 8> floats() { return {&K, &D1, &D2, &L, &Lmin, &Lmax, &prevLength, &pow}; }
};

}  // namespace velk

#endif
