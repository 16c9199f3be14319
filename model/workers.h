// velk - a pool of worker threads that help the calling thread with one task at a time.
#ifndef VELK_MODEL_WORKERS_H
#define VELK_MODEL_WORKERS_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#define VELK_WORKERS_MXCSR 1
#else
#include <cfenv>
#define VELK_WORKERS_MXCSR 0
#endif

namespace velk {

// The floating-point environment of a thread: on x86 the SSE control and status word
// (rounding, flush-to-zero, denormals-are-zero), elsewhere the whole fenv. A worker takes the
// caller's before it computes, so that it rounds and flushes as the caller does: a host that
// flushes subnormals in its own thread must get the same bits from every thread.
struct FloatEnvironment {
#if VELK_WORKERS_MXCSR
    unsigned csr = 0;
    static FloatEnvironment current() { return FloatEnvironment{_mm_getcsr()}; }
    void apply() const { _mm_setcsr(csr); }
#else
    std::fenv_t env{};
    static FloatEnvironment current()
    {
        FloatEnvironment e;
        std::fegetenv(&e.env);
        return e;
    }
    void apply() const { std::fesetenv(&env); }
#endif
};

// Threads that sleep until the calling thread hands out a task, run it beside the caller,
// and sleep again. A helper that wakes after the caller has finished the task stays out of
// it, so that waking late costs only its help: the task must be one that the caller can
// finish alone, whoever joins (a task that hands out its work piece by piece). run()
// returns only when every helper that joined has returned, so the task and whatever it
// points to may live on the caller's stack. Only the thread that owns the pool calls its
// members; the helpers touch nothing but the task.
//
// Starting a thread may fail (the system's limits): the pool then has fewer helpers, and
// the caller does the rest of the work itself.
class Workers {
public:
    using Task = void (*)(void *context, unsigned thread);  // thread: 0 the caller, 1... the helpers

    Workers() = default;
    Workers(const Workers &) = delete;
    Workers &operator=(const Workers &) = delete;
    ~Workers()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread &t : threads_) t.join();
    }

    // Starts threads until there are `count` helpers, or as many as the system gives.
    unsigned reserve(unsigned count)
    {
        try {
            threads_.reserve(count);
            while (threads_.size() < count) {
                const unsigned index = unsigned(threads_.size());
                threads_.emplace_back([this, index] { serve(index); });
            }
        }
        catch (const std::system_error &) {
        }
        catch (const std::bad_alloc &) {
        }
        return size();
    }
    unsigned size() const { return unsigned(threads_.size()); }

    // task(context, thread) on the calling thread and on those of the first `helpers` threads of the
    // pool that wake in time, each in the caller's floating-point environment.
    void run(Task task, void *context, unsigned helpers)
    {
        if (helpers > size()) helpers = size();
        if (helpers == 0) {
            task(context, 0);
            return;
        }
        uint64_t generation;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            task_ = task;
            context_ = context;
            environment_ = FloatEnvironment::current();
            helpers_ = helpers;
            generation = ++generation_;
            entry_.store(generation << 32 | open, std::memory_order_release);
        }
        wake_.notify_all();
        task(context, 0);
        // closed: from now on no helper joins; wait for those in it
        if ((entry_.fetch_and(~open, std::memory_order_acq_rel) & inside) == 0) return;
        for (int spin = 0; spin < 2000; ++spin)
            if ((entry_.load(std::memory_order_acquire) & inside) == 0) return;
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return (entry_.load(std::memory_order_acquire) & inside) == 0; });
    }

private:
    // entry_: the generation of the task in the high half, the open bit, and the number of
    // helpers inside the task in the bits below it.
    static constexpr uint64_t open = uint64_t(1) << 31;
    static constexpr uint64_t inside = open - 1;

    // Into the task of this generation, if it is still open.
    bool join(uint64_t generation)
    {
        uint64_t e = entry_.load(std::memory_order_acquire);
        while ((e >> 32) == (generation & 0xffffffffu) && (e & open))
            if (entry_.compare_exchange_weak(e, e + 1, std::memory_order_acq_rel)) return true;
        return false;
    }
    void leave()
    {
        const uint64_t e = entry_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if ((e & (open | inside)) == 0) {
            std::lock_guard<std::mutex> lock(mutex_);
            done_.notify_one();
        }
    }

    void serve(unsigned index)
    {
        uint64_t seen = 0;
        for (;;) {
            Task task;
            void *context;
            FloatEnvironment environment;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || (generation_ != seen && index < helpers_); });
                if (stopping_) return;
                seen = generation_;
                task = task_;
                context = context_;
                environment = environment_;
            }
            if (!join(seen)) continue;
            environment.apply();
            task(context, index + 1);
            leave();
        }
    }

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;  // a new task, or stop
    std::condition_variable done_;  // the last helper has left a closed task
    bool stopping_ = false;
    uint64_t generation_ = 0;  // counts the tasks handed out
    unsigned helpers_ = 0;  // of the current task
    Task task_ = nullptr;
    void *context_ = nullptr;
    FloatEnvironment environment_;
    std::atomic<uint64_t> entry_{0};
};

}  // namespace velk

#endif
