// velk - the host's threads, and what a handler does about them.
//
// Pd runs every message, and DSP, in one thread: there everything here is empty and the
// object compiles as if it did not exist.
//
// Max sends messages from its main thread and, with Overdrive, from its scheduler thread
// (with "Scheduler in Audio Interrupt" the scheduler runs in the audio thread), and flext
// enters the object's own critical region (recursive, as Max's are) before a message reaches
// a handler. On that ground:
// - Every answer leaves with the region left (velkN::ToOutAnything): the patch may carry it
//   into another object whose handler, on another thread, is sending into this one, and two
//   regions held in opposite orders would deadlock. A message of another thread may thus be
//   handled between two answers of one message, just as a message sent back from the
//   object's own outlet is: the handlers read the model afresh after every answer already.
//   The model is touched only inside the region: no handler sees a step half done.
// - Every handler computes in one float mode, whatever thread sent the message: round to
//   nearest, subnormal floats flushed to zero (x86's flush-to-zero and denormals-are-zero,
//   arm64's FZ), the mode Pd runs its whole process in, so that both hosts compute the same
//   bits. The helper threads of a step take the mode of the thread that steps. The thread's
//   own mode is back for every answer and when the handler returns.
// - A step called on the audio thread runs on that thread alone: the helpers are ordinary
//   threads, and the audio thread must never wait for them.
// - Freeing the object waits until no handler of it runs on another thread (velkN::Exit).
// - A signal object's block (velkN::perform, on Max's audio thread) never waits for a handler:
//   it tries the object's region, steps only when it gets it, in the handlers' float mode,
//   and else keeps its outlets' last values for that block. So no handler sees a block half
//   done, and the audio thread waits for no message.
#ifndef VELK_OBJECT_HOST_THREADS_H
#define VELK_OBJECT_HOST_THREADS_H

#include <cstdint>

#include "flext_host.h"

#if FLEXT_SYS == FLEXT_SYS_MAX
#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#elif !defined(__aarch64__)
#error "The float mode of handlers is written for x86 and arm64"
#endif
#endif

namespace velk::host {

#if FLEXT_SYS == FLEXT_SYS_MAX

#if defined(__SSE__) || defined(_M_X64)
using FloatMode = unsigned;
inline FloatMode floatMode() { return _mm_getcsr(); }
inline void setFloatMode(FloatMode m) { _mm_setcsr(m); }
// exceptions masked (0x1f80), round to nearest, flush-to-zero (0x8000), denormals-are-zero (0x40)
inline constexpr FloatMode handlerFloatMode = 0x1f80u | 0x8000u | 0x40u;
#else
using FloatMode = uint64_t;
inline FloatMode floatMode()
{
    uint64_t v;
    __asm__ volatile("mrs %0, fpcr" : "=r"(v));
    return v;
}
inline void setFloatMode(FloatMode m) { __asm__ volatile("msr fpcr, %0" : : "r"(m)); }
// FZ (bit 24), round to nearest, no traps
inline constexpr FloatMode handlerFloatMode = uint64_t(1) << 24;
#endif

// A handler on this thread's stack: its object, and the float mode the thread had when the
// handler began.
struct Frame {
    const void *object;
    FloatMode threadMode;
    const Frame *outer;
};
inline thread_local const Frame *innermostFrame = nullptr;

// For the time of a handler: on this thread's stack of handlers, in the handlers' float mode.
class InHandler {
public:
    explicit InHandler(const void *object) : frame{object, floatMode(), innermostFrame}
    {
        innermostFrame = &frame;
        setFloatMode(handlerFloatMode);
    }
    ~InHandler()
    {
        setFloatMode(frame.threadMode);
        innermostFrame = frame.outer;
    }
    InHandler(const InHandler &) = delete;
    InHandler &operator=(const InHandler &) = delete;

private:
    Frame frame;
};

// Around an answer, which runs the patch: the thread's own mode, then the handlers' again.
inline void toThreadMode()
{
    if (innermostFrame) setFloatMode(innermostFrame->threadMode);
}
inline void toHandlerMode() { setFloatMode(handlerFloatMode); }

// How many handlers of the object this thread is inside.
inline int framesOf(const void *object)
{
    int n = 0;
    for (const Frame *f = innermostFrame; f; f = f->outer) n += f->object == object;
    return n;
}

inline bool onAudioThread() { return systhread_isaudiothread() != 0; }

// For the time of a block of samples: the handlers' float mode, then the thread's own. Kept
// on the block's stack only (a thread-local variable may allocate on its thread's first use).
class InBlock {
public:
    InBlock() : threadMode(floatMode()) { setFloatMode(handlerFloatMode); }
    ~InBlock() { setFloatMode(threadMode); }
    InBlock(const InBlock &) = delete;
    InBlock &operator=(const InBlock &) = delete;

private:
    FloatMode threadMode;
};

#else

class InHandler {
public:
    explicit InHandler(const void *) {}
};
inline void toThreadMode() {}
inline void toHandlerMode() {}
inline bool onAudioThread() { return false; }
class InBlock {
public:
    InBlock() {}
};

#endif

}  // namespace velk::host

#endif
