// velk - a float's IEEE-754 bits, and the float of given bits.
#ifndef VELK_MODEL_BITS_H
#define VELK_MODEL_BITS_H

#include <cstdint>
#include <cstring>

namespace velk {

inline uint32_t bitsOf(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

inline float floatOf(uint32_t b)
{
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

}  // namespace velk

#endif
