/*
 * Grants the room in the saved state at once and leaves the visible part to a tween. Unlock calls
 * UnlockDefaultRoom before the animation starts, so the grant does not depend on the punch
 * finishing. The tween's completion leads to AfterPunch, which works on the button and image that
 * OnEnable looked up. Objects needed in later frames are held as Refs and tested at the moment of
 * use, so one that has gone only drops its own step.
 */
#include "game/Decoration/DecorationRoomButton.h"

#include "game/Buildings/BuildingCollection.h"
#include "game/Hub/GameManager.h"
#include "game/Hub/UIManagementModel.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/Util/Log.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Tween/ColorTweens.h"
#include "platform/Tween/Ease.h"
#include "platform/Tween/TransformTweens.h"

using Platform::Core::Color;
using Platform::Engine::Ref;

void DecorationRoomButton::InjectDependencies(Platform::DI::Optional<GameManager> gameManager) {
    gameManager_ = gameManager;
}

void DecorationRoomButton::OnEnable() {
    // A later enable must not run this again, or it would hide the hand that AfterPunch has shown.
    if (found_)
        return;
    found_ = true;
    button_ = GetGameObject().GetComponent<Platform::Engine::UI::Button>();
    image_ = GetGameObject().GetComponent<Platform::Engine::UI::Image>();
    if (auto* hand = HandPointer.Get())
        hand->SetActive(false);
}

void DecorationRoomButton::Unlock() {
    GetGameObject().SetActive(true);
    UnlockDefaultRoom();
    auto& transform = GetGameObject().GetTransform();
    // The target is relative to the scale found here: a button resting at 2 is punched towards
    // 2.6, not 1.3.
    const Platform::Core::Vector3 rest = transform.LocalScale();
    Ref<DecorationRoomButton> self(this);
    Platform::Tween::ScaleTo(App().Tweens(), transform, rest * PunchScale, PunchSeconds)
        .SetEase(Platform::Tween::Ease::Punch)
        .OnComplete([self] {
            if (auto* button = self.Get())
                button->AfterPunch();
        });
}

void DecorationRoomButton::AfterPunch() {
    if (auto* button = button_.Get())
        button->SetInteractable(true);
    if (auto* image = image_.Get()) {
        // Alpha 0 is set before the tween is made, because the fade starts from the colour its
        // getter reads.
        image->SetColor(Color::White().WithAlpha(0));
        Ref<Platform::Engine::UI::Image> target(image);
        Platform::Tween::FadeAlpha<Color>(
            App().Tweens(), [target] { return target ? target->Color() : Color{}; },
            [target](Color c) {
                if (auto* o = target.Get())
                    o->SetColor(c);
            },
            1.0f, FadeSeconds)
            .SetTarget(&image->GetGameObject());
    }
    if (auto* hand = HandPointer.Get())
        hand->SetActive(true);
}

void DecorationRoomButton::UnlockDefaultRoom() {
    if (!gameManager_ || !gameManager_->GameStateData) {
        Log::Error("The room button has no game state to unlock the room in");
        return;
    }
    // Set before the collection is looked up, so this flag does not depend on the collection being
    // there.
    gameManager_->GameStateData->SetGameStateValue("RoomUnlocked", true);
    auto rooms = gameManager_->UIModel ? gameManager_->UIModel->Rooms() : nullptr;
    if (!rooms) {
        Log::Error("The room button has no building collection to unlock room " +
                   std::to_string(DefaultRoomID) + " in");
        return;
    }
    rooms->UnlockRoomInDefaultBuilding(DefaultRoomID);
}
