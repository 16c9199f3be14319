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
// and sleep again. run() returns only when every helper has returned from the task, so the
// task and whatever it points to may live on the caller's stack. Only the thread that owns
// the pool calls its members; the helpers never touch anything but the task.
//
// Starting a thread may fail (the system's limits): the pool then has fewer helpers, and
// the caller does the rest of the work itself.
class Workers {
public:
    using Task = void (*)(void *context);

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

    // task(context) on the first `helpers` threads of the pool (at most size()) and on the
    // calling thread, each in the caller's floating-point environment.
    void run(Task task, void *context, unsigned helpers)
    {
        if (helpers > size()) helpers = size();
        if (helpers > 0) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                task_ = task;
                context_ = context;
                environment_ = FloatEnvironment::current();
                helpers_ = helpers;
                pending_.store(helpers, std::memory_order_relaxed);
                ++generation_;
            }
            wake_.notify_all();
        }
        task(context);
        if (helpers == 0) return;
        // the helpers are nearly done by now: a short spin before sleeping
        for (int spin = 0; spin < 2000; ++spin)
            if (pending_.load(std::memory_order_acquire) == 0) return;
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return pending_.load(std::memory_order_acquire) == 0; });
    }

private:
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
            environment.apply();
            task(context);
            if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                std::lock_guard<std::mutex> lock(mutex_);
                done_.notify_one();
            }
        }
    }

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;  // a new task, or stop
    std::condition_variable done_;  // the last helper has returned
    bool stopping_ = false;
    uint64_t generation_ = 0;  // counts the tasks handed out
    unsigned helpers_ = 0;  // of the current task
    Task task_ = nullptr;
    void *context_ = nullptr;
    FloatEnvironment environment_;
    std::atomic<unsigned> pending_{0};  // helpers of the current task still in it
};

}  // namespace velk

#endif
