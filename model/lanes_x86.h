// velk - the step in the vector registers of x86-64: four links or masses at a time with SSE2,
// which every x86-64 processor has, and eight with AVX2 where the processor has it (chosen
// while the program runs, so that a build for any x86-64 gets it).
//
// The link pass (link_pass_lanes.h) and the mass pass (mass_pass_lanes.h) are written once
// over a type of lanes, and made twice from it: once for SSE2, once in a region compiled for
// AVX2. Only AVX2 is asked for there, never FMA: every multiplication and addition stays two
// roundings, as in LinkState::measure and MassState::integrate.
#ifndef VELK_MODEL_LANES_X86_H
#define VELK_MODEL_LANES_X86_H

// Elsewhere, and with VELK_SCALAR_STEP defined, links and masses are stepped one at a time only.
#if (defined(__x86_64__) || defined(_M_X64)) && defined(__SSE2__) && defined(__GNUC__) && !defined(VELK_SCALAR_STEP)
#define VELK_VECTOR_STEP 1

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>
#include <immintrin.h>

#include "bits.h"
#include "link.h"
#include "share_lists.h"
#include "step_state.h"

#define VELK_LANES_INLINE inline __attribute__((always_inline))

namespace velk {
namespace lanes {

// Four links or masses in the four lanes of an SSE register; each operation is one SSE2
// instruction with the same rounding as its scalar counterpart.
struct Sse2Lanes {
    static constexpr int width = 4;
    using F = __m128;  // a float per lane
    using D = __m128d;  // a double per lane of one half

    static F zero() { return _mm_setzero_ps(); }
    static F set1(float x) { return _mm_set1_ps(x); }
    static F setInt(int32_t x) { return _mm_castsi128_ps(_mm_set1_epi32(x)); }
    static F iota() { return _mm_castsi128_ps(_mm_set_epi32(3, 2, 1, 0)); }
    // all bits set in lane j where bit j of `bits` is
    static F maskOf(int bits)
    {
        const __m128i lane = _mm_set_epi32(8, 4, 2, 1);
        return _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(bits), lane), lane));
    }
    template <class G>
    static F gather(G lane)
    {
        return _mm_set_ps(lane(3), lane(2), lane(1), lane(0));
    }
    // Four floats at row(j) for each lane j, as four vectors of one column each.
    template <class R>
    static void columns(R row, F &c0, F &c1, F &c2, F &c3)
    {
        c0 = _mm_loadu_ps(row(0));
        c1 = _mm_loadu_ps(row(1));
        c2 = _mm_loadu_ps(row(2));
        c3 = _mm_loadu_ps(row(3));
        transpose(c0, c1, c2, c3);
    }
    // Two floats at first(j) and two at second(j) for each lane j, as four columns.
    template <class R, class S>
    static void columnPairs(R first, S second, F &c0, F &c1, F &c2, F &c3)
    {
        c0 = pairs(first(0), second(0));
        c1 = pairs(first(1), second(1));
        c2 = pairs(first(2), second(2));
        c3 = pairs(first(3), second(3));
        transpose(c0, c1, c2, c3);
    }
    // The inverse of columns: lane j of c0..c3 as four floats at row(j).
    template <class R>
    static void storeRows(R row, F c0, F c1, F c2, F c3)
    {
        transpose(c0, c1, c2, c3);
        _mm_storeu_ps(row(0), c0);
        _mm_storeu_ps(row(1), c1);
        _mm_storeu_ps(row(2), c2);
        _mm_storeu_ps(row(3), c3);
    }
    static void store(float *p, F x) { _mm_storeu_ps(p, x); }
    static F load(const float *p) { return _mm_loadu_ps(p); }
    static F loadInt(const uint32_t *p)
    {
        return _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)));
    }
    static void storeInt(uint32_t *p, F x) { _mm_storeu_si128(reinterpret_cast<__m128i *>(p), _mm_castps_si128(x)); }
    // base[i] for the index i in each lane
    static F gatherAt(const float *base, F indices)
    {
        alignas(16) uint32_t i[4];
        storeInt(i, indices);
        return _mm_set_ps(base[i[3]], base[i[2]], base[i[1]], base[i[0]]);
    }
    // four bytes, each into the low byte of its lane
    static F loadBytes(const uint8_t *p)
    {
        int32_t four;
        std::memcpy(&four, p, sizeof four);
        const __m128i bytes = _mm_cvtsi32_si128(four), zero = _mm_setzero_si128();
        return _mm_castsi128_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
    }

    static F add(F a, F b) { return _mm_add_ps(a, b); }
    static F addInt(F a, F b) { return _mm_castsi128_ps(_mm_add_epi32(_mm_castps_si128(a), _mm_castps_si128(b))); }
    template <int n>
    static F shiftLeftInt(F a)
    {
        return _mm_castsi128_ps(_mm_slli_epi32(_mm_castps_si128(a), n));
    }
    static F sub(F a, F b) { return _mm_sub_ps(a, b); }
    static F mul(F a, F b) { return _mm_mul_ps(a, b); }
    static F bitAnd(F a, F b) { return _mm_and_ps(a, b); }
    static F andNot(F a, F b) { return _mm_andnot_ps(a, b); }  // ~a & b
    static F bitXor(F a, F b) { return _mm_xor_ps(a, b); }
    static F select(F mask, F a, F b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }
    // comparisons as in C++: false for not-a-number, except != and the negated ones
    static F eq(F a, F b) { return _mm_cmpeq_ps(a, b); }
    static F ne(F a, F b) { return _mm_cmpneq_ps(a, b); }
    static F gt(F a, F b) { return _mm_cmpgt_ps(a, b); }
    static F lt(F a, F b) { return _mm_cmplt_ps(a, b); }
    static F ge(F a, F b) { return _mm_cmpge_ps(a, b); }
    static F notLess(F a, F b) { return _mm_cmpnlt_ps(a, b); }
    static F notGreater(F a, F b) { return _mm_cmpngt_ps(a, b); }
    static F eqInt(F a, F b) { return _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_castps_si128(a), _mm_castps_si128(b))); }
    static int bits(F mask) { return _mm_movemask_ps(mask); }

    // the lanes in two halves of doubles, and back
    static D low(F x) { return _mm_cvtps_pd(x); }
    static D high(F x) { return _mm_cvtps_pd(_mm_movehl_ps(x, x)); }
    static F narrow(D low, D high) { return _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high)); }
    static D add(D a, D b) { return _mm_add_pd(a, b); }
    static D mul(D a, D b) { return _mm_mul_pd(a, b); }
    static D div(D a, D b) { return _mm_div_pd(a, b); }
    static D sqrt(D a) { return _mm_sqrt_pd(a); }

    static F pairs(const float *low, const float *high)
    {
        const F first = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64 *>(low));
        return _mm_loadh_pi(first, reinterpret_cast<const __m64 *>(high));
    }

private:
    static void transpose(F &r0, F &r1, F &r2, F &r3)
    {
        const F t0 = _mm_unpacklo_ps(r0, r1), t1 = _mm_unpackhi_ps(r0, r1);
        const F t2 = _mm_unpacklo_ps(r2, r3), t3 = _mm_unpackhi_ps(r2, r3);
        r0 = _mm_movelh_ps(t0, t2);
        r1 = _mm_movehl_ps(t2, t0);
        r2 = _mm_movelh_ps(t1, t3);
        r3 = _mm_movehl_ps(t3, t1);
    }
};

}  // namespace lanes
}  // namespace velk

#define VELK_LANES_NAMESPACE sse2
#include "link_pass_lanes.h"
#include "mass_pass_lanes.h"
#undef VELK_LANES_NAMESPACE

// What follows is compiled for AVX2 (GCC's and clang's ways of saying so).
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace velk {
namespace lanes {

// Eight links or masses in the eight lanes of an AVX register: in rows and columns, lanes j
// and j + 4 share the 128-bit half j of a row, so that rows of four floats are turned into
// columns within each half.
struct Avx2Lanes {
    static constexpr int width = 8;
    using F = __m256;
    using D = __m256d;

    static F zero() { return _mm256_setzero_ps(); }
    static F set1(float x) { return _mm256_set1_ps(x); }
    static F setInt(int32_t x) { return _mm256_castsi256_ps(_mm256_set1_epi32(x)); }
    static F iota() { return _mm256_castsi256_ps(_mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0)); }
    static F maskOf(int bits)
    {
        const __m256i lane = _mm256_set_epi32(128, 64, 32, 16, 8, 4, 2, 1);
        return _mm256_castsi256_ps(_mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(bits), lane), lane));
    }
    template <class G>
    static F gather(G lane)
    {
        return _mm256_set_ps(lane(7), lane(6), lane(5), lane(4), lane(3), lane(2), lane(1), lane(0));
    }
    template <class R>
    static void columns(R row, F &c0, F &c1, F &c2, F &c3)
    {
        c0 = rows(row(0), row(4));
        c1 = rows(row(1), row(5));
        c2 = rows(row(2), row(6));
        c3 = rows(row(3), row(7));
        transpose(c0, c1, c2, c3);
    }
    template <class R, class S>
    static void columnPairs(R first, S second, F &c0, F &c1, F &c2, F &c3)
    {
        c0 = halves(Sse2Lanes::pairs(first(0), second(0)), Sse2Lanes::pairs(first(4), second(4)));
        c1 = halves(Sse2Lanes::pairs(first(1), second(1)), Sse2Lanes::pairs(first(5), second(5)));
        c2 = halves(Sse2Lanes::pairs(first(2), second(2)), Sse2Lanes::pairs(first(6), second(6)));
        c3 = halves(Sse2Lanes::pairs(first(3), second(3)), Sse2Lanes::pairs(first(7), second(7)));
        transpose(c0, c1, c2, c3);
    }
    template <class R>
    static void storeRows(R row, F c0, F c1, F c2, F c3)
    {
        transpose(c0, c1, c2, c3);
        storeHalves(row(0), row(4), c0);
        storeHalves(row(1), row(5), c1);
        storeHalves(row(2), row(6), c2);
        storeHalves(row(3), row(7), c3);
    }
    static void store(float *p, F x) { _mm256_storeu_ps(p, x); }
    static F load(const float *p) { return _mm256_loadu_ps(p); }
    static F loadInt(const uint32_t *p)
    {
        return _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(p)));
    }
    static void storeInt(uint32_t *p, F x)
    {
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(p), _mm256_castps_si256(x));
    }
    static F gatherAt(const float *base, F indices)
    {
        alignas(32) uint32_t i[8];
        storeInt(i, indices);
        return _mm256_set_ps(base[i[7]], base[i[6]], base[i[5]], base[i[4]], base[i[3]], base[i[2]], base[i[1]],
                             base[i[0]]);
    }
    static F loadBytes(const uint8_t *p)
    {
        return _mm256_castsi256_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p))));
    }

    static F add(F a, F b) { return _mm256_add_ps(a, b); }
    static F addInt(F a, F b)
    {
        return _mm256_castsi256_ps(_mm256_add_epi32(_mm256_castps_si256(a), _mm256_castps_si256(b)));
    }
    template <int n>
    static F shiftLeftInt(F a)
    {
        return _mm256_castsi256_ps(_mm256_slli_epi32(_mm256_castps_si256(a), n));
    }
    static F sub(F a, F b) { return _mm256_sub_ps(a, b); }
    static F mul(F a, F b) { return _mm256_mul_ps(a, b); }
    static F bitAnd(F a, F b) { return _mm256_and_ps(a, b); }
    static F andNot(F a, F b) { return _mm256_andnot_ps(a, b); }
    static F bitXor(F a, F b) { return _mm256_xor_ps(a, b); }
    static F select(F mask, F a, F b) { return _mm256_blendv_ps(b, a, mask); }
    // ordered (false for not-a-number) where C++'s operator is, unordered where it is true
    static F eq(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_EQ_OQ); }
    static F ne(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_NEQ_UQ); }
    static F gt(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
    static F lt(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
    static F ge(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_GE_OQ); }
    static F notLess(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_NLT_UQ); }
    static F notGreater(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_NGT_UQ); }
    static F eqInt(F a, F b)
    {
        return _mm256_castsi256_ps(_mm256_cmpeq_epi32(_mm256_castps_si256(a), _mm256_castps_si256(b)));
    }
    static int bits(F mask) { return _mm256_movemask_ps(mask); }

    static D low(F x) { return _mm256_cvtps_pd(_mm256_castps256_ps128(x)); }
    static D high(F x) { return _mm256_cvtps_pd(_mm256_extractf128_ps(x, 1)); }
    static F narrow(D low, D high)
    {
        return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm256_cvtpd_ps(low)), _mm256_cvtpd_ps(high), 1);
    }
    static D add(D a, D b) { return _mm256_add_pd(a, b); }
    static D mul(D a, D b) { return _mm256_mul_pd(a, b); }
    static D div(D a, D b) { return _mm256_div_pd(a, b); }
    static D sqrt(D a) { return _mm256_sqrt_pd(a); }

private:
    static F halves(__m128 low, __m128 high) { return _mm256_insertf128_ps(_mm256_castps128_ps256(low), high, 1); }
    static F rows(const float *low, const float *high) { return halves(_mm_loadu_ps(low), _mm_loadu_ps(high)); }
    static void storeHalves(float *low, float *high, F x)
    {
        _mm_storeu_ps(low, _mm256_castps256_ps128(x));
        _mm_storeu_ps(high, _mm256_extractf128_ps(x, 1));
    }
    static void transpose(F &r0, F &r1, F &r2, F &r3)
    {
        const F t0 = _mm256_unpacklo_ps(r0, r1), t1 = _mm256_unpackhi_ps(r0, r1);
        const F t2 = _mm256_unpacklo_ps(r2, r3), t3 = _mm256_unpackhi_ps(r2, r3);
        r0 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0));
        r1 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2));
        r2 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0));
        r3 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(3, 2, 3, 2));
    }
};

}  // namespace lanes
}  // namespace velk

#define VELK_LANES_NAMESPACE avx2
#include "link_pass_lanes.h"
#include "mass_pass_lanes.h"
#undef VELK_LANES_NAMESPACE

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace velk {
namespace lanes {

inline bool processorHasAvx2()
{
    __builtin_cpu_init();  // may run before the constructors that would do it
    return __builtin_cpu_supports("avx2");
}

// A 2-D or 3-D mass stepped alone, its axes side by side in the lanes of one register (zero
// past N), as stepMassesScalar steps it: each lane does its axis's float operations in the
// same order, so the same bits; what a model of a few masses takes instead of lanes of masses.
template <int N>
struct AxesLanes {
    static_assert(N == 2 || N == 3, "the axes of a 2-D or 3-D mass");
    __m128 min, max;

    explicit AxesLanes(const Bounds *limits)
    {
        min = _mm_set_ps(0, N > 2 ? limits[N - 1].min : 0, limits[1].min, limits[0].min);
        max = _mm_set_ps(0, N > 2 ? limits[N - 1].max : 0, limits[1].max, limits[0].max);
    }
    static __m128 load(const Column<float> *c, uint32_t m)
    {
        return _mm_set_ps(0, N > 2 ? c[N - 1][m] : 0, c[1][m], c[0][m]);
    }
    static void store(Column<float> *c, uint32_t m, __m128 x)
    {
        _mm_store_ss(&c[0][m], x);
        _mm_store_ss(&c[1][m], _mm_shuffle_ps(x, x, _MM_SHUFFLE(1, 1, 1, 1)));
        if (N > 2) _mm_store_ss(&c[N - 1][m], _mm_movehl_ps(x, x));
    }

    void step(MassColumns<N> &masses, const LinkColumns<N> &links, const ShareLists &lists, uint32_t m) const
    {
        const __m128 axes = _mm_castsi128_ps(_mm_set_epi32(0, N > 2 ? -1 : 0, -1, -1));
        __m128 F = load(masses.force, m);
        const __m128 S = load(masses.speed, m);
        auto push = [&](uint32_t e) {
            const uint32_t share = ShareEntry::shareOf(e);
            const __m128 row = _mm_loadu_ps(links.shares[share].v);  // h..., D2, (acts)
            const __m128 D2 = _mm_shuffle_ps(row, row, _MM_SHUFFLE(N, N, N, N));
            const __m128 acts = N < 3 ? _mm_shuffle_ps(row, row, _MM_SHUFFLE(3, 3, 3, 3))
                                      : _mm_castsi128_ps(_mm_set1_epi32(int32_t(links.shareActs[share])));
            const __m128 h = _mm_and_ps(row, axes);
            const __m128 dv = _mm_mul_ps(D2, S);
            const __m128 pushed =
                (e & ShareEntry::secondEnd) ? _mm_add_ps(F, _mm_sub_ps(h, dv)) : _mm_sub_ps(F, _mm_add_ps(dv, h));
            F = _mm_or_ps(_mm_and_ps(acts, pushed), _mm_andnot_ps(acts, F));
        };
        lists.forEachEntry(m, push);
        const __m128 P = load(masses.pos, m), P2 = load(masses.pos2, m);
        __m128 x = _mm_add_ps(P, P);
        x = _mm_add_ps(_mm_mul_ps(F, _mm_set1_ps(masses.invM[m])), x);
        x = _mm_sub_ps(x, P2);
        const __m128 below = _mm_cmplt_ps(x, min);
        const __m128 above = _mm_cmpge_ps(_mm_sub_ps(x, max), _mm_setzero_ps());
        x = _mm_or_ps(_mm_and_ps(above, max), _mm_andnot_ps(above, x));
        x = _mm_or_ps(_mm_and_ps(below, min), _mm_andnot_ps(below, x));
        store(masses.speed, m, _mm_sub_ps(x, P));
        store(masses.pos2, m, P);
        store(masses.pos, m, x);
        store(masses.lastForce, m, F);
        store(masses.force, m, _mm_setzero_ps());
    }
};

// The passes at a width: links [first, first + count) measured, masses [first, first + count)
// stepped; count a multiple of the width. AVX2 only where processorHasAvx2().
template <int N>
void measureLinksSse2(const MassColumns<N> &masses, LinkColumns<N> &links, size_t first, size_t count)
{
    sse2::measureLinks<Sse2Lanes>(masses, links, first, count);
}
template <int N>
void measureLinksAvx2(const MassColumns<N> &masses, LinkColumns<N> &links, size_t first, size_t count)
{
    avx2::measureLinks<Avx2Lanes>(masses, links, first, count);
}
template <int N>
void stepMassesSse2(MassColumns<N> &masses, const LinkColumns<N> &links, const ShareLists &lists, const Bounds *limits,
                    size_t first, size_t count)
{
    sse2::stepMasses<Sse2Lanes>(masses, links, lists, limits, first, count);
}
template <int N>
void stepMassesAvx2(MassColumns<N> &masses, const LinkColumns<N> &links, const ShareLists &lists, const Bounds *limits,
                    size_t first, size_t count)
{
    avx2::stepMasses<Avx2Lanes>(masses, links, lists, limits, first, count);
}

}  // namespace lanes
}  // namespace velk

#else
#define VELK_VECTOR_STEP 0
#endif

#endif
