#include "game/Tutorial/TutorialMainRoomManager.h"

#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Physics2D.h"
#include "platform/Engine/Transform.h"

using Platform::Engine::GameObject;

namespace {

void SwitchColliders(GameObject* object, bool on) {
    if (!object)
        return;
    for (auto* collider : object->GetComponents<Platform::Engine::Collider2D>())
        collider->SetEnabled(on);
}

} // namespace

Platform::Tween::TweenHandle TutorialDelayedCall(Platform::Tween::Runner& runner, double seconds,
                                                 std::function<void()> call) {
    auto share = std::make_shared<float>(0);
    return runner.To<float>([share] { return *share; }, [share](float v) { *share = v; }, 1.0f, seconds)
        .OnComplete(std::move(call));
}

void TutorialMainRoomManager::DisplayStep(int step) {
    switch (step) {
    case 4: {
        SwitchColliders(Pot.Get(), true);
        SwitchColliders(Watercan.Get(), true);
        Platform::Engine::Ref<GameObject> pot = Pot;
        handDelay_ = TutorialDelayedCall(App().Tweens(), HandDelaySeconds, [pot] {
            auto* o = pot.Get();
            if (!o)
                return;
            const auto& children = o->GetTransform().Children();
            if (children.size() > 1)
                children[1]->GetGameObject().SetActive(true);
        });
        break;
    }
    case 11:
        if (auto* pot = Pot.Get())
            pot->SetActive(false);
        break;
    case 13:
        if (auto* play = PlayPot.Get())
            play->SetActive(true);
        break;
    default:
        break;
    }
}
