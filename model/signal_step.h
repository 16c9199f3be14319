// velk - a block of samples: the model stepped once per sample (or several times, as its
// bindings say), each drive's sample applied before every step and each tap's value written
// after every sample. The header to include for a model that runs at audio rate.
#ifndef VELK_MODEL_SIGNAL_STEP_H
#define VELK_MODEL_SIGNAL_STEP_H

#include <cstddef>
#include <cstdint>

#include "model.h"
#include "signals.h"

namespace velk {

// A binding as one block reads it: the items it names as the block begins (no message
// changes them while it runs). One mass or link is taken by the field of its state that a tap
// reads or a drive writes; an Id by its group. Nothing, for an unbound binding, a number that
// names no item since "reset" or an Id without members.
template <int N>
struct SignalItems {
    using Masses = typename Model<N>::MassGroup;
    using Links = typename Model<N>::LinkGroup;

    // No default values: a block makes 128 of them, and itemsOf sets them all.
    enum class Kind : uint8_t { nothing, field, mass, masses, links };
    Kind kind;
    uint8_t key;
    uint8_t axis;
    float *field;  // of one item: what a tap reads, or the force a drive adds to
    uint32_t slot;  // of one mass a position drive places
    const Masses *masses;
    const Links *links;

    // What a tap carries: its value after the step, 0 for nothing.
    float value(const MassColumns<N> &m, const LinkColumns<N> &l) const
    {
        switch (kind) {
        case Kind::field:
            return *field;
        case Kind::masses: {
            float sum = 0;
            masses->forEach([&](const Mass<N> &mass) { sum = sum + tapped(m, TapKey(key), axis)[mass.slot]; });
            return sum;
        }
        case Kind::links: {
            float sum = 0;
            links->forEach([&](const Link<N> &link) { sum = sum + l.prevLength[link.slot]; });
            return sum;
        }
        default:
            return 0;
        }
    }

    // What a drive does with its sample v before a step.
    void drive(MassColumns<N> &m, float v, const Bounds *limits) const
    {
        auto place = [&](uint32_t s) { m.pos[axis][s] = m.pos2[axis][s] = v; };
        switch (kind) {
        case Kind::field:  // a force
            addToForce(*field, v);
            break;
        case Kind::mass:  // a position
            if (limits[axis].admits(v)) place(slot);
            break;
        case Kind::masses:
            if (DriveKey(key) == DriveKey::massPos && !limits[axis].admits(v)) break;
            masses->forEach([&](const Mass<N> &mass) {
                if (DriveKey(key) == DriveKey::massForce)
                    addToForce(m.force[axis][mass.slot], v);
                else
                    place(mass.slot);
            });
            break;
        default:
            break;
        }
    }

    // The column of the masses' state that a tap of the key reads.
    template <typename Columns>
    static auto &tapped(Columns &m, TapKey key, int axis)
    {
        return key == TapKey::massSpeed ? m.speed[axis] : key == TapKey::massForce ? m.lastForce[axis] : m.pos[axis];
    }
};

template <int N>
SignalItems<N> Model<N>::itemsOf(const SignalBinding &b, bool tap)
{
    using Items = SignalItems<N>;
    Items items{};  // nothing
    items.key = b.key;
    items.axis = b.axis;
    if (!b.bound) return items;
    if (b.byId) {
        if (b.onLinks)
            items.links = linkIds.find(b.id);
        else
            items.masses = massIds.find(b.id);
        if (items.links || items.masses) items.kind = b.onLinks ? Items::Kind::links : Items::Kind::masses;
        return items;
    }
    if (b.onLinks) {
        if (const Link<N> *l = findLink(b.nr)) {
            items.kind = Items::Kind::field;
            items.field = &linkColumns.prevLength[l->slot];
        }
        return items;
    }
    const Mass<N> *m = findMass(b.nr);
    if (!m) return items;
    if (tap || DriveKey(b.key) == DriveKey::massForce) {
        items.kind = Items::Kind::field;
        items.field = tap ? &Items::tapped(massColumns, TapKey(b.key), b.axis)[m->slot] : &massColumns.force[b.axis][m->slot];
    }
    else {
        items.kind = Items::Kind::mass;
        items.slot = m->slot;
    }
    return items;
}

// Sample by sample: for each step the drives act with their sample, in inlet order, and the
// model steps; then every outlet is written. So a sample is exactly a "bang" with the drives'
// "posX" and "forceX" sent before it (a force added onto the accumulator of zero a step
// leaves is the force itself), and an outlet is written only once every inlet of its sample
// has been read: a host may hand an inlet and an outlet the same buffer. Allocates nothing; a
// model of one thread's size makes no system call.
template <int N>
template <typename Sample>
void Model<N>::stepSignals(const Bounds *limits, const Sample *const *in, Sample *const *out, size_t frames, bool alone)
{
    SignalItems<N> drives[SignalBindings::maxInlets];
    SignalItems<N> taps[SignalBindings::maxOutlets];
    uint32_t driven[SignalBindings::maxInlets];  // the inlets bound to a drive
    float last[SignalBindings::maxOutlets];
    size_t driveCount = 0;
    for (size_t k = 0; k < bindings.inlets(); ++k)
        if (bindings.drive(k).bound) {
            drives[driveCount] = itemsOf(bindings.drive(k), false);
            driven[driveCount++] = uint32_t(k);
        }
    const size_t outlets = bindings.outlets();
    for (size_t k = 0; k < outlets; ++k) {
        taps[k] = itemsOf(bindings.tap(k), true);
        last[k] = bindings.held(k);
    }
    const unsigned steps = bindings.stepsPerSample();
    for (size_t s = 0; s < frames; ++s) {
        for (unsigned k = 0; k < steps; ++k) {
            for (size_t d = 0; d < driveCount; ++d) drives[d].drive(massColumns, float(in[driven[d]][s]), limits);
            step(limits, alone);
        }
        for (size_t k = 0; k < outlets; ++k) {
            last[k] = taps[k].value(massColumns, linkColumns);
            out[k][s] = Sample(last[k]);
        }
    }
    for (size_t k = 0; k < outlets; ++k) bindings.hold(k, last[k]);
}

// A block in which the model does not step: every outlet carries what it carried last.
template <int N>
template <typename Sample>
void Model<N>::holdSignals(Sample *const *out, size_t frames) const
{
    for (size_t k = 0; k < bindings.outlets(); ++k)
        for (size_t s = 0; s < frames; ++s) out[k][s] = Sample(bindings.held(k));
}

}  // namespace velk

#endif
