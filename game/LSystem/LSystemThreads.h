#pragma once
// LSystemThreads: how many of the worker threads (platform/Async/WorkerThreads.h) share the work on
// long L-system strings (rewriting them, letting go of them). Main thread only, like the strings.

#include "platform/Async/WorkerThreads.h"

#include <cstddef>
#include <cstdint>

namespace LSystemThreads {

// At most this many threads work on one job (0: as many as the machine has cores; 1: the calling
// thread alone). What a job does must not depend on it.
void SetLimit(unsigned threads);
// Threads a job may use, the calling one included.
size_t ToUse();

using Platform::Async::WorkerThreads::ForEach;
using Platform::Async::WorkerThreads::Run;
using Platform::Async::WorkerThreads::Task;

} // namespace LSystemThreads
