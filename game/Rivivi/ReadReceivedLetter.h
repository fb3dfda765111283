#pragma once
// The letter screen of a received letter. ReadReceivedLetterManager is the installer of the screen's
// own context, so every display component on the screen shares it. When the screen starts (and each
// time it is enabled again) it loads the waiting letter: the help desk gets the letter's id as
// "rivivi_message_id", the envelope pictures are looked up, Loaded is raised, "RiviviLetterRead" is
// recorded, the letter leaves the save object and the day's count starts (LastReceivedLetterAt := now).
// Enabled with no letter waiting it closes itself and records nothing. Disabled, it clears the help
// desk's context.
//
// Reading: BackEnvelope -(turn button)-> BackToFrontTransition -(turn ends)-> FrontEnvelope -(open
// button)-> FrontToOpenTransition -(the sheet has moved in)-> OpenLetter.
//
//   ReceivedLetter                   the sheet: waits at startY, then fades in and moves to its place
//   RotateReceivedLetterOnButton     the turn button: the pivot turns about y to goalRotation
//   ShowReceivedLetterOnButton       the open button: tappable only in FrontEnvelope
//   ChangeEnvelopeSpriteOnOpen       the envelope front: closed, then open from FrontToOpenTransition
//   SetSpriteToReceivedLetter        seal, envelope back, paper or category icon of the letter
//   SetTextToReceivedLetter          the letter's text, shown plainly (never as rich text)
//   ShowReceivedLetterActionButtons  the action buttons fade in `delay` s after OpenLetter
//   TriggerIdleEnvelopeAnimations    the envelope pulses while it waits for a tap

#include "game/Model/Rivivi/Shared/Message.h"
#include "game/Rivivi/RiviviDataOverview.h"
#include "game/UI/DisplayableScreen/DisplayableScreenRoot.h"
#include "game/UI/OnButtonBase.h"
#include "platform/Core/Event.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/Ref.h"
#include "platform/Tween/Ease.h"

#include <cstdint>
#include <memory>
#include <optional>

class LoopingScaleAnimation;
namespace Platform::Core {
class IClock;
}
namespace Platform::Engine {
class Transform;
namespace UI {
class Button;
class Image;
class Text;
} // namespace UI
} // namespace Platform::Engine
namespace Orvane::Tessary::Analytics {
class IService;
}
namespace Orvane::Tessary::UI {
class CanvasGroupDisplay;
}

namespace Orvane::Tessary::Rivivi {

class ISaveData;
class ReceiveLetterManager;

class ReadReceivedLetterManager final : public Platform::Engine::ComponentInstaller {
public:
    enum class State : int32_t {
        BackEnvelope = 0,
        BackToFrontTransition = 1,
        FrontEnvelope = 2,
        FrontToOpenTransition = 3,
        OpenLetter = 4
    };
    static constexpr const char* SupportContextKey = "rivivi_message_id";

    void InstallBindings(Platform::DI::Container& container) override;
    void InjectDependencies(std::shared_ptr<ISaveData> saveData,
                            std::shared_ptr<RiviviDataOverview> catalogue,
                            std::shared_ptr<ReceiveLetterManager> receiver,
                            std::shared_ptr<Analytics::IService> analytics,
                            Platform::DI::Optional<Platform::Core::IClock> clock);

    Platform::Event<>& Loaded() { return loaded_; }
    Platform::Event<State>& StateChanged() { return stateChanged_; }
    const std::optional<Model::Rivivi::Shared::Message>& Message() const { return message_; }
    State ActiveState() const { return state_; }
    const EnvelopeSpriteData& EnvelopeData() const { return envelopeData_; }
    const RiviviDataOverview* Catalogue() const { return catalogue_.get(); }

    void LoadLetter();
    void SetState(State state);

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    std::shared_ptr<ISaveData> saveData_;
    std::shared_ptr<RiviviDataOverview> catalogue_;
    std::shared_ptr<ReceiveLetterManager> receiver_;
    std::shared_ptr<Analytics::IService> analytics_;
    std::shared_ptr<Platform::Core::IClock> clock_;
    std::optional<Model::Rivivi::Shared::Message> message_;
    EnvelopeSpriteData envelopeData_;
    State state_ = State::BackEnvelope;
    Platform::Event<> loaded_;
    Platform::Event<State> stateChanged_;
    bool firstRun_ = true;
};

// The base of the screen's display components: the shared manager, and subscriptions made while
// enabled.
class ReceivedLetterPart : public Platform::Engine::Component {
public:
    void InjectDependencies(std::shared_ptr<ReadReceivedLetterManager> manager);

protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnLoaded() {}
    virtual void OnStateChanged(ReadReceivedLetterManager::State) {}
    ReadReceivedLetterManager* Letter() const { return manager_.get(); }

private:
    std::shared_ptr<ReadReceivedLetterManager> manager_;
    Platform::Subscription loaded_, stateChanged_;
};

class ReceivedLetter final : public ReceivedLetterPart {
public:
    float delay = 0.5f;
    float startY = -1400;
    float duration = 1;
    Platform::Tween::Ease ease = Platform::Tween::Ease::InOutSine;

    void Show();
    void PlayAnimation();

protected:
    void Awake() override;

private:
    float origY_ = 0;
    Platform::Engine::Ref<UI::CanvasGroupDisplay> display_;
};

class RotateReceivedLetterOnButton final : public OnButtonBase {
public:
    Platform::Engine::Ref<Platform::Engine::GameObject> pivot;
    float goalRotation = 180;
    float duration = 1;
    Platform::Tween::Ease ease = Platform::Tween::Ease::InOutCubic;

    void InjectDependencies(std::shared_ptr<ReadReceivedLetterManager> manager);

protected:
    void OnPressed() override;

private:
    std::shared_ptr<ReadReceivedLetterManager> manager_;
};

class ShowReceivedLetterOnButton final : public ReceivedLetterPart {
public:
    Platform::Engine::Ref<ReceivedLetter> letter;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnStateChanged(ReadReceivedLetterManager::State state) override;

private:
    Platform::Engine::Ref<Platform::Engine::UI::Button> button_;
    Platform::Subscription click_;
};

class ChangeEnvelopeSpriteOnOpen final : public ReceivedLetterPart {
public:
    static constexpr ReadReceivedLetterManager::State IsOpenState =
        ReadReceivedLetterManager::State::FrontToOpenTransition;

protected:
    void OnLoaded() override;
    void OnStateChanged(ReadReceivedLetterManager::State state) override;
};

class SetSpriteToReceivedLetter final : public ReceivedLetterPart {
public:
    enum class CustomisationType : int32_t { Seal = 0, EnvelopeBack = 1, Paper = 2, CategoryIcon = 3 };
    CustomisationType customisationType = CustomisationType::Seal;

protected:
    void OnLoaded() override;
};

class SetTextToReceivedLetter final : public ReceivedLetterPart {
protected:
    void OnLoaded() override;
};

class ShowReceivedLetterActionButtons final : public ReceivedLetterPart {
public:
    float delay = 2;

protected:
    void OnStateChanged(ReadReceivedLetterManager::State state) override;
};

class TriggerIdleEnvelopeAnimations final : public ReceivedLetterPart {
protected:
    void OnStateChanged(ReadReceivedLetterManager::State state) override;
};

} // namespace Orvane::Tessary::Rivivi
