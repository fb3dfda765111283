#pragma once
// The send-letter screen of the letters scene: the player picks a category, writes, chooses paper,
// envelope and seal, stamps the letter and posts it.
//   SceneModel              the flow's states and the letter being written; posts through the letters
//                           client and refreshes the letters manager after a success
//   SceneViewModel          maps the states onto the screen's containers and buttons, shows the
//                           waiting and error dialogs, makes the decoration choice buttons
//   DecorationItemButtonDisplayer   one choice button: its picture and its "chosen" overlay
//   LetterCategoryDisplay   the chosen category's writer-side title, description and icon
//   StampAnimationHelper    on the stamp animator's object: its sound and press events
//   RiviviShareSendingAnalytics     the share tap of this screen
//
// States: DoingNothing -> (start) SendLetterLoadingForStart while the manager loads -> ChooseCategory
// -> WriteMessage -> Decorate -> Stamping -> WaitingToSend -> Sending -> DoingNothing (sent) or
// WaitingToSend (refused; the letter is kept). Back goes one step in the writing states only; there is
// no way back while stamping, sending, loading or closed. Closed (the letters are closed) is final.
// A step asked for in the wrong state changes nothing and logs MismatchError.
//
// The letter is the player's own text: it leaves the device only in the send, and no breadcrumb or
// log line carries it.

#include "game/Model/Rivivi/Shared/Message.h"
#include "game/Rivivi/RiviviDataOverview.h"
#include "game/UI/OnButtonBase.h"
#include "platform/Async/Task.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"
#include "platform/Localization/StringTables.h"
#include "platform/Media/Animator.h"

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

class AudioHelper;
namespace Platform::Core {
class IClock;
}
namespace Platform::Engine::UI {
class Button;
class Image;
class InputField;
class LocalizedText;
class Text;
} // namespace Platform::Engine::UI
namespace Orvane::Tessary::Analytics {
class IService;
}
namespace Orvane::Tessary::Telemetry {
class IBackend;
}
namespace Orvane::Tessary::Network::Rivivi {
class IManager;
}
namespace Orvane::Tessary::UI::ModalClassic {
class IManager;
}
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}
namespace Orvane::Tessary::Rivivi {
class Manager;
namespace LetterCategories {
class SelectorController;
}
} // namespace Orvane::Tessary::Rivivi

namespace Orvane::Tessary::Rivivi::SendLetter {

class SceneModel final : public Platform::Engine::ComponentInstaller {
public:
    enum class State : int32_t {
        DoingNothing = 0,
        Closed = 1,
        SendLetterLoadingForStart = 2,
        SendLetterChooseCategory = 3,
        SendLetterWriteMessage = 4,
        SendLetterDecorate = 5,
        SendLetterStamping = 6,
        SendLetterWaitingToSend = 7,
        SendLetterSending = 8
    };
    static constexpr const char* TelemetryCategory = "Rivivi";
    static constexpr const char* MismatchError = "Send letter flow category mismatch 😱";

    void InstallBindings(Platform::DI::Container& container) override;
    void InjectDependencies(std::shared_ptr<Manager> manager,
                            std::shared_ptr<Network::Rivivi::IManager> client,
                            std::shared_ptr<RiviviDataOverview> catalogue,
                            std::shared_ptr<Telemetry::IBackend> telemetry,
                            std::shared_ptr<Analytics::IService> analytics,
                            Platform::DI::Optional<Platform::Core::IClock> clock);

    State CurrentState() const { return state_; }
    const Model::Rivivi::Shared::Message& Message() const { return message_; }
    int ActiveDecorationTabIndex() const { return activeTab_; }
    // The longest text the backend takes, in code points: the last status the manager read.
    int CharacterLimit() const;

    Platform::Event<>& OnStateChanged() { return onStateChanged_; }
    Platform::Event<>& OnMessageUpdated() { return onMessageUpdated_; }
    Platform::Event<>& OnActiveDecorationTabChanged() { return onActiveTabChanged_; }
    Platform::Event<>& OnNewSendLetterFlowStarted() { return onNewFlowStarted_; }
    Platform::Event<std::exception_ptr>& OnUserVisibleErrorOccurred() { return onUserVisibleError_; }

    void StartSendLetterFlow();
    void ChooseSendLetterCategory(Model::Rivivi::Shared::MessageCategory category);
    void UseSendLetterText(const std::string& text);
    void SetDecorationTab(int index);
    void DecorateWithPaper(int id);
    void DecorateWithEnvelope(int id);
    void DecorateWithSeal(int id);
    void StartStampAnimation();
    void FinishStampAnimation();
    Platform::Async::Task<void> SendLetterAndConcludeFlow();
    void GoBackInSendLetterFlow();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetState(State state);
    bool Expect(State state) const;
    void HandleRiviviRootStatusChanged();
    void SendFailed(std::exception_ptr error);

    std::shared_ptr<Manager> manager_;
    std::shared_ptr<Network::Rivivi::IManager> client_;
    std::shared_ptr<RiviviDataOverview> catalogue_;
    std::shared_ptr<Telemetry::IBackend> telemetry_;
    std::shared_ptr<Analytics::IService> analytics_;
    std::shared_ptr<Platform::Core::IClock> clock_;

    State state_ = State::DoingNothing;
    Model::Rivivi::Shared::Message message_;
    int activeTab_ = 0;
    Platform::Event<> onStateChanged_, onMessageUpdated_, onActiveTabChanged_, onNewFlowStarted_;
    Platform::Event<std::exception_ptr> onUserVisibleError_;
    Platform::Subscription status_;
};

class DecorationItemButtonDisplayer final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::GameObject> selectedOverlay;
    Platform::Engine::Ref<Platform::Engine::UI::Image> decorationSprite;

    void UseSprite(const std::string& sprite);
    void SetSelected(bool selected);
    bool IsSelected() const;
};

class LetterCategoryDisplay final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::UI::LocalizedText> categoryTitleDisplay,
        categoryDescriptionDisplay;
    Platform::Engine::Ref<Platform::Engine::UI::Image> categoryIcon;

    void SetData(const LetterCategoryObject& category);
};

class SceneViewModel final : public Platform::Engine::ComponentInstaller {
public:
    static constexpr const char* DoStampAnimation = "DoStampAnimation";
    // The stamp animator's state that the trigger plays.
    static constexpr const char* StampState = "Stamp";

    Platform::Engine::Ref<Platform::Engine::UI::Button> startSendLetterFlowButton;
    Platform::Engine::Ref<Platform::Engine::GameObject> sendLetterOuterContainer, chooseCategoryContainer,
        letterWritingContainer;
    Platform::Engine::Ref<LetterCategories::SelectorController> categorySelectController;
    std::vector<Platform::Engine::Ref<LetterCategoryDisplay>> selectedCategoryDisplays;
    Platform::Engine::Template letterExampleTemplate;
    std::vector<Platform::Engine::Ref<Platform::Engine::UI::Button>> backButtons;
    Platform::Engine::Ref<Platform::Engine::UI::Text> messageTextStatic;
    Platform::Engine::Ref<Platform::Engine::UI::InputField> messageTextInput;
    Platform::Engine::Ref<Platform::Engine::UI::Button> decorateButton;
    Platform::Engine::Ref<Platform::Engine::GameObject> letterDecorationTabContainer;
    std::vector<Platform::Engine::Ref<Platform::Engine::UI::Button>> decorationTabButtons;
    std::vector<Platform::Engine::Ref<Platform::Engine::GameObject>> decorationTabs;
    Platform::Engine::Template decorationItemButtonTemplate;
    Platform::Engine::Ref<Platform::Engine::UI::Image> messagePaper, messageEnvelope, messageSeal;
    Platform::Engine::Ref<Platform::Engine::UI::Button> stampButton;
    Platform::Engine::Ref<Platform::Media::Animator> stampAnimation;
    Platform::Engine::Ref<Platform::Engine::GameObject> messageStamp, sendMessageActions;
    Platform::Engine::Ref<Platform::Engine::UI::Button> screenshotButton, postLetterButton;

    Platform::Localization::LocalizedString loadingModalStringInitial, loadingModalStringSendLetter;
    Platform::Localization::LocalizedString serverErrorModalStringTitle, serverErrorModalStringDescription;
    Platform::Localization::LocalizedString riviviClosedModalStringTitle, riviviClosedModalStringDescription;
    Platform::Localization::LocalizedString exceededLimitModalStringTitle,
        exceededLimitModalStringDescription;
    Platform::Localization::LocalizedString inputErrorModalStringTitle, inputErrorModalStringDescription;
    Platform::Localization::LocalizedString unknownErrorModalStringTitle, unknownErrorModalStringDescription;

    void InstallBindings(Platform::DI::Container& container) override;
    void InjectDependencies(std::shared_ptr<SceneModel> model, std::shared_ptr<RiviviDataOverview> catalogue,
                            std::shared_ptr<UI::ModalClassic::IManager> dialogs,
                            std::shared_ptr<DependencyInjection::SceneObjectFactory> objects);

    // For the stamp animation's press point.
    void StampAnimationReachedPressPoint();
    bool LoadingModalIsVisible() const { return loadingModalIsVisible_; }
    // The choice button now marked for each kind (null for none).
    DecorationItemButtonDisplayer* CurrentPaperItemButton() const { return currentPaper_.Get(); }
    DecorationItemButtonDisplayer* CurrentEnvelopeItemButton() const { return currentEnvelope_.Get(); }
    DecorationItemButtonDisplayer* CurrentSealItemButton() const { return currentSeal_.Get(); }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    using Displayers = std::map<int, Platform::Engine::Ref<DecorationItemButtonDisplayer>>;
    void Wire();
    void CreateDecorationItemButtons();
    void HandleStateChange();
    void RefreshLoadingModal();
    void ShowLoadingModal(const Platform::Localization::LocalizedString& text);
    void DisplayErrorModal(std::exception_ptr error);
    void RefreshMessage();
    void RefreshActiveDecorationTab();
    void RefreshDecorateButton();
    void OpenLetterExample(const std::shared_ptr<const LetterCategoryObject>& category);

    std::shared_ptr<SceneModel> model_;
    std::shared_ptr<RiviviDataOverview> catalogue_;
    std::shared_ptr<UI::ModalClassic::IManager> dialogs_;
    std::shared_ptr<DependencyInjection::SceneObjectFactory> objects_;

    Displayers paperButtonDisplayers_, envelopeButtonDisplayers_, sealButtonDisplayers_;
    Platform::Engine::Ref<DecorationItemButtonDisplayer> currentPaper_, currentEnvelope_, currentSeal_;
    bool loadingModalIsVisible_ = false;
    bool wired_ = false;
    bool writingShown_ = false;
    std::vector<Platform::Subscription> buttons_, listening_;
};

class StampAnimationHelper final : public Platform::Engine::Component,
                                   public Platform::Media::IAnimationEventListener {
public:
    static constexpr const char* SoundEvent = "PlayStampSound";
    static constexpr const char* PressEvent = "DoStampPressed";

    void InjectDependencies(std::shared_ptr<SceneViewModel> view, Platform::DI::Optional<AudioHelper> audio);
    void PlayStampSound();
    void DoStampPressed();
    void OnAnimationEvent(const std::string& name) override;

private:
    std::shared_ptr<SceneViewModel> view_;
    std::shared_ptr<AudioHelper> audio_;
};

class RiviviShareSendingAnalytics final : public OnButtonBase {
public:
    void InjectDependencies(std::shared_ptr<SceneModel> model,
                            std::shared_ptr<Analytics::IService> analytics);

protected:
    void OnPressed() override;

private:
    std::shared_ptr<SceneModel> model_;
    std::shared_ptr<Analytics::IService> analytics_;
};

} // namespace Orvane::Tessary::Rivivi::SendLetter
