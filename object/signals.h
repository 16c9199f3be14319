// velk - the signal classes' own part: signal inlets and outlets, "tap", "untap", "drive",
// "undrive", "stepsPerSample", "bindingsL", and the perform routine.
//
// [velk2D~ 2 4] has 2 signal inlets and 4 signal outlets (by default 1 and 1). The left inlet
// takes the messages and signal 1, as in Pd's own signal objects; the signal outlets come
// first, then the two message outlets of velk2D. Inlets and outlets are counted from 1 in
// messages, as axes are.
#ifndef VELK_OBJECT_SIGNALS_H
#define VELK_OBJECT_SIGNALS_H

#include <algorithm>
#include <cstring>
#include <string>

#include "velkN.h"

namespace velk {

// The keys of "tap" and of "drive": the keys of "get" for what a tap carries.
struct SignalKey {
    const char *name;
    uint8_t key;
    bool onLinks;
};
inline const SignalKey tapKeys[] = {
    {"massesPos", uint8_t(TapKey::massPos), false},
    {"massesSpeeds", uint8_t(TapKey::massSpeed), false},
    {"massesForces", uint8_t(TapKey::massForce), false},
    {"linksLenghts", uint8_t(TapKey::linkLength), true},
};
inline const SignalKey driveKeys[] = {
    {"massesPos", uint8_t(DriveKey::massPos), false},
    {"massesForces", uint8_t(DriveKey::massForce), false},
};

// The key of "tap" (tap) or of "drive" that match(key) picks, or null.
template <typename Match>
const SignalKey *signalKey(bool tap, Match &&match)
{
    for (const SignalKey &k : tapKeys)
        if (tap && match(k)) return &k;
    for (const SignalKey &k : driveKeys)
        if (!tap && match(k)) return &k;
    return nullptr;
}

// Ninlets Noutlets: whole numbers, truncated; a count out of range is taken as the nearest
// one there is, anything else as the default, and either is reported.
template <int N, bool Signal>
void velkN<N, Signal>::addSignals(int argc, const t_atom *argv)
{
    int counts[2] = {1, 1};
    const int fewest[2] = {1, 0};
    const int most[2] = {int(SignalBindings::maxInlets), int(SignalBindings::maxOutlets)};
    bool fits = argc <= 2;
    for (int k = 0; k < 2 && k < argc; ++k) {
        if (!isNumber(argv[k])) {
            fits = false;
            continue;
        }
        const int32_t n = readInteger(argv[k]);
        counts[k] = std::clamp(n, fewest[k], most[k]);
        fits = fits && counts[k] == n;
    }
    if (!fits) report("%s : (Ninlets (Noutlets)), signal inlets 1 to 64 and outlets 0 to 64", className);
    model.signals().setCounts(size_t(counts[0]), size_t(counts[1]));
    this->AddInSignal("signal 1 (drive), bang, reset, etc.");
    for (int k = 2; k <= counts[0]; ++k) this->AddInSignal(("signal " + std::to_string(k) + " (drive)").c_str());
    for (int k = 1; k <= counts[1]; ++k) this->AddOutSignal(("signal " + std::to_string(k) + " (tap)").c_str());
}

// The one place where the host's audio reaches the model, with the host's samples: floats in
// Pd, doubles in Max (each rounded to the nearest float as a drive reads it, each float a tap
// writes widened exactly). In Pd every message is handled between two blocks, so the model is
// whole here. In Max the block runs on the audio thread while messages are handled on others:
// it steps only if it gets the object's region at once, and else (or once the object is being
// freed) every outlet keeps its last value for the block, and the drives' samples of the block
// act on nothing. On an audio thread a big model is stepped by that thread alone, as by "bang"
// (host_threads.h).
template <int N, bool Signal>
void velkN<N, Signal>::perform()
{
    const size_t frames = size_t(this->Blocksize());
    const bool entered = tryLock();
    if (entered && !beingFreed()) {
        host::InBlock floatMode;
        model.stepSignals(limits, this->InSig(), this->OutSig(), frames, host::onAudioThread());
    }
    else {
        model.holdSignals(this->OutSig(), frames);
    }
    if (entered) Unlock();
}

// flext's signal object answers "enable 0" by no longer calling the perform routine, which
// would leave the outlets holding whatever the host's buffers last held. The signal classes
// answer it as the control classes do, as a message they do not know; Pd's [switch~] stops
// a signal object.
template <int N, bool Signal>
void velkN<N, Signal>::withoutFlextEnable(t_classid c)
{
#if FLEXT_SYS == FLEXT_SYS_PD
    auto *methods = flext_base::ClMeths(c);
    const t_symbol *enable = flext::MakeSymbol("enable");
    while (auto *item = methods->FindList(enable, 0)) methods->Remove(item, enable, 0, true);
#else
    (void)c;
#endif
}

// "tap" and "drive": Nport key No/Id (axis), axis 1 when left out (a link's length has none).
// What the row's shape lets through is checked here: the key and a link's axis (with the
// syntax), the port and the axis (their ranges), then the item (a number that names none).
// False when reported, and then nothing is bound.
template <int N, bool Signal>
bool velkN<N, Signal>::readBinding(const Row &row, int argc, const t_atom *argv, bool tap, size_t &port,
                                   SignalBinding &b)
{
    const char *name = GetString(symbolOf(argv[1]));
    const SignalKey *key = signalKey(tap, [name](const SignalKey &k) { return std::strcmp(k.name, name) == 0; });
    if (!key || (key->onLinks && argc == 4)) {
        reportSyntax(row);
        return false;
    }
    b.key = key->key;
    b.onLinks = key->onLinks;
    const int32_t n = readInteger(argv[0]);
    const size_t ports = tap ? model.signals().outlets() : model.signals().inlets();
    if (n < 1 || size_t(n) > ports) {
        report("%s - %s : %s out of range", className, row.sel, tap ? "Outlet" : "Inlet");
        return false;
    }
    port = size_t(n - 1);
    const int32_t axis = argc == 4 ? readInteger(argv[3]) : 1;
    if (!b.onLinks && !axisInRange(row, axis)) return false;
    b.axis = uint8_t(b.onLinks ? 0 : axis - 1);
    if (isSymbol(argv[2])) {
        b.byId = true;
        b.id = symbolOf(argv[2]);
        return true;
    }
    b.nr = readItemNumber(argv[2]);
    if (b.onLinks ? !model.findLink(b.nr) : !model.findMass(b.nr)) {
        reportIndexNotFound(row);
        return false;
    }
    return true;
}

template <int N, bool Signal>
void velkN<N, Signal>::m_tap(const Row &row, int argc, const t_atom *argv)
{
    size_t outlet;
    SignalBinding b;
    if (readBinding(row, argc, argv, true, outlet, b)) model.signals().bindTap(outlet, b);
}

template <int N, bool Signal>
void velkN<N, Signal>::m_drive(const Row &row, int argc, const t_atom *argv)
{
    size_t inlet;
    SignalBinding b;
    if (readBinding(row, argc, argv, false, inlet, b)) model.signals().bindDrive(inlet, b);
}

template <int N, bool Signal>
void velkN<N, Signal>::m_untap(const Row &row, int, const t_atom *argv)
{
    const int32_t n = readInteger(argv[0]);
    if (n < 1 || size_t(n) > model.signals().outlets())
        report("%s - %s : Outlet out of range", className, row.sel);
    else
        model.signals().unbindTap(size_t(n - 1));
}

template <int N, bool Signal>
void velkN<N, Signal>::m_undrive(const Row &row, int, const t_atom *argv)
{
    const int32_t n = readInteger(argv[0]);
    if (n < 1 || size_t(n) > model.signals().inlets())
        report("%s - %s : Inlet out of range", className, row.sel);
    else
        model.signals().unbindDrive(size_t(n - 1));
}

// Truncated; more than 64 are taken as 64. Less than 1, or not-a-number, is reported with the
// syntax and changes nothing.
template <int N, bool Signal>
void velkN<N, Signal>::m_steps_per_sample(const Row &row, int, const t_atom *argv)
{
    constexpr unsigned most = 64;
    const float n = readNumber(argv[0]);
    if (!(n >= 1)) {
        reportSyntax(row);
        return;
    }
    model.signals().setStepsPerSample(n >= float(most) ? most : unsigned(n));
}

// "tap outlet key No/Id axis" or "drive inlet key No/Id axis", as it would be sent to bind it
// again (a link's length without an axis).
template <int N, bool Signal>
void velkN<N, Signal>::outBinding(const t_symbol *sel, size_t port, const SignalBinding &b)
{
    const bool tap = sel == out[selTap];
    const SignalKey *key = signalKey(tap, [&b](const SignalKey &k) { return k.key == b.key; });
    t_atom atoms[4];
    flext::SetFloat(atoms[0], float(port + 1));
    flext::SetSymbol(atoms[1], flext::MakeSymbol(key->name));
    if (b.byId)
        flext::SetSymbol(atoms[2], symbolOfId(b.id));
    else
        flext::SetFloat(atoms[2], float(b.nr));
    flext::SetFloat(atoms[3], float(b.axis + 1));
    ToOutAnything(controlOutlet(), sel, b.onLinks ? 3 : 4, atoms);
}

// Every bound tap in outlet order, then every bound drive in inlet order, on the control
// outlet. A receiver may bind or unbind meanwhile: each binding is read as its turn comes.
template <int N, bool Signal>
void velkN<N, Signal>::m_bindings_dumpl(const Row &)
{
    for (size_t k = 0; k < model.signals().outlets(); ++k) {
        const SignalBinding b = model.signals().tap(k);
        if (b.bound) outBinding(out[selTap], k, b);
    }
    for (size_t k = 0; k < model.signals().inlets(); ++k) {
        const SignalBinding b = model.signals().drive(k);
        if (b.bound) outBinding(out[selDrive], k, b);
    }
}

// Once for each binding that a deletion unbound: its outlet carries 0 from then on, and its
// inlet acts on nothing.
template <int N, bool Signal>
void velkN<N, Signal>::reportLostBindings(const Row &row)
{
    model.signals().takeLost([&](bool tap, size_t k) {
        report("%s - %s : Signal %s %d unbound", className, row.sel, tap ? "outlet" : "inlet", int(k + 1));
    });
}

}  // namespace velk

#endif
