#pragma once
// Dialogue::Commands::TriggerController: the command triggerActions, registered when it is made (the
// dialogue manager's container makes it at once) for as long as it lives. It fires the keyed trigger
// of the active scene's trigger registry, looked up when it runs; a scene without one is reported by
// the runner and the dialogue goes on (an unknown key the registry reports itself).

#include "platform/DI/Interfaces.h"
#include "platform/Yarn/Registration.h"

#include <memory>

namespace Platform::Yarn {
class DialogueRunner;
}

namespace Orvane::Tessary::Dialogue::Commands {

class TriggerController {
public:
    using Dependencies = Platform::DI::Deps<Platform::Yarn::DialogueRunner>;
    explicit TriggerController(std::shared_ptr<Platform::Yarn::DialogueRunner> runner);

private:
    Platform::Yarn::Registration command_;
};

} // namespace Orvane::Tessary::Dialogue::Commands
