#pragma once
// Helpers shared by the Async tests: a recorder for unhandled exceptions and a guard that shows
// whether a coroutine frame was destroyed.

#include "platform/Async/Task.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Platform::Async::Testing {

// Records what reaches the unhandled-exception handler while alive.
class UnhandledRecorder {
public:
    UnhandledRecorder() {
        SetUnhandledExceptionHandler(
            [this](std::exception_ptr e) { messages.push_back(DescribeException(e)); });
    }
    ~UnhandledRecorder() { SetUnhandledExceptionHandler(nullptr); }
    UnhandledRecorder(const UnhandledRecorder&) = delete;
    UnhandledRecorder& operator=(const UnhandledRecorder&) = delete;

    std::vector<std::string> messages;
};

// Sets *flag when destroyed: put one in a coroutine's locals to see its frame go.
struct FrameGuard {
    bool* flag;
    explicit FrameGuard(bool* f) : flag(f) {}
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;
    ~FrameGuard() { *flag = true; }
};

} // namespace Platform::Async::Testing
