// velk benchmarks and step tests - the simulation step exactly as "bang" defines it, written
// out apart from Model::step: every link's LinkState::measure in registry order (ascending
// bit-reversed link number), each pushing its share into mass1 and then mass2, then every
// mass's MassState::integrate in registry order.
//
// The state's own measure, push and integrate stay the definition of the arithmetic; what
// this adds is the order, taken straight from the registries, and the state of each item read
// and written one at a time through the model's door. Model::step may be made faster in any
// way that gives the same bits as this.
#ifndef VELK_TESTS_SUPPORT_LITERAL_STEP_H
#define VELK_TESTS_SUPPORT_LITERAL_STEP_H

#include "model/model.h"

namespace velk_bench {

// One link as the literal step computes it: measured, then pushed into mass1 and mass2, in
// that order (one mass twice for a link from a mass to itself).
template <int N>
void computeLink(velk::Model<N> &model, const velk::Link<N> &l)
{
    velk::LinkState<N> link = model.state(l);
    const velk::Mass<N> &m1 = model.mass1(l), &m2 = model.mass2(l);
    velk::MassState<N> a = model.state(m1);
    const velk::MassState<N> b = model.state(m2);
    velk::LinkShare<N> share;
    link.measure(a.pos, a.invM, b.pos, b.invM, share);
    model.setState(l, link);
    if (!share.active) return;
    share.pushFirst(a.force, a.speed);
    model.setState(m1, a);
    velk::MassState<N> second = model.state(m2);
    share.pushSecond(second.force, second.speed);
    model.setState(m2, second);
}

template <int N>
void computeMass(velk::Model<N> &model, const velk::Mass<N> &m, const velk::Bounds *limits)
{
    velk::MassState<N> s = model.state(m);
    s.integrate(limits);
    model.setState(m, s);
}

template <int N>
void literalStep(velk::Model<N> &model, const velk::Bounds *limits)
{
    model.visitLinks([&](const velk::Link<N> &l) { computeLink(model, l); });
    model.visitMasses([&](const velk::Mass<N> &m) { computeMass(model, m, limits); });
}

}  // namespace velk_bench

#endif
