/*
 * Holds one process-wide state that can stop the classic writes for a while and that remembers the
 * first write that failed. Freeze hands out a shared token and keeps a weak reference to it, which
 * Frozen and Refuses test; ReportFailure fills the failure fields that the getters read.
 * StartContext resets both parts, and nothing here takes a lock.
 */
#include "game/SaveSystem/Classic/ClassicWrites.h"

#include "game/Util/Log.h"

#include <set>

namespace Orvane::Tessary::SaveSystem::Classic {

namespace {
struct State {
    std::weak_ptr<void> freeze;
    std::set<std::string, std::less<>> refusedLogged;
    std::string firstFailure;
    std::string firstFailureCause;
    bool failed = false;
    Platform::Event<> failureReported;
};
State& Shared() {
    static State s;
    return s;
}
} // namespace

std::shared_ptr<void> ClassicWrites::Freeze() {
    auto& s = Shared();
    // A second call during a freeze returns the same token, so the freeze lasts until both holders
    // are released.
    auto holder = s.freeze.lock();
    if (!holder) {
        holder = std::make_shared<int>(0);
        s.freeze = holder;
        s.refusedLogged.clear();
    }
    return holder;
}

bool ClassicWrites::Frozen() {
    return !Shared().freeze.expired();
}

bool ClassicWrites::Refuses(std::string_view fileName) {
    auto& s = Shared();
    if (s.freeze.expired())
        return false;
    // emplace gives true only for a new name, so a file is logged once per freeze.
    if (s.refusedLogged.emplace(fileName).second)
        Platform::Core::Console::Log("A restored backup waits for the restart: " + std::string(fileName) +
                                     " is not written");
    return true;
}

void ClassicWrites::ReportFailure(std::string_view fileName, std::string_view reason,
                                  std::string_view cause) {
    auto& s = Shared();
    Log::Error("The classic file " + std::string(fileName) + " cannot be saved: " + std::string(reason));
    if (s.failed)
        return;
    s.failed = true;
    s.firstFailure = fileName;
    s.firstFailureCause = cause;
    // Raised last, so that handlers already find the file name and cause.
    s.failureReported.Invoke();
}

bool ClassicWrites::Failed() {
    return Shared().failed;
}

std::string ClassicWrites::FirstFailedFile() {
    return Shared().firstFailure;
}

std::string ClassicWrites::FirstFailureCause() {
    return Shared().firstFailureCause;
}

Platform::Event<>& ClassicWrites::FailureReported() {
    return Shared().failureReported;
}

void ClassicWrites::StartContext() {
    auto& s = Shared();
    // Only the weak reference goes: a token that is still held no longer blocks writes, and event
    // subscribers stay.
    s.freeze.reset();
    s.refusedLogged.clear();
    s.failed = false;
    s.firstFailure.clear();
    s.firstFailureCause.clear();
}

} // namespace Orvane::Tessary::SaveSystem::Classic
