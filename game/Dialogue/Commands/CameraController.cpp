#include "game/Dialogue/Commands/CameraController.h"

#include "game/CameraService/ICameraService.h"
#include "platform/Core/Console.h"
#include "platform/Engine/GameObject.h"
#include "platform/Yarn/DialogueRunner.h"

#include <stdexcept>

namespace Orvane::Tessary::Dialogue::Commands {

Platform::Engine::Ref<CameraController> CameraController::s_instance;

void CameraController::InjectDependencies(
    std::shared_ptr<Platform::Yarn::DialogueRunner> runner,
    Platform::DI::Optional<CameraService::ICameraService> cameraService) {
    dialogueRunner_ = std::move(runner);
    cameraService_ = cameraService.Ptr();
}

void CameraController::Awake() {
    if (s_instance.Get() && s_instance.Get() != this) {
        Platform::Core::Console::Error(DuplicateError);
        Destroy();
        return;
    }
    // Each controller's own hold: a runner made for a full restart gets the commands of what is made
    // for it, and none outlives its controller.
    commands_.push_back(dialogueRunner_->AddCommandHandler(
        "focusOnCamera", [](std::string key) { EnabledService().FocusOnVirtualCamera(key); }));
    commands_.push_back(dialogueRunner_->AddCommandHandler("resetToPrimaryCamera",
                                                           [] { EnabledService().ResetToPrimary(); }));
}

void CameraController::OnEnable() {
    if (!IsDestroyPending())
        s_instance = this;
}

void CameraController::OnDisable() {
    if (s_instance.Get() == this)
        s_instance = nullptr;
}

CameraService::ICameraService& CameraController::EnabledService() {
    CameraController* enabled = s_instance.Get();
    if (!enabled || !enabled->cameraService_)
        throw std::runtime_error("no dialogue camera controller is enabled");
    return *enabled->cameraService_;
}

} // namespace Orvane::Tessary::Dialogue::Commands
