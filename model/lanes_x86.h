// velk - the link pass in the vector registers of x86-64: four links at a time with SSE2,
// which every x86-64 processor has, and eight with AVX2 where the processor has it (chosen
// while the program runs, so that a build for any x86-64 gets it).
//
// The measuring itself (link_pass_lanes.h) is written once over a type of lanes, and made
// twice from it: once for SSE2, once in a region compiled for AVX2. Only AVX2 is asked for
// there, never FMA: every multiplication and addition stays two roundings, as in
// LinkState::measure.
#ifndef VELK_MODEL_LINK_PASS_X86_H
#define VELK_MODEL_LINK_PASS_X86_H

// Elsewhere, and with VELK_SCALAR_LINK_PASS defined, links are measured one at a time only.
#if (defined(__x86_64__) || defined(_M_X64)) && defined(__SSE2__) && defined(__GNUC__) &&                              \
    !defined(VELK_SCALAR_LINK_PASS)
#define VELK_VECTOR_LINK_PASS 1

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>
#include <immintrin.h>

#include "bits.h"
#include "link.h"

#define VELK_LANES_INLINE inline __attribute__((always_inline))

namespace velk {
namespace lanes {

// Whether a link's fields can be read four floats at a time, in rows of LinkState's order:
// K D1 D2 L, Lmin Lmax prevLength pow, kind w (and in 2-D and 3-D what follows w, up to four).
template <int N>
constexpr bool fieldsInRowsOfFour()
{
    using S = LinkState<N>;
    constexpr size_t f = sizeof(float);
    return offsetof(S, D1) == offsetof(S, K) + f && offsetof(S, D2) == offsetof(S, K) + 2 * f &&
           offsetof(S, L) == offsetof(S, K) + 3 * f && offsetof(S, Lmin) == offsetof(S, K) + 4 * f &&
           offsetof(S, Lmax) == offsetof(S, K) + 5 * f && offsetof(S, prevLength) == offsetof(S, K) + 6 * f &&
           offsetof(S, pow) == offsetof(S, K) + 7 * f && offsetof(S, kind) == offsetof(S, K) + 8 * f &&
           offsetof(S, w) == offsetof(S, K) + 9 * f && (N == 1 || offsetof(S, kind) + 4 * f <= sizeof(S));
}

// Four links in the four lanes of an SSE register; each operation is one SSE2 instruction
// with the same rounding as its scalar counterpart.
struct Sse2Lanes {
    static constexpr int width = 4;
    using F = __m128;  // a float per lane
    using D = __m128d;  // a double per lane of one half

    static F zero() { return _mm_setzero_ps(); }
    static F set1(float x) { return _mm_set1_ps(x); }
    static F setInt(int32_t x) { return _mm_castsi128_ps(_mm_set1_epi32(x)); }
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

    static F add(F a, F b) { return _mm_add_ps(a, b); }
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

// Eight links in the eight lanes of an AVX register: links j and j + 4 share the 128-bit
// half j of a row, so that rows of four floats are turned into columns within each half.
struct Avx2Lanes {
    static constexpr int width = 8;
    using F = __m256;
    using D = __m256d;

    static F zero() { return _mm256_setzero_ps(); }
    static F set1(float x) { return _mm256_set1_ps(x); }
    static F setInt(int32_t x) { return _mm256_castsi256_ps(_mm256_set1_epi32(x)); }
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

    static F add(F a, F b) { return _mm256_add_ps(a, b); }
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

template <int N>
void measureLinksSse2(LinkState<N> *links, LinkShare<N> *out, size_t count)
{
    sse2::measureLinks<Sse2Lanes>(links, out, count);
}

// Only called where processorHasAvx2().
template <int N>
void measureLinksAvx2(LinkState<N> *links, LinkShare<N> *out, size_t count)
{
    avx2::measureLinks<Avx2Lanes>(links, out, count);
}

}  // namespace lanes
}  // namespace velk

#else
#define VELK_VECTOR_LINK_PASS 0
#endif

#endif
