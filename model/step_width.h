// velk - the link pass of a step: every link of a run of the pool measured into its share.
#ifndef VELK_MODEL_LINK_PASS_H
#define VELK_MODEL_LINK_PASS_H

#include <atomic>
#include <cstddef>
#include <initializer_list>

#include "link.h"
#include "link_pass_x86.h"  // several links at a time, where the processor has vectors

namespace velk {

// How many links the link pass measures at a time: one (scalar), four (sse2) or eight (avx2).
// Every width gives the same bits.
enum class LinkPassWidth { scalar, sse2, avx2 };

inline const char *linkPassWidthName(LinkPassWidth w)
{
    switch (w) {
    case LinkPassWidth::scalar:
        return "scalar";
    case LinkPassWidth::sse2:
        return "sse2";
    case LinkPassWidth::avx2:
        return "avx2";
    }
    return "unknown";
}

namespace detail {

// Whether this build and this processor can measure links at width w.
inline bool linkPassWidthAvailable(LinkPassWidth w)
{
    switch (w) {
    case LinkPassWidth::scalar:
        return true;
#if VELK_VECTOR_LINK_PASS
    case LinkPassWidth::sse2:
        return true;
    case LinkPassWidth::avx2:
        return lanes::processorHasAvx2();
#endif
    default:
        return false;
    }
}

inline LinkPassWidth widestLinkPassWidth()
{
    for (LinkPassWidth w : {LinkPassWidth::avx2, LinkPassWidth::sse2})
        if (linkPassWidthAvailable(w)) return w;
    return LinkPassWidth::scalar;
}

// The width in use, for the whole process (for each loaded object file, where objects do not
// share their code); read by every link pass, so it may be set while models step elsewhere.
inline std::atomic<LinkPassWidth> &linkPassSetting()
{
    static std::atomic<LinkPassWidth> width{widestLinkPassWidth()};
    return width;
}

}  // namespace detail

inline LinkPassWidth linkPassWidth() { return detail::linkPassSetting().load(std::memory_order_relaxed); }

// false, and nothing changes, where this build or processor cannot do w
inline bool setLinkPassWidth(LinkPassWidth w)
{
    if (!detail::linkPassWidthAvailable(w)) return false;
    detail::linkPassSetting().store(w, std::memory_order_relaxed);
    return true;
}

// links[i].measure(out[i]) for i < count. Each link reads only the positions of its masses
// and writes only its own share and its prevLength, so links may be measured in any order
// and several at a time.
template <int N>
void measureLinksScalar(LinkState<N> *links, LinkShare<N> *out, size_t count)
{
    for (size_t i = 0; i < count; ++i) links[i].measure(out[i]);
}

// The same at the width in use: the lanes do measure's operations in measure's order, so the
// bits are the same.
template <int N>
void measureLinks(LinkState<N> *links, LinkShare<N> *out, size_t count)
{
#if VELK_VECTOR_LINK_PASS
    // fewer links than a register's lanes: the vector setup would cost more than it saves
    if (count < 4) return measureLinksScalar(links, out, count);
    switch (linkPassWidth()) {
    case LinkPassWidth::avx2:
        lanes::measureLinksAvx2(links, out, count);
        return;
    case LinkPassWidth::sse2:
        lanes::measureLinksSse2(links, out, count);
        return;
    default:
        break;
    }
#endif
    measureLinksScalar(links, out, count);
}

}  // namespace velk

#endif
