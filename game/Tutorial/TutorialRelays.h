#pragma once
// The small relays that move the first-time tutorial on (through AdvanceTutorial).
//   TutorialObjectTapped   a tap on its object (interface element or 2D collider) advances once; then
//                          it and its partners switch off, so a double tap on the pot and the can of
//                          the room's step 4 advances once
//   TutorialButtonPressed  its button advances when a tutorial manager exists and otherwise destroys
//                          its parent object; after one press it switches off until Arm (the bottom
//                          panel arms its next button at each step that it moves on)

#include "game/UI/ClickListener.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/UI/EventSystem.h"

#include <vector>

class TutorialObjectTapped final : public Platform::Engine::Component,
                                   public Platform::Engine::UI::IPointerClickHandler {
public:
    std::vector<Platform::Engine::Ref<TutorialObjectTapped>> Partners;

    void OnPointerClick(Platform::Engine::UI::PointerEventData& e) override;
    // Switches this relay and its partners off.
    void SwitchOff();
};

class TutorialButtonPressed final : public Orvane::Tessary::UI::ClickListener {
public:
    void Arm() { armed_ = true; }
    bool IsArmed() const { return armed_; }

protected:
    void OnClick() override;

private:
    bool armed_ = true;
};
