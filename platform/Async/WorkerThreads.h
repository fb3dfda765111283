#pragma once
// WorkerThreads: the kept threads that share one job of many small tasks (an L-system string's
// rewrite, the bands of a screen). They are started when a job first asks for them, as many as can be
// started, and parked between jobs. A job is a count of tasks: the calling thread and the threads woken
// for it take tasks by number until none is left, and the caller returns once every task is done. One
// job runs at a time: a job asked for while another runs (from another thread, or from inside a task)
// is done by its caller alone.

#include <cstddef>
#include <cstdint>

namespace Platform::Async::WorkerThreads {

// The cores this process may run on (its processor affinity, as `taskset` sets it; the machine's
// cores where that cannot be read), at most the most threads a job may have (16). Asked once.
size_t Cores();
// The same, asked now of the calling thread's affinity and not capped.
size_t AllowedCores();

using Task = void (*)(void* context, uint32_t task);
// task(context, t) for every t below count, on this thread and on up to `helpers` kept threads. Tasks
// must not throw.
void Run(uint32_t count, size_t helpers, Task task, void* context);

// work(t) for every t below count, as Run.
template <typename Work>
void ForEach(uint32_t count, size_t helpers, Work& work) {
    Run(
        count, helpers, [](void* w, uint32_t t) { (*static_cast<Work*>(w))(t); }, &work);
}

} // namespace Platform::Async::WorkerThreads
