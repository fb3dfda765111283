/*
 * Shows the boosts friends have sent when the player enters the friendship garden. OnEnable waits
 * for the plots, then Populate fetches boosts if none are left over, reports them and starts the
 * bounces, the effects and the stickers. Effects form a chain: SpawnGardenEffect listens for the
 * end of an animation, and OnAnimationComplete takes the next id from the queue. Stickers run
 * beside it, leaving their queue as each plot's container reports them shown. Both share the
 * ReceivedBoosts queues, which can outlive this controller, so code after an await must test that
 * the controller still exists.
 */
#include "game/Multiplayer/FriendshipGarden/BlossomBoosts/Controller.h"

#include "game/Analytics/Events/FriendshipGarden.h"
#include "game/Analytics/IService.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Multiplayer/FriendshipGarden/BlossomBoosts/StickerContainer.h"
#include "game/Multiplayer/FriendshipGarden/Controller.h"
#include "game/Multiplayer/FriendshipGarden/FriendshipPlot.h"
#include "game/Network/BlossomBoosts/IManager.h"
#include "game/Social/IManager.h"
#include "platform/Core/Console.h"
#include "platform/DI/Container.h"
#include "platform/Engine/GameObject.h"
#include "platform/Media/Skeleton.h"

#include <algorithm>
#include <random>
#include <set>

namespace Orvane::Tessary::BlossomBoosts {

namespace Engine = Platform::Engine;
using Platform::Core::Console;

Controller::Controller() {
    // The engine sits behind a shared pointer so that copies of the function share one random
    // sequence and the lambda can advance it.
    randomIndex = [engine = std::make_shared<std::mt19937>(std::random_device{}())](size_t count) -> size_t {
        // The distribution includes both ends: a count of 3 gives 0, 1 or 2. Zero is handled first
        // because count - 1 would wrap to the largest size_t.
        return count == 0 ? 0 : std::uniform_int_distribution<size_t>(0, count - 1)(*engine);
    };
}

void Controller::InstallBindings(Platform::DI::Container& container) {
    // The container gets a pointer without ownership; the scene object keeps its own lifetime.
    container.Bind<Controller>().FromInstance(Engine::NonOwning(*this));
}

void Controller::InjectDependencies(std::shared_ptr<DependencyInjection::SceneObjectFactory> factory,
                                    std::shared_ptr<FriendshipGarden::Controller> garden,
                                    Platform::DI::Optional<Social::IManager> social,
                                    Platform::DI::Optional<Analytics::IService> analytics,
                                    Platform::DI::Optional<Network::BlossomBoosts::IManager> client,
                                    Platform::DI::Optional<ReceivedBoosts> received) {
    factory_ = std::move(factory);
    // Held as a Ref, which can turn empty when the garden goes, so each use tests garden_ first.
    garden_ = Platform::Engine::Ref<std::remove_reference_t<decltype(*garden)>>(garden.get());
    social_ = social.Ptr();
    analytics_ = analytics.Ptr();
    client_ = client.Ptr();
    // Without a binding the queues made by the member initialiser stay, so received_ is not
    // replaced by null.
    if (received)
        received_ = received.Ptr();
}

void Controller::OnEnable() {
    if (!garden_)
        return;
    // A visit that plants an accepted friend's flower skips the boosts.
    garden_->OnPotsPopulatedOrNow([self = Engine::Ref<Controller>(this)] {
        // Planting mode is read when the plots are ready, not when the callback is registered, and
        // the Ref covers a controller that has gone by then.
        if (auto* c = self.Get(); c && c->garden_ && !c->garden_->PlantingMode())
            c->PopulateEffectsQueue();
    });
}

void Controller::OnDestroy() {
    // What is still queued stays for the next visit; only this scene's callbacks end.
    completion_.Reset();
    // The handlers hold a plain this, so their subscriptions must end before the controller does.
    stickerSubscriptions_.clear();
}

// ------------------------------------------------------------------ received boosts

void Controller::PopulateEffectsQueue() {
    Populate(Engine::Ref<Controller>(this)).Forget();
}

// Static and given a Ref, because the controller may be destroyed while the request is running; a
// member coroutine would carry on with a dead this.
Platform::Async::Task<void> Controller::Populate(Engine::Ref<Controller> self) {
    // This own share of the queues lets the collected boosts be stored even after the controller
    // is gone.
    auto received = self->received_;
    // Leftovers from an earlier visit are shown before new boosts are requested.
    if (self->social_ && self->social_->HasFetchedData() && self->client_ && received->Empty()) {
        auto client = self->client_;
        // A failure reaches the log of unhandled task failures; the queues stay as they were.
        auto boosts = co_await client->GetAndResetReceivedBlossomBoosts();
        // Collected even when the garden was left meanwhile: the backend has handed them out once.
        received->Collect(boosts.value_or(std::vector<ReceivedBoosts::Received>{}));
        if (!self.Get())
            co_return;
        // Sent only after a fetch, so replaying leftovers is not reported again. It must come
        // before DequeueAndSpawn, which takes the first id and would make the effect count one
        // short.
        self->SendAnalytics();
    }
    if (!self.Get())
        co_return;
    // Only an effect's end stops the bounces: with none to play there are none.
    if (received->queuedBoostEffectIds.empty() && !self->ActiveSkeletonAnimation())
        received->friendsThatWateredMe.clear();
    self->BounceWaterers();
    self->DequeueAndSpawn();
    self->PlayAllStickersInQueue();
}

void Controller::SendAnalytics() {
    if (!analytics_)
        return;
    const auto& queued = received_->queuedBoostEffectIds;
    std::vector<std::string> effects(queued.begin(), queued.end());
    // Stays at -1 when the status, its settings or the list is missing, so "not known" differs
    // from a real count of 0.
    int32_t total = -1;
    if (social_)
        if (auto status = social_->ClientPlayerStatus();
            status && status->Settings && status->Settings->TotalGardenEffects)
            total = static_cast<int32_t>(status->Settings->TotalGardenEffects->size());
    std::vector<std::string> npcs;
    if (garden_)
        for (const auto& npc : garden_->NpcFriends())
            npcs.push_back(npc.Nickname.value_or(""));
    const auto friends = social_ ? static_cast<int32_t>(social_->Friends().size()) : 0;
    analytics_->Record(Analytics::Events::FriendshipGarden::SocialEnteredFriendshipGarden(
        friends, static_cast<int32_t>(effects.size()), effects, total, std::move(npcs)));
}

FriendshipGarden::FriendshipPlot* Controller::PlotOf(const std::string& friendCode) const {
    if (!garden_)
        return nullptr;
    // A plot may be gone or show nobody, so both are tested before the code is compared.
    for (const auto& ref : garden_->Plots())
        if (auto* plot = ref.Get(); plot && plot->PlotInfo() && plot->PlotInfo()->FriendCode == friendCode)
            return plot;
    return nullptr;
}

void Controller::BounceWaterers() {
    for (const auto& code : received_->friendsThatWateredMe)
        if (auto* plot = PlotOf(code))
            plot->PlayBounceAnimation();
}

void Controller::PlayAllStickersInQueue() {
    if (received_->queuedStickers.empty() || !garden_)
        return;
    std::map<std::string, FriendshipGarden::FriendshipPlot*> friendPlots;
    for (const auto& ref : garden_->Plots())
        if (auto* plot = ref.Get();
            plot && plot->PlotInfo() && !plot->PlotInfo()->FriendCode.empty() &&
            plot->PlotInfo()->Category == Model::Social::FriendInfo::SocialCategory::Friend)
            friendPlots.emplace(plot->PlotInfo()->FriendCode, plot);
    // A copy: a container may report a sticker while the queue is walked.
    const auto queued = received_->queuedStickers;
    for (const auto& [code, stickers] : queued) {
        auto found = friendPlots.find(code);
        if (found == friendPlots.end())
            continue;
        auto* container = found->second->StickerContainer();
        if (!container)
            continue;
        // Subscribe before PlayStickers, or a sticker reported during that call would stay queued.
        // Keying by friend code leaves one subscription per friend when this runs again.
        stickerSubscriptions_[code] = container->OnStickerShown().Add(
            [this](const std::string& friendId, std::optional<int32_t> sticker) {
                RemoveStickerFromQueue(friendId, sticker);
            });
        found->second->PlayStickers(code, stickers);
    }
}

void Controller::RemoveStickerFromQueue(const std::string& friendId, std::optional<int32_t> sticker) {
    auto* list = received_->StickersOf(friendId);
    if (!list) {
        Console::Error("Failed to remove " + (sticker ? std::to_string(*sticker) : std::string()) +
                       " from the queued stickers because " + friendId + " couldn't be found in the queue.");
        return;
    }
    // Removes one match only: with 3, 3 queued, showing sticker 3 leaves one 3 for the next
    // report.
    if (auto it = std::find(list->begin(), list->end(), sticker); it != list->end())
        list->erase(it);
    if (!list->empty())
        return;
    // The friend's entry goes once its last sticker is shown; do not use list after this call.
    received_->RemoveFriendStickers(friendId);
    if (!PlotOf(friendId))
        Console::Error("Tried to unsubscribe from OnStickerShown on the plot belonging to " + friendId +
                       ", but that friendId couldn't be found.");
    // The event keeps the running handler alive until it returns.
    stickerSubscriptions_.erase(friendId);
}

std::vector<std::string> Controller::Validate() const {
    std::vector<std::string> faults;
    std::set<int32_t> seen;
    bool repeated = false, reserved = false;
    for (const auto& sticker : stickers) {
        reserved = reserved || sticker.id == noSticker.id;
        // With a no-sticker id of 0, the ids 0, 3, 3 set both flags: 0 is reserved and the second
        // insert of 3 fails. Each fault is listed once, however many stickers share it.
        repeated = repeated || !seen.insert(sticker.id).second;
    }
    if (reserved)
        faults.emplace_back(SameIdAsNoStickerError);
    if (repeated)
        faults.emplace_back(NonUniqueStickerIdsError);
    return faults;
}

Controller::EffectPtr Controller::GetGardenEffect(const std::string& id) const {
    // Scene entries may be null and are skipped.
    for (const auto& effect : gardenEffects)
        if (effect && effect->effectId == id)
            return effect;
    Console::Log("Garden Effect Id: " + id);
    Console::Error(UnknownEffectError);
    return fallbackEffect;
}

void Controller::SpawnGardenEffect(EffectPtr effect) {
    if (!effect) {
        Console::Error(MissingEffectError);
        // GetGardenEffect already falls back for unknown ids, so this serves callers that pass
        // null. With no fallback set, the next test ends the call.
        effect = fallbackEffect;
    }
    if (!effect || !effect->effectTemplate.IsValid() || !factory_)
        return;
    auto& object = factory_->Instantiate(effect->effectTemplate);
    auto* skeleton = object.GetComponent<Platform::Media::SkeletonAnimation>();
    if (!skeleton) {
        // Nothing would ever complete: the queue must not wait behind it.
        Console::Error("The garden effect '" + effect->effectId + "' has no skeleton animation");
        object.Destroy();
        return;
    }
    activeSkeletonAnimation_ = Engine::Ref<Platform::Media::SkeletonAnimation>(skeleton);
    // The animation state is used just below, so the skeleton has to be initialised first.
    if (!skeleton->Skeleton().IsValid())
        skeleton->Skeleton().Initialize(false);
    completion_ = skeleton->State().Complete.Add(
        [this](const Platform::Media::TrackEntry& entry) { OnAnimationComplete(entry); });
    // Remembers which animation is on track 0, the name OnAnimationComplete compares with; an
    // empty track gives an empty name.
    auto current = skeleton->State().GetCurrent(0);
    activeAnimationName_ = current ? current->animation : std::string();
}

void Controller::OnAnimationComplete(const Platform::Media::TrackEntry& entry) {
    if (entry.animation == activeAnimationName_) {
        completion_.Reset();
        if (auto* skeleton = activeSkeletonAnimation_.Get())
            skeleton->GetGameObject().Destroy();
        activeSkeletonAnimation_ = {};
    }
    if (!received_->queuedBoostEffectIds.empty()) {
        DequeueAndSpawn();
        return;
    }
    // Reached only with no effects left: idling the plots ends the bounces, and clearing the
    // senders keeps them from bouncing again on the next visit.
    if (garden_)
        for (const auto& ref : garden_->Plots())
            if (auto* plot = ref.Get(); plot && plot->PlotInfo())
                plot->SetIdle();
    received_->friendsThatWateredMe.clear();
}

void Controller::DequeueAndSpawn() {
    auto& queued = received_->queuedBoostEffectIds;
    if (queued.empty())
        return;
    // A copy, because pop_front destroys the element. The id leaves the queue before its effect
    // plays, so an effect cut short by leaving the scene is not repeated.
    const std::string id = queued.front();
    queued.pop_front();
    SpawnGardenEffect(GetGardenEffect(id));
}

std::optional<Platform::Render::Sprite> Controller::GetSticker(std::optional<int32_t> id) const {
    if (!id) {
        if (stickers.empty())
            return std::nullopt;
        // randomIndex can be replaced from outside, so the remainder keeps its result in range:
        // with 3 stickers, 7 becomes 1.
        return stickers[randomIndex(stickers.size()) % stickers.size()].sprite;
    }
    // Tested before the search, so the no-sticker id wins even over a sticker that shares it, the
    // case Validate reports.
    if (*id == noSticker.id)
        return std::nullopt;
    for (const auto& sticker : stickers)
        if (sticker.id == *id)
            return sticker.sprite;
    return std::nullopt;
}

} // namespace Orvane::Tessary::BlossomBoosts
