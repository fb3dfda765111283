#pragma once
// The send-gift panel that follows a featured-pot purchase: the buyer writes a short message to a
// player they do not know, signed with a name of their choice, and the backend passes the pot on.
//
//   LoadSendGiftTopInputPanel  the form: a message (one of DefaultSendTexts, drawn anew for each form)
//                              and the sender's name ("A Kind Stranger"); an empty input shows its error
//                              background and runs InputErrorCallback, both filled run
//                              InputSuccessCallback. Texts go up as typed, within their code-point limits.
//   LoadSendGiftBottomPanel    the finish bar: each press records "SendGift"; the first press on a device
//                              without "WarningShowed" (and a bar that has not shown it) opens the
//                              sensitive-information warning instead of sending
//   LoadSendGiftPanel          the panel: shows the pot, opens the form and the bar, and sends once:
//                              the form and bar fade and go, the scene flashes white, the confirmation
//                              opens, while the upload (UpdateUserData "GiftMessageText" and
//                              "GiftFromText", then the script "addPlayTag" {"tagName": "GiftPlayer"})
//                              runs on; an upload failure shows the "Error: Unable to connect" dialog

#include "game/Plants/LoadSelectPotScreen.h"
#include "platform/Async/Task.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>

class Item;
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}
namespace Orvane::Tessary::Network::AccountManager {
class IManager;
}
namespace Platform::Backend {
class IClient;
struct Error;
} // namespace Platform::Backend
namespace Platform::Engine {
class GameObject;
namespace UI {
class Button;
class Image;
class InputField;
class Toggle;
} // namespace UI
} // namespace Platform::Engine

class LoadSendGiftTopInputPanel final : public Platform::Engine::Component {
public:
    static const std::array<const char*, 5> DefaultSendTexts;
    static constexpr const char* DefaultFromText = "A Kind Stranger";
    static constexpr int MessageCharacterLimit = 150;
    static constexpr int FromCharacterLimit = 30;

    Platform::Engine::Ref<Platform::Engine::UI::InputField> MessageText;
    Platform::Engine::Ref<Platform::Engine::UI::InputField> FromText;
    Platform::Engine::Ref<Platform::Engine::GameObject> NormalMessageTextBackground;
    Platform::Engine::Ref<Platform::Engine::GameObject> NormalFromTextBackground;
    Platform::Engine::Ref<Platform::Engine::GameObject> ErrorMessageTextBackground;
    Platform::Engine::Ref<Platform::Engine::GameObject> ErrorFromTextBackground;
    std::function<void()> InputSuccessCallback;
    std::function<void()> InputErrorCallback;

    // (message, sender name) as typed.
    std::pair<std::string, std::string> GetUserInputTexts() const;
    void OnTextChanged(Platform::Engine::UI::InputField& input);

protected:
    void Start() override;
};

class LoadSendGiftBottomPanel final : public Platform::Engine::Component {
public:
    static constexpr const char* WarningShowedKey = "WarningShowed";

    Platform::Engine::Ref<Platform::Engine::UI::Button> FinishButton;
    // The sensitive-information warning: its LoadSendGiftWarning closes it.
    Platform::Engine::Template WarningTemplate;
    std::function<void()> SendGiftCallback;
    bool sensitivePopUpShown = false;

    void
    InjectDependencies(std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory);
    void FinishButtonPressed();
    void SetFinishButtonStatus(bool enabled);
    void BackButtonPressed() {}
    // The warning's button: stores "WarningShowed" when the toggle is on; this bar has shown it.
    void WarningClosed(bool doNotShowAgain);

private:
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
};

// The warning popup's root: child 0 the dim background, child 1 the dialog with the toggle and button.
class LoadSendGiftWarning final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::UI::Toggle> DoNotShowAgainToggle;
    Platform::Engine::Ref<LoadSendGiftBottomPanel> Bar;
    void ButtonPressed();
};

class LoadSendGiftPanel final : public SendGiftPanelBase {
public:
    static constexpr const char* ErrorTitle = "Error: Unable to connect";
    static constexpr const char* ErrorDescription =
        "We ran into an unknown connection issue while trying to send your message. Please take a screenshot "
        "of the <b>full error message</b> and <b>Contact Support</b> with it so we can help!";
    static constexpr const char* MessageKey = "GiftMessageText";
    static constexpr const char* FromKey = "GiftFromText";
    static constexpr const char* TagScript = "addPlayTag";
    static constexpr const char* GiftTag = "GiftPlayer";
    static constexpr double FormFadeSeconds = 0.7;
    static constexpr double FlashSeconds = 1.5;

    Platform::Engine::Ref<Platform::Engine::UI::Image> PotImage;
    Platform::Engine::Ref<Platform::Engine::GameObject> GiftDescriptionBottomPanel;
    Platform::Engine::Ref<Platform::Engine::GameObject> GiftImage;
    Platform::Engine::Template InputPanelTemplate;
    Platform::Engine::Template FinishBarTemplate;
    Platform::Engine::Template WhitePanelTemplate;
    Platform::Engine::Template ConfirmationPopupTemplate;
    Platform::Engine::Template ErrorDialogTemplate;
    std::shared_ptr<::Item> potToSend;

    void
    InjectDependencies(std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory,
                       Platform::DI::Optional<Orvane::Tessary::Network::AccountManager::IManager> accounts,
                       Platform::DI::Optional<Platform::Backend::IClient> client);

    void DisplayPotImage(const std::shared_ptr<::Item>& pot) override;
    void GiftButtonPressed();
    void SendGift();
    // The confirmation's button: the popup and the whole panel go.
    void ConfirmationClosed();

    bool Sent() const { return sent_; }

private:
    static Platform::Async::Task<void> Upload(Platform::Engine::Ref<LoadSendGiftPanel> self,
                                              std::string message, std::string from);
    void ShowUploadError(const Platform::Backend::Error& error);
    void Flash();

    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
    std::shared_ptr<Orvane::Tessary::Network::AccountManager::IManager> accounts_;
    std::shared_ptr<Platform::Backend::IClient> client_;
    Platform::Engine::Ref<LoadSendGiftTopInputPanel> form_;
    Platform::Engine::Ref<LoadSendGiftBottomPanel> bar_;
    Platform::Engine::Ref<Platform::Engine::GameObject> confirmation_;
    bool sent_ = false;
};
