/*
 * Turns the community's progress into unlocks for this player. A progress event, a change of the
 * busy state and the first fetch all end in TryToUnlock, which takes one of two routes: a silent
 * grant for non-participants after the event, or the LiveUnlock coroutine for participants.
 * lastReceivedProgress_ is a single slot between the triggers and the routes: a newer progress
 * replaces an older one, and an attempt empties it before starting. On both routes the rewards are
 * granted first and the saved state moves only afterwards, so a stopped attempt is repeated with
 * the same nonces.
 */
#include "game/Woodlands/MilestoneUnlockController.h"

#include "game/Analytics/Events/Woodlands.h"
#include "game/Analytics/IService.h"
#include "game/BusyService/IManager.h"
#include "game/Config/IContainer.h"
#include "game/Dialogue/IDialogueManager.h"
#include "game/NonceService/Nonce.h"
#include "game/RewardService/IManager.h"
#include "game/UI/Modal/IManager.h"
#include "game/Util/Log.h"
#include "game/Woodlands/IResources.h"
#include "game/Woodlands/ISaveData.h"
#include "game/Woodlands/Map/Clouds.h"
#include "platform/Async/Scheduler.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Console.h"
#include "platform/Engine/Ref.h"

#include <algorithm>

namespace Orvane::Tessary::Woodlands {

namespace Shared = Model::Shared::Rewards;
using Platform::Engine::Ref;
using Groups = std::vector<std::vector<std::shared_ptr<RewardService::IReward>>>;

namespace {

std::shared_ptr<Shared::IReward> Section(int32_t id) {
    auto record = std::make_shared<Shared::WoodlandsExplorationReward>();
    record->SectionId = id;
    return record;
}

} // namespace

// Row m belongs to the step from state m to m + 1, so row 0 opens section 1. The number of rows
// also decides which milestone counts as the final one in LiveUnlock, so adding a row moves the
// final popup too.
const std::vector<MilestoneUnlockController::RewardRow>&
MilestoneUnlockController::PermanentMilestoneRewards() {
    static const std::vector<RewardRow> rows = [] {
        auto building = std::make_shared<Shared::DecorationBuildingReward>();
        building->BuildingId = 1;
        auto room = std::make_shared<Shared::DecorationRoomReward>();
        room->BuildingId = 1;
        room->RoomId = 40005;
        return std::vector<RewardRow>{{Section(1)}, {Section(2), building, room}, {Section(3)}};
    }();
    return rows;
}

// Without a progress nothing is pending. A saved state of 1 against index 1 is up to date; against
// index 2 one milestone is pending.
bool MilestoneUnlockController::PlayerHasPendingUnlocks(const ISaveData& saveData,
                                                        const std::optional<EventProgress>& progress) {
    return progress && saveData.MapUnlockState() < progress->CurrentUnlockedMilestoneIndex();
}

// Both pointers are taken by value so the coroutine keeps the objects alive while it waits. A
// failing GetProgress throws through to the caller.
Platform::Async::Task<bool>
MilestoneUnlockController::PlayerHasPendingUnlocks(std::shared_ptr<ISaveData> saveData,
                                                   std::shared_ptr<IEventProgressSource> progressSource) {
    auto progress = co_await progressSource->GetProgress(false);
    co_return PlayerHasPendingUnlocks(*saveData, progress);
}

void MilestoneUnlockController::InjectDependencies(
    std::shared_ptr<BusyService::IManager> busy, std::shared_ptr<Map::IClouds> clouds,
    std::shared_ptr<Dialogue::IDialogueManager> dialogue,
    std::shared_ptr<IEventProgressSource> progressSource,
    std::shared_ptr<UI::Modal::IScreenTemplates> templates, std::shared_ptr<UI::Modal::IManager> modals,
    std::shared_ptr<RewardService::Types::RewardConversionFactory> converter,
    std::shared_ptr<RewardService::IManager> rewards, std::shared_ptr<ISaveData> saveData,
    std::shared_ptr<Config::IContainer> config, std::shared_ptr<IResources> resources,
    Platform::DI::Optional<Analytics::IService> analytics,
    Platform::DI::Optional<Platform::Core::IClock> clock) {
    busy_ = std::move(busy);
    clouds_ = std::move(clouds);
    dialogue_ = std::move(dialogue);
    progressSource_ = std::move(progressSource);
    templates_ = std::move(templates);
    modals_ = std::move(modals);
    converter_ = std::move(converter);
    rewards_ = std::move(rewards);
    saveData_ = std::move(saveData);
    config_ = std::move(config);
    resources_ = std::move(resources);
    analytics_ = std::move(analytics);
    // A scene without a bound clock falls back to the system clock, so later code can use clock_
    // without a null check.
    clock_ = clock ? std::shared_ptr<Platform::Core::IClock>(std::move(clock))
                   : std::make_shared<Platform::Core::SystemClock>();
}

namespace {

// A free coroutine that reaches the controller only through the Ref, because the fetch can outlast
// it. A failed fetch is only a warning: the subscription made in OnEnable can still bring a
// progress later.
Platform::Async::Task<void> InitialFetch(Ref<MilestoneUnlockController> self,
                                         std::shared_ptr<IEventProgressSource> source,
                                         std::function<void(const EventProgress&)> received) {
    std::optional<EventProgress> progress;
    try {
        progress = co_await source->GetProgress(false);
    } catch (const std::exception& e) {
        Platform::Core::Console::Warning(std::string("The milestones cannot read the community progress: ") +
                                         e.what());
        co_return;
    }
    if (progress && self.Get())
        received(*progress);
}

} // namespace

void MilestoneUnlockController::OnEnable() {
    if (!progressSource_ || !busy_)
        return;
    Ref<MilestoneUnlockController> self(this);
    auto received = [self](const EventProgress& progress) {
        if (auto* controller = self.Get()) {
            controller->lastReceivedProgress_ = progress;
            controller->TryToUnlock();
        }
    };
    // Subscribed before the fetch starts, so a change that arrives while the fetch is waiting is
    // not missed.
    progressChanged_ = progressSource_->OnProgressChanged().Add(received);
    // The flag is ignored because TryToUnlock asks IsBusy itself. This handler is what picks up a
    // progress that arrived while something else held the screen.
    busyChanged_ = busy_->OnChanged().Add([self](bool) {
        if (auto* controller = self.Get())
            controller->TryToUnlock();
    });
    InitialFetch(self, progressSource_, received).Forget();
    // Needed for a progress still in the slot from before the component was disabled; on a first
    // enable the slot is usually empty until the fetch answers.
    TryToUnlock();
}

// Ends the triggers only. A LiveUnlock already under way is not cancelled here; it checks its own
// Ref between steps.
void MilestoneUnlockController::OnDisable() {
    progressChanged_ = {};
    busyChanged_ = {};
}

// Makes one group per milestone, even an empty one, so that group i always stands for milestone
// from + i. Grant relies on that match. State 1 with index 3 gives two groups, for milestones 1
// and 2.
Groups MilestoneUnlockController::PendingGroups(const EventProgress& progress, bool permanentOnly) const {
    Groups groups;
    const auto& permanent = PermanentMilestoneRewards();
    const auto& live = config_->Config().Woodlands.LiveMilestoneRewards;
    // A negative saved state would turn into a huge row number in the casts below, so counting
    // starts at 0: -3 is treated as 0.
    const int32_t from = std::max(0, saveData_->MapUnlockState());
    for (int32_t m = from; m < progress.CurrentUnlockedMilestoneIndex(); ++m) {
        std::vector<std::shared_ptr<RewardService::IReward>> group;
        const auto add = [&](const std::vector<std::shared_ptr<Shared::IReward>>* row, const char* table) {
            if (!row) {
                Log::Error(std::string("The woodlands' ") + table + " rewards have no row for milestone " +
                           std::to_string(m) + ": it gives none of them");
                return;
            }
            for (const auto& record : *row)
                if (record)
                    group.push_back(converter_->Convert(*record));
        };
        add(static_cast<size_t>(m) < permanent.size() ? &permanent[static_cast<size_t>(m)] : nullptr,
            "permanent");
        if (!permanentOnly)
            add(static_cast<size_t>(m) < live.size() ? &live[static_cast<size_t>(m)] : nullptr, "live");
        groups.push_back(std::move(group));
    }
    return groups;
}

// The value of from must be the one PendingGroups started at, or rewards go out under another
// milestone's nonce. With from 1, groups 0 and 1 use nonces 1 and 2.
void MilestoneUnlockController::Grant(const Groups& groups, int32_t from) {
    for (size_t i = 0; i < groups.size(); ++i)
        rewards_->GrantWithoutDisplaying(
            NonceService::Nonce::ForWoodlandsExplorationRewards(from + static_cast<int32_t>(i)), groups[i]);
}

void MilestoneUnlockController::TryToUnlock() {
    if (!config_ || !busy_ || !saveData_ || unlocking_ || busy_->IsBusy())
        return;
    if (TryPostEventUnlock())
        return;
    if (!PlayerHasPendingUnlocks(*saveData_, lastReceivedProgress_) ||
        !saveData_->IsZuzidOzavirodorParticipant())
        return;
    const EventProgress progress = *lastReceivedProgress_;
    // The slot is emptied before the attempt. Otherwise a failed unlock, which ends by releasing
    // its busy mark, would start itself again at once; now a retry needs a newly received
    // progress.
    lastReceivedProgress_.reset();
    progressBeingProcessed_ = progress;
    Groups groups;
    try {
        // Conversion can throw, so it is done before LiveUnlock takes the busy mark, when there is
        // nothing to release yet.
        groups = PendingGroups(progress, false);
    } catch (const std::exception& e) {
        Log::Error(std::string("The milestone unlock cannot make its rewards: ") + e.what());
        return;
    }
    LiveUnlock(progress, std::move(groups)).Forget();
}

// Returns true when this route has used up the progress, even if granting failed, so that
// TryToUnlock stops there. It runs without a wait, which is why it sets neither unlocking_ nor a
// busy mark.
bool MilestoneUnlockController::TryPostEventUnlock() {
    const auto& woodlands = config_->Config().Woodlands;
    if (!woodlands.HasZuzidOzavirodorEnded(clock_->Now()) || saveData_->IsZuzidOzavirodorParticipant() ||
        !PlayerHasPendingUnlocks(*saveData_, lastReceivedProgress_))
        return false;
    const EventProgress progress = *lastReceivedProgress_;
    lastReceivedProgress_.reset();
    progressBeingProcessed_ = progress;
    try {
        // A throw leaves before the state is saved, so these milestones stay pending for a later
        // progress.
        Grant(PendingGroups(progress, true), std::max(0, saveData_->MapUnlockState()));
    } catch (const std::exception& e) {
        Log::Error(std::string("The milestones' permanent rewards cannot be granted: ") + e.what());
        return true;
    }
    saveData_->SetMapUnlockState(progress.CurrentUnlockedMilestoneIndex());
    if (clouds_)
        clouds_->HideClouds(progress.CurrentUnlockedMilestoneIndex()).Forget();
    return true;
}

Platform::Async::Task<void> MilestoneUnlockController::LiveUnlock(EventProgress progress, Groups groups) {
    Ref<MilestoneUnlockController> self(this);
    // What the steps need, held here: the controller may go with its scene while a step waits.
    auto busy = busy_;
    // The busy mark lives in the scene: when the scene went during a step, so did the mark.
    const Ref<BusyService::IManager> busyAlive(busy.get());
    auto modals = modals_;
    auto templates = templates_;
    auto rewards = rewards_;
    auto saveData = saveData_;
    auto resources = resources_;
    auto clouds = clouds_;
    auto config = config_;
    auto analytics = analytics_;
    auto clock = clock_;
    // Read before anything is saved: the dialogue and the analytics below need the state the
    // player came with.
    const int32_t from = std::max(0, saveData->MapUnlockState());
    const int32_t index = progress.CurrentUnlockedMilestoneIndex();
    // Set before AddBusy, because a busy change calls TryToUnlock and the flag must already turn
    // that call away.
    unlocking_ = true;
    busy->AddBusy();
    Ref<UI::DisplayableScreen::IDisplayableScreen> blocker;
    try {
        Grant(groups, from);
        RewardService::RewardList all;
        for (const auto& group : groups)
            all.insert(all.end(), group.begin(), group.end());
        // With three permanent rows, index 3 gets the final popup, and 1 and 2 the intermediate
        // one. A jump from 0 to 3 shows the final popup alone.
        const bool final = index == static_cast<int32_t>(PermanentMilestoneRewards().size());
        const auto& popup = final ? resources->ZuzidOzavirodorFinalMilestoneUnlockModal()
                                  : resources->ZuzidOzavirodorIntermediateMilestoneUnlockModal();
        co_await rewards->DisplayWithoutGrantingOn(all, RewardService::AnyScreenTemplate(popup), {});
        if (!self.Get())
            throw std::runtime_error("the woodlands were left during the unlock");

        // Covers the time between the closed popup and the parted clouds, when no other modal of
        // this unlock is up.
        if (modals && templates)
            blocker = modals->PushModal(templates->InvisibleClickBlocker());
        co_await Platform::Async::Delay(0.5);
        if (!self.Get())
            throw std::runtime_error("the woodlands were left during the unlock");
        // The index is the total reached, not the number of new milestones; clusters parted
        // earlier are inactive and finish at once.
        if (clouds)
            co_await clouds->HideClouds(index);
        // Taken down before the dialogue so that it does not swallow the dialogue's clicks.
        // Clearing the Ref keeps the cleanup at the end from hiding it twice.
        if (auto* shown = blocker.Get())
            shown->HideAndDestroy();
        blocker = {};
        if (!self.Get())
            throw std::runtime_error("the woodlands were left during the unlock");

        const auto& woodlands = config->Config().Woodlands;
        // The first milestone has no dialogue. A jump from 0 to 2 or 3 does, since only the index
        // reached is tested.
        if (index != 1 && self.Get()->dialogue_) {
            auto* controller = self.Get();
            controller->dialogue_->SetVariable("previousMilestone", static_cast<float>(from));
            controller->dialogue_->SetVariable("newMilestone", static_cast<float>(index));
            controller->dialogue_->SetVariable("eventEnded", woodlands.HasZuzidOzavirodorEnded(clock->Now()));
            co_await controller->dialogue_->StartDialogueAsync(resources->MilestoneUnlockDialogueKey());
            if (!self.Get())
                throw std::runtime_error("the woodlands were left during the unlock");
        }

        if (saveData->ShouldSeeExpeditionClosingPopup(woodlands, clock->Now()) && modals &&
            resources->EventEndedPopup().IsValid())
            modals->PushModal(UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen>(
                resources->EventEndedPopup()));
        if (analytics)
            for (int32_t number :
                 Analytics::Events::Woodlands::MilestoneRewardReedemed::NumbersToRecord(from, index))
                analytics->Record(Analytics::Events::Woodlands::MilestoneRewardReedemed(number));
        // The last step of the try block: a throw in any step above skips it, and the whole unlock
        // stays pending.
        saveData->SetMapUnlockState(index);
    } catch (const std::exception& e) {
        Log::Error(std::string("The milestone unlock stopped: ") + e.what() +
                   "; it is played again at the next visit");
    }
    // Every exit releases what the unlock held.
    if (auto* shown = blocker.Get())
        shown->HideAndDestroy();
    if (auto* controller = self.Get()) {
        // Cleared before RemoveBusy, because the busy change can call TryToUnlock at once, and a
        // progress that arrived during this unlock must find the way free.
        controller->unlocking_ = false;
        controller->progressBeingProcessed_.reset();
    }
    if (!busyAlive.WasDestroyed())
        busy->RemoveBusy();
}

} // namespace Orvane::Tessary::Woodlands
