#pragma once
// ClassicWrites: what the whole-file writes of the classic files may do in this run.
//
//   Freeze / Frozen   once a restore has moved the backup into place, the objects of the game as it was
//                     must not write again until the restart: every classic write is refused (logged
//                     once per file) and the files stay as the restore left them. The freeze lasts
//                     while the holder it returns lives (the restoring save system, which goes with
//                     its context) and never into a new context
//   ReportFailure     a classic write that failed (full disk, no permission): the player is told that
//                     progress cannot be saved (the save error screen follows FailureReported)
//   StartContext      a new project-wide context (a process start or a full restart): writes allowed,
//                     no failure remembered
// Main thread only, like the classic writes themselves.

#include "platform/Core/Event.h"

#include <memory>
#include <string>
#include <string_view>

namespace Orvane::Tessary::SaveSystem::Classic {

class ClassicWrites {
public:
    [[nodiscard]] static std::shared_ptr<void> Freeze();
    static bool Frozen();
    // True (and logged the first time for the file) when a write of `fileName` must be skipped.
    static bool Refuses(std::string_view fileName);

    // `cause` is what went wrong in the system's words ("No space left on device").
    static void ReportFailure(std::string_view fileName, std::string_view reason, std::string_view cause);
    static bool Failed();
    // The name of the first file whose write failed in this context, and why; empty when none.
    static std::string FirstFailedFile();
    static std::string FirstFailureCause();
    static Platform::Event<>& FailureReported();

    static void StartContext();
};

} // namespace Orvane::Tessary::SaveSystem::Classic
