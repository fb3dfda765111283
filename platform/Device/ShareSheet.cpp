/*
 * Records each share request and returns its outcome either through the running scheduler or, when
 * held, through Finish in the order the requests came.
 */
#include "platform/Device/ShareSheet.h"

#include "platform/Async/Scheduler.h"
#include "platform/Core/Console.h"

namespace Platform::Device {

void RecordingShareSheet::Share(ShareRequest request, std::function<void(bool shared)> onFinished) {
    if (print_) {
        std::string line = "Share sheet: text \"" + request.text + "\", subject \"" + request.subject + "\"";
        for (const auto& file : request.files)
            line += ", file " + file.string();
        Core::Console::Log(line);
    }
    requests_.push_back(std::move(request));
    if (!onFinished)
        onFinished = [](bool) {};
    auto* scheduler = Async::Scheduler::TryCurrent();
    // With no automatic outcome or no current scheduler, the callback waits in held_ instead of
    // running inside Share.
    if (!automatic_ || !scheduler) {
        held_.push_back(std::move(onFinished));
        return;
    }
    // The outcome is copied now, so a later SetAutomaticOutcome does not alter a posted one.
    scheduler->Post([done = std::move(onFinished), shared = *automatic_] { done(shared); });
}

bool RecordingShareSheet::Finish(bool shared) {
    if (held_.empty())
        return false;
    // Taken out of the list before it runs, so the callback may itself call Share or Finish.
    auto done = std::move(held_.front());
    held_.erase(held_.begin());
    done(shared);
    return true;
}

} // namespace Platform::Device
