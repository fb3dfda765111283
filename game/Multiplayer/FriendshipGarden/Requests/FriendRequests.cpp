/*
 * Shows the garden's incoming friend requests and carries the player's answer to the social
 * service. The panel and the mailbox icon reread the request list from the shared social manager
 * on its events. A row hands its request to planting mode, or passes it as two strings to the
 * reject popup, which reads them back under the same keys. The popups' operations put up a loading
 * screen, await the service in a static coroutine, then clear that screen if it is still current.
 * The panel and the mailbox subscribe through the injected manager, so injection must come before
 * enabling.
 */
#include "game/Multiplayer/FriendshipGarden/Requests/FriendRequests.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Multiplayer/FriendshipGarden/Controller.h"
#include "game/PlayerState/SimpleData.h"
#include "game/Social/IManager.h"
#include "game/UI/CanvasGroupDisplay.h"
#include "platform/DI/Container.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Text/Utf8.h"

namespace Orvane::Tessary::FriendshipGarden {

namespace Engine = Platform::Engine;

std::string ShownName(const Model::Social::FriendInfo& info) {
    // Only a missing nickname falls back to the code; one that is present but empty is returned as
    // it is.
    const std::string& name = info.Nickname ? *info.Nickname : info.FriendCode;
    // Counts code points, not bytes, so accented names get the same room as plain ones.
    if (Platform::Text::Utf8::CodePointCount(name) <= MaxShownNameLength)
        return name;
    // One place is given up for the ellipsis: a name of 30 code points becomes 23 of them plus the
    // ellipsis, 24 in all.
    return Platform::Text::Utf8::Truncate(name, MaxShownNameLength - 1) + "\u2026";
}

void CloseLoadingScreen(const std::shared_ptr<UI::Modal::IModalChain>& chain,
                        const GardenScreenRef& loading) {
    auto* screen = loading.Get();
    // The comparison is by identity, so a confirmation or error that has taken the loading
    // screen's place stays up. A loading screen that is already gone ends here too.
    if (!screen || !chain || chain->CurrentModal().Get() != screen)
        return;
    screen->HideAndDestroy();
}

// ------------------------------------------------------------------ the panel

void FriendRequestsController::InstallBindings(Platform::DI::Container& container) {
    container.Bind<FriendRequestsController>().FromInstance(Engine::NonOwning(*this));
}

void FriendRequestsController::InjectDependencies(
    std::shared_ptr<Social::IManager> social,
    std::shared_ptr<DependencyInjection::SceneObjectFactory> factory) {
    social_ = std::move(social);
    factory_ = std::move(factory);
}

void FriendRequestsController::Awake() {
    canvasGroupDisplay_ = Engine::Ref<UI::CanvasGroupDisplay>(GetComponent<UI::CanvasGroupDisplay>());
}

void FriendRequestsController::OnEnable() {
    // Fills the panel from what is already held, so it does not have to wait for the next event.
    Refresh();
    subscriptions_ += social_->FriendsListLoaded().Add([this] { Refresh(); });
    subscriptions_ += social_->FriendsListUpdated().Add([this] { Refresh(); });
}

void FriendRequestsController::OnDisable() {
    // The handlers capture this panel, and OnEnable adds them anew each time; without the
    // clearing, a second showing would refresh twice for each event.
    subscriptions_.Clear();
}

void FriendRequestsController::Open() {
    if (auto* display = canvasGroupDisplay_.Get())
        display->Show().Forget();
}

void FriendRequestsController::Close() {
    if (auto* display = canvasGroupDisplay_.Get())
        display->Hide().Forget();
}

void FriendRequestsController::Refresh() {
    // Until data has been fetched, the rows and both roots stay exactly as they are.
    if (!social_ || !social_->HasFetchedData())
        return;
    const auto& requests = social_->IncomingRequests();
    auto* content = listContent.Get();
    // Tops the rows up to the number of requests: with one row and three requests it makes two,
    // with three rows and one request none. Without a content object no row is made, and the loop
    // below copes because it walks the rows, not the requests.
    while (content && spawnedDisplays_.size() < requests.size()) {
        auto& row =
            factory_->Instantiate<FriendRequestDisplay>(friendRequestDisplay, content->GetTransform());
        // Each row by its place, so a tap or a test names one.
        row.GetGameObject().SetName(friendRequestDisplay.Name() + std::to_string(spawnedDisplays_.size()));
        // Added only after naming, so the size used in the name is the row's own index, 0 for the
        // first.
        spawnedDisplays_.emplace_back(&row);
    }
    const bool none = requests.empty();
    if (auto* empty = emptyRoot.Get())
        empty->SetActive(none);
    if (auto* list = listRoot.Get())
        list->SetActive(!none);
    // Rows are not touched on this path; they keep their last request and active flag until a
    // refresh that has requests.
    if (none)
        return;
    // The index is unsigned, so it is tested before it is lowered: three rows give 2, 1, 0 and no
    // rows give no pass. With three rows and one request, rows 2 and 1 are hidden and row 0 is
    // filled.
    for (size_t i = spawnedDisplays_.size(); i-- > 0;) {
        auto* row = spawnedDisplays_[i].Get();
        if (!row)
            continue;
        const bool shown = i < requests.size();
        row->GetGameObject().SetActive(shown);
        if (shown)
            row->Initialize(requests[i]);
    }
}

// ------------------------------------------------------------------ one row

void FriendRequestDisplay::InjectDependencies(std::shared_ptr<Controller> garden,
                                              Platform::DI::Optional<FriendRequestsController> requests) {
    garden_ = Engine::Ref<Controller>(garden.get());
    requests_ = Engine::Ref<FriendRequestsController>(requests.Ptr().get());
}

void FriendRequestDisplay::Initialize(const Model::Social::FriendInfo& info) {
    // The row keeps its own copy, so a tap acts on the request it shows even if the manager's list
    // has changed since.
    friendInfo_ = info;
    if (auto* text = friendNameField.Get()) {
        // Another player chose this text, so markup in it must appear as typed characters and not
        // as formatting.
        text->SetRichText(false);
        text->SetText(ShownName(info));
    }
}

void FriendRequestDisplay::AcceptRequest() {
    auto* garden = garden_.Get();
    if (!garden)
        return;
    // Without a garden neither step happens, and the panel stays open with the request still on
    // it.
    garden->EnterPlantingMode(PlantingModeInstructions{friendInfo_});
    if (auto* requests = requests_.Get())
        requests->Close();
}

void FriendRequestDisplay::RejectRequest() {
    auto* garden = garden_.Get();
    if (!garden || !garden->ModalChain())
        return;
    auto shown = garden->ModalChain()->SetModalWithSimpleData(confirmDenyPopup);
    if (auto* data = shown.Data.Get()) {
        // The name is cut for display, while the code below goes in whole because it is what the
        // service receives. Both are written after the popup is put up, so the popup must not read
        // them while it is being set up.
        data->Strings.Set("FriendName", ShownName(friendInfo_));
        data->Strings.Set("FriendCode", friendInfo_.FriendCode);
    }
}

// ------------------------------------------------------------------ the reject popup

void BlockRejectModalController::InjectDependencies(
    std::shared_ptr<Social::IManager> social,
    Platform::DI::Optional<UI::DisplayableScreen::IDisplayableScreen> screen,
    std::shared_ptr<Controller> garden, std::shared_ptr<UI::Modal::IScreenTemplates> templates,
    Platform::DI::Optional<PlayerState::SimpleData> data) {
    social_ = std::move(social);
    screen_ = GardenScreenRef(screen.Ptr().get());
    garden_ = Engine::Ref<Controller>(garden.get());
    templates_ = std::move(templates);
    // A container already assigned on the component wins; the injected one only fills a gap.
    if (!dataContainer.Get() && data)
        dataContainer = Engine::Ref<PlayerState::SimpleData>(data.Ptr().get());
}

std::string BlockRejectModalController::DataString(const std::string& key) const {
    auto* data = dataContainer.Get();
    // Without a container the answer is an empty string, which the callers pass on unchecked.
    return data ? data->TryGetString(key).value : std::string();
}

void BlockRejectModalController::ProceedWithNormalRejection() {
    auto* garden = garden_.Get();
    if (!garden || !garden->ModalChain())
        return;
    const auto& chain = garden->ModalChain();
    auto loading = chain->SetModal(templates_->LoadingTemplate());
    Reject(social_, DataString("FriendCode"), chain, loading).Forget();
}

void BlockRejectModalController::ReportBlockRequest() {
    auto* garden = garden_.Get();
    if (!garden || !garden->ModalChain())
        return;
    const auto& chain = garden->ModalChain();
    // Both strings are taken out before the loading screen takes over the chain, so the report no
    // longer depends on this popup's data.
    std::string code = DataString("FriendCode");
    std::string name = DataString("FriendName");
    auto loading = chain->SetModal(templates_->LoadingTemplate());
    Report(social_, std::move(code), std::move(name), blockConfirmedPopup, chain, loading).Forget();
}

void BlockRejectModalController::DismissModal() {
    if (auto* screen = screen_.Get())
        screen->HideAndDestroy();
}

// Static, with its arguments taken by value: they live in the coroutine's frame, so the call can
// finish after the popup has been destroyed. Report and Accept follow the same pattern.
Platform::Async::Task<void> BlockRejectModalController::Reject(std::shared_ptr<Social::IManager> social,
                                                               std::string code,
                                                               std::shared_ptr<UI::Modal::IModalChain> chain,
                                                               GardenScreenRef loading) {
    co_await social->RejectFriendRequest(std::move(code));
    CloseLoadingScreen(chain, loading);
}

Platform::Async::Task<void> BlockRejectModalController::Report(std::shared_ptr<Social::IManager> social,
                                                               std::string code, std::string name,
                                                               GardenScreen confirmed,
                                                               std::shared_ptr<UI::Modal::IModalChain> chain,
                                                               GardenScreenRef loading) {
    const bool reported = co_await social->ReportUser(std::move(code));
    if (!reported) {
        // A player already reported this run answers false without an error screen: the loading
        // screen would otherwise stay and block the garden.
        CloseLoadingScreen(chain, loading);
        co_return;
    }
    // The confirmation takes the loading screen's place in the chain, so success needs no separate
    // close.
    auto shown = chain->SetModalWithSimpleData(confirmed);
    if (auto* data = shown.Data.Get())
        data->Strings.Set("Nickname", name);
}

// ------------------------------------------------------------------ choosing a plot

void ChoosePlotPopupController::InstallBindings(Platform::DI::Container& container) {
    // The same instance is bound under the interface as well as its own type, so whoever resolves
    // ISubmittable reaches this Submit.
    container.Bind<UI::DisplayableScreen::ISubmittable>().FromInstance(
        std::shared_ptr<UI::DisplayableScreen::ISubmittable>(Engine::NonOwning(*this)));
    container.Bind<ChoosePlotPopupController>().FromInstance(Engine::NonOwning(*this));
}

void ChoosePlotPopupController::InjectDependencies(
    std::shared_ptr<Controller> garden, std::shared_ptr<UI::Modal::IScreenTemplates> templates,
    Platform::DI::Optional<FriendRequestsController> requests) {
    garden_ = Engine::Ref<Controller>(garden.get());
    templates_ = std::move(templates);
    requests_ = Engine::Ref<FriendRequestsController>(requests.Ptr().get());
}

void ChoosePlotPopupController::OnEnable() {
    if (auto* garden = garden_.Get())
        selected_ = garden->OnPlotSelectedForFriendAcceptChanged().Add([this] { RefreshSubmitButton(); });
    // The event only tells of later changes, so the button's first state is set here.
    RefreshSubmitButton();
}

void ChoosePlotPopupController::OnDisable() {
    selected_ = {};
}

void ChoosePlotPopupController::RefreshSubmitButton() {
    auto* button = submitButton.Get();
    auto* garden = garden_.Get();
    // The index -1 stands for no chosen plot; 0 is a choice like the others, so the test must not
    // be for a nonzero index.
    if (button)
        button->SetInteractable(garden && garden->PlantModeIndex() != -1);
}

void ChoosePlotPopupController::Submit() {
    auto* garden = garden_.Get();
    if (!garden || !garden->ModalChain())
        return;
    const auto& chain = garden->ModalChain();
    auto loading = chain->SetModal(templates_->LoadingTemplate());
    Accept(garden_, chain, loading).Forget();
}

Platform::Async::Task<void> ChoosePlotPopupController::Accept(Engine::Ref<Controller> garden,
                                                              std::shared_ptr<UI::Modal::IModalChain> chain,
                                                              GardenScreenRef loading) {
    // The reference is looked up again here; if the garden is gone, only the loading screen is
    // dealt with.
    if (auto* g = garden.Get())
        co_await g->AcceptPlantModeTargetInPlot();
    CloseLoadingScreen(chain, loading);
}

// Undoes what accepting a row did: planting mode ends, then the panel that the row closed comes
// back. Submit does not pass through here.
void ChoosePlotPopupController::Close() {
    if (auto* garden = garden_.Get())
        garden->ExitPlantingMode();
    if (auto* requests = requests_.Get())
        requests->Open();
}

// ------------------------------------------------------------------ the mailbox icon

void MailboxNotificationController::InjectDependencies(std::shared_ptr<Social::IManager> social) {
    social_ = std::move(social);
}

void MailboxNotificationController::OnEnable() {
    subscriptions_ += social_->FriendsListUpdated().Add([this] { RefreshIcon(); });
    subscriptions_ += social_->OnIsFetchingDataChanged().Add([this] { RefreshIcon(); });
    RefreshIcon();
}

void MailboxNotificationController::OnDisable() {
    subscriptions_.Clear();
}

void MailboxNotificationController::RefreshIcon() {
    // Until the status has been fetched the default icon shows, since an unknown list counts as no
    // request. The two icons get opposite states from this one value.
    const bool waiting = social_ && social_->HasFetchedData() && !social_->IncomingRequests().empty();
    if (auto* icon = newFriendRequestIcon.Get())
        icon->SetActive(waiting);
    if (auto* icon = defaultIcon.Get())
        icon->SetActive(!waiting);
}

} // namespace Orvane::Tessary::FriendshipGarden
