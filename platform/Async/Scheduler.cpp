#include "platform/Async/Scheduler.h"

#include <algorithm>
#include <atomic>
#include <iostream>
#include <mutex>

namespace Platform::Async {
namespace {

std::mutex handlerMutex;
UnhandledExceptionHandler unhandledHandler;
Scheduler* current = nullptr;

} // namespace

bool IsCancellation(const std::exception_ptr& e) {
    if (!e) return false;
    try {
        std::rethrow_exception(e);
    } catch (const OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

std::string DescribeException(const std::exception_ptr& e) {
    if (!e) return "";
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
        for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this] { Run(); });
    }
    ~ThreadPool() {
        std::deque<std::function<void()>> dropped;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            dropped.swap(queue_);
        }
        cv_.notify_all();
        for (auto& w : workers_) w.join();
        // Jobs never started are dropped here, on the owning (main) thread.
    }
    void Enqueue(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(job));
        }
        cv_.notify_one();
    }

private:
    void Run() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                cv_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (stopping_) return;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            job();
        }
    }
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> queue_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
};

Scheduler::Scheduler(unsigned workerThreads)
    : workerCount_(workerThreads ? workerThreads : std::max(2u, std::thread::hardware_concurrency() / 2)) {
    previous_ = current;
    current = this;
}

Scheduler::~Scheduler() {
    pool_.reset(); // joins workers; their posted results are dropped below
    std::vector<std::coroutine_handle<>> waiting;
    for (auto* list : {&nextFrame_, &delays_, &untils_, &cancelledResumes_})
        for (auto& n : *list)
            if (!n->done) {
                n->done = true;
                n->cancelRegistration.Detach();
                waiting.push_back(n->handle);
            }
    nextFrame_.clear();
    delays_.clear();
    untils_.clear();
    cancelledResumes_.clear();
    for (auto h : waiting) h.destroy();
    {
        std::deque<std::function<void()>> posted;
        {
            std::lock_guard lock(postMutex_);
            posted.swap(posted_);
        }
    }
    if (current == this) current = previous_;
}

Scheduler& Scheduler::Current() {
    if (!current) throw std::logic_error("no Async scheduler is running");
    return *current;
}

Scheduler* Scheduler::TryCurrent() { return current; }

void Scheduler::Post(std::function<void()> work) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(work));
}

void Scheduler::EnqueueWork(std::function<void()> job) {
    if (!pool_) pool_ = std::make_unique<ThreadPool>(workerCount_);
    pool_->Enqueue(std::move(job));
}

size_t Scheduler::PendingWaitCount() const {
    return nextFrame_.size() + delays_.size() + untils_.size() + cancelledResumes_.size();
}

void Scheduler::AddWait(const std::shared_ptr<WaitNode>& node, WaitKind kind, const CancellationToken& token) {
    switch (kind) {
    case WaitKind::NextFrame: nextFrame_.push_back(node); break;
    case WaitKind::Delay:
        node->due += node->unscaled ? unscaledTime_ : scaledTime_;
        delays_.push_back(node);
        break;
    case WaitKind::Until: untils_.push_back(node); break;
    }
    std::weak_ptr<WaitNode> weak = node;
    node->cancelRegistration = token.Register([this, weak] {
        auto n = weak.lock();
        if (!n || n->done || n->cancelled) return;
        n->cancelled = true;
        cancelledResumes_.push_back(n);
    });
}

void Scheduler::ResumeNode(const std::shared_ptr<WaitNode>& node) {
    if (node->done) return;
    node->done = true;
    node->cancelRegistration.Detach();
    node->handle.resume();
}

void Scheduler::RunPosted() {
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard lock(postMutex_);
            if (posted_.empty()) break;
            work = std::move(posted_.front());
            posted_.pop_front();
        }
        work();
    }
    while (!cancelledResumes_.empty()) {
        auto batch = std::move(cancelledResumes_);
        cancelledResumes_.clear();
        for (auto& n : batch) ResumeNode(n);
    }
}

void Scheduler::Tick(double scaledDeltaSeconds, double unscaledDeltaSeconds) {
    ++frame_;
    scaledTime_ += scaledDeltaSeconds;
    unscaledTime_ += unscaledDeltaSeconds;
    RunPosted();

    auto isGone = [](const std::shared_ptr<WaitNode>& n) { return n->done || n->cancelled; };

    auto frameWaiters = std::move(nextFrame_);
    nextFrame_.clear();
    for (auto& n : frameWaiters)
        if (!isGone(n)) ResumeNode(n);

    std::vector<std::shared_ptr<WaitNode>> due;
    std::vector<std::shared_ptr<WaitNode>> keep;
    auto delays = std::move(delays_);
    delays_.clear();
    for (auto& n : delays) {
        if (isGone(n)) continue;
        double now = n->unscaled ? unscaledTime_ : scaledTime_;
        (now >= n->due ? due : keep).push_back(n);
    }
    // Keep the ones still waiting ahead of any added while resuming.
    keep.insert(keep.end(), delays_.begin(), delays_.end());
    delays_ = std::move(keep);
    std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a->due < b->due; });
    for (auto& n : due) ResumeNode(n);

    auto untils = std::move(untils_);
    untils_.clear();
    std::vector<std::shared_ptr<WaitNode>> stillWaiting;
    for (auto& n : untils) {
        if (isGone(n)) continue;
        if (n->predicate())
            ResumeNode(n);
        else
            stillWaiting.push_back(n);
    }
    stillWaiting.insert(stillWaiting.end(), untils_.begin(), untils_.end());
    untils_ = std::move(stillWaiting);
}

void WaitAwaiter::await_suspend(std::coroutine_handle<> h) {
    node = std::make_shared<Scheduler::WaitNode>();
    node->handle = h;
    node->due = seconds;
    node->unscaled = unscaled;
    node->predicate = std::move(predicate);
    Scheduler::Current().AddWait(node, kind, token);
}

Task<void> WhenAll(std::vector<Task<void>> tasks) {
    for (auto& t : tasks) co_await t;
}

} // namespace Platform::Async
