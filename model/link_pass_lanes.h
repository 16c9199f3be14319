// velk - LinkState::measure for as many links at a time as a type of lanes V holds.
//
// Made once per width by link_pass_x86.h, in a namespace of the width's name
// (VELK_LANES_NAMESPACE), so that the width's region of compilation covers it; it includes
// nothing itself then, so that no other header is compiled for that region. Included alone,
// it brings in link_pass_x86.h, which makes every width of it.
#ifndef VELK_LANES_NAMESPACE
#include "link_pass_x86.h"
#else

namespace velk {
namespace lanes {
namespace VELK_LANES_NAMESPACE {

// LinkState::measure for a run of links, V::width of them at a time in lanes, lane j for
// link j of a block: each lane does measure's float and double operations in measure's
// order, so each share and prevLength gets measure's bits. Lanes where measure would not
// compute a value compute one all the same, with no effect: it is masked out. std::pow has no
// vector form with the same bits: lanes whose exponent is not 1 call it one at a time.
//
// The positions of the masses are read one link at a time, through its pointers, and so are
// the link's fields (four at a time, in the order of LinkState); the rest is done in lanes.
//
// A block's work is one long chain of dependent operations (two roots and a division in
// double among them), longer than the processor can look ahead over; so a run is measured in
// three passes of shorter chains, each over every block of the run: up to the lengths, from
// there to the forces, and from there to the shares, with what one pass leaves to the next
// kept in between.
template <int N>
struct Run {
    static constexpr int size = 64;  // links, a multiple of every width
    alignas(32) float d[N][size];  // pos1 - pos2
    alignas(32) float w[N][size];
    alignas(32) float l[size];
    alignas(32) float bothFixed[size];  // all bits set where both masses are fixed
    alignas(32) float force[size];
    alignas(32) float acts[size];  // all bits set where the link acts
    alignas(32) float D2[size];  // D2 where the link acts, else 0
};

// Each is made part of measureLinks' loop (a call per block would cost a tenth of their time).
template <class V, int N>
VELK_LANES_INLINE void measureLengths(const LinkState<N> *links, Run<N> &run, int at)
{
    using F = typename V::F;
    static_assert(fieldsInRowsOfFour<N>(), "a link's fields are read four floats at a time");
    static_assert(offsetof(MassState<N>, pos) + 4 * sizeof(float) <= sizeof(MassState<N>),
                  "a mass's position is read as four floats");
    const F zero = V::zero();
    const F bothFixed = V::bitAnd(V::eq(V::gather([&](int j) { return links[j].a->invM; }), zero),
                                  V::eq(V::gather([&](int j) { return links[j].b->invM; }), zero));
    V::store(run.bothFixed + at, bothFixed);

    F d[N];
    if constexpr (N == 2) {
        F a0, a1, b0, b1;
        V::columnPairs([&](int j) { return links[j].a->pos; }, [&](int j) { return links[j].b->pos; }, a0, a1, b0, b1);
        d[0] = V::sub(a0, b0);
        d[1] = V::sub(a1, b1);
    }
    else {
        F a[4], b[4];  // pos[0..N) and what follows it in a MassState
        V::columns([&](int j) { return links[j].a->pos; }, a[0], a[1], a[2], a[3]);
        V::columns([&](int j) { return links[j].b->pos; }, b[0], b[1], b[2], b[3]);
        for (int i = 0; i < N; ++i) d[i] = V::sub(a[i], b[i]);
    }

    // lengthOf(d)
    F kind, w[4];  // w[N..4): what follows w in a LinkState
    if constexpr (N == 1) {
        kind = V::gather([&](int j) { return floatOf(uint32_t(links[j].kind)); });
        w[0] = V::gather([&](int j) { return links[j].w[0]; });
    }
    else {
        V::columns([&](int j) { return reinterpret_cast<const float *>(&links[j].kind); }, kind, w[0], w[1], w[2]);
    }
    F sum = zero;
    for (int i = 0; i < N; ++i) {
        const F dw = V::mul(d[i], w[i]);
        sum = V::add(sum, V::mul(dw, dw));
        V::store(run.d[i] + at, d[i]);
        V::store(run.w[i] + at, w[i]);
    }
    F l = V::narrow(V::sqrt(V::low(sum)), V::sqrt(V::high(sum)));
    if constexpr (N == 1) {
        const F magnitude = V::andNot(V::set1(-0.0f), d[0]);
        l = V::select(V::eqInt(kind, V::setInt(plainLink)), magnitude, l);
    }
    V::store(run.l + at, l);
}

template <class V, int N>
VELK_LANES_INLINE void measureForces(LinkState<N> *links, Run<N> &run, int at)
{
    using F = typename V::F;
    constexpr int W = V::width;
    const F zero = V::zero();
    const F l = V::load(run.l + at);
    const F bothFixed = V::load(run.bothFixed + at);

    F Lmin, Lmax, prev, pow;
    V::columns([&](int j) { return &links[j].Lmin; }, Lmin, Lmax, prev, pow);
    F acts = V::bitAnd(V::notLess(l, Lmin), V::notGreater(l, Lmax));
    acts = V::andNot(bothFixed, V::bitAnd(acts, V::ne(l, zero)));
    V::store(run.acts + at, acts);
    {
        float lengths[W];
        V::store(lengths, V::select(bothFixed, prev, l));
        for (int j = 0; j < W; ++j) links[j].prevLength = lengths[j];
    }

    // F = forceOf(s, base^pow, D1 (l - prevLength), l)
    F K, D1, D2, L;
    V::columns([&](int j) { return &links[j].K; }, K, D1, D2, L);
    V::store(run.D2 + at, V::bitAnd(acts, D2));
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
VELK_LANES_INLINE void measureShares(const Run<N> &run, int at, LinkShare<N> *out)
{
    using F = typename V::F;
    constexpr int W = V::width;
    const F force = V::load(run.force + at);
    const F acts = V::load(run.acts + at);
    const F D2 = V::load(run.D2 + at);
    F h[3];
    for (int i = 0; i < N; ++i)
        h[i] = V::bitAnd(acts, V::mul(V::mul(force, V::load(run.d[i] + at)), V::load(run.w[i] + at)));
    if constexpr (N == 2) {
        static_assert(sizeof(LinkShare<2>) == 4 * sizeof(float), "a share of two axes is stored as four floats");
        V::storeRows([&](int j) { return out[j].h; }, h[0], h[1], D2, V::bitAnd(acts, V::setInt(1)));
    }
    else if constexpr (N == 3) {
        V::storeRows([&](int j) { return out[j].h; }, h[0], h[1], h[2], D2);  // h..., D2
        const int on = V::bits(acts);
        for (int j = 0; j < W; ++j) out[j].active = uint32_t(on >> j) & 1u;
    }
    else {
        float h0[W], D2s[W];
        V::store(h0, h[0]);
        V::store(D2s, D2);
        const int on = V::bits(acts);
        for (int j = 0; j < W; ++j) {
            out[j].h[0] = h0[j];
            out[j].D2 = D2s[j];
            out[j].active = uint32_t(on >> j) & 1u;
        }
    }
}

// measureLinksScalar: runs of whole blocks in lanes, the links after the last block one by one.
template <class V, int N>
void measureLinks(LinkState<N> *links, LinkShare<N> *out, size_t count)
{
    constexpr size_t W = V::width;
    Run<N> run;
    size_t i = 0;
    while (i + W <= count) {
        const size_t blocks = count - i < size_t(Run<N>::size) ? (count - i) / W : Run<N>::size / W;
        for (size_t k = 0; k < blocks; ++k) measureLengths<V, N>(links + i + k * W, run, int(k * W));
        for (size_t k = 0; k < blocks; ++k) measureForces<V, N>(links + i + k * W, run, int(k * W));
        for (size_t k = 0; k < blocks; ++k) measureShares<V, N>(run, int(k * W), out + i + k * W);
        i += blocks * W;
    }
    for (; i < count; ++i) links[i].measure(out[i]);
}

}  // namespace VELK_LANES_NAMESPACE
}  // namespace lanes
}  // namespace velk

#endif
