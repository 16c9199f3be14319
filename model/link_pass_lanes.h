// velk - LinkState::measure for as many links at a time as a type of lanes V holds.
//
// Made once per width by lanes_x86.h, in a namespace of the width's name
// (VELK_LANES_NAMESPACE), so that the width's region of compilation covers it; it includes
// nothing itself then, so that no other header is compiled for that region. Included alone,
// it brings in lanes_x86.h, which makes every width of it.
#ifndef VELK_LANES_NAMESPACE
#include "lanes_x86.h"
#else

namespace velk {
namespace lanes {
namespace VELK_LANES_NAMESPACE {

// LinkState::measure for a run of link slots, V::width of them at a time in lanes, lane j for
// link j of a block: each lane does measure's float and double operations in measure's order,
// so each share and prevLength gets measure's bits. Lanes where measure would not compute a
// value compute one all the same, with no effect: it is masked out. std::pow has no vector
// form with the same bits: lanes whose exponent is not 1 call it one at a time.
//
// A link's fields are read from their columns a block at a time. Its masses' positions too,
// where the block's links join masses that follow one another as the links do (a string, a row
// of a mesh); elsewhere one link at a time, by slot.
//
// A block's work is one long chain of dependent operations (two roots and a division in
// double among them), longer than the processor can look ahead over; so a run is measured in
// three passes of shorter chains, each over every block of the run: up to the lengths, from
// there to the forces, and from there to the shares, with what one pass leaves to the next
// kept in between. A run of one block has no other to overlap with: it goes in one pass (a
// chain of 10 masses, 8 links in lanes, steps in 0.9 of the time so).
template <int N>
struct Run {
    static constexpr int size = 64;  // links, a multiple of every width
    alignas(32) float d[N][size];  // pos1 - pos2
    alignas(32) float l[size];
    alignas(32) float bothFixed[size];  // all bits set where both masses are fixed
    alignas(32) float force[size];
    alignas(32) float acts[size];  // all bits set where the link acts
};

// Where the masses of the links of a block lie: at a + j and b + j for link j, or anywhere.
template <class V>
struct Ends {
    using F = typename V::F;
    const uint32_t *a, *b;
    bool inRows;

    Ends(const uint32_t *a_, const uint32_t *b_) : a(a_), b(b_)
    {
        const F steps = V::iota();
        const F alongA = V::eqInt(V::loadInt(a), V::addInt(V::setInt(int32_t(a[0])), steps));
        const F alongB = V::eqInt(V::loadInt(b), V::addInt(V::setInt(int32_t(b[0])), steps));
        inRows = V::bits(V::bitAnd(alongA, alongB)) == (1 << V::width) - 1;
    }
    F ofA(const float *column) const
    {
        return inRows ? V::load(column + a[0]) : V::gather([&](int j) { return column[a[j]]; });
    }
    F ofB(const float *column) const
    {
        return inRows ? V::load(column + b[0]) : V::gather([&](int j) { return column[b[j]]; });
    }
};

// Each is made part of measureLinks' loop (a call per block would cost a tenth of their time).
template <class V, int N>
VELK_LANES_INLINE void measureLengths(const MassColumns<N> &masses, const LinkColumns<N> &links, size_t first,
                                      Run<N> &run, int at)
{
    using F = typename V::F;
    const Ends<V> ends(links.a.data() + first, links.b.data() + first);
    const F zero = V::zero();
    const F bothFixed = V::bitAnd(V::eq(ends.ofA(masses.invM.data()), zero), V::eq(ends.ofB(masses.invM.data()), zero));
    V::store(run.bothFixed + at, bothFixed);

    // lengthOf(d)
    F sum = zero, d0 = zero;
    for (int i = 0; i < N; ++i) {
        const F d = V::sub(ends.ofA(masses.pos[i].data()), ends.ofB(masses.pos[i].data()));
        const F dw = V::mul(d, V::load(links.w[i].data() + first));
        sum = V::add(sum, V::mul(dw, dw));
        V::store(run.d[i] + at, d);
        if (i == 0) d0 = d;
    }
    F l;
    if constexpr (N == 1) {
        // a plain link's length is |d|; only the others take the root
        const F magnitude = V::andNot(V::set1(-0.0f), d0);
        const F plain = V::eqInt(V::loadBytes(links.kind.data() + first), V::setInt(plainLink));
        if (V::bits(plain) == (1 << V::width) - 1)
            l = magnitude;
        else
            l = V::select(plain, magnitude, V::narrow(V::sqrt(V::low(sum)), V::sqrt(V::high(sum))));
    }
    else {
        (void)d0;
        l = V::narrow(V::sqrt(V::low(sum)), V::sqrt(V::high(sum)));
    }
    V::store(run.l + at, l);
}

template <class V, int N>
VELK_LANES_INLINE void measureForces(LinkColumns<N> &links, size_t first, Run<N> &run, int at)
{
    using F = typename V::F;
    constexpr int W = V::width;
    const F zero = V::zero();
    const F l = V::load(run.l + at);
    const F bothFixed = V::load(run.bothFixed + at);

    const F Lmin = V::load(links.Lmin.data() + first), Lmax = V::load(links.Lmax.data() + first);
    const F prev = V::load(links.prevLength.data() + first), pow = V::load(links.pow.data() + first);
    F acts = V::bitAnd(V::notLess(l, Lmin), V::notGreater(l, Lmax));
    acts = V::andNot(bothFixed, V::bitAnd(acts, V::ne(l, zero)));
    V::store(run.acts + at, acts);
    V::store(links.prevLength.data() + first, V::select(bothFixed, prev, l));

    // F = forceOf(s, base^pow, D1 (l - prevLength), l)
    const F K = V::load(links.K.data() + first), D1 = V::load(links.D1.data() + first);
    const F L = V::load(links.L.data() + first);
    const F e = V::sub(l, L);
    const F stretched = V::gt(e, zero);
    const F base = V::select(stretched, e, V::sub(L, l));
    const F s = V::select(stretched, K, V::bitXor(V::set1(-0.0f), K));
    const F damping = V::mul(D1, V::sub(l, prev));
    const auto lower = V::div(V::add(V::mul(V::low(s), V::low(base)), V::low(damping)), V::low(l));
    const auto upper = V::div(V::add(V::mul(V::high(s), V::high(base)), V::high(damping)), V::high(l));
    V::store(run.force + at, V::narrow(lower, upper));
    if (int powered = V::bits(V::bitAnd(acts, V::ne(pow, V::set1(1.0f))))) {
        float exponents[W], bases[W], signs[W], dampings[W];
        V::store(exponents, pow);
        V::store(bases, base);
        V::store(signs, s);
        V::store(dampings, damping);
        for (int j = 0; powered; ++j, powered >>= 1)
            if (powered & 1)
                run.force[at + j] = LinkState<N>::forceOf(signs[j], LinkState<N>::elastic(bases[j], exponents[j]),
                                                          dampings[j], run.l[at + j]);
    }
}

template <class V, int N>
VELK_LANES_INLINE void measureShares(LinkColumns<N> &links, size_t first, const Run<N> &run, int at)
{
    using F = typename V::F;
    ShareRow *out = links.shares.data() + first + 1;
    const F force = V::load(run.force + at);
    const F acts = V::load(run.acts + at);
    const F D2 = V::bitAnd(acts, V::load(links.D2.data() + first));
    F h[3];
    for (int i = 0; i < N; ++i)
        h[i] = V::bitAnd(acts, V::mul(V::mul(force, V::load(run.d[i] + at)), V::load(links.w[i].data() + first)));
    auto row = [&](int j) { return out[j].v; };
    if constexpr (N == 1)
        V::storeRows(row, h[0], D2, acts, V::zero());
    else if constexpr (N == 2)
        V::storeRows(row, h[0], h[1], D2, acts);
    else {
        V::storeRows(row, h[0], h[1], h[2], D2);
        V::storeInt(links.shareActs.data() + first + 1, acts);
    }
}

// Measures the link slots [first, first + count), count a multiple of V::width.
template <class V, int N>
void measureLinks(const MassColumns<N> &masses, LinkColumns<N> &links, size_t first, size_t count)
{
    constexpr size_t W = V::width;
    Run<N> run;
    if (count == W) {  // one block: nothing to overlap
        measureLengths<V, N>(masses, links, first, run, 0);
        measureForces<V, N>(links, first, run, 0);
        measureShares<V, N>(links, first, run, 0);
        return;
    }
    for (size_t i = 0; i < count;) {
        const size_t blocks = count - i < size_t(Run<N>::size) ? (count - i) / W : Run<N>::size / W;
        for (size_t k = 0; k < blocks; ++k) measureLengths<V, N>(masses, links, first + i + k * W, run, int(k * W));
        for (size_t k = 0; k < blocks; ++k) measureForces<V, N>(links, first + i + k * W, run, int(k * W));
        for (size_t k = 0; k < blocks; ++k) measureShares<V, N>(links, first + i + k * W, run, int(k * W));
        i += blocks * W;
    }
}

}  // namespace VELK_LANES_NAMESPACE
}  // namespace lanes
}  // namespace velk

#endif
