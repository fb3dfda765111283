#pragma once
// The full-screen card and its helpers.
//   ImageMaterial                   a cover's own copy of a material's parameters (the dissolve's "_Level")
//   PlantCardDetailAnimationHelpher the detail panel's entrance, and the punch and typing of a claimed
//                                   stage's text
//   PlantCardFullImageDisplayView   the reveal of a claimed stage: its text typed, its cover dissolving
//                                   ("_Level" + 0.6 per second, about 1.7 s), then the reward icon (or the
//                                   special-gift button); one tap loads the stage's reward pack by its
//                                   key and grants it through a GiveRewardHelper added to the image, then
//                                   the stage is claimed and the image closes, or, on the last stage, the
//                                   completed card is celebrated. A pack that cannot be loaded is logged
//                                   with its key and the icon comes back: the stage stays unclaimed
//
// The picture part is drawn by the card view it holds as baseViewObject; the reveal goes through
// ChangeCurrentStageToUnlocked.

#include "game/Plants/PlantCardDisplayView.h"
#include "platform/Assets/Loader.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"
#include "platform/Render/Material.h"

#include <functional>
#include <memory>
#include <string>

namespace Platform::Engine {
class GameObject;
namespace UI {
class Button;
class Graphic;
class Text;
} // namespace UI
} // namespace Platform::Engine
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}

class ImageMaterial final : public Platform::Engine::Component {
public:
    Platform::Render::MaterialParameters material;
};

class PlantCardDetailAnimationHelpher final : public Platform::Engine::Component {
public:
    static constexpr double TurnSeconds = 0.8;
    static constexpr double InformationDelaySeconds = 0.3;
    static constexpr double PunchSeconds = 0.8;

    Platform::Engine::Ref<Platform::Engine::GameObject> CardImageParentObject;
    Platform::Engine::Ref<Platform::Engine::GameObject> PlantInformationObject;

    // The panel's first grandchild punched to twice its size, and the panel's text typed out; then the
    // callback (at once when no typing helper runs).
    void UnlockPanelAnimation(Platform::Engine::GameObject& panel, std::function<void()> typingDone);

protected:
    void Start() override;
};

class PlantCardFullImageDisplayView final : public Platform::Engine::Component,
                                            public PlantCardViewForwarder {
public:
    static constexpr const char* LevelProperty = "_Level";
    static constexpr float DisappearPerSecond = 0.6f;
    static constexpr double IconGrowSeconds = 0.3;
    static constexpr double IconPulseDelaySeconds = 0.6;
    static constexpr double IconPulseSeconds = 0.8;
    static constexpr float IconPulseScale = 1.2f;
    static constexpr double FlashSeconds = 0.5;
    static constexpr double StarGrowSeconds = 0.4;
    static constexpr float WhiteFlashAlpha = 0.8f;
    static constexpr double WhiteFlashSeconds = 1.0;
    static constexpr double ContinueFadeSeconds = 0.5;
    static constexpr double ContinuePulseDelaySeconds = 0.7;
    static constexpr double ContinuePulseSeconds = 0.8;
    static constexpr const char* KnockKnockText = "<b>*knock knock*</b>";

    Platform::Engine::Ref<Platform::Engine::GameObject> CardImageParentObject;
    std::string DisappearMaterial; // the material key
    Platform::Engine::Ref<Platform::Engine::GameObject> CurrentStage;
    Platform::Engine::Ref<Platform::Engine::UI::Button> RewardIconObject;
    Platform::Engine::Ref<Platform::Engine::GameObject> FullyUnlockPanel;
    Platform::Engine::Ref<Platform::Engine::GameObject> ContinueText;
    Platform::Engine::Ref<Platform::Engine::UI::Button> SpecialGiftButton;
    Platform::Engine::Template blackPanelTemplate; // the shared black panel when unset
    Platform::Engine::Template whitePanelTemplate; // without one the completion shows no flashes

    std::shared_ptr<PlantCardDisplayController> controller;
    std::function<void()> DecorationRoomTutorialCallback;
    std::function<void()> ClosePlantCardCallback;

    // Raised when the completed card's character is asked to speak (before its dialogue is copied).
    Platform::Event<const std::string&, const NPCDialogueSO&> NPCDialogueRequested;

    void InjectDependencies(std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory,
                            Platform::DI::Optional<Platform::Assets::Loader> loader);

    // IPlantCardDisplayView: the reveal of stage s, and the completed card's character.
    void ChangeCurrentStageToUnlocked(int stageIndex, const std::string& stageText) override;
    void ShowNPCDialogue(const std::string& dialogueTemplate, const NPCDialogueSO& dialogueData) override;

    // Starts the dissolve of the revealed stage's cover (after the typing).
    void StartDissolve();

    bool CoverAnimating() const { return coverAnimating_; }
    float CurrentDisappearAmount() const { return currentDisappearAmount_; }
    Platform::Engine::GameObject* CurrentCover() const { return cover_.Get(); }
    bool Completed() const { return completed_; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void ShowRewardIcon();
    void GiveReward();
    void PackLoaded();
    void Claim();
    void ShowCompletion();
    // The completion's steps after the first flash: the stars one after the other, the second flash,
    // the frame and the continue text; then the image waits for its tap.
    void GrowStars();
    void FlashWhite();
    void ShowContinue();
    // After the character's words: a black fade, at whose darkest the panel before the image is shown
    // again and the image goes.
    void CloseAfterDialogue();
    Platform::Engine::GameObject* CopyPanel(const Platform::Engine::Template& original);
    // A copy of the white panel beside the image, white at alpha 0; none without a template.
    Platform::Engine::UI::Graphic* CopyWhiteFlash();

    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
    std::shared_ptr<Platform::Assets::Loader> loader_;
    Platform::Assets::Handle pack_;
    int stage_ = -1;
    bool coverAnimating_ = false;
    bool waitingForPicture_ = false;
    float currentDisappearAmount_ = 0;
    bool rewardTaken_ = false;
    bool completed_ = false;
    Platform::Engine::Ref<Platform::Engine::GameObject> cover_;
    Platform::Subscription iconTap_;
    Platform::Subscription completionTap_;
};
