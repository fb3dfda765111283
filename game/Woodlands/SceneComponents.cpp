/*
 * Plays the woodlands' first-visit dialogues, shows the time left in the expedition, and removes
 * objects once the event is over. Both dialogue components work alike: they check the save data,
 * register for the dialogue's end, try to start it, and set the save flag when it completes or
 * when a refused dialogue turns out to have been seen. The countdown and the removal work from the
 * configuration and a clock. Dependencies have to be injected before a component is enabled;
 * without them the enable handlers return and do nothing.
 */
#include "game/Woodlands/SceneComponents.h"

#include "game/Analytics/Events/FTUE.h"
#include "game/Analytics/IService.h"
#include "game/BusyService/IManager.h"
#include "game/Config/IContainer.h"
#include "game/Dialogue/IDialogueManager.h"
#include "game/Woodlands/Clues/Manager.h"
#include "game/Woodlands/ISaveData.h"
#include "platform/Core/Clock.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Text.h"

#include <cstdio>

namespace Orvane::Tessary::Woodlands {

using Platform::Core::DateTime;
using Platform::Core::TimeSpan;

namespace {

// The clock binding is optional, so a missing one becomes the system clock and later code can use
// the result without a null check.
std::shared_ptr<Platform::Core::IClock> OrSystemClock(std::shared_ptr<Platform::Core::IClock> clock) {
    return clock ? std::move(clock) : std::make_shared<Platform::Core::SystemClock>();
}

} // namespace

// ------------------------------------------------------------------ the first visit

void Controller::InjectDependencies(std::shared_ptr<BusyService::IManager> busy,
                                    std::shared_ptr<Config::IContainer> config,
                                    std::shared_ptr<Dialogue::IDialogueManager> dialogue,
                                    std::shared_ptr<Clues::Manager> clues,
                                    Platform::DI::Optional<Analytics::IService> analytics,
                                    std::shared_ptr<ISaveData> saveData,
                                    Platform::DI::Optional<Platform::Core::IClock> clock) {
    busy_ = std::move(busy);
    config_ = std::move(config);
    dialogue_ = std::move(dialogue);
    clues_ = std::move(clues);
    analytics_ = std::move(analytics);
    saveData_ = std::move(saveData);
    clock_ = OrSystemClock(std::move(clock));
}

// The visit is recorded even when FirstVisit returns early without a dialogue, since its returns
// leave only that method.
void Controller::OnEnable() {
    if (!saveData_ || !config_ || !dialogue_)
        return;
    FirstVisit();
    saveData_->UpdateLastVisited();
}

void Controller::OnDisable() {
    completion_ = {};
}

// The player's right to take part picks the dialogue, and the matching flag then decides whether
// it is still needed. During the expedition, a new player in the second session gets the
// woodlands-only node; in the third session the expedition node follows, even with the short
// tutorial already marked.
void Controller::FirstVisit() {
    const auto& woodlands = config_->Config().Woodlands;
    std::string node;
    if (saveData_->AllowedToParticipateInExpedition()) {
        if (saveData_->LongTutorialVisited() || woodlands.HasZuzidOzavirodorEnded(clock_->Now()))
            return;
        node = zuzidOzavirodorFtueNode;
    } else {
        if (saveData_->ShortTutorialVisited())
            return;
        node = woodlandsOnlyFtueNode;
    }
    if (node.empty())
        return;
    const bool expedition = node == zuzidOzavirodorFtueNode;
    if (expedition && clues_)
        clues_->ReceiveClue();
    // The callback holds a Ref instead of the raw pointer and does nothing when Get returns null.
    Platform::Engine::Ref<Controller> self(this);
    completion_ = dialogue_->OnCurrentDialogueComplete([self] {
        if (auto* controller = self.Get())
            controller->Completed();
    });
    if (!dialogue_->TryStartDialogue(node)) {
        completion_ = {};
        // Seen: its script ran, so it was played; its end is marked as it would have been.
        if (dialogue_->SeenDialogue(node))
            MarkVisited(node);
        return;
    }
    if (expedition && analytics_)
        analytics_->Record(Analytics::Events::FTUE::CommunityEventFTUEStarted());
    // The key is stored only after a successful start, and Completed uses it to tell which flags
    // to set.
    ftueKey_ = node;
    if (busy_)
        busy_->AddBusy();
}

// The expedition dialogue marks the short tutorial as well, so the player is not shown that one
// later. The woodlands-only dialogue leaves the long flag clear, so the expedition dialogue can
// still follow. Any other node changes nothing.
void Controller::MarkVisited(const std::string& node) {
    if (node == woodlandsOnlyFtueNode) {
        saveData_->SetShortTutorialVisited(true);
    } else if (node == zuzidOzavirodorFtueNode) {
        saveData_->SetShortTutorialVisited(true);
        saveData_->SetLongTutorialVisited(true);
    }
}

void Controller::Completed() {
    completion_ = {};
    // Without a key no dialogue of this controller is under way, so there is nothing to mark and
    // no busy state to take back.
    if (!ftueKey_)
        return;
    MarkVisited(*ftueKey_);
    if (*ftueKey_ == zuzidOzavirodorFtueNode && analytics_)
        analytics_->Record(Analytics::Events::FTUE::CommunityEventFTUEEnded());
    // The key is cleared before RemoveBusy, so a repeated call returns early and does not remove
    // it twice.
    ftueKey_.reset();
    if (busy_)
        busy_->RemoveBusy();
}

// ------------------------------------------------------------------ Fern's tent

void FernsTentController::InjectDependencies(std::shared_ptr<Dialogue::IDialogueManager> dialogue,
                                             std::shared_ptr<ISaveData> saveData) {
    dialogue_ = std::move(dialogue);
    saveData_ = std::move(saveData);
}

void FernsTentController::OnEnable() {
    if (!dialogue_ || !saveData_ || saveData_->FernsTentInitialDialogue())
        return;
    Platform::Engine::Ref<FernsTentController> self(this);
    completion_ = dialogue_->OnCurrentDialogueComplete([self] {
        if (auto* tent = self.Get())
            tent->Completed();
    });
    // Fern is hidden in the scene before the dialogue starts; Completed shows the character again,
    // and the refusal path below does so at once.
    if (auto* fern = fernInScene.Get())
        fern->SetActive(false);
    if (dialogue_->TryStartDialogue(firstVisitNode))
        return;
    // Completed has no key to check here, so a registration left behind after a refused start
    // could mark this dialogue as seen.
    completion_ = {};
    if (auto* fern = fernInScene.Get())
        fern->SetActive(true);
    // If the dialogue was refused and has not been seen, the flag stays clear and the next enable
    // tries again.
    if (dialogue_->SeenDialogue(firstVisitNode))
        saveData_->SetFernsTentInitialDialogue(true);
}

void FernsTentController::OnDisable() {
    completion_ = {};
}

void FernsTentController::Completed() {
    completion_ = {};
    if (auto* fern = fernInScene.Get())
        fern->SetActive(true);
    // No null check is needed, because OnEnable registers the callback only after it has found the
    // save data.
    saveData_->SetFernsTentInitialDialogue(true);
}

// ------------------------------------------------------------------ the countdown

void CountdownClock::InjectDependencies(std::shared_ptr<Config::IContainer> config,
                                        Platform::DI::Optional<Platform::Core::IClock> clock) {
    clock_ = OrSystemClock(std::move(clock));
    // Without a config the end time is the minimum date, so the first refresh that runs treats the
    // event as over and hides the timer.
    endTime_ = config ? config->Config().Woodlands.ExpeditionEnd : DateTime::MinValue();
    // The minimum date lets the next Refresh pass its waiting check at once.
    nextUpdate_ = DateTime::MinValue();
    Refresh();
}

// Shows the two largest useful units and suggests a shorter wait as the end comes nearer. With
// 90061 seconds left the text is "01d 01h" and the wait a minute; 3725 seconds give "01h 02m" and
// 30 seconds; 59 seconds give "00m 59s" and 100 milliseconds. Fractions of a second are cut off,
// and refreshAfter may be null.
std::string CountdownClock::Format(const TimeSpan& left, TimeSpan* refreshAfter) {
    const int64_t seconds = left.Ticks() / TimeSpan::TicksPerSecond;
    const int64_t days = seconds / 86400, hours = seconds / 3600 % 24, minutes = seconds / 60 % 60,
                  secs = seconds % 60;
    char text[48];
    if (days >= 1) {
        std::snprintf(text, sizeof text, "%02lldd %02lldh", static_cast<long long>(days),
                      static_cast<long long>(hours));
        if (refreshAfter)
            *refreshAfter = TimeSpan::FromMinutes(1);
    } else if (hours >= 1) {
        std::snprintf(text, sizeof text, "%02lldh %02lldm", static_cast<long long>(hours),
                      static_cast<long long>(minutes));
        if (refreshAfter)
            *refreshAfter = TimeSpan::FromSeconds(30);
    } else {
        std::snprintf(text, sizeof text, "%02lldm %02llds", static_cast<long long>(minutes),
                      static_cast<long long>(secs));
        if (refreshAfter)
            *refreshAfter = TimeSpan::FromMilliseconds(100);
    }
    return text;
}

void CountdownClock::Refresh() {
    if (!clock_ || !IsEnabled())
        return;
    const DateTime now = clock_->Now();
    // Calls that come before the planned time return here, so Refresh may be called far more often
    // than the text changes.
    if (nextUpdate_.Ticks() > now.Ticks())
        return;
    // The comparison is strict, so the exact end instant still counts as running. Once it has
    // passed, the component disables itself and later calls stop at the first check.
    if (endTime_.Ticks() < now.Ticks()) {
        if (auto* t = timer.Get())
            t->SetActive(false);
        SetEnabled(false);
        return;
    }
    if (auto* t = timer.Get())
        t->SetActive(true);
    TimeSpan wait;
    const std::string text = Format(TimeSpan(endTime_.Ticks() - clock_->Now().Ticks()), &wait);
    if (auto* field = textField.Get())
        field->SetText(text);
    // The wait counts from the reading taken above: with 3725 seconds left at 10:00:00, the text
    // is next renewed from 10:00:30 on.
    nextUpdate_ = DateTime(now.Ticks() + wait.Ticks(), now.Kind());
}

void SelfDestructIfEventEnded::InjectDependencies(std::shared_ptr<Config::IContainer> config,
                                                  Platform::DI::Optional<Platform::Core::IClock> clock) {
    config_ = std::move(config);
    clock_ = OrSystemClock(std::move(clock));
}

// The check runs on enabling, so an object already enabled when the event ends stays until it is
// enabled again. Without a config the object is kept.
void SelfDestructIfEventEnded::OnEnable() {
    if (config_ && config_->Config().Woodlands.HasZuzidOzavirodorEnded(clock_->Now()))
        GetGameObject().Destroy();
}

} // namespace Orvane::Tessary::Woodlands
