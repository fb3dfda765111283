/*
 * Connects three dialogue commands to the active scene's highlight service. The handlers capture
 * nothing and look the service up on each run, while the stored registrations tie the commands to
 * the controller's lifetime.
 */
#include "game/Dialogue/Commands/HighlightController.h"

#include "game/Dialogue/Commands/ActiveSceneService.h"
#include "game/HighlightService/IManager.h"
#include "platform/Yarn/DialogueRunner.h"

namespace Orvane::Tessary::Dialogue::Commands {

namespace {
// The result is used at once and not kept, so no handler holds a service of a scene that has since
// been left.
HighlightService::IManager& Highlights(const char* command) {
    return ActiveSceneService<HighlightService::IManager>(command, "highlight service");
}
} // namespace

HighlightController::HighlightController(std::shared_ptr<Platform::Yarn::DialogueRunner> runner) {
    commands_.push_back(runner->AddCommandHandler("showExclusiveHighlight", [](std::string key) {
        Highlights("showExclusiveHighlight").ShowExclusiveHighlight(key);
    }));
    commands_.push_back(
        runner->AddCommandHandler("showExclusiveHighlightForDuration", [](std::string key, float seconds) {
            Highlights("showExclusiveHighlightForDuration").ShowExclusiveHighlightForDuration(key, seconds);
        }));
    commands_.push_back(runner->AddCommandHandler(
        "hideCurrentHighlight", [] { Highlights("hideCurrentHighlight").HideCurrentHighlight(); }));
}

} // namespace Orvane::Tessary::Dialogue::Commands
