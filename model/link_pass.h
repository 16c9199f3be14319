// velk - the link pass of a step: every link of a run of the pool measured into its share.
#ifndef VELK_MODEL_LINK_PASS_H
#define VELK_MODEL_LINK_PASS_H

#include <cstddef>

#include "link.h"

namespace velk {

// links[i].measure(out[i]) for i < count. Each link reads only the positions of its masses
// and writes only its own share and its prevLength, so links may be measured in any order
// and several at a time.
template <int N>
void measureLinks(LinkState<N> *links, LinkShare<N> *out, size_t count)
{
    for (size_t i = 0; i < count; ++i) links[i].measure(out[i]);
}

}  // namespace velk

#endif
