/*
 * Carries out the garden's small tap actions and start-up texts on services handed in by
 * InjectDependencies, which must run before Start or a tap because the handlers dereference
 * services such as clipboard_ and transition_ directly. The friend code, the unlock state and the
 * experiment group are read at the moment of use, so a tap works on current values. The letter
 * button acts through the garden's controller, first selecting a plot and then ending the
 * experimental flow.
 */
#include "game/Multiplayer/FriendshipGarden/Requests/GardenButtons.h"

#include "game/Analytics/Events/FriendshipGarden.h"
#include "game/Analytics/IService.h"
#include "game/Hub/GameManager.h"
#include "game/Multiplayer/FriendshipGarden/Controller.h"
#include "game/Multiplayer/FriendshipGarden/FriendshipPlot.h"
#include "game/Navigation/ISceneTransition.h"
#include "game/PlayerState/IExperiments.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/Social/IManager.h"
#include "game/ValueObjects/GameEvent.h"
#include "platform/Device/Clipboard.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/Text.h"

namespace Orvane::Tessary::FriendshipGarden {

namespace Engine = Platform::Engine;

void CopyFriendCodeButton::InjectDependencies(std::shared_ptr<Social::IManager> social,
                                              std::shared_ptr<Analytics::IService> analytics,
                                              std::shared_ptr<Platform::Device::IClipboard> clipboard) {
    social_ = std::move(social);
    analytics_ = std::move(analytics);
    clipboard_ = std::move(clipboard);
}

void CopyFriendCodeButton::OnEnable() {
    ClickListener::OnEnable();
    // Re-arms the analytics event: enable, tap, tap, disable, enable, tap copies three times but
    // records twice.
    copiedOnceProtection_ = true;
}

void CopyFriendCodeButton::OnClick() {
    clipboard_->SetText(social_->FriendCode());
    // Raised after the copy, so listeners run with the code already on the clipboard; the event is
    // optional.
    if (copyToClipboard)
        copyToClipboard->Raise();
    if (!copiedOnceProtection_)
        return;
    analytics_->Record(Analytics::Events::FriendshipGarden::SocialCopiedFriendCode());
    copiedOnceProtection_ = false;
}

void SetFriendCodeToText::InjectDependencies(std::shared_ptr<Social::IManager> social) {
    social_ = std::move(social);
}

void SetFriendCodeToText::Start() {
    // A wired text wins over one on the same object; with neither, nothing is shown.
    auto* field = text.Get();
    if (!field)
        field = GetComponent<Engine::UI::Text>();
    if (!field)
        return;
    field->SetRichText(false);
    field->SetText(Prefix + social_->FriendCode());
}

void FriendshipGardenBackButton::InjectDependencies(
    Platform::DI::Optional<GameManager> gameManager,
    std::shared_ptr<Navigation::ISceneTransition> transition) {
    gameManager_ = gameManager.Ptr();
    transition_ = std::move(transition);
}

void FriendshipGardenBackButton::OnClick() {
    // A missing manager or missing game state counts as locked and leads to roomSceneName.
    const bool roomUnlocked =
        gameManager_ && gameManager_->GameStateData && gameManager_->GameStateData->RoomUnlocked;
    transition_->LoadScene(roomUnlocked ? houseSceneName : roomSceneName);
}

void LetterFromDevButton::InjectDependencies(std::shared_ptr<PlayerState::IExperiments> experiments,
                                             std::shared_ptr<Controller> garden) {
    experiments_ = std::move(experiments);
    // Kept as a Ref, which OnClick resolves and checks on each tap.
    garden_ = Engine::Ref<Controller>(garden.get());
}

bool LetterFromDevButton::InExperiment() const {
    // Group 1 alone counts as being in the experiment.
    return experiments_->GroupForVariable(Controller::ReducedFtueExperiment) == 1;
}

void LetterFromDevButton::Start() {
    if (!InExperiment())
        return;
    auto* label = buttonText.Get();
    if (!label)
        label = GetComponent<Engine::UI::LocalizedText>();
    if (label)
        label->SetStringReference(experimentButtonText);
}

void LetterFromDevButton::OnClick() {
    auto* garden = garden_.Get();
    if (!garden || !InExperiment())
        return;
    for (const auto& ref : garden->Plots()) {
        auto* plot = ref.Get();
        if (!plot)
            continue;
        const auto& info = plot->PlotInfo();
        // A plot is free without info or with category Unknown: of friend, Unknown, no info, the
        // second is selected.
        if (info && info->Category != Model::Social::FriendInfo::SocialCategory::Unknown)
            continue;
        plot->SelectPlot();
        break;
    }
    // Reached even when no plot was free; listeners hear false before the controller's own setter
    // runs.
    garden->ExperimentalFtueStateChanged().Invoke(false);
    garden->SetExperimentalInFtue(false);
}

} // namespace Orvane::Tessary::FriendshipGarden
