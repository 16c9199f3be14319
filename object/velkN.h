// velk - the velk, velk2D and velk3D objects: a mass-spring network driven by messages; and
// velk~, velk2D~ and velk3D~, the same stepped once per audio sample.
//
// The class is one template over the dimension N and the kind of class, control or signal.
// Handlers live in one header per group:
// lifecycle.h (construction, "bang", "reset", "threads"), descriptions.h (what a mass or link looks like
// on the control outlet), creation.h, deletion.h, driving.h (masses), tuning.h (links),
// queries.h ("get"), list_outputs.h, saving.h ("save" and the restore messages), signals.h (the
// signal classes' inlets and outlets, taps and drives, and their perform routine). The whole
// message table is messages.h (selectors, syntax, calls); table.h is a row of it as the class
// binds it, and class_setup.h binds it to the class. Each handler is handed its row. Every
// header compiles on its own. host_threads.h says what the object does where the host sends messages from several threads.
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
#include "table.h"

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
    using Row = table::Entry;  // a row of the message table, as the class binds it

    static constexpr const char *className = ClassName<N, Signal>::text;

    velkN(int argc, t_atom *argv);
    ~velkN() override;

    // Registers the class with flext; called by the external's setup entry and main.
    static void registerClass();

private:
    static void setup(t_classid c);
    static const std::vector<table::Entry> &messageTable();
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
    int infosOutlet() const { return int(model.signals().outlets()); }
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

    // --- reports: on the host's error output, with the object attached where the host can;
    // each names the selector of the row being handled
    void report(const char *format, ...) const;
    void reportSyntax(const Row &row) const;  // the row's usage
    void reportIndexNotFound(const Row &row) const;
    void reportOutOfMemory(const Row &row) const;
    void reportRefusal(const Row &row, Refusal why) const;

    // --- the whole model
    void m_bang(const Row &row);
    void m_reset(const Row &row);
    void m_threads(const Row &row, int argc, const t_atom *argv);

    // --- descriptions
    void outmass(const t_symbol *sel, const MassT &m);
    void outlink(const t_symbol *sel, const LinkT &l);
    void m_info_dumpl(const Row &row);

    // --- creation
    void m_mass(const Row &row, int argc, const t_atom *argv);
    void m_link(const Row &row, int argc, const t_atom *argv);
    void m_ilink(const Row &row, int argc, const t_atom *argv);
    void m_tlink(const Row &row, int argc, const t_atom *argv);
    void m_nlink(const Row &row, int argc, const t_atom *argv);
    void createLinks(const Row &row, int argc, const t_atom *argv, int32_t kind, bool byIdOnly,
                     const t_symbol *numbered, const t_symbol *grouped);

    // --- deletion
    void m_delete_link(const Row &row, int argc, const t_atom *argv);
    void m_delete_mass(const Row &row, int argc, const t_atom *argv);
    void announceLinkDeleted(const LinkT &l);

    // --- selection by a No/Id argument; false when a number names no item (reported)
    template <typename F>
    bool forMasses(const Row &row, const t_atom &a, F &&f);
    template <typename F>
    bool forLinks(const Row &row, const t_atom &a, F &&f);
    bool axisInRange(const Row &row, int32_t axis) const;

    // --- driving masses
    void m_force(const Row &row, int argc, const t_atom *argv, int axis);
    void m_pos(const Row &row, int argc, const t_atom *argv, int axis);
    void m_forceN(const Row &row, int argc, const t_atom *argv);
    void m_posN(const Row &row, int argc, const t_atom *argv);
    void m_limit(const Row &row, int argc, const t_atom *argv, int axis, int bound);
    void m_limitN(const Row &row, int argc, const t_atom *argv, int bound);
    void m_set_mobile(const Row &row, int argc, const t_atom *argv, bool mobile);
    void m_setMassId(const Row &row, int argc, const t_atom *argv);
    void m_grab_mass(const Row &row, int argc, const t_atom *argv);

    // --- tuning links
    template <typename F>
    void tuneLinks(const Row &row, const t_atom *argv, F &&set);
    void m_setK(const Row &row, int argc, const t_atom *argv);
    void m_setD(const Row &row, int argc, const t_atom *argv);
    void m_setL(const Row &row, int argc, const t_atom *argv);
    void m_setD2(const Row &row, int argc, const t_atom *argv);
    void m_setLinkId(const Row &row, int argc, const t_atom *argv);

    // --- queries
    void m_get(const Row &row, int argc, const t_atom *argv);

    // --- list outputs
    bool fitsOneMessage(const Row &row, size_t atoms) const;
    template <typename F>
    void listOut(const Row &row, const t_symbol *reply, int perMass, F &&write);
    void m_mass_dumpl(const Row &row);
    void m_mass_dump_xl(const Row &row);
    void m_mass_dump_yl(const Row &row);
    void m_mass_dump_zl(const Row &row);
    void m_force_dumpl(const Row &row);
    void m_speed_dumpl(const Row &row);
    template <typename F>
    void linkListOut(const Row &row, const t_symbol *reply, int perLink, F &&write);
    void m_link_pos_dumpl(const Row &row);
    void m_link_length_dumpl(const Row &row);

    // --- signals: inlets and outlets, taps, drives and the perform routine (signals.h)
    void addSignals(int argc, const t_atom *argv);
    static void withoutFlextEnable(t_classid c);
    void perform();
    bool readBinding(const Row &row, int argc, const t_atom *argv, bool tap, size_t &port, SignalBinding &b);
    void m_tap(const Row &row, int argc, const t_atom *argv);
    void m_untap(const Row &row, int argc, const t_atom *argv);
    void m_drive(const Row &row, int argc, const t_atom *argv);
    void m_undrive(const Row &row, int argc, const t_atom *argv);
    void m_steps_per_sample(const Row &row, int argc, const t_atom *argv);
    void m_bindings_dumpl(const Row &row);
    void outBinding(const t_symbol *sel, size_t port, const SignalBinding &b);
    void reportLostBindings(const Row &row);

    // --- saving and restoring
    void m_save(const Row &row);
    void m_restore_limits(const Row &row, int argc, const t_atom *argv);
    void m_restore_mass(const Row &row, int argc, const t_atom *argv);
    void m_restore_link(const Row &row, int argc, const t_atom *argv);
    void m_restore_numbers(const Row &row, int argc, const t_atom *argv);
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
