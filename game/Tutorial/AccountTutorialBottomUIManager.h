#pragma once
// AccountTutorialBottomUIManager: the bottom panel of the account tutorial. `CurrentStep` starts at 2
// when the active scene is "Decoration"; AdvanceToNextStep pulses the dialogue panel once (1.1 times its
// size over 0.1 s, out sine, and back) and counts one step on. DisplayStep shows nothing.

#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

namespace Platform::Engine {
class GameObject;
}

class AccountTutorialBottomUIManager final : public Platform::Engine::Component {
public:
    static constexpr const char* DecorationScene = "Decoration";
    static constexpr int DecorationStartStep = 2;

    Platform::Engine::Ref<Platform::Engine::GameObject> DialoguePanel;
    int CurrentStep = 0;

    void AdvanceToNextStep();
    void DisplayStep(int step);

protected:
    void Start() override;
};
