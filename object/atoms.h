// velk - reading message atoms as numbers, integers, No/Id arguments.
#ifndef VELK_OBJECT_ATOMS_H
#define VELK_OBJECT_ATOMS_H

#include <cstdint>

#include "flext_host.h"

#include "../model/id.h"

namespace velk {

// The whole value of an integer atom. Max's are 64 bits wide, and flext's GetInt() keeps only
// the low 32 of them (4294967296 would read as 0 and name mass 0).
inline int64_t integerValue(const t_atom &a)
{
#if FLEXT_SYS == FLEXT_SYS_MAX
    return int64_t(a.a_w.w_long);
#else
    return flext::GetInt(a);
#endif
}

// A float atom as it is, an integer atom converted, anything else 0.
inline float readNumber(const t_atom &a)
{
    if (flext::IsFloat(a)) return flext::GetFloat(a);
    if (flext::IsInt(a)) return float(integerValue(a));
    return 0;
}

// Truncated toward zero, saturated to the 32-bit range, not-a-number read as 0: defined for
// every float, so a huge or infinite number simply names no item.
inline int32_t truncateToInt(float f)
{
    if (f != f) return 0;
    if (f >= 2147483648.0f) return INT32_MAX;
    if (f <= -2147483648.0f) return INT32_MIN;
    return int32_t(f);
}

// An integer atom as it is (saturated to 32 bits, as floats are), a float atom truncated,
// anything else 0.
inline int32_t readInteger(const t_atom &a)
{
    if (flext::IsInt(a)) {
        int64_t v = integerValue(a);
        return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v);
    }
    if (flext::IsFloat(a)) return truncateToInt(flext::GetFloat(a));
    return 0;
}

// A number that names a mass or a link: read as an integer, but not-a-number names no item
// (rather than item 0, which the patch never named).
constexpr int32_t noItem = -1;
inline int32_t readItemNumber(const t_atom &a)
{
    if (flext::IsFloat(a) && flext::GetFloat(a) != flext::GetFloat(a)) return noItem;
    return readInteger(a);
}

inline bool isNumber(const t_atom &a) { return flext::IsFloat(a) || flext::IsInt(a); }
inline bool isSymbol(const t_atom &a) { return flext::IsSymbol(a); }
inline const t_symbol *symbolOf(const t_atom &a) { return flext::GetSymbol(a); }

// The model's Ids are the host's interned symbols, handed over as opaque handles.
inline const t_symbol *symbolOfId(Id id) { return static_cast<const t_symbol *>(id); }

}  // namespace velk

#endif
