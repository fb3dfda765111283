#pragma once
// Dialogue::Commands::RiviviController: while enabled it holds markRiviviTutorialComplete, which
// leaves the breadcrumb "Marking rivivi tutorial as complete" (category
// "RiviviControllerDialogueCommandInterface") and marks the letters introduction done. A scene
// without the introduction controller has the command reported by the runner.

#include "game/Dialogue/Commands/IIntroduction.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Yarn/Registration.h"

#include "game/Telemetry/IBackend.h"
#include "platform/Yarn/DialogueRunner.h"
#include <memory>

namespace Orvane::Tessary::Dialogue::Commands {

class RiviviController final : public Platform::Engine::Component {
public:
    static constexpr const char* BreadCrumbCategory = "RiviviControllerDialogueCommandInterface";

    void InjectDependencies(std::shared_ptr<Platform::Yarn::DialogueRunner> runner,
                            Platform::DI::Optional<Rivivi::IIntroduction> introduction,
                            std::shared_ptr<Telemetry::IBackend> telemetry);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Platform::Yarn::DialogueRunner> runner_;
    std::shared_ptr<Rivivi::IIntroduction> introduction_;
    std::shared_ptr<Telemetry::IBackend> telemetry_;
    Platform::Yarn::Registration command_;
};

} // namespace Orvane::Tessary::Dialogue::Commands
