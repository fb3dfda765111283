/*
 * Drives suspended coroutines from one thread, a frame at a time. Each wait becomes a shared node
 * in the list for its kind; Tick and RunEndOfFrame pick the nodes that are due and ResumeNode
 * continues them, while cancelled ones go through a separate list that RunPosted drains. Worker
 * threads take jobs from the pool and hand results back through Post. The wait lists and clocks
 * have no lock, so waits are added and resumed on the main thread.
 */
#include "platform/Async/Scheduler.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <mutex>

namespace Platform::Async {
namespace {

// Frame deltas that add up to a delay may fall a hair short of it in floating point (thirty frames
// of 1/60 s make 0.49999999999999994 s); a microsecond of slack resumes on the frame it is due.
constexpr double TimeSlack = 1e-6;

// Guards unhandledHandler only. liveSchedulers has no lock, so schedulers are made, looked up and
// destroyed on one thread.
std::mutex handlerMutex;
UnhandledExceptionHandler unhandledHandler;
// Live schedulers, the current one last.
std::vector<Scheduler*> liveSchedulers;

} // namespace

// An exception_ptr cannot be asked its type, so the exception is rethrown and sorted by the catch
// clauses. Null gives false.
bool IsCancellation(const std::exception_ptr& e) {
    if (!e)
        return false;
    try {
        std::rethrow_exception(e);
    } catch (const OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

std::string DescribeException(const std::exception_ptr& e) {
    if (!e)
        return "";
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown exception";
    }
}

void SetUnhandledExceptionHandler(UnhandledExceptionHandler handler) {
    std::lock_guard lock(handlerMutex);
    unhandledHandler = std::move(handler);
}

void ReportUnhandledException(std::exception_ptr e) {
    UnhandledExceptionHandler handler;
    {
        std::lock_guard lock(handlerMutex);
        // Copied so the call below runs without the lock: a handler may then replace the handler
        // or report another exception without deadlocking on the mutex.
        handler = unhandledHandler;
    }
    if (handler)
        handler(e);
    else
        std::cerr << "Unhandled exception in a task: " << DescribeException(e) << '\n';
}

// A small fixed pool of worker threads.
class ThreadPool {
public:
    explicit ThreadPool(unsigned count) {
        for (unsigned i = 0; i < count; ++i)
            workers_.emplace_back([this] { Run(); });
    }
    ~ThreadPool() {
        std::deque<std::function<void()>> dropped;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            // Emptying the queue under the lock means a job not yet started never runs. `dropped`
            // outlives this block, so the jobs' captures are destroyed after the lock is released
            // and the workers have ended.
            dropped.swap(queue_);
        }
        cv_.notify_all();
        for (auto& w : workers_)
            w.join();
        // Jobs never started are dropped here, on the owning (main) thread.
    }
    void Enqueue(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(job));
            // Counted from queueing, not from the start of the run, so WaitForIdle also waits for
            // jobs no worker has picked up.
            ++unfinished_;
        }
        cv_.notify_one();
    }
    // False when `seconds` passed with jobs queued or running.
    bool WaitForIdle(double seconds) {
        std::unique_lock lock(mutex_);
        return idle_.wait_for(lock, std::chrono::duration<double>(std::max(seconds, 0.0)),
                              [this] { return unfinished_ == 0; });
    }

private:
    void Run() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                cv_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (stopping_)
                    return;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            // Runs unlocked, so other workers can take jobs. Nothing catches here, and an
            // exception leaving a thread ends the process, so a job must catch its own, as
            // RunOnThreadPool's does.
            job();
            job = nullptr;
            {
                std::lock_guard lock(mutex_);
                --unfinished_;
            }
            idle_.notify_all();
        }
    }
    std::mutex mutex_;
    std::condition_variable cv_;
    std::condition_variable idle_;
    size_t unfinished_ = 0;
    std::deque<std::function<void()>> queue_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
};

// Zero asks for half the hardware threads but at least 2: 8 threads give 4, and an unknown count,
// reported as 0, gives 2. No thread starts until the first job.
Scheduler::Scheduler(unsigned workerThreads)
    : workerCount_(workerThreads ? workerThreads : std::max(2u, std::thread::hardware_concurrency() / 2)) {
    liveSchedulers.push_back(this);
}

Scheduler::~Scheduler() {
    // Join the workers first; the results they posted are dropped below, which abandons the tasks
    // waiting for them.
    pool_.reset();
    // Destroying a waiting coroutine can, through its locals, start work that waits again on this
    // scheduler; drain until nothing is left.
    for (;;) {
        std::vector<std::coroutine_handle<>> waiting;
        for (auto* list : {&nextFrame_, &delays_, &untils_, &endOfFrame_, &cancelledResumes_}) {
            for (auto& n : *list)
                if (!n->done) {
                    // A cancelled node sits both in its own list and in cancelledResumes_; marking
                    // it done here keeps its handle from being collected, and destroyed, twice.
                    n->done = true;
                    n->cancelRegistration.Reset();
                    waiting.push_back(n->handle);
                }
            list->clear();
        }
        std::deque<std::function<void()>> posted;
        {
            std::lock_guard lock(postMutex_);
            posted.swap(posted_);
        }
        if (waiting.empty() && posted.empty())
            break;
        for (auto h : waiting)
            h.destroy();
        posted.clear();
    }
    // Erased by value, since schedulers need not go in reverse order of construction.
    std::erase(liveSchedulers, this);
}

Scheduler& Scheduler::Current() {
    if (liveSchedulers.empty())
        throw std::logic_error("no Async scheduler is running");
    return *liveSchedulers.back();
}

Scheduler* Scheduler::TryCurrent() {
    return liveSchedulers.empty() ? nullptr : liveSchedulers.back();
}

void Scheduler::Post(std::function<void()> work) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(work));
}

void Scheduler::EnqueueWork(std::function<void()> job) {
    if (!pool_)
        pool_ = std::make_unique<ThreadPool>(workerCount_);
    pool_->Enqueue(std::move(job));
}

bool Scheduler::WaitForThreadPool(double seconds) {
    return !pool_ || pool_->WaitForIdle(seconds);
}

size_t Scheduler::PendingWaitCount() const {
    size_t count = cancelledResumes_.size();
    for (auto* list : {&nextFrame_, &delays_, &untils_, &endOfFrame_})
        for (auto& n : *list)
            if (!n->done && !n->cancelled)
                ++count;
    return count;
}

void Scheduler::AddWait(const std::shared_ptr<WaitNode>& node, WaitKind kind,
                        const CancellationToken& token) {
    // A wait added during a Tick gets that Tick's number, which is how the later stages of the
    // same Tick recognise it and leave it for the next.
    node->registeredFrame = frame_;
    switch (kind) {
    case WaitKind::NextFrame:
        nextFrame_.push_back(node);
        break;
    case WaitKind::Delay:
        // `due` arrives as a length of time and becomes a point on the chosen clock: Delay(0.5)
        // awaited at 2.0 is due at 2.5.
        node->due += node->unscaled ? unscaledTime_ : scaledTime_;
        delays_.push_back(node);
        break;
    case WaitKind::Until:
        untils_.push_back(node);
        break;
    case WaitKind::EndOfFrame:
        endOfFrame_.push_back(node);
        break;
    }
    std::weak_ptr<WaitNode> weak = node;
    node->cancelRegistration = token.Register([this, weak] {
        auto n = weak.lock();
        if (!n || n->done || n->cancelled)
            return;
        // The node stays in its own list, where the flag makes later passes drop it; the
        // resumption itself waits for RunPosted.
        n->cancelled = true;
        cancelledResumes_.push_back(n);
    });
}

void Scheduler::ResumeNode(const std::shared_ptr<WaitNode>& node) {
    if (node->done)
        return;
    // Set before resuming: the coroutine may finish and free its frame, after which the handle
    // must not be used again through another list still holding the node.
    node->done = true;
    node->cancelRegistration.Reset();
    node->handle.resume();
}

bool Scheduler::IsDueForLook(const WaitNode& node) const {
    return !node.done && !node.cancelled && node.registeredFrame < frame_;
}

void Scheduler::RunPosted() {
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard lock(postMutex_);
            if (posted_.empty())
                break;
            // Taken one at a time with the lock released while running, so work may itself call
            // Post; what it posts still runs in this call.
            work = std::move(posted_.front());
            posted_.pop_front();
        }
        try {
            work();
        } catch (...) {
            ReportUnhandledException(std::current_exception());
        }
    }
    while (!cancelledResumes_.empty()) {
        // Resumed code may cancel further tokens. Their waits land in the emptied list and are
        // resumed by the next round of this loop.
        auto batch = std::move(cancelledResumes_);
        cancelledResumes_.clear();
        for (auto& n : batch)
            ResumeNode(n);
    }
}

void Scheduler::RunEndOfFrame() {
    // Waits added while these resume stay for the next end of frame.
    auto waiters = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (auto& n : waiters)
        if (!n->done && !n->cancelled)
            ResumeNode(n);
}

void Scheduler::Tick(double scaledDeltaSeconds, double unscaledDeltaSeconds) {
    ++frame_;
    scaledTime_ += scaledDeltaSeconds;
    unscaledTime_ += unscaledDeltaSeconds;
    RunPosted();

    // Next frame. Waits added while these resume stay for the next Tick.
    {
        auto waiters = std::move(nextFrame_);
        nextFrame_.clear();
        for (auto& n : waiters) {
            if (n->done || n->cancelled)
                continue;
            if (n->registeredFrame < frame_)
                ResumeNode(n);
            else
                nextFrame_.push_back(n);
        }
    }

    // Delays whose time has come, earliest first.
    {
        auto delays = std::move(delays_);
        delays_.clear();
        std::vector<std::shared_ptr<WaitNode>> due;
        std::vector<std::shared_ptr<WaitNode>> keep;
        for (auto& n : delays) {
            if (n->done || n->cancelled)
                continue;
            // The clock alone is not enough: a Delay(0) awaited earlier in this Tick is already
            // due, and the frame check holds it over.
            double now = n->unscaled ? unscaledTime_ : scaledTime_;
            (IsDueForLook(*n) && now + TimeSlack >= n->due ? due : keep).push_back(n);
        }
        // Keep the ones still waiting ahead of any added while resuming.
        keep.insert(keep.end(), delays_.begin(), delays_.end());
        delays_ = std::move(keep);
        std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a->due < b->due; });
        for (auto& n : due)
            ResumeNode(n);
    }

    // WaitUntil predicates.
    {
        auto untils = std::move(untils_);
        untils_.clear();
        std::vector<std::shared_ptr<WaitNode>> stillWaiting;
        for (auto& n : untils) {
            if (n->done || n->cancelled)
                continue;
            if (!IsDueForLook(*n)) {
                stillWaiting.push_back(n);
                continue;
            }
            bool holds = false;
            try {
                holds = n->predicate();
            } catch (...) {
                // Kept in the node for await_resume to rethrow inside the coroutine; `holds` is
                // set so that it gets resumed.
                n->error = std::current_exception();
                holds = true;
            }
            if (holds)
                ResumeNode(n);
            else
                stillWaiting.push_back(n);
        }
        stillWaiting.insert(stillWaiting.end(), untils_.begin(), untils_.end());
        untils_ = std::move(stillWaiting);
    }
}

void WaitAwaiter::await_suspend(std::coroutine_handle<> h) {
    // The wait's state moves to a shared node because the lists may hold it after the coroutine
    // frame, and this awaiter in it, are gone. With no scheduler Current throws, and the exception
    // surfaces at the co_await.
    node = std::make_shared<Scheduler::WaitNode>();
    node->handle = h;
    node->due = seconds;
    node->unscaled = unscaled;
    node->predicate = std::move(predicate);
    Scheduler::Current().AddWait(node, kind, token);
}

Task<void> WhenAll(std::vector<Task<void>> tasks) {
    // The tasks are already under way, so waiting for them in turn takes as long as the slowest.
    // Failures are collected afterwards, so one does not cut the wait short.
    for (const auto& t : tasks)
        co_await Detail::CompletionAwaiter<void>(t);
    std::exception_ptr first;
    for (const auto& t : tasks)
        if (auto e = t.Exception(); e && !first)
            first = e;
    if (first)
        std::rethrow_exception(first);
}

} // namespace Platform::Async
