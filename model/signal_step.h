// velk - a block of samples: the model stepped once per sample (or several times, as its
// bindings say), each drive's sample applied before every step and each tap's value written
// after every sample. The header to include for a model that runs at audio rate.
#ifndef VELK_MODEL_SIGNAL_STEP_H
#define VELK_MODEL_SIGNAL_STEP_H

#include <cstddef>
#include <cstdint>

#include "model.h"
#include "signals.h"
#include "step.h"

namespace velk {

// A binding as one block reads it: the item or the group of its Id as the block begins (no
// message changes them while it runs), or nothing, for an unbound binding, a number that
// names no item since "reset" or an Id without members.
template <int N>
struct SignalItems {
    Mass<N> *mass = nullptr;
    const Link<N> *link = nullptr;
    const IdGroup<Mass<N>> *masses = nullptr;
    const IdGroup<Link<N>> *links = nullptr;
    uint8_t key = 0;
    uint8_t axis = 0;

    // What a tap carries: its value after the step, 0 for nothing.
    float value() const
    {
        if (mass) return valueOf(*mass);
        if (link) return link->state().prevLength;
        float sum = 0;
        if (masses)
            for (typename IdGroup<Mass<N>>::iterator it(*masses); it; ++it) sum = sum + valueOf(*it.data());
        if (links)
            for (typename IdGroup<Link<N>>::iterator it(*links); it; ++it) sum = sum + it.data()->state().prevLength;
        return sum;
    }
    float valueOf(const Mass<N> &m) const
    {
        const MassState<N> &s = m.state();
        switch (TapKey(key)) {
        case TapKey::massSpeed:
            return s.speed[axis];
        case TapKey::massForce:
            return s.lastForce[axis];
        default:
            return s.pos[axis];
        }
    }

    // What a drive does with its sample v before a step.
    void drive(float v, const Bounds *limits) const
    {
        if (DriveKey(key) == DriveKey::massPos && !limits[axis].admits(v)) return;
        if (mass) driveOne(*mass, v);
        if (masses)
            for (typename IdGroup<Mass<N>>::iterator it(*masses); it; ++it) driveOne(*it.data(), v);
    }
    void driveOne(Mass<N> &m, float v) const
    {
        if (DriveKey(key) == DriveKey::massForce)
            m.addForce(axis, v);
        else
            m.place(axis, v);
    }
};

template <int N>
SignalItems<N> Model<N>::itemsOf(const SignalBinding &b) const
{
    SignalItems<N> items;
    items.key = b.key;
    items.axis = b.axis;
    if (!b.bound) return items;
    if (b.onLinks && b.byId)
        items.links = linkIds.find(b.id);
    else if (b.onLinks)
        items.link = findLink(b.nr);
    else if (b.byId)
        items.masses = massIds.find(b.id);
    else
        items.mass = findMass(b.nr);
    return items;
}

// Sample by sample: every drive's sample is read, then for each step the drives act, in
// inlet order, and the model steps; then every outlet is written. So a sample is exactly a
// "bang" with the drives' "posX" and "forceX" sent before it (a force added onto the
// accumulator of zero a step leaves is the force itself), and an outlet is written only
// once every inlet of its sample is read: a host may hand an inlet and an outlet the same
// buffer. Allocates nothing; a model of one thread's size makes no system call.
template <int N>
template <typename Sample>
void Model<N>::stepSignals(const Bounds *limits, const Sample *const *in, Sample *const *out, size_t frames)
{
    SignalItems<N> drives[SignalBindings::maxInlets];
    SignalItems<N> taps[SignalBindings::maxOutlets];
    uint32_t driven[SignalBindings::maxInlets];  // the inlets bound to a drive
    float sample[SignalBindings::maxInlets];
    float last[SignalBindings::maxOutlets];
    size_t driveCount = 0;
    for (size_t k = 0; k < signals.inlets(); ++k)
        if (signals.drive(k).bound) {
            drives[driveCount] = itemsOf(signals.drive(k));
            driven[driveCount++] = uint32_t(k);
        }
    const size_t outlets = signals.outlets();
    for (size_t k = 0; k < outlets; ++k) {
        taps[k] = itemsOf(signals.tap(k));
        last[k] = signals.held(k);
    }
    const unsigned steps = signals.stepsPerSample();
    for (size_t s = 0; s < frames; ++s) {
        for (size_t d = 0; d < driveCount; ++d) sample[d] = float(in[driven[d]][s]);
        for (unsigned k = 0; k < steps; ++k) {
            for (size_t d = 0; d < driveCount; ++d) drives[d].drive(sample[d], limits);
            step(limits);
        }
        for (size_t k = 0; k < outlets; ++k) {
            last[k] = taps[k].value();
            out[k][s] = Sample(last[k]);
        }
    }
    for (size_t k = 0; k < outlets; ++k) signals.hold(k, last[k]);
}

// A block in which the model does not step: every outlet carries what it carried last.
template <int N>
template <typename Sample>
void Model<N>::holdSignals(Sample *const *out, size_t frames) const
{
    for (size_t k = 0; k < signals.outlets(); ++k)
        for (size_t s = 0; s < frames; ++s) out[k][s] = Sample(signals.held(k));
}

}  // namespace velk

#endif
