#pragma once
// The letters introduction and the share taps.
//   RiviviIntroductionController  installer of the letters scene: until the introduction has played the
//                                 mailbox plays its disabled animation, the desk is tinted disabledColor,
//                                 the sparkles are off and the start button shows. The start button
//                                 begins the dialogue node and brings the mailbox and desk to life; the
//                                 dialogue's "markRiviviTutorialComplete" calls MarkDone, which saves the
//                                 introduction as played and lets the sparkles show.
//   RiviviShareReceivingAnalytics the received letter's share tap: "ShareInitiated" with that letter

#include "game/Dialogue/Commands/IIntroduction.h"
#include "game/UI/OnButtonBase.h"
#include "platform/Core/Color.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/Ref.h"
#include "platform/Tween/Ease.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform::Engine::UI {
class Graphic;
}
namespace Platform::Media {
class SkeletonGraphic;
}
namespace Platform::Render {
class ParticleSystem;
}
namespace Orvane::Tessary::Analytics {
class IService;
}
namespace Orvane::Tessary::Dialogue {
class IDialogueManager;
}

namespace Orvane::Tessary::Rivivi {

class ISaveData;
class ReadReceivedLetterManager;

class RiviviIntroductionController final : public Platform::Engine::ComponentInstaller, public IIntroduction {
public:
    std::string ftueDialogNode = "Letters_Introduction";
    Platform::Engine::Ref<Platform::Engine::GameObject> startButton;
    Platform::Engine::Ref<Platform::Engine::UI::Graphic> desk;
    Platform::Core::Color disabledColor{1, 1, 1, 1};
    float deskFadeTime = 0.2f;
    Platform::Tween::Ease deskEase = Platform::Tween::Ease::InOutCirc;
    Platform::Engine::Ref<Platform::Media::SkeletonGraphic> mailbox;
    std::string mailboxDisabled = "disabled", mailboxIdle = "idle";
    std::vector<Platform::Engine::Ref<Platform::Render::ParticleSystem>> sparkles;

    void InstallBindings(Platform::DI::Container& container) override;
    void InjectDependencies(std::shared_ptr<Dialogue::IDialogueManager> dialogue,
                            std::shared_ptr<ISaveData> saveData);

    void StartIntroduction();
    void MarkDone() override;
    void AllowSparkles(bool allowed);

protected:
    void Start() override;

private:
    std::shared_ptr<Dialogue::IDialogueManager> dialogue_;
    std::shared_ptr<ISaveData> saveData_;
};

// The start button's tap.
class StartRiviviIntroductionOnButton final : public OnButtonBase {
public:
    void InjectDependencies(std::shared_ptr<RiviviIntroductionController> introduction);

protected:
    void OnPressed() override;

private:
    std::shared_ptr<RiviviIntroductionController> introduction_;
};

class RiviviShareReceivingAnalytics final : public OnButtonBase {
public:
    void InjectDependencies(std::shared_ptr<ReadReceivedLetterManager> letter,
                            std::shared_ptr<Analytics::IService> analytics);

protected:
    void OnPressed() override;

private:
    std::shared_ptr<ReadReceivedLetterManager> letter_;
    std::shared_ptr<Analytics::IService> analytics_;
};

} // namespace Orvane::Tessary::Rivivi
