#pragma once
// The garden's incoming friend requests.
//   FriendRequestsController      the requests panel (an installer: the single one of the scene). Its
//                                 rows grow and never shrink during a visit; a refresh fills them from
//                                 the last to the first and hides the rows without a request. Before
//                                 the social status is held it shows nothing.
//   FriendRequestDisplay          one row: the requester's nickname, else its code (plain text); accept
//                                 hands the request to planting mode and fades the panel out; reject
//                                 shows the reject popup ("FriendName", "FriendCode")
//   BlockRejectModalController    the reject popup: plain rejection, rejection with a report (then the
//                                 report confirmation with "Nickname"), or dismissal
//   ChoosePlotPopupController     the accept popup of planting mode: submit is on while a plot is chosen;
//                                 closing leaves planting mode and fades the panel back in
//   MailboxNotificationController the mailbox icon: the new-request icon while a request waits
//
// The popups' operations put the loading screen in the garden's chain; once an operation ends, however
// it ends, a loading screen the chain still shows is hidden and destroyed (an error or the next screen
// has replaced it otherwise).

#include "game/Model/Social/FriendInfo.h"
#include "game/UI/DisplayableScreen/IDisplayableScreen.h"
#include "game/UI/Modal/IManager.h"
#include "platform/Async/Task.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform::Engine {
class GameObject;
namespace UI {
class Button;
class Text;
} // namespace UI
} // namespace Platform::Engine

namespace Orvane::Tessary {
namespace Social {
class IManager;
}
namespace DependencyInjection {
class SceneObjectFactory;
}
namespace PlayerState {
class SimpleData;
}
namespace UI {
class CanvasGroupDisplay;
}
} // namespace Orvane::Tessary

namespace Orvane::Tessary::FriendshipGarden {

class Controller;
class FriendRequestDisplay;

using GardenScreen = UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen>;
using GardenScreenRef = Platform::Engine::Ref<UI::DisplayableScreen::IDisplayableScreen>;

// The most code points of another player's name a row or popup shows.
constexpr size_t MaxShownNameLength = 24;
// The name shown for another player: the nickname, else the friend code; a longer one (it comes from
// outside) is cut to MaxShownNameLength code points, the last an ellipsis.
std::string ShownName(const Model::Social::FriendInfo& info);
// Hides and destroys the loading screen when the chain still shows it.
void CloseLoadingScreen(const std::shared_ptr<UI::Modal::IModalChain>& chain, const GardenScreenRef& loading);

class FriendRequestsController final : public Platform::Engine::ComponentInstaller {
public:
    Platform::Engine::Template friendRequestDisplay;
    Platform::Engine::Ref<Platform::Engine::GameObject> emptyRoot;
    Platform::Engine::Ref<Platform::Engine::GameObject> listRoot;
    Platform::Engine::Ref<Platform::Engine::GameObject> listContent;

    void InstallBindings(Platform::DI::Container& container) override;
    void InjectDependencies(std::shared_ptr<Social::IManager> social,
                            std::shared_ptr<DependencyInjection::SceneObjectFactory> factory);

    void Open();
    void Close();
    void Refresh();
    const std::vector<Platform::Engine::Ref<FriendRequestDisplay>>& SpawnedDisplays() const {
        return spawnedDisplays_;
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Social::IManager> social_;
    std::shared_ptr<DependencyInjection::SceneObjectFactory> factory_;
    std::vector<Platform::Engine::Ref<FriendRequestDisplay>> spawnedDisplays_;
    Platform::Engine::Ref<UI::CanvasGroupDisplay> canvasGroupDisplay_;
    Platform::SubscriptionBag subscriptions_;
};

class FriendRequestDisplay final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::UI::Text> friendNameField;
    GardenScreen confirmDenyPopup;

    void InjectDependencies(std::shared_ptr<Controller> garden,
                            Platform::DI::Optional<FriendRequestsController> requests);

    void Initialize(const Model::Social::FriendInfo& info);
    void AcceptRequest();
    void RejectRequest();
    const Model::Social::FriendInfo& Info() const { return friendInfo_; }

private:
    Platform::Engine::Ref<Controller> garden_;
    Platform::Engine::Ref<FriendRequestsController> requests_;
    Model::Social::FriendInfo friendInfo_;
};

class BlockRejectModalController final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<PlayerState::SimpleData> dataContainer;
    GardenScreen blockConfirmedPopup;

    void InjectDependencies(std::shared_ptr<Social::IManager> social,
                            Platform::DI::Optional<UI::DisplayableScreen::IDisplayableScreen> screen,
                            std::shared_ptr<Controller> garden,
                            std::shared_ptr<UI::Modal::IScreenTemplates> templates,
                            Platform::DI::Optional<PlayerState::SimpleData> data);

    void ReportBlockRequest();
    void ProceedWithNormalRejection();
    void DismissModal();

private:
    static Platform::Async::Task<void> Reject(std::shared_ptr<Social::IManager> social, std::string code,
                                              std::shared_ptr<UI::Modal::IModalChain> chain,
                                              GardenScreenRef loading);
    static Platform::Async::Task<void> Report(std::shared_ptr<Social::IManager> social, std::string code,
                                              std::string name, GardenScreen confirmed,
                                              std::shared_ptr<UI::Modal::IModalChain> chain,
                                              GardenScreenRef loading);
    std::string DataString(const std::string& key) const;

    std::shared_ptr<Social::IManager> social_;
    GardenScreenRef screen_;
    Platform::Engine::Ref<Controller> garden_;
    std::shared_ptr<UI::Modal::IScreenTemplates> templates_;
};

class ChoosePlotPopupController final : public Platform::Engine::ComponentInstaller,
                                        public UI::DisplayableScreen::ISubmittable {
public:
    Platform::Engine::Ref<Platform::Engine::UI::Button> submitButton;

    void InstallBindings(Platform::DI::Container& container) override;
    void InjectDependencies(std::shared_ptr<Controller> garden,
                            std::shared_ptr<UI::Modal::IScreenTemplates> templates,
                            Platform::DI::Optional<FriendRequestsController> requests);

    void Submit() override;
    void Close();
    void RefreshSubmitButton();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static Platform::Async::Task<void> Accept(Platform::Engine::Ref<Controller> garden,
                                              std::shared_ptr<UI::Modal::IModalChain> chain,
                                              GardenScreenRef loading);

    Platform::Engine::Ref<Controller> garden_;
    std::shared_ptr<UI::Modal::IScreenTemplates> templates_;
    Platform::Engine::Ref<FriendRequestsController> requests_;
    Platform::Subscription selected_;
};

class MailboxNotificationController final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::GameObject> defaultIcon;
    Platform::Engine::Ref<Platform::Engine::GameObject> newFriendRequestIcon;

    void InjectDependencies(std::shared_ptr<Social::IManager> social);
    void RefreshIcon();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Social::IManager> social_;
    Platform::SubscriptionBag subscriptions_;
};

} // namespace Orvane::Tessary::FriendshipGarden
