#pragma once
// Dialogue::Commands::HighlightController: the commands showExclusiveHighlight,
// showExclusiveHighlightForDuration and hideCurrentHighlight, registered when it is made (the
// dialogue manager's container makes it at once) for as long as it lives. Each command goes to the
// highlight service of the active scene, looked up when it runs; a scene without one, or a key the
// service does not know, is reported by the runner and the dialogue goes on.

#include "platform/DI/Interfaces.h"
#include "platform/Yarn/Registration.h"

#include <memory>
#include <vector>

namespace Platform::Yarn {
class DialogueRunner;
}

namespace Orvane::Tessary::Dialogue::Commands {

class HighlightController {
public:
    using Dependencies = Platform::DI::Deps<Platform::Yarn::DialogueRunner>;
    explicit HighlightController(std::shared_ptr<Platform::Yarn::DialogueRunner> runner);

private:
    std::vector<Platform::Yarn::Registration> commands_;
};

} // namespace Orvane::Tessary::Dialogue::Commands
