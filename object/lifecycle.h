// velk - creation and destruction of the object, reports, "bang", "reset" and "threads".
#ifndef VELK_OBJECT_LIFECYCLE_H
#define VELK_OBJECT_LIFECYCLE_H

#include <chrono>
#include <thread>

#include "velkN.h"

namespace velk {

// A control class accepts creation arguments and ignores them; a signal class reads the
// counts of its signal inlets and outlets from them (signals.h).
template <int N, bool Signal>
velkN<N, Signal>::velkN(int argc, t_atom *argv)
{
    for (int i = 0; i < N; ++i) limits[i] = Bounds{-1e10f, 1e10f};
    if constexpr (Signal)
        addSignals(argc, argv);
    else
        AddInAnything("bang, reset, etc.");
    AddOutAnything("infos on masses");
    AddOutAnything("control");
}

template <int N, bool Signal>
velkN<N, Signal>::~velkN()
{
    model.clear();
}

template <int N, bool Signal>
void velkN<N, Signal>::report(const char *format, ...) const
{
#if FLEXT_SYS == FLEXT_SYS_PD
    char text[MAXPDSTRING];  // as long as Pd prints
#else
    char text[1000];
#endif
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
#if FLEXT_SYS == FLEXT_SYS_PD
    // attached to the object, so that "Find last error" leads to its box
    pd_error(const_cast<t_object *>(static_cast<const t_object *>(thisHdr())), "%s", text);
#else
    // the text as it is, never as a format: Max's object_error() formats what it is given
    object_error(const_cast<t_object *>(reinterpret_cast<const t_object *>(thisHdr())), "%s", text);
#endif
}

template <int N, bool Signal>
void velkN<N, Signal>::reportIndexNotFound(const Row &row) const
{
    report("%s - %s : Index not found", className, row.sel);
}

template <int N, bool Signal>
void velkN<N, Signal>::reportOutOfMemory(const Row &row) const
{
    report("%s - %s : Out of memory", className, row.sel);
}

// Why the model turned a change down, in the words of the object's reports.
template <int N, bool Signal>
void velkN<N, Signal>::reportRefusal(const Row &row, Refusal why) const
{
    const char *text = "";
    switch (why) {
    case Refusal::none:
        return;
    case Refusal::indexOutOfRange:
        text = "Index out of range";
        break;
    case Refusal::indexAlreadyUsed:
        text = "Index already used";
        break;
    case Refusal::indexNotFound:
        text = "Index not found";
        break;
    case Refusal::noNormalLinkIn1D:
        text = "No normal Link in 1D";
        break;
    case Refusal::noSuchLinkKind:
        text = "No such link kind";
        break;
    case Refusal::nullDirection:
        text = "Null direction";
        break;
    case Refusal::invalidDirection:
        text = "Invalid direction";
        break;
    case Refusal::numberOfLiveItem:
        text = "Number of a live item";
        break;
    case Refusal::massesNotNumbered:
        text = "Masses not numbered 0 to count-1";
        break;
    }
    report("%s - %s : %s", className, row.sel, text);
}

// In Max the region is left while the answer goes out, and the thread has its own float
// mode meanwhile; the handler goes on with both back. Once the object is being freed it
// sends nothing more. The answer goes out at once, on the handler's thread: flext's own
// ToOutAnything would queue it, for its clock to send later, whenever any signal object of
// the external is in its perform routine (flext keeps that in one flag for the whole
// external, which Max's audio thread sets while a block runs).
template <int N, bool Signal>
void velkN<N, Signal>::ToOutAnything(int outlet, const t_symbol *sel, int argc, const t_atom *argv)
{
    if (beingFreed()) return;
    host::toThreadMode();
    Unlock();  // flext's: the object's region in Max, nothing in Pd
    Host::ToSysAnything(outlet, sel, argc, argv);
    Lock();
    host::toHandlerMode();
}

#if FLEXT_SYS == FLEXT_SYS_MAX
// Max frees an object on its main thread, while the scheduler thread may be inside one of
// its handlers: a step, or an answer going out. The region is free while an answer goes
// out, so waiting for it is not enough: this waits until every handler of another thread
// has returned (those that come back from an answer send nothing more and return soon).
// The handlers of this thread, if the patch frees the object from inside one, are not
// waited for.
template <int N, bool Signal>
void velkN<N, Signal>::Exit()
{
    Lock();
    freeing = true;
    const int here = host::framesOf(this);
    while (running > here) {
        Unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Lock();
    }
    Unlock();
    Host::Exit();
}
#endif

// On the audio thread a big model is stepped by that thread alone.
template <int N, bool Signal>
void velkN<N, Signal>::m_bang(const Row &)
{
    model.step(limits, host::onAudioThread());
}

// How many threads step a big model: 0 automatic, 1 only the host's; truncated, and more than
// the model takes are taken as its most. A negative number or not-a-number is no count of
// threads: reported with the syntax, and the setting stays. Helpers compute only while
// "bang" runs, which returns when they are done: to the patch the object stays one thread.
template <int N, bool Signal>
void velkN<N, Signal>::m_threads(const Row &row, int, const t_atom *argv)
{
    const float n = readNumber(argv[0]);
    if (!(n >= 0)) {
        reportSyntax(row);
        return;
    }
    model.setThreads(n >= float(Model<N>::maxThreads) ? Model<N>::maxThreads : unsigned(n));
}

template <int N, bool Signal>
void velkN<N, Signal>::m_reset(const Row &)
{
    model.clear();
    grabbing = false;
    ToOutAnything(controlOutlet(), out[selReset], 0, nullptr);
}

}  // namespace velk

#endif
