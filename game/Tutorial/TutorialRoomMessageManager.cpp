/*
 * Swaps the room's filled peg for the empty one as DisplayStep receives steps 16 and 17. Start
 * sets the opening state, so it has to run before those steps or it would undo them. References
 * that are unset are skipped one by one.
 */
#include "game/Tutorial/TutorialRoomMessageManager.h"

#include "platform/Engine/GameObject.h"
#include "platform/Engine/Physics2D.h"

Platform::Engine::Ref<TutorialRoomMessageManager> TutorialRoomMessageManager::instance;

void TutorialRoomMessageManager::Awake() {
    if (!instance)
        instance = this;
}

void TutorialRoomMessageManager::Start() {
    if (auto* filled = FilledPeg.Get())
        filled->SetActive(true);
    SetFilledPegCollider(false);
    if (auto* empty = EmptyPeg.Get())
        empty->SetActive(false);
}

void TutorialRoomMessageManager::DisplayStep(int step) {
    Platform::Engine::GameObject* filled = FilledPeg.Get();
    if (step == 16) {
        SetFilledPegCollider(true);
        // The child count is checked first, so a peg without a pointer just gets its collider.
        if (filled && filled->GetTransform().ChildCount() > 0)
            filled->GetTransform().GetChild(0).GetGameObject().SetActive(true);
    } else if (step == 17) {
        SetFilledPegCollider(false);
        if (filled)
            filled->SetActive(false);
        if (auto* empty = EmptyPeg.Get())
            empty->SetActive(true);
    }
}

void TutorialRoomMessageManager::SetFilledPegCollider(bool on) {
    if (auto* filled = FilledPeg.Get())
        if (auto* collider = filled->GetComponent<Platform::Engine::Collider2D>())
            collider->SetEnabled(on);
}
