#include "platform/Async/WorkerThreads.h"

#include <algorithm>
#if defined(__linux__)
#include <sched.h>
#endif
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform::Async::WorkerThreads {

namespace {

constexpr size_t MostThreads = 16;

// A job's count, task and context, its number and how many helpers may still join it are written and
// read under the mutex. The number is also published on its own, for the helpers to wait on: they spin
// a little while for the next job after one, as the jobs on one string come one after another
// (counting, filling, letting go), and sleep on the number after that. Waking a sleeping thread is a
// call into the system that costs the waker tens of microseconds on some machines, so the caller wakes
// at most one, and only when no helper is awake; each helper that joins wakes a couple more. A task
// number carries the job's number, so a helper that runs late can take no task of a later job, and the
// job's task and context are only called for a task taken, so while the caller waits. The caller does
// not wait for helpers that joined but have taken nothing.
class Helpers {
public:
    // Never destroyed, so that strings let go of at the very end of the process still find it; the
    // parked threads end with the process.
    static Helpers& Get() {
        static Helpers* helpers = new Helpers;
        return *helpers;
    }

    void Run(uint32_t count, size_t helpers, Task task, void* context) {
        // One job at a time: a job started while another runs (from another thread, or from a task)
        // is done by its caller alone.
        const bool alone = helpers == 0 || busy_.exchange(true, std::memory_order_acquire);
        helpers = alone ? 0 : Start(helpers);
        if (helpers == 0) {
            if (!alone)
                busy_.store(false, std::memory_order_release);
            for (uint32_t t = 0; t < count; ++t)
                task(context, t);
            return;
        }
        uint32_t job = 0;
        {
            std::lock_guard lock(mutex_);
            if (++job_ == 0)
                ++job_;
            job = job_;
            count_ = count;
            task_ = task;
            context_ = context;
            allowed_ = helpers;
            done_.store(0, std::memory_order_relaxed);
            next_.store(uint64_t{job} << 32, std::memory_order_relaxed);
        }
        posted_.store(job, std::memory_order_seq_cst);
        // A helper that is awake wakes others as it joins; only when all sleep does this thread wake
        // one, a call into the system that costs it a while.
        if (sleeping_.load(std::memory_order_seq_cst) == threads_.size())
            posted_.notify_one();
        Take(job, count, task, context);
        for (int spin = 0;; ++spin) {
            const uint32_t d = done_.load(std::memory_order_acquire);
            if (d == count)
                break;
            if (spin < SpinRounds)
                Pause();
            else
                done_.wait(d, std::memory_order_acquire);
        }
        busy_.store(false, std::memory_order_release);
    }

private:
    Helpers() = default;

    // Rounds of waiting without sleep, a tenth of a millisecond or so.
    static constexpr int SpinRounds = 4096;
    // Sleeping helpers a helper wakes as it joins a job that more may join: the wake spreads as a tree.
    static constexpr size_t WakesEach = 2;
    static void Pause() {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#else
        std::this_thread::yield();
#endif
    }

    // Kept threads up to `wanted` (at most MostThreads - 1); how many of them there are.
    size_t Start(size_t wanted) {
        wanted = std::min(wanted, MostThreads - 1);
        try {
            while (threads_.size() < wanted)
                threads_.emplace_back([this] { Park(); });
        } catch (const std::exception&) {
        }
        return std::min(wanted, threads_.size());
    }

    void Park() {
        uint32_t joined = 0; // the last job this helper looked at
        for (;;) {
            for (int spin = 0; posted_.load(std::memory_order_acquire) == joined; ++spin) {
                if (spin < SpinRounds) {
                    Pause();
                    continue;
                }
                sleeping_.fetch_add(1, std::memory_order_seq_cst);
                posted_.wait(joined, std::memory_order_seq_cst);
                sleeping_.fetch_sub(1, std::memory_order_relaxed);
            }
            uint32_t count = 0;
            size_t wake = 0;
            Task task = nullptr;
            void* context = nullptr;
            {
                std::lock_guard lock(mutex_);
                if (job_ == joined || allowed_ == 0) {
                    joined = job_;
                    continue;
                }
                joined = job_;
                --allowed_;
                count = count_;
                task = task_;
                context = context_;
                wake = std::min<size_t>(allowed_, WakesEach);
            }
            for (; wake > 0 && sleeping_.load(std::memory_order_seq_cst) > 0; --wake)
                posted_.notify_one();
            Take(joined, count, task, context);
        }
    }

    void Take(uint32_t job, uint32_t count, Task task, void* context) {
        for (;;) {
            uint64_t next = next_.load(std::memory_order_relaxed);
            do {
                if (static_cast<uint32_t>(next >> 32) != job || static_cast<uint32_t>(next) >= count)
                    return;
            } while (!next_.compare_exchange_weak(next, next + 1, std::memory_order_relaxed));
            task(context, static_cast<uint32_t>(next));
            if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == count)
                done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::vector<std::thread> threads_; // the caller's alone
    uint32_t job_ = 0;                 // the job's number, 0 for none
    uint32_t count_ = 0;
    Task task_ = nullptr;
    void* context_ = nullptr;
    size_t allowed_ = 0;                // helpers that may still join the job
    std::atomic<uint32_t> posted_{0};   // the job's number, for helpers to wait on
    std::atomic<uint32_t> sleeping_{0}; // helpers asleep on posted_
    std::atomic<uint64_t> next_{0};     // the job's number above the next task's
    std::atomic<uint32_t> done_{0};
    std::atomic<bool> busy_{false}; // a job is running
};

} // namespace

size_t AllowedCores() {
#if defined(__linux__)
    // A set large enough for any machine this runs on; a larger machine's call fails and falls back.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        const int count = CPU_COUNT(&allowed);
        if (count > 0)
            return static_cast<size_t>(count);
    }
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

size_t Cores() {
    // Asked once: the answer comes from the system, and a frame asks every time it draws.
    static const size_t cores = std::min(AllowedCores(), MostThreads);
    return cores;
}

void Run(uint32_t count, size_t helpers, Task task, void* context) {
    Helpers::Get().Run(count, helpers, task, context);
}

} // namespace Platform::Async::WorkerThreads
