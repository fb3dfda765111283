#pragma once
// TutorialMainRoomManager: the tutorial's room. Step 4: the pot and the can take taps, and 0.3 s later
// the pot's second child (the pointing hand) shows; step 11: the pot goes; step 13: the play pot shows.

#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Tween/Runner.h"

#include <functional>

namespace Platform::Engine {
class GameObject;
}

class TutorialMainRoomManager final : public Platform::Engine::Component {
public:
    static constexpr double HandDelaySeconds = 0.3;

    Platform::Engine::Ref<Platform::Engine::GameObject> Pot;
    Platform::Engine::Ref<Platform::Engine::GameObject> Watercan;
    Platform::Engine::Ref<Platform::Engine::GameObject> PlayPot;

    void DisplayStep(int step);

protected:
    void OnDestroy() override { handDelay_.Kill(); }

private:
    Platform::Tween::TweenHandle handDelay_;
};

// A call after `seconds` on the scaled clock, through the tweens.
Platform::Tween::TweenHandle TutorialDelayedCall(Platform::Tween::Runner& runner, double seconds,
                                                 std::function<void()> call);
