#pragma once
// The garden screens' friend controls. Each reads the keyed data of its screen when the data is bound
// (Start); without what it needs it logs its error line, disables itself and ignores taps.
//   FindFriendButton                     on the friend-request screen: on while the code field has text;
//                                        a tap sends a request for the typed code at "GardenSpot"
//   ShowInviteFriendModal                the invite screen with the player's code and flower skin
//   CancelFriendRequestButton            on the pending-request screen: cancels the request
//   RemoveFriendButton                   on the friend and character details: the remove confirmation
//   FriendRemoveConfirmation             Vuzu: the OnNPCFriendRemoved signal; anyone else: the
//                                        block-or-remove screen
//   FriendBlockConfirmation              remove only, or remove with a block and a report (then the
//                                        blocked-and-reported screen)
//   FriendBlockedAndReportedConfirmation closes, or opens a help-desk conversation
//   FriendRequestDenyConfirmation        the block confirmation of an incoming request
//
// A control that puts the loading screen in a chain closes it when its operation ends and the chain
// still shows it. The codes and names are other players' data: plain text everywhere.

#include "game/Multiplayer/FriendshipGarden/Requests/FriendRequests.h"
#include "platform/Async/Task.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <functional>
#include <memory>
#include <string>

namespace Platform::DI {
class SignalBus;
}
namespace Platform::Engine::UI {
class Button;
class InputField;
} // namespace Platform::Engine::UI
namespace Orvane::Tessary::Social {
class IManager;
}

namespace Orvane::Tessary::FriendshipGarden {

// The code field's limit, in code points.
constexpr int FriendCodeFieldLimit = 16;

// The base of the controls: the screen's data, its chain, the loading screen and the disabling.
class FriendControl : public Platform::Engine::Component {
public:
    void InjectDependencies(std::shared_ptr<Social::IManager> social, std::shared_ptr<Controller> garden,
                            std::shared_ptr<UI::Modal::IScreenTemplates> templates,
                            Platform::DI::Optional<PlayerState::SimpleData> data,
                            Platform::DI::Optional<Platform::DI::SignalBus> signalBus,
                            Platform::DI::Optional<UI::DisplayableScreen::IDisplayableScreen> screen);
    bool Usable() const { return usable_; }

protected:
    void Start() override;
    // Reads the data; false disables the control with its error line.
    virtual bool ReadData() = 0;
    virtual std::string MissingDataError() const = 0;
    // The confirmation screens' line: the class name, then the fixed words.
    static std::string RequiredDataError(const char* className);

    std::string String(const std::string& key) const;
    bool Has(const std::string& key) const;
    bool Flag(const std::string& key) const;
    // The data's "ModalChain" (null without one).
    std::shared_ptr<UI::Modal::IModalChain> DataChain() const;
    // Shows the template on the chain with the given strings.
    PlayerState::SimpleData* Show(const std::shared_ptr<UI::Modal::IModalChain>& chain,
                                  const GardenScreen& screen,
                                  std::initializer_list<std::pair<const char*, std::string>> strings);
    GardenScreenRef ShowLoading(const std::shared_ptr<UI::Modal::IModalChain>& chain);
    // Shows the loading screen, then starts the operation (after, so that what the operation shows at
    // once lands above it), and closes the loading screen when the operation ends.
    void WithLoading(const std::shared_ptr<UI::Modal::IModalChain>& chain,
                     const std::function<Platform::Async::Task<void>()>& operation);

    std::shared_ptr<Social::IManager> social_;
    Platform::Engine::Ref<Controller> garden_;
    std::shared_ptr<UI::Modal::IScreenTemplates> templates_;
    Platform::Engine::Ref<PlayerState::SimpleData> data_;
    std::shared_ptr<Platform::DI::SignalBus> signalBus_;
    GardenScreenRef screen_;
    bool usable_ = false;
};

// A control on a button of its own object.
class FriendButtonControl : public FriendControl {
protected:
    void Awake() override;
    virtual void OnTap() = 0;
    Platform::Engine::UI::Button* OwnButton() const { return button_.Get(); }

private:
    Platform::Engine::Ref<Platform::Engine::UI::Button> button_;
    Platform::Subscription click_;
};

class FindFriendButton final : public FriendButtonControl {
public:
    static constexpr const char* Error =
        "FindFriendButton used without required data being set correctly! Disabling...";
    Platform::Engine::Ref<Platform::Engine::UI::InputField> friendCodeField;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool ReadData() override;
    std::string MissingDataError() const override { return Error; }
    void OnTap() override;

private:
    void Follow(const std::string& text);
    int gardenSpot_ = -1;
    Platform::Subscription changed_;
};

class ShowInviteFriendModal final : public FriendButtonControl {
public:
    GardenScreen inviteTemplate;
    std::string fallbackSkin = "Poppy";

protected:
    bool ReadData() override { return true; }
    std::string MissingDataError() const override { return {}; }
    void OnTap() override;
};

class CancelFriendRequestButton final : public FriendButtonControl {
public:
    static constexpr const char* Error =
        "CancelFriendRequestButton used without required data being set correctly! Disabling...";

protected:
    bool ReadData() override;
    std::string MissingDataError() const override { return Error; }
    void OnTap() override;
};

class RemoveFriendButton final : public FriendButtonControl {
public:
    static constexpr const char* Error =
        "RemoveFriendButton enabled but is missing required data! Disabling...";
    GardenScreen removeConfirmation;

protected:
    bool ReadData() override;
    std::string MissingDataError() const override { return Error; }
    void OnTap() override;
};

class FriendRemoveConfirmation final : public FriendControl {
public:
    GardenScreen blockOrRemove;
    void OnRemove();

protected:
    bool ReadData() override;
    std::string MissingDataError() const override { return RequiredDataError("FriendRemoveConfirmation"); }
};

class FriendBlockConfirmation final : public FriendControl {
public:
    GardenScreen blockedAndReported;
    void OnDoRemoveDontBlock();
    void OnBlockAndReport();

protected:
    bool ReadData() override;
    std::string MissingDataError() const override { return RequiredDataError("FriendBlockConfirmation"); }

private:
    static Platform::Async::Task<void> Block(std::shared_ptr<Social::IManager> social, std::string code,
                                             std::string nickname, GardenScreen next,
                                             std::shared_ptr<UI::Modal::IModalChain> chain,
                                             GardenScreenRef loading);
};

class FriendBlockedAndReportedConfirmation final : public FriendControl {
public:
    void CloseModal();
    void Confirmed() { CloseModal(); }
    void ContactSupport();

protected:
    bool ReadData() override;
    std::string MissingDataError() const override {
        return RequiredDataError("FriendBlockedAndReportedConfirmation");
    }
};

class FriendRequestDenyConfirmation final : public FriendControl {
public:
    GardenScreen blockConfirmation;
    void Confirm();

protected:
    bool ReadData() override;
    std::string MissingDataError() const override {
        return RequiredDataError("FriendRequestDenyConfirmation");
    }
};

} // namespace Orvane::Tessary::FriendshipGarden
