/*
 * Turns a tap on the peg into an open polaroid with a picture of the plant. Tapped starts the
 * OpenSnap coroutine, which puts the screen up first and then waits for the plant's redraw, so the
 * polaroid is visible before its picture exists. The capture callback later restores the plant and
 * hands the image to PolaroidUIManager::SetPotImage. Dependencies must be injected before the
 * first tap.
 */
#include "game/Snapshot/OpenPolaroid.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/Audio/AudioHelper.h"
#include "game/Plants/LSystemPlantDisplayManager.h"
#include "game/PlayerState/IProvider.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/Snapshot/PolaroidUIManager.h"
#include "game/Util/MetricsLog.h"
#include "platform/Async/Scheduler.h"
#include "platform/Engine/GameObject.h"

#include <stdexcept>

namespace Engine = Platform::Engine;
using Orvane::Tessary::Screenshot::IScreenshotService;

void OpenPolaroid::InjectDependencies(
    std::shared_ptr<Orvane::Tessary::PlayerState::IProvider> state, std::shared_ptr<AudioHelper> audio,
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory,
    std::shared_ptr<IScreenshotService> screenshots) {
    if (!state || !audio || !factory || !screenshots)
        throw std::invalid_argument(
            "OpenPolaroid needs the game state, audio, object factory and screenshots");
    state_ = std::move(state);
    audio_ = std::move(audio);
    factory_ = std::move(factory);
    screenshots_ = std::move(screenshots);
}

void OpenPolaroid::OnPointerClick(Platform::Engine::UI::PointerEventData&) {
    Tapped();
}

void OpenPolaroid::Tapped() {
    if (opened_)
        return;
    // Set before the coroutine starts and not cleared here, so a second tap is ignored even while
    // the first is still waiting.
    opened_ = true;
    OpenSnap().Forget();
}

Platform::Async::Task<void> OpenPolaroid::OpenSnap() {
    audio_->PlaySoundOnce(PolaroidViewSound);
    if (auto* indicator = TutorialIndicator.Get(); indicator && indicator->ActiveSelf())
        indicator->SetActive(false);
    if (state_->GameState().CurrentTutorialState == TutorialState::TutorialFinished)
        MetricsLog::Event("OpenSnap");
    if (PolaroidScreenTemplate.IsValid())
        polaroid_ = factory_->Instantiate(PolaroidScreenTemplate).GetComponent<PolaroidUIManager>();

    // Weak handles are taken before the first co_await, because the peg or the plant may be
    // destroyed while the coroutine is suspended.
    Engine::Ref<OpenPolaroid> self(this);
    Engine::Ref<LSystemPlantDisplayManager> display = PlantDisplay;
    LSystemPlantDisplayController* controller = display ? display->DisplayController() : nullptr;
    ILSystemPlantDisplayModel* model = display ? display->Model() : nullptr;
    // Without a plant the polaroid stays open without a picture, and "SnapFilled" keeps its value.
    if (!controller || !model || !model->CurrentPlant())
        co_return;
    const PlantStatus remembered = model->CurrentPlant()->Status;
    Platform::Async::CompletionSource<void> redrawn;
    // Subscribed before the redraw is requested, so a redraw that finishes inside that call is not
    // missed. TrySetResult tolerates Displayed firing more than once.
    Platform::Subscription displayed =
        display->Displayed.Add([redrawn]() mutable { redrawn.TrySetResult(); });
    controller->DisplayPlantStatus(PlantStatus::Content);
    co_await redrawn.Task();
    displayed = {};
    co_await Platform::Async::NextFrame();
    // From here on members are read again, so the peg must still exist.
    if (!self || !display)
        co_return;

    IScreenshotService::CaptureData data;
    data.TargetCapture = PotAndPlant;
    data.TargetCaptureOffset = CaptureOffset;
    data.TargetCaptureSize = CaptureSize;
    data.OutputSize = OutputSize;
    data.TransparentBackground = true;
    screenshots_->Capture<Engine::Ref<OpenPolaroid>>(
        self, std::move(data),
        [remembered](Engine::Ref<OpenPolaroid>& peg, const IScreenshotService::Image& image) {
            OpenPolaroid* open = peg.Get();
            if (!open)
                return;
            // The plant gets its status back before the polaroid is looked at, so this happens
            // even if the player has already closed the screen.
            if (auto* plant = open->PlantDisplay.Get())
                if (auto* c = plant->DisplayController())
                    c->DisplayPlantStatus(remembered);
            if (auto* polaroid = open->polaroid_.Get())
                polaroid->SetPotImage(image);
        });
    state_->GameState().SetGameStateValue("SnapFilled", false);
}
