#pragma once
// ITutorialView: what the tutorial's step machine shows through.
//   DisplayTutorialStepElement  the pieces of one step (2 to 20; other numbers show nothing)
//   DisplayTutorialInitialView  an opening view; the step machine does not use it

class ITutorialView {
public:
    virtual ~ITutorialView() = default;
    virtual void DisplayTutorialStepElement(int step) = 0;
    virtual void DisplayTutorialInitialView() = 0;
};
