// velk model tests - shared helpers: dimensions, names, vectors and bit patterns.
#ifndef VELK_TESTS_SUPPORT_MODEL_SUPPORT_H
#define VELK_TESTS_SUPPORT_MODEL_SUPPORT_H

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "model/bits.h"
#include "model/model.h"
#include "names.h"

namespace velk_test {

// Every behaviour shared by the three dimensions runs once for N = 1, 2 and 3.
using Dims =
    ::testing::Types<std::integral_constant<int, 1>, std::integral_constant<int, 2>, std::integral_constant<int, 3>>;

struct DimName {
    template <typename T>
    static std::string GetName(int)
    {
        return std::to_string(T::value) + "D";
    }
};

// Interned names: equal names give the same Id.
using Symbols = velk_support::NameTable;

using velk::bitsOf;

// The same bits, or both not-a-number. Which not-a-number an operation on two of them gives
// (sign and payload) follows the order of its operands, which the compiler may swap in a
// multiplication or an addition, in the scalar code as in the vector code: two builds of the
// same operation may differ there, and nowhere else.
inline bool same(float x, float y) { return bitsOf(x) == bitsOf(y) || (std::isnan(x) && std::isnan(y)); }

// Every width of the step, whether this processor can do it or not.
inline constexpr velk::StepWidth allStepWidths[] = {velk::StepWidth::scalar, velk::StepWidth::sse2,
                                                    velk::StepWidth::avx2};

// Sets the width for the life of the object, and the one before it again after; ok() tells
// whether this processor can step at that width.
class Width {
public:
    explicit Width(velk::StepWidth w) : saved_(velk::stepWidth()), ok_(velk::setStepWidth(w)) {}
    ~Width() { velk::setStepWidth(saved_); }
    Width(const Width &) = delete;
    Width &operator=(const Width &) = delete;
    bool ok() const { return ok_; }

private:
    velk::StepWidth saved_;
    bool ok_;
};

// Sets the SSE flush-to-zero and denormals-are-zero bits for its lifetime, as hosts such as Pd
// do, or clears them; the mode before it comes back after. Without SSE it changes nothing.
class FloatMode {
public:
    explicit FloatMode(bool flush)
    {
#if defined(__SSE__)
        saved = _mm_getcsr();
        _mm_setcsr(flush ? saved | flushBits : saved & ~flushBits);
#else
        (void)flush;
#endif
    }
    ~FloatMode()
    {
#if defined(__SSE__)
        _mm_setcsr(saved);
#endif
    }
    FloatMode(const FloatMode &) = delete;
    FloatMode &operator=(const FloatMode &) = delete;

private:
    static constexpr unsigned flushBits = 0x8040u;
    unsigned saved = 0;
};

// A point of the model's space: the first N of up to three coordinates.
template <int N>
std::array<float, N> point(float x, float y = 0, float z = 0)
{
    const float all[3] = {x, y, z};
    std::array<float, N> p{};
    for (int i = 0; i < N; ++i) p[size_t(i)] = all[i];
    return p;
}

// The limits an object starts with: (-1e10, 1e10) on every axis.
template <int N>
std::array<velk::Bounds, N> openLimits()
{
    std::array<velk::Bounds, N> b{};
    for (auto &axis : b) axis = {-1e10f, 1e10f};
    return b;
}

// FNV-1a, 64-bit, over raw bytes.
class Fnv1a {
public:
    void add(const void *data, size_t n)
    {
        const auto *p = static_cast<const unsigned char *>(data);
        for (size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 0x100000001b3ull;
        }
    }
    void add(float f)
    {
        const uint32_t u = bitsOf(f);
        add(&u, sizeof u);
    }
    uint64_t value() const { return h; }

private:
    uint64_t h = 0xcbf29ce484222325ull;
};

}  // namespace velk_test

#endif
