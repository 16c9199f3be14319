// velk - the width at which the step computes: one link or mass at a time (scalar), four
// (sse2) or eight (avx2) in the lanes of the vector registers, for the whole process.
#ifndef VELK_MODEL_STEP_WIDTH_H
#define VELK_MODEL_STEP_WIDTH_H

#include <atomic>
#include <cstddef>
#include <initializer_list>

#include "lanes_x86.h"  // the widths of x86-64, where the processor has vectors

namespace velk {

// Every width gives the same bits.
enum class StepWidth { scalar, sse2, avx2 };

inline const char *stepWidthName(StepWidth w)
{
    switch (w) {
    case StepWidth::scalar:
        return "scalar";
    case StepWidth::sse2:
        return "sse2";
    case StepWidth::avx2:
        return "avx2";
    }
    return "unknown";
}

// The lanes of a width: 1 for scalar.
inline size_t lanesOf(StepWidth w) { return w == StepWidth::avx2 ? 8 : w == StepWidth::sse2 ? 4 : 1; }

namespace detail {

// Whether this build and this processor can step at width w.
inline bool stepWidthAvailable(StepWidth w)
{
    switch (w) {
    case StepWidth::scalar:
        return true;
#if VELK_VECTOR_STEP
    case StepWidth::sse2:
        return true;
    case StepWidth::avx2:
        return lanes::processorHasAvx2();
#endif
    default:
        return false;
    }
}

inline StepWidth widestStepWidth()
{
    for (StepWidth w : {StepWidth::avx2, StepWidth::sse2})
        if (stepWidthAvailable(w)) return w;
    return StepWidth::scalar;
}

// The width in use, for the whole process (for each loaded object file, where objects do not
// share their code); read by every step, so it may be set while models step elsewhere.
inline std::atomic<StepWidth> &stepWidthSetting()
{
    static std::atomic<StepWidth> width{widestStepWidth()};
    return width;
}

}  // namespace detail

inline StepWidth stepWidth() { return detail::stepWidthSetting().load(std::memory_order_relaxed); }

// false, and nothing changes, where this build or processor cannot do w
inline bool setStepWidth(StepWidth w)
{
    if (!detail::stepWidthAvailable(w)) return false;
    detail::stepWidthSetting().store(w, std::memory_order_relaxed);
    return true;
}

}  // namespace velk

#endif
