/*
 * Drives the room camera and the top zoom button as one small state machine. StartDisplay starts a
 * coroutine that loads the rig, finds its state-driven camera and then opens the remembered view.
 * Handlers for the views end in SetTopButton, which changes the icon and, through SetTopAction,
 * wires the click back to ZoomInOrOut with the action that leaves the new view. AnimateZoomButtons
 * and StopBobs share bobs_, the list of looping tweens together with the heights to restore. The
 * decoration mode check sits in ZoomInOrOut and ZoomInSubScene, so the steps below them run
 * without asking again.
 */
#include "game/Decoration/CameraZoomManager.h"

#include "game/Buildings/BuildingCollection.h"
#include "game/Buildings/RoomArea.h"
#include "game/Buildings/RoomCatalogue.h"
#include "game/Decoration/DecorationDisplayManager.h"
#include "game/Decoration/DecorationDisplayModel.h"
#include "game/Hub/GameManager.h"
#include "platform/Core/Console.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/StateDrivenCamera.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/UITweens.h"
#include "platform/Media/Animator.h"
#include "platform/Tween/Ease.h"
#include "platform/Tween/TransformTweens.h"

#include <algorithm>

using Platform::Engine::GameObject;
namespace EngineUI = Platform::Engine::UI;

// BuildRigAndOpen hands loader_ to the template load as it stands at that moment, so injection has
// to come before StartDisplay.
void CameraZoomManager::InjectDependencies(std::shared_ptr<Platform::DI::Container> container) {
    if (container)
        loader_ = container->TryResolve<Platform::Assets::Loader>();
}

void CameraZoomManager::Start() {
    // The icon is the first image on the top button or below it.
    if (GameObject* top = TopZoomButton.Get(); top && !tapZoomButtonImages_)
        tapZoomButtonImages_ = top->GetComponentInChildren<EngineUI::Image>(true);
}

// The bobs loop without end and move buttons that are separate objects, so they must be stopped
// here rather than left to run out.
void CameraZoomManager::OnDestroy() {
    StopBobs();
}

IDecorationScreen* CameraZoomManager::Screen() const {
    auto* manager = GetComponent<DecorationDisplayManager>();
    return manager ? manager->DecorationScreen.Get() : nullptr;
}

// Without a manager component or a screen this is false, so zooming still works there.
bool CameraZoomManager::InDecorationMode() const {
    IDecorationScreen* screen = Screen();
    return screen && screen->IsDecorationMode();
}

void CameraZoomManager::ShowBottomButtons() {
    if (IDecorationScreen* screen = Screen())
        screen->ShowBottomMenuButtons();
}

void CameraZoomManager::HideBottomButtons() {
    if (IDecorationScreen* screen = Screen())
        screen->HideBottomMenuButtons();
}

void CameraZoomManager::StartDisplay() {
    if (started_)
        return;
    // Set before the coroutine starts, so a second call during the load cannot build a second rig.
    // It is not reset, so one manager builds for one room.
    started_ = true;
    BuildRigAndOpen().Forget();
}

Platform::Async::Task<void> CameraZoomManager::BuildRigAndOpen() {
    // The manager may be destroyed while the template loads. The Ref turns null then, and the
    // check after the await must come before any member is touched.
    Platform::Engine::Ref<CameraZoomManager> self(this);
    currentRoom_ = decorationModel ? decorationModel->CurrentRoom() : nullptr;
    const auto scene = currentRoom_ ? currentRoom_->GetScenedata() : nullptr;
    if (scene) {
        auto rig = co_await DecorationDisplayManager::LoadTemplate(
            loader_.get(), scene->VirtualCameraGroupTemplate.RuntimeKey);
        if (!self)
            co_return;
        if (rig) {
            GameObject& made = CameraParentObject
                                   ? App().Instantiate(*rig, &CameraParentObject->GetTransform())
                                   : App().Instantiate(*rig);
            groupCamera_ = made.GetComponentInChildren<Platform::Engine::StateDrivenCamera>(true);
        }
        // Covers both a failed load and a rig without a state-driven camera. The button is still
        // set up below, so the screen stays usable.
        if (!groupCamera_)
            Platform::Core::Console::Warning("The room " + scene->Name +
                                             " has no camera rig; the view stays as it is");
    }
    // A copy, because SwitchCameraBasedOnState saves a last view and the test below needs the
    // value from before. With an empty name the switch plays nothing, and HandleZoomOut then plays
    // the overall state.
    const std::string last = currentRoom_ ? currentRoom_->LastSubScene : std::string();
    SwitchCameraBasedOnState(last);
    if (last.empty() || !decorationModel || last == decorationModel->GetCameraOverallStateName()) {
        HandleZoomOut();
    } else {
        // Left zoomed into a sub-scene: the icon stays as the scene gives it, a click goes back out.
        SetTopAction(ZoomButtonState::ZoomOut);
    }
}

void CameraZoomManager::SwitchCameraBasedOnState(const std::string& cameraStateName) {
    if (!cameraStateName.empty())
        if (auto* group = groupCamera_.Get()) {
            auto* animator = group->GetComponent<Platform::Media::Animator>();
            if (animator)
                animator->Play(cameraStateName);
            // Refresh follows Play, so the group is refreshed with the new state already
            // requested.
            group->Refresh();
        }
    // Outside the rig check on purpose of order: the view is remembered even when there is no rig
    // to play it on. An empty name is passed on as well.
    if (decorationModel)
        decorationModel->SaveLastSubScene(cameraStateName);
}

void CameraZoomManager::ZoomInOrOut(ZoomButtonState zoomState) {
    if (InDecorationMode())
        return;
    switch (zoomState) {
    case ZoomButtonState::ZoomOut:
        HandleZoomOut();
        break;
    case ZoomButtonState::ZoomIn:
        HandleZoomIn();
        break;
    case ZoomButtonState::CancelZoom:
        HandleCancelZoom();
        break;
    }
}

void CameraZoomManager::ZoomInSubScene(const std::string& cameraStateName) {
    if (InDecorationMode())
        return;
    SwitchCameraBasedOnState(cameraStateName);
    // The bobs stop before the panel hides, so its buttons are back at rest when it next opens.
    StopBobs();
    if (GameObject* panel = ZoomButtonPanel.Get())
        panel->SetActive(false);
    HandleZoomButtonPressed();
}

void CameraZoomManager::HandleZoomOut() {
    if (decorationModel)
        SwitchCameraBasedOnState(decorationModel->GetCameraOverallStateName());
    SetTopButton(ZoomInSprite, ZoomInPressedSprite, ZoomButtonState::ZoomIn);
}

void CameraZoomManager::HandleZoomIn() {
    if (GameObject* panel = ZoomButtonPanel.Get())
        panel->SetActive(true);
    HideBottomButtons();
    AnimateZoomButtons();
    SetTopButton(CancelZoomSprite, CancelZoomPressedSprite, ZoomButtonState::CancelZoom);
}

void CameraZoomManager::HandleCancelZoom() {
    StopBobs();
    if (GameObject* panel = ZoomButtonPanel.Get())
        panel->SetActive(false);
    ShowBottomButtons();
    SetTopButton(ZoomInSprite, ZoomInPressedSprite, ZoomButtonState::ZoomIn);
}

void CameraZoomManager::HandleZoomButtonPressed() {
    SetTopButton(ZoomOutSprite, ZoomOutPressedSprite, ZoomButtonState::ZoomOut);
    ShowBottomButtons();
}

void CameraZoomManager::SetTopButton(const std::string& icon, const std::string& pressedIcon,
                                     ZoomButtonState action) {
    // StartDisplay can get here before Start has run, so the image is looked up again if it is
    // still unset.
    if (GameObject* top = TopZoomButton.Get(); top && !tapZoomButtonImages_)
        tapZoomButtonImages_ = top->GetComponentInChildren<EngineUI::Image>(true);
    if (auto* image = tapZoomButtonImages_.Get())
        image->SetSprite(icon, image->spriteSize);
    if (GameObject* top = TopZoomButton.Get())
        if (auto* button = top->GetComponent<EngineUI::Button>()) {
            button->transition = EngineUI::Button::Transition::SpriteSwap;
            button->spriteState = {pressedIcon};
        }
    SetTopAction(action);
}

void CameraZoomManager::SetTopAction(ZoomButtonState action) {
    // Recorded before the button is looked up, so TopButtonAction reports the current action even
    // when no button exists.
    topActionSet_ = true;
    topAction_ = action;
    GameObject* top = TopZoomButton.Get();
    auto* button = top ? top->GetComponent<EngineUI::Button>() : nullptr;
    if (!button)
        return;
    // Exactly one action at a time: the earlier one goes.
    button->OnClick.Clear();
    // The click handler holds a Ref and not a bare this, so a click after the manager is gone does
    // nothing.
    Platform::Engine::Ref<CameraZoomManager> self(this);
    button->OnClick
        .Add([self, action] {
            if (self)
                self->ZoomInOrOut(action);
        })
        .Detach();
}

void CameraZoomManager::AnimateZoomButtons() {
    // Rest heights are read from the current positions, so old bobs must be undone first. A button
    // resting at 50 swings between 50 and 40; read in mid-swing at 44, it would take 44 as its
    // rest and sink further with each opening.
    StopBobs();
    GameObject* panel = ZoomButtonPanel.Get();
    if (!panel)
        return;
    auto& runner = App().Tweens();
    for (auto* child : panel->GetTransform().Children()) {
        Bob bob;
        bob.button = &child->GetGameObject();
        // UI children are moved by anchored position, others by local position. StopBobs makes the
        // same choice, and restY only makes sense in the system it was read from.
        if (auto* rect = child->GetGameObject().GetComponent<EngineUI::RectTransform>()) {
            const auto at = rect->AnchoredPosition();
            bob.restY = at.y;
            bob.tween = EngineUI::AnchorPosTo(runner, *rect, {at.x, at.y - BobDistance}, BobSeconds);
        } else {
            const auto at = child->LocalPosition();
            bob.restY = at.y;
            bob.tween =
                Platform::Tween::LocalMoveTo(runner, *child, {at.x, at.y - BobDistance, at.z}, BobSeconds);
        }
        // Yoyo with -1 loops repeats for ever: one second down, one second back up, until Kill.
        bob.tween.SetEase(Platform::Tween::Ease::InOutSine).SetLoops(-1, Platform::Tween::LoopType::Yoyo);
        bobs_.push_back(std::move(bob));
    }
}

void CameraZoomManager::StopBobs() {
    // Each button goes back to where it rests, so the next showing bobs from the same place.
    for (auto& bob : bobs_) {
        // Killed before the height is written, otherwise the tween could move the button again.
        // Only y is restored, so a change of x made meanwhile survives.
        bob.tween.Kill();
        GameObject* button = bob.button.Get();
        if (!button)
            continue;
        if (auto* rect = button->GetComponent<EngineUI::RectTransform>()) {
            rect->SetAnchoredPosition({rect->AnchoredPosition().x, bob.restY});
        } else {
            auto at = button->GetTransform().LocalPosition();
            at.y = bob.restY;
            button->GetTransform().SetLocalPosition(at);
        }
    }
    bobs_.clear();
}

// Counts tweens that are still active, which can be fewer than the entries in bobs_.
size_t CameraZoomManager::RunningBobs() const {
    return static_cast<size_t>(
        std::count_if(bobs_.begin(), bobs_.end(), [](const Bob& b) { return b.tween.IsActive(); }));
}
