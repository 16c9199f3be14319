// velk benchmarks and step tests - the simulation step exactly as "bang" defines it, written
// out apart from Model::step: every link's Link::compute in linkIndex order (ascending
// bit-reversed link number), then every mass's Mass::compute in massIndex order.
//
// The records' own compute functions stay the definition of the arithmetic; what this adds
// is the order, taken straight from the registries' iterators. Model::step may be made
// faster in any way that gives the same bits as this.
#ifndef VELK_TESTS_SUPPORT_LITERAL_STEP_H
#define VELK_TESTS_SUPPORT_LITERAL_STEP_H

#include "model/step.h"

namespace velk_bench {

template <int N>
void literalStep(velk::Model<N> &model, const velk::Bounds *limits)
{
    using LinkIterator = typename velk::IndexMap<velk::Link<N>>::iterator;
    using MassIterator = typename velk::IndexMap<velk::Mass<N>>::iterator;
    for (LinkIterator link(model.linkIndex); link; ++link) link.data()->compute();
    for (MassIterator mass(model.massIndex); mass; ++mass) mass.data()->compute(limits);
}

}  // namespace velk_bench

#endif
