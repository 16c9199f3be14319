// velk - the mass pass for as many masses at a time as a type of lanes V holds: each mass adds
// the shares of its links and integrates.
//
// Made once per width by lanes_x86.h, as link_pass_lanes.h is.
#ifndef VELK_LANES_NAMESPACE
#include "lanes_x86.h"
#else

namespace velk {
namespace lanes {
namespace VELK_LANES_NAMESPACE {

// V::width masses of consecutive slots, lane j for mass j: each lane does, in the same order,
// the float operations of the literal step for its mass, LinkShare::pushFirst or pushSecond
// for each share that acted, in the order of its list, then MassState::integrate; so each
// mass gets their bits. Entry k of the block's lists is read for every lane at once (entries
// past a list's end name the share of no link, which never acts), and the fields of the
// share each names; a lane whose share did not act, or which is past its list, keeps its
// force. A mass with a long list adds it one share at a time, in its lane. A lane whose
// mass is not stepped keeps its state.
template <class V, int N>
struct MassBlock {
    using F = typename V::F;
    static constexpr int W = V::width;

    MassColumns<N> &masses;
    const LinkColumns<N> &links;
    const ShareLists &lists;
    F min[N], max[N];

    MassBlock(MassColumns<N> &m, const LinkColumns<N> &l, const ShareLists &s, const Bounds *limits)
        : masses(m), links(l), lists(s)
    {
        for (int i = 0; i < N; ++i) {
            min[i] = V::set1(limits[i].min);
            max[i] = V::set1(limits[i].max);
        }
    }

    // The shares of entry k of the lanes into the force, with the speed S.
    VELK_LANES_INLINE void add(F *force, const F *S, const uint32_t *entries) const
    {
        const F E = V::loadInt(entries);
        const F end = V::setInt(int32_t(ShareEntry::secondEnd));
        const F second = V::eqInt(V::bitAnd(E, end), end);
        // each lane's row, by its byte offset
        alignas(32) uint32_t offsets[W];
        V::storeInt(offsets, V::template shiftLeftInt<4>(V::andNot(end, E)));
        static_assert(sizeof(ShareRow) == 16, "a row is 16 bytes");
        const char *shares = reinterpret_cast<const char *>(links.shares.data());
        auto row = [&](int j) { return reinterpret_cast<const ShareRow *>(shares + offsets[j])->v; };
        F h[3], D2, acts;
        if constexpr (N == 1) {
            F unused;
            V::columns(row, h[0], D2, acts, unused);
        }
        else if constexpr (N == 2) {
            V::columns(row, h[0], h[1], D2, acts);
        }
        else {
            V::columns(row, h[0], h[1], h[2], D2);
            acts = V::gather([&](int j) { return floatOf(links.shareActs[ShareEntry::shareOf(entries[j])]); });
        }
        for (int i = 0; i < N; ++i) {
            const F dv = V::mul(D2, S[i]);
            const F first = V::sub(force[i], V::add(dv, h[i]));
            const F last = V::add(force[i], V::sub(h[i], dv));
            force[i] = V::select(acts, V::select(second, last, first), force[i]);
        }
    }

    // The W masses from slot m on; m is a multiple of W.
    VELK_LANES_INLINE void step(uint32_t m) const
    {
        const ShareLists::BlockFlags flags = lists.blockFlags(m / slotBlock);
        const int shift = int(m % slotBlock);
        const int stepped = (flags.stepped >> shift) & ((1 << W) - 1);
        const int spilled = (flags.spilled >> shift) & ((1 << W) - 1);
        const uint32_t count = flags.count;
        if (!stepped) return;

        F force[N], S[N], before[N];
        for (int i = 0; i < N; ++i) {
            force[i] = before[i] = V::load(masses.force[i].data() + m);
            S[i] = V::load(masses.speed[i].data() + m);
        }
        const uint32_t *entries = lists.columns() + ShareLists::at(m, 0);
        for (uint32_t k = 0; k < count; ++k) add(force, S, entries + k * slotBlock);
        if (spilled) addLongLists(force, m, spilled);

        const F invM = V::load(masses.invM.data() + m);
        const bool all = stepped == (1 << W) - 1;
        const F keep = all ? V::zero() : V::bitXor(V::maskOf(stepped), V::eqInt(invM, invM));
        for (int i = 0; i < N; ++i) {
            float *pos = masses.pos[i].data() + m, *pos2 = masses.pos2[i].data() + m;
            float *speed = masses.speed[i].data() + m, *last = masses.lastForce[i].data() + m;
            float *accumulated = masses.force[i].data() + m;
            const F P = V::load(pos), P2 = V::load(pos2);
            F x = V::add(P, P);
            x = V::add(V::mul(force[i], invM), x);
            x = V::sub(x, P2);
            const F below = V::lt(x, min[i]);
            const F above = V::ge(V::sub(x, max[i]), V::zero());
            x = V::select(above, max[i], x);
            x = V::select(below, min[i], x);
            const F s = V::sub(x, P);
            if (all) {
                V::store(speed, s);
                V::store(pos2, P);
                V::store(pos, x);
                V::store(last, force[i]);
                V::store(accumulated, V::zero());
            }
            else {
                V::store(speed, V::select(keep, S[i], s));
                V::store(pos2, V::select(keep, P2, P));
                V::store(pos, V::select(keep, P, x));
                V::store(last, V::select(keep, V::load(last), force[i]));
                V::store(accumulated, V::bitAnd(keep, before[i]));
            }
        }
    }

    // The lanes of masses with long lists: their columns are empty, so their force is still
    // what it was; each adds its list one share at a time.
    void addLongLists(F *force, uint32_t m, int spilled) const
    {
        alignas(32) float f[N][W], v[N][W];
        for (int i = 0; i < N; ++i) {
            V::store(f[i], force[i]);
            V::store(v[i], V::load(masses.speed[i].data() + m));
        }
        for (int j = 0; j < W; ++j) {
            if (!(spilled >> j & 1)) continue;
            float fj[N], vj[N];
            for (int i = 0; i < N; ++i) {
                fj[i] = f[i][j];
                vj[i] = v[i][j];
            }
            for (uint32_t e : lists.spillOfMass(m + uint32_t(j))) {
                const LinkShare<N> share = links.share(ShareEntry::linkSlotOf(e));
                if (!share.active) continue;
                if (e & ShareEntry::secondEnd)
                    share.pushSecond(fj, vj);
                else
                    share.pushFirst(fj, vj);
            }
            for (int i = 0; i < N; ++i) f[i][j] = fj[i];
        }
        for (int i = 0; i < N; ++i) force[i] = V::load(f[i]);
    }
};

// Steps the masses of slots [first, first + count), both multiples of V::width.
template <class V, int N>
void stepMasses(MassColumns<N> &masses, const LinkColumns<N> &links, const ShareLists &lists, const Bounds *limits,
                size_t first, size_t count)
{
    const MassBlock<V, N> block(masses, links, lists, limits);
    for (size_t m = first; m < first + count; m += V::width) block.step(uint32_t(m));
}

}  // namespace VELK_LANES_NAMESPACE
}  // namespace lanes
}  // namespace velk

#endif
