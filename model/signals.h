// velk - signal bindings: what each signal outlet of an object carries after every step (a
// tap) and what each signal inlet does to masses before every step (a drive). The model keeps
// them, so that deleting an item unbinds what named it in the one place that deletes; the
// block of samples stepped with them is in signal_step.h.
#ifndef VELK_MODEL_SIGNALS_H
#define VELK_MODEL_SIGNALS_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "id.h"

namespace velk {

// What a tap carries after a step: what "get" answers for the key, of one axis of a mass or
// a link's length; bound to an Id, the float sum over its members, in their order.
enum class TapKey : uint8_t { massPos, massSpeed, massForce, linkLength };

// What a drive does before a step with its sample, to one axis of each of its masses: places
// them there, as "posX" does (refused outside the limits), or adds the sample to their force.
enum class DriveKey : uint8_t { massPos, massForce };

// A tap or a drive: the key, the axis and the item it names, by number or by Id.
struct SignalBinding {
    bool bound = false;
    bool byId = false;
    bool onLinks = false;  // the item is a link (or an Id of links), else a mass
    uint8_t key = 0;  // a TapKey or a DriveKey
    uint8_t axis = 0;  // counted from 0
    int32_t nr = 0;  // the item's number, when not by Id
    Id id = nullptr;  // the Id, when by Id
};

// The bindings of one object: a tap per signal outlet and a drive per signal inlet, in
// order, each bound or not. Their count is fixed when the object is made; nothing here
// allocates after that. A binding by number follows the item of that number: deleting it
// unbinds the binding (and marks it lost, until the object has told the patch), and after
// "reset" the numbers name the items made again. A binding by Id takes the members the Id has
// at each block.
class SignalBindings {
public:
    static constexpr size_t maxInlets = 64;
    static constexpr size_t maxOutlets = 64;

    // Room for inlets drives and outlets taps, all unbound; at most maxInlets and maxOutlets.
    void setCounts(size_t inlets, size_t outlets)
    {
        drives_.assign(inlets, SignalBinding());
        taps_.assign(outlets, SignalBinding());
        held_ = std::vector<std::atomic<float>>(outlets);
        lostDrives_.assign(inlets, false);
        lostTaps_.assign(outlets, false);
    }
    size_t inlets() const { return drives_.size(); }
    size_t outlets() const { return taps_.size(); }

    const SignalBinding &tap(size_t outlet) const { return taps_[outlet]; }
    const SignalBinding &drive(size_t inlet) const { return drives_[inlet]; }

    // Binds an outlet or an inlet (in range) anew, whatever it was bound to.
    void bindTap(size_t outlet, const SignalBinding &b)
    {
        taps_[outlet] = b;
        taps_[outlet].bound = true;
        lostTaps_[outlet] = false;
    }
    void bindDrive(size_t inlet, const SignalBinding &b)
    {
        drives_[inlet] = b;
        drives_[inlet].bound = true;
        lostDrives_[inlet] = false;
    }
    // An unbound outlet carries 0.
    void unbindTap(size_t outlet)
    {
        taps_[outlet].bound = false;
        hold(outlet, 0);
        lostTaps_[outlet] = false;
    }
    void unbindDrive(size_t inlet)
    {
        drives_[inlet].bound = false;
        lostDrives_[inlet] = false;
    }

    // What each outlet carried at the end of the last block. A host whose audio runs on a
    // thread of its own reads it for a block that finds a message being handled, while that
    // handler may unbind the outlet: each value is an atomic float.
    float held(size_t outlet) const { return held_[outlet].load(std::memory_order_relaxed); }
    void hold(size_t outlet, float v) { held_[outlet].store(v, std::memory_order_relaxed); }

    // How many steps each sample takes: 1 or more.
    unsigned stepsPerSample() const { return steps_; }
    void setStepsPerSample(unsigned n) { steps_ = n < 1 ? 1 : n; }

    // Called by the model as it deletes a mass or a link: what named it by number is unbound
    // and lost.
    void dropMass(int32_t nr) { drop(false, nr); }
    void dropLink(int32_t nr) { drop(true, nr); }

    // f(isTap, index) for every binding lost since the last call, taps first; then none is.
    template <typename F>
    void takeLost(F &&f)
    {
        if (!anyLost_) return;
        anyLost_ = false;
        for (size_t k = 0; k < lostTaps_.size(); ++k)
            if (lostTaps_[k]) {
                lostTaps_[k] = false;
                f(true, k);
            }
        for (size_t k = 0; k < lostDrives_.size(); ++k)
            if (lostDrives_[k]) {
                lostDrives_[k] = false;
                f(false, k);
            }
    }

private:
    std::vector<SignalBinding> taps_;
    std::vector<SignalBinding> drives_;
    std::vector<std::atomic<float>> held_;
    std::vector<bool> lostTaps_;
    std::vector<bool> lostDrives_;
    bool anyLost_ = false;
    unsigned steps_ = 1;

    static bool names(const SignalBinding &b, bool link, int32_t nr)
    {
        return b.bound && !b.byId && b.onLinks == link && b.nr == nr;
    }
    void drop(bool link, int32_t nr)
    {
        for (size_t k = 0; k < taps_.size(); ++k)
            if (names(taps_[k], link, nr)) {
                unbindTap(k);
                lostTaps_[k] = anyLost_ = true;
            }
        for (size_t k = 0; k < drives_.size(); ++k)
            if (names(drives_[k], link, nr)) {
                unbindDrive(k);
                lostDrives_[k] = anyLost_ = true;
            }
    }
};

}  // namespace velk

#endif
