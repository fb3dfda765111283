/*
 * Shows hint marks until they are used and remembers the used ones in the game state. A mark
 * reports its use to the controller, which adds the id to the saved list. The controller hides
 * marks by a copy of that list taken in Awake, before anything in this visit can add to it through
 * OnEnable, and so a mark stored by Refresh remains visible for now. Both classes switch
 * themselves off outside experiment group 1.
 */
#include "game/Multiplayer/FriendshipGarden/Breadcrumbs.h"

#include "game/Hub/IPlantCardRepository.h"
#include "game/Multiplayer/FriendshipGarden/Controller.h"
#include "game/PlayerState/IExperiments.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/Social/IManager.h"
#include "platform/DI/Container.h"
#include "platform/Engine/GameObject.h"

#include <algorithm>
#include <set>

namespace Orvane::Tessary::FriendshipGarden {

namespace Engine = Platform::Engine;

namespace {

// Without an experiments service the answer is no. Only group 1 counts here, while the garden
// controller starts its reduced dialogue for any group other than 0.
bool InReducedFlowGroupOne(const std::shared_ptr<PlayerState::IExperiments>& experiments) {
    return experiments && experiments->GroupForVariable(Controller::ReducedFtueExperiment) == 1;
}

} // namespace

// ------------------------------------------------------------------ one mark

void Breadcrumb::InjectDependencies(std::shared_ptr<BreadcrumbController> controller,
                                    Platform::DI::Optional<Controller> garden,
                                    std::shared_ptr<PlayerState::IExperiments> experiments) {
    controller_ = Engine::Ref<BreadcrumbController>(controller.get());
    garden_ = Engine::Ref<Controller>(garden.get());
    experiments_ = std::move(experiments);
}

void Breadcrumb::OnEnable() {
    if (!InReducedFlowGroupOne(experiments_)) {
        GetGameObject().SetActive(false);
        return;
    }
    if (auto* garden = garden_.Get()) {
        // The event tells of changes only, so the current state is also read below; a flow already
        // running at this point would otherwise leave the image showing.
        ftueChanged_ =
            garden->ExperimentalFtueStateChanged().Add([this](bool inFtue) { SetAllowShow(!inFtue); });
        SetAllowShow(!garden->ExperimentalInFtue());
    }
}

void Breadcrumb::OnDisable() {
    // The handler captures this, so it must not stay subscribed while the mark is disabled.
    ftueChanged_.Reset();
}

// Only the image is switched, not the mark's own object. Deactivating the object would run
// OnDisable and drop the subscription that brings the image back when the flow ends.
void Breadcrumb::SetAllowShow(bool allow) {
    allowShow_ = allow;
    if (auto* i = image.Get())
        i->SetActive(allow);
}

void Breadcrumb::MarkAsSeen() {
    if (!GetGameObject().ActiveInHierarchy())
        return;
    // Stored before the object is deactivated. Without a controller the mark still disappears, but
    // nothing is saved.
    if (auto* c = controller_.Get())
        c->MarkSeen(*this);
    GetGameObject().SetActive(false);
}

// ------------------------------------------------------------------ the controller

void BreadcrumbController::InstallBindings(Platform::DI::Container& container) {
    container.Bind<BreadcrumbController>().FromInstance(Engine::NonOwning(*this));
}

void BreadcrumbController::InjectDependencies(std::shared_ptr<IPlantCardHost> game,
                                              std::shared_ptr<PlayerState::IExperiments> experiments,
                                              std::shared_ptr<Social::IManager> social) {
    game_ = std::move(game);
    experiments_ = std::move(experiments);
    social_ = std::move(social);
}

void BreadcrumbController::Awake() {
    if (!InReducedFlowGroupOne(experiments_)) {
        SetEnabled(false);
        return;
    }
    // What this visit marks stays up until the next one.
    if (game_)
        seenAtOpening_ = game_->GameState().FGBreadcrumbsSeen;
}

void BreadcrumbController::Start() {
    if (!seenAtOpening_)
        return;
    // With ids 1, 2 and 3 and a stored list of 1 and 3, only mark 2 stays and the controller
    // remains enabled. Empty references are skipped and do not count as visible.
    bool allHidden = true;
    for (const auto& ref : breadcrumbs)
        if (auto* b = ref.Get()) {
            if (std::find(seenAtOpening_->begin(), seenAtOpening_->end(), b->id) != seenAtOpening_->end())
                b->GetGameObject().SetActive(false);
            else
                allHidden = false;
        }
    if (allHidden)
        SetEnabled(false);
}

void BreadcrumbController::OnEnable() {
    if (!social_)
        return;
    subscriptions_ += social_->FriendsListUpdated().Add([this] { Refresh(); });
    subscriptions_ += social_->OnIsFetchingDataChanged().Add([this] { Refresh(); });
    // Run once directly, since the data may have been fetched before these subscriptions existed.
    Refresh();
}

void BreadcrumbController::OnDisable() {
    subscriptions_.Clear();
}

void BreadcrumbController::Refresh() {
    // A request waiting is reason enough: the mark stays up until the garden is next opened.
    if (social_ && social_->HasFetchedData() && !social_->IncomingRequests().empty())
        if (auto* mark = incomingRequests.Get())
            MarkSeen(*mark);
}

bool BreadcrumbController::Seen(int32_t id) const {
    if (!game_)
        return false;
    // Reads the live list, including what this visit added, unlike the copy used by Start.
    const auto& seen = game_->GameState().FGBreadcrumbsSeen;
    return seen && std::find(seen->begin(), seen->end(), id) != seen->end();
}

void BreadcrumbController::MarkSeen(const Breadcrumb& breadcrumb) {
    // Refresh can come here on every social update; this test keeps the id from being stored twice
    // and the state from being saved again each time.
    if (!game_ || Seen(breadcrumb.id))
        return;
    auto& seen = game_->GameState().FGBreadcrumbsSeen;
    // The list is optional in the state and is created with the first mark seen.
    if (!seen)
        seen.emplace();
    seen->push_back(breadcrumb.id);
    game_->SaveGameState();
}

std::vector<std::string> BreadcrumbController::Validate() const {
    std::set<int32_t> ids;
    // Insertion fails on a repeated id, and the first repeat ends the check with a single error.
    // Empty references are ignored.
    for (const auto& ref : breadcrumbs)
        if (auto* b = ref.Get(); b && !ids.insert(b->id).second)
            return {NonUniqueIdsError};
    return {};
}

} // namespace Orvane::Tessary::FriendshipGarden
