/*
 * Registers one dialogue command that passes its key to the active scene's trigger registry; the
 * handler captures nothing and finds the registry anew on each run.
 */
#include "game/Dialogue/Commands/TriggerController.h"

#include "game/Actions/ITriggerManager.h"
#include "game/Dialogue/Commands/ActiveSceneService.h"
#include "platform/Yarn/DialogueRunner.h"

namespace Orvane::Tessary::Dialogue::Commands {

TriggerController::TriggerController(std::shared_ptr<Platform::Yarn::DialogueRunner> runner)
    : command_(runner->AddCommandHandler("triggerActions", [](std::string key) {
          ActiveSceneService<Actions::Triggers::IManager>("triggerActions", "trigger registry").Trigger(key);
      })) {}

} // namespace Orvane::Tessary::Dialogue::Commands
