/*
 * Lets a dialogue open and close named screens above itself. Awake turns the spawnables list into
 * a lower-cased map, and enabling registers the two commands that use it. SpawnModal remembers the
 * pushed screen and listens for its closing, so HideModal acts only on a screen that is still
 * open.
 */
#include "game/Dialogue/Commands/ModalController.h"

#include "game/Dialogue/IDialogueManager.h"
#include "game/Telemetry/IBackend.h"
#include "game/Util/Transform.h"
#include "platform/Yarn/DialogueRunner.h"

#include <algorithm>
#include <cctype>

namespace Orvane::Tessary::Dialogue::Commands {

namespace {
std::string LowerCased(std::string text) {
    // The character goes in as unsigned because std::tolower is undefined for negative values
    // other than EOF.
    std::ranges::transform(text, text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
} // namespace

void ModalController::InjectDependencies(std::shared_ptr<Platform::Yarn::DialogueRunner> runner,
                                         std::shared_ptr<IDialogueManager> dialogue,
                                         std::shared_ptr<UI::Modal::IManager> modals,
                                         std::shared_ptr<Telemetry::IBackend> telemetry) {
    runner_ = std::move(runner);
    dialogue_ = std::move(dialogue);
    modals_ = std::move(modals);
    telemetry_ = std::move(telemetry);
}

void ModalController::Awake() {
    for (const Entry& entry : spawnables) {
        // The first entry of a name stays; the ones after the duplicate are still added.
        if (!spawnableMap_.emplace(LowerCased(entry.name), entry.screenRoot).second)
            telemetry_->LogMessage("Spawnable map '" + Util::Transform::FullHierarchy(*this) +
                                       "' contains multiple entries for " + entry.name,
                                   Telemetry::LogLevel::Warning);
    }
}

void ModalController::OnEnable() {
    commands_.push_back(
        runner_->AddCommandHandler("spawnModal", [this](std::string modalName) { SpawnModal(modalName); }));
    commands_.push_back(runner_->AddCommandHandler("hideModal", [this] { HideModal(); }));
}

void ModalController::OnDisable() {
    // The handlers capture this, so their registrations are dropped whenever the component is
    // disabled.
    commands_.clear();
}

void ModalController::SpawnModal(const std::string& modalName) {
    auto it = spawnableMap_.find(LowerCased(modalName));
    if (it == spawnableMap_.end()) {
        // An unknown name returns before the dialogue is lifted, so its order and the tracked
        // screen stay as they were.
        telemetry_->LogMessage("could not find entry for " + modalName, Telemetry::LogLevel::Error);
        return;
    }
    dialogue_->MoveToTop();
    // The subscription to the previous screen goes first; otherwise its later closing would clear
    // the reference to the new one.
    currentClosing_.Reset();
    currentInstance_ = modals_->PushModal(it->second);
    if (Screen* screen = currentInstance_.Get())
        currentClosing_ = screen->OnStartHideAndDestroy().Add([this] { currentInstance_ = nullptr; });
}

void ModalController::HideModal() {
    // Back to its own order in any case: a screen that closed itself must not leave the dialogue on top.
    dialogue_->Reset();
    Screen* screen = currentInstance_.Get();
    if (!screen) {
        telemetry_->LogMessage("No modal spawned", Telemetry::LogLevel::Error);
        return;
    }
    // Both the subscription and the reference are let go before the close begins, so the closing
    // callback does not run for a close started here, and a second hideModal finds no screen.
    currentClosing_.Reset();
    currentInstance_ = nullptr;
    screen->HideAndDestroy();
}

} // namespace Orvane::Tessary::Dialogue::Commands
