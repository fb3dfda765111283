#pragma once
// IDecorationTutorial: the decoration-room tutorial's hooks the decoration screen calls while the game
// state asks for that tutorial: the hand pointer taken away when decoration mode opens, the step shown
// after the first confirmed placement, and the final dialogue when decoration mode closes. The screen
// takes it as an optional dependency: unbound, these hooks do nothing.

class IDecorationTutorial {
public:
    virtual ~IDecorationTutorial() = default;
    virtual void RemoveHandPointer() = 0;
    virtual void DisplayPostDecorationTutorial() = 0;
    virtual void RunFinalDialogue() = 0;
};
