// velk - the velk, velk2D and velk3D objects: a mass-spring network driven by messages; and
// velk~, velk2D~ and velk3D~, the same stepped once per audio sample.
//
// The class is one template over the dimension N and the kind of class, control or signal.
// Handlers live in one header per group:
// lifecycle.h (construction, "bang", "reset", "threads"), descriptions.h (what a mass or link looks like
// on the control outlet), creation.h, deletion.h, driving.h (masses), tuning.h (links),
// queries.h ("get"), list_outputs.h, saving.h ("save" and the restore messages), signals.h (the
// signal classes' inlets and outlets, taps and drives, and their perform routine). The whole
// message table is messages.h (selectors, syntax, calls); class_setup.h binds it to the class.
// host_threads.h says what the object does where the host sends messages from several threads.
#ifndef VELK_OBJECT_VELKN_H
#define VELK_OBJECT_VELKN_H

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "flext_host.h"

#include "../model/signal_step.h"
#include "atoms.h"
#include "host_threads.h"
#include "messages.h"

namespace velk {

// Output selectors, interned once per class in this order, the symbol that marks a number's
// exact form in saved messages (saving.h), and the selectors of the signal classes' bindings.
enum OutSelector {
    selReset,
    selMass,
    selLink,
    selILink,
    selTLink,
    selNLink,
    selMassDeleted,
    selLinkDeleted,
    selMassesPos,
    selMassesPosMean,
    selMassesPosStd,
    selMassesPosNo,
    selMassesPosId,
    selLinksPos,
    selLinksPosNo,
    selLinksPosId,
    selLinksLenghts,
    selLinksLenghtsMean,
    selLinksLenghtsStd,
    selLinksLenghtsNo,
    selLinksLenghtsId,
    selMassesForces,
    selMassesForcesMean,
    selMassesForcesStd,
    selMassesForcesNo,
    selMassesForcesId,
    selMassesSpeeds,
    selMassesSpeedsMean,
    selMassesSpeedsStd,
    selMassesSpeedsNo,
    selMassesSpeedsId,
    selMassesPosL,
    selMassesPosXL,
    selMassesPosYL,
    selMassesPosZL,
    selMassesForcesL,
    selMassesSpeedsL,
    selLinksPosL,
    selLinksLenghtsL,
    selRestoreLimits,
    selRestoreMass,
    selRestoreLink,
    selRestoreNumbers,
    selExactMark,
    selTap,
    selDrive,
    outSelectorCount
};

inline const char *const outSelectorNames[outSelectorCount] = {
    "Reset",
    "Mass",
    "Link",
    "iLink",
    "tLink",
    "nLink",
    "Mass deleted",
    "Link deleted",
    "massesPos",
    "massesPosMean",
    "massesPosStd",
    "massesPosNo",
    "massesPosId",
    "linksPos",
    "linksPosNo",
    "linksPosId",
    "linksLenghts",
    "linksLenghtsMean",
    "linksLenghtsStd",
    "linksLenghtsNo",
    "linksLenghtsId",
    "massesForces",
    "massesForcesMean",
    "massesForcesStd",
    "massesForcesNo",
    "massesForcesId",
    "massesSpeeds",
    "massesSpeedsMean",
    "massesSpeedsStd",
    "massesSpeedsNo",
    "massesSpeedsId",
    "massesPosL",
    "massesPosXL",
    "massesPosYL",
    "massesPosZL",
    "massesForcesL",
    "massesSpeedsL",
    "linksPosL",
    "linksLenghtsL",
    "restoreLimits",
    "restoreMass",
    "restoreLink",
    "restoreNumbers",
    "x",
    "tap",
    "drive",
};

namespace table {
struct Entry;
}

// The class with N axes: the control class, or the signal class, whose name ends in "~".
template <int N, bool Signal>
struct ClassName {
    static constexpr const char *text =
        Signal ? messages::perN<N>("velk~", "velk2D~", "velk3D~") : messages::perN<N>("velk", "velk2D", "velk3D");
};

// flext's base of a class: its message object for the control classes; its signal object for
// the signal classes, whose perform routine is the object's perform().
template <class Object, bool Signal>
class HostBase : public flext_base {};
template <class Object>
class HostBase<Object, true> : public flext_dsp {
    void CbSignal() override { static_cast<Object *>(this)->perform(); }
};

// Signal: the signal class (velk~, velk2D~, velk3D~), which steps once per audio sample, with
// signal inlets driving masses and signal outlets tapping the model (signals.h).
template <int N, bool Signal>
class velkN : public HostBase<velkN<N, Signal>, Signal> {
    using Host = HostBase<velkN, Signal>;
    FLEXT_HEADER_S(velkN, Host, setup)
    friend Host;
    using t_classid = flext_obj::t_classid;
    using Host::AddInAnything;
    using Host::AddOutAnything;
    using Host::GetString;
    using Host::Lock;
    using Host::SetFloat;
    using Host::SetInt;
    using Host::SetSymbol;
    using Host::thisHdr;
    using Host::Unlock;

public:
    using MassT = Mass<N>;
    using LinkT = Link<N>;

    static constexpr const char *className = ClassName<N, Signal>::text;

    velkN(int argc, t_atom *argv);
    ~velkN() override;

    // Registers the class with flext; called by the external's setup entry and main.
    static void registerClass();

private:
    static void setup(t_classid c);
    static const std::vector<table::Entry> &messageTable();
    static const table::Entry &entryOf(const char *sel);
    static const t_symbol *out[outSelectorCount];
    static std::vector<const t_symbol *> withoutArguments;  // the selectors of kind none

    // A message that matched no entry of the table: reported, and counted as handled.
    bool CbMethodResort(int inlet, const t_symbol *s, int argc, const t_atom *argv) override;

    // Once the object is being freed, handlers send nothing more and new messages do nothing.
#if FLEXT_SYS == FLEXT_SYS_MAX
    // Called by flext before the object is destroyed: waits for its handlers on other threads.
    void Exit() override;
    bool freeing = false;
    bool beingFreed() const { return freeing; }
#else
    static constexpr bool beingFreed() { return false; }
#endif

    // Every answer leaves through here: it hides flext's ToOutAnything, so that in Max no
    // handler sends while it holds the object's region, nor in its own float mode
    // (host_threads.h). In Pd it is flext's.
    void ToOutAnything(int outlet, const t_symbol *sel, int argc, const t_atom *argv);

    // flext's Lock() without waiting: whether the object's region was entered (always in Pd,
    // which has no region); Unlock() leaves it.
#if FLEXT_SYS == FLEXT_SYS_MAX
    bool tryLock() { return critical_tryenter(this->lock) == 0; }
#else
    static constexpr bool tryLock() { return true; }
#endif

    Model<N> model;
    Bounds limits[N];
    bool grabbing = false;
    int32_t grabbedNr = 0;
    int running = 0;  // handlers on the stacks: outlets call into the patch, which may call back

    // The message outlets come after the signal outlets, which a control class has none of.
    int infosOutlet() const { return int(model.signals.outlets()); }
    int controlOutlet() const { return infosOutlet() + 1; }

    // The links whose deletion is being announced, the latest first, chained through the
    // stacks of the handlers so that deleting allocates nothing.
    struct Announcement {
        const LinkT *link;
        Announcement *outer;
    };
    Announcement *announcing = nullptr;

    // Held by every handler: deleted items are freed once the last handler returns (of any
    // thread: another's may be sending an answer meanwhile).
    struct Running {
        velkN &o;
        host::InHandler inHandler;
        explicit Running(velkN &obj) : o(obj), inHandler(&obj) { ++o.running; }
        ~Running()
        {
            if (--o.running == 0) o.model.collect();
        }
    };

    // --- reports: on the host's error output, with the object attached where the host can
    void report(const char *format, ...) const;
    void reportSyntax(const char *sel) const;  // the usage of the selector's row
    void reportIndexNotFound(const char *sel) const { report("%s - %s : Index not found", className, sel); }
    // a number beyond the highest that a mass or a link may carry (highestNr)
    void reportOutOfRange(const char *sel) const { report("%s - %s : Index out of range", className, sel); }
    void reportOutOfMemory(const char *sel) const { report("%s - %s : Out of memory", className, sel); }

    // --- the whole model
    void m_bang();
    void m_reset();
    void m_threads(int argc, const t_atom *argv);

    // --- descriptions
    void outmass(const t_symbol *sel, const MassT &m);
    void outlink(const t_symbol *sel, const LinkT &l);
    void m_info_dumpl();

    // --- creation
    void m_mass(int argc, const t_atom *argv);
    void m_link(int argc, const t_atom *argv);
    void m_ilink(int argc, const t_atom *argv);
    void m_tlink(int argc, const t_atom *argv);
    void m_nlink(int argc, const t_atom *argv);
    void createLinks(const char *sel, int argc, const t_atom *argv, int32_t kind, bool byIdOnly,
                     const t_symbol *numbered, const t_symbol *grouped);
    bool createLink(const t_symbol *sel, const t_symbol *id, MassT *m1, MassT *m2, float k, float d1, int32_t kind,
                    const float *direction, float pow, float lmin, float lmax);

    // --- deletion
    void m_delete_link(int argc, const t_atom *argv);
    void m_delete_mass(int argc, const t_atom *argv);
    void announceLinkDeleted(const LinkT &l);

    // --- selection by a No/Id argument; false when a number names no item (reported)
    template <typename F>
    bool forMasses(const char *sel, const t_atom &a, F &&f);
    template <typename F>
    bool forLinks(const char *sel, const t_atom &a, F &&f);
    bool axisInRange(const char *sel, int32_t axis) const;

    // --- driving masses
    void m_force(int argc, const t_atom *argv, int axis, const char *sel);
    void m_pos(int argc, const t_atom *argv, int axis, const char *sel);
    void m_forceN(int argc, const t_atom *argv);
    void m_posN(int argc, const t_atom *argv);
    void m_limit(int argc, const t_atom *argv, int axis, int bound, const char *sel);
    void m_limitN(int argc, const t_atom *argv, int bound, const char *sel);
    void m_set_mobile(int argc, const t_atom *argv, bool mobile, const char *sel);
    void m_setMassId(int argc, const t_atom *argv);
    void m_grab_mass(int argc, const t_atom *argv);

    // --- tuning links
    template <typename F>
    void tuneLinks(int argc, const t_atom *argv, const char *sel, F &&set);
    void m_setK(int argc, const t_atom *argv);
    void m_setD(int argc, const t_atom *argv);
    void m_setL(int argc, const t_atom *argv);
    void m_setD2(int argc, const t_atom *argv);
    void m_setLinkId(int argc, const t_atom *argv);

    // --- queries
    void m_get(int argc, const t_atom *argv);

    // --- list outputs
    bool fitsOneMessage(const char *sel, size_t atoms) const;
    template <typename F>
    void listOut(const char *sel, const t_symbol *reply, int perMass, F &&write);
    void m_mass_dumpl();
    void m_mass_dump_xl();
    void m_mass_dump_yl();
    void m_mass_dump_zl();
    void m_force_dumpl();
    void m_speed_dumpl();
    template <typename F>
    void linkListOut(const char *sel, const t_symbol *reply, int perLink, F &&write);
    void m_link_pos_dumpl();
    void m_link_length_dumpl();

    // --- signals: inlets and outlets, taps, drives and the perform routine (signals.h)
    void addSignals(int argc, const t_atom *argv);
    static void withoutFlextEnable(t_classid c);
    void perform();
    bool readBinding(const char *sel, int argc, const t_atom *argv, bool tap, size_t &port, SignalBinding &b);
    void m_tap(int argc, const t_atom *argv);
    void m_untap(int argc, const t_atom *argv);
    void m_drive(int argc, const t_atom *argv);
    void m_undrive(int argc, const t_atom *argv);
    void m_steps_per_sample(int argc, const t_atom *argv);
    void m_bindings_dumpl();
    void outBinding(const t_symbol *sel, size_t port, const SignalBinding &b);
    void reportLostBindings(const char *sel);

    // --- saving and restoring
    void m_save();
    void m_restore_limits(int argc, const t_atom *argv);
    void m_restore_mass(int argc, const t_atom *argv);
    void m_restore_link(int argc, const t_atom *argv);
    void m_restore_numbers(int argc, const t_atom *argv);
};

template <int N, bool Signal>
const t_symbol *velkN<N, Signal>::out[outSelectorCount];
template <int N, bool Signal>
std::vector<const t_symbol *> velkN<N, Signal>::withoutArguments;

}  // namespace velk

#include "class_setup.h"
#include "creation.h"
#include "deletion.h"
#include "descriptions.h"
#include "driving.h"
#include "lifecycle.h"
#include "list_outputs.h"
#include "queries.h"
#include "saving.h"
#include "selection.h"
#include "signals.h"
#include "tuning.h"

#endif
