#pragma once
// TutorialRoomMessageManager: the room's snapshot pegs during a short tutorial. When it first runs the
// filled peg shows with its collider off and the empty peg hides. Step 16 switches the filled peg's
// collider on and shows its first child (the pointer); step 17 switches the collider off, hides the
// filled peg and shows the empty one. `instance` is the first one made, while it lives.

#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

namespace Platform::Engine {
class GameObject;
}

class TutorialRoomMessageManager final : public Platform::Engine::Component {
public:
    static Platform::Engine::Ref<TutorialRoomMessageManager> instance;

    Platform::Engine::Ref<Platform::Engine::GameObject> FilledPeg;
    Platform::Engine::Ref<Platform::Engine::GameObject> EmptyPeg;

    // Sent by the scene's configured events; other steps do nothing.
    void DisplayStep(int step);

protected:
    void Awake() override;
    void Start() override;

private:
    void SetFilledPegCollider(bool on);
};
