// velk - numbers as a patch's text keeps them: which floats Pd's text form gives back bit for
// bit, and the two halves that hold every other 32-bit value exactly.
//
// This header needs no host: the objects write and read saved models with it (saving.h), and
// the tests hold it to Pd's own way of writing and reading numbers.
#ifndef VELK_OBJECT_TEXT_NUMBERS_H
#define VELK_OBJECT_TEXT_NUMBERS_H

#include <charconv>
#include <cmath>
#include <cstdint>

#include "../model/bits.h"

namespace velk::text {

// 10^k for k from -33 to 43, the powers that bring any normal float to six digits before the
// point; products of tens, a few units in the last place off where they are not exact, which
// nearSixDigits allows for.
struct PowersOfTen {
    static constexpr int lowest = -33, highest = 43;
    double of[highest - lowest + 1] = {};
    constexpr PowersOfTen()
    {
        double p = 1;
        for (int k = 0; k <= highest; ++k, p *= 10) of[k - lowest] = p;
        p = 1;
        for (int k = 1; k <= -lowest; ++k) {
            p *= 10;
            of[-k - lowest] = 1 / p;
        }
    }
    double operator()(int k) const { return of[k - lowest]; }
};
inline constexpr PowersOfTen powerOfTen;

// A test that most floats fail at once, and every float that survives the text passes: such
// a float lies within half its spacing (at most 2^-24 of it) of a number of six significant
// digits m 10^q. `magnitude` is |f| of a normal float f, `binary` floor(log2 |f|).
inline bool nearSixDigits(double magnitude, int binary)
{
    // 10^decimal <= |f| < 10^(decimal + 2), so |f| is brought to [10^5, 10^7), then [10^5, 10^6)
    const int decimal = int(std::floor(binary * 0.30102999566398120));
    double scaled = magnitude * powerOfTen(5 - decimal);
    if (scaled >= 1e6) scaled *= 0.1;
    if (scaled < 1e5 || scaled >= 1e6) return true;  // at the edge of a decade: the text decides
    return std::fabs(scaled - std::nearbyint(scaled)) <= scaled * 0x1p-24 + 1e-6;
}

// Whether the float of these bits, written as Pd writes a float atom into a patch or a text
// file (printf's "%g": six significant digits) and read back as Pd reads it (strtod, then
// rounded to a float), has the same bits again. Decided on the bits, never by comparing
// floats, so that the answer is the same in every float mode (Pd computes with subnormal
// floats taken as 0) and on every host: +0 and normal floats may survive; -0, subnormals,
// infinities and not-a-numbers never do. The digits are those printf writes, by the standard
// library's own exact conversions, which are the same on every host.
inline bool survivesText(uint32_t bits)
{
    if (bits == 0) return true;
    const int exponent = int((bits >> 23) & 0xffu);
    if (exponent == 0 || exponent == 0xff) return false;
    const double value = double(floatOf(bits));
    if (!nearSixDigits(std::fabs(value), exponent - 127)) return false;
    char digits[32];
    const std::to_chars_result written =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 6);
    double back = 0;
    std::from_chars(digits, written.ptr, back);
    return bitsOf(float(back)) == bits;
}

// Whether a whole number survives Pd's text as a float atom: every number of six digits, and
// the few larger ones that a float holds and "%g" writes exactly (1e+06, 1.5e+07).
inline bool wholeSurvivesText(uint32_t v)
{
    return v < 1000000u || (v <= (1u << 24) && survivesText(bitsOf(float(v))));
}

// The exact form of a 32-bit value (a float's bits, or a whole number) that the text would
// not keep: its high and low 16 bits, two whole numbers that every host writes and reads
// exactly.
struct Halves {
    uint32_t high, low;
};
inline Halves halvesOf(uint32_t bits) { return {bits >> 16, bits & 0xffffu}; }
inline uint32_t bitsOfHalves(uint32_t high, uint32_t low) { return (high << 16) | low; }

// The older exact form: "x" and exactly 8 lowercase hexadecimal digits.
inline bool readHexBits(const char *s, uint32_t &bits)
{
    if (!s || s[0] != 'x') return false;
    uint32_t v = 0;
    for (int i = 1; i < 9; ++i) {
        const char c = s[i];
        uint32_t d;
        if (c >= '0' && c <= '9')
            d = uint32_t(c - '0');
        else if (c >= 'a' && c <= 'f')
            d = uint32_t(c - 'a' + 10);
        else
            return false;
        v = (v << 4) | d;
    }
    if (s[9] != 0) return false;
    bits = v;
    return true;
}

}  // namespace velk::text

#endif
