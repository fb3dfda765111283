#pragma once
// What the back key can do.
//   BackButtonBehaviour       the base: on the live manager's stack exactly while enabled
//   AssignButtonToBackButton  raises its own button's click, as a tap would, even while the button
//                             takes no taps; a real tap on the button takes the behaviour off the
//                             stack (the element is closing by itself)
//   QuitOnBackButton          quits the application

#include "platform/Core/Event.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

namespace Platform::Engine::UI {
class Button;
}

namespace Orvane::Tessary {

class BackButtonBehaviour : public Platform::Engine::Component {
public:
    virtual void Apply() = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class AssignButtonToBackButton final : public BackButtonBehaviour {
public:
    void Apply() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Engine::Ref<Platform::Engine::UI::Button> button_;
    Platform::Subscription click_;
};

class QuitOnBackButton final : public BackButtonBehaviour {
public:
    void Apply() override;
};

} // namespace Orvane::Tessary
