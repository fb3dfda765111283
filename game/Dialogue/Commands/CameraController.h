#pragma once
// Dialogue::Commands::CameraController: the dialogue's camera moves. When created it registers
// focusOnCamera (the secondary camera of a key) and resetToPrimaryCamera on its own runner, for as
// long as it lives; the commands go to the camera service of the camera controller enabled at the
// time (the last one enabled), and with none enabled they are reported and the dialogue goes on.
// A second camera controller created while one is enabled writes
// "Duplicate Dialogue Camera Controllers detected! Self-destructing one of them!" and destroys itself.

#include "game/CameraService/ICameraService.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Yarn/Registration.h"

#include "platform/Yarn/DialogueRunner.h"
#include <memory>
#include <vector>

namespace Orvane::Tessary::Dialogue::Commands {

class CameraController final : public Platform::Engine::Component {
public:
    static constexpr const char* DuplicateError =
        "Duplicate Dialogue Camera Controllers detected! Self-destructing one of them!";

    void InjectDependencies(std::shared_ptr<Platform::Yarn::DialogueRunner> runner,
                            Platform::DI::Optional<CameraService::ICameraService> cameraService);

    // The enabled camera controller, or null.
    static CameraController* Instance() { return s_instance.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static CameraService::ICameraService& EnabledService();

    static Platform::Engine::Ref<CameraController> s_instance;
    std::shared_ptr<Platform::Yarn::DialogueRunner> dialogueRunner_;
    std::shared_ptr<CameraService::ICameraService> cameraService_;
    std::vector<Platform::Yarn::Registration> commands_;
};

} // namespace Orvane::Tessary::Dialogue::Commands
