/*
 * Offers the dialogue a command that marks the letters introduction as done, registered only while
 * the component is enabled.
 */
#include "game/Dialogue/Commands/RiviviController.h"

#include "game/Telemetry/IBackend.h"
#include "platform/Yarn/DialogueRunner.h"

#include <stdexcept>

namespace Orvane::Tessary::Dialogue::Commands {

void RiviviController::InjectDependencies(std::shared_ptr<Platform::Yarn::DialogueRunner> runner,
                                          Platform::DI::Optional<Rivivi::IIntroduction> introduction,
                                          std::shared_ptr<Telemetry::IBackend> telemetry) {
    runner_ = std::move(runner);
    // Null in a scene without an introduction; that matters only when the command runs.
    introduction_ = introduction.Ptr();
    telemetry_ = std::move(telemetry);
}

void RiviviController::OnEnable() {
    command_ = runner_->AddCommandHandler("markRiviviTutorialComplete", [this] {
        // The breadcrumb is left before the check, so an attempt that fails is recorded too.
        telemetry_->AddBreadCrumb("Marking rivivi tutorial as complete", std::string(BreadCrumbCategory),
                                  Telemetry::LogLevel::Info);
        if (!introduction_)
            throw std::runtime_error("the scene has no letters introduction to mark done");
        introduction_->MarkDone();
    });
}

void RiviviController::OnDisable() {
    // The handler captures this and must not outlast the enabled component.
    command_.Reset();
}

} // namespace Orvane::Tessary::Dialogue::Commands
