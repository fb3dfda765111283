#pragma once
// The receiving side of a pot gift: the gift box and the letter.
//   LoadReceivingGiftPanel   the box: it punches to 1.6 times in 1.5 s while pulsing endlessly to 1.2
//                            times (1.2 s a leg); OpenLetterButtonPressed shrinks it away in 0.6 s, then
//                            runs LetterButtonPressedCallback
//   LoadReceivingLetterPanel the letter: the received message and sender's name, shown as plain text
//                            (they come from another player: never markup); it fades and grows in, then
//                            its gift button pops in and pulses. GiftButtonPressed runs the gift action
//                            and the letter goes.

#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Tween/Runner.h"

#include <functional>
#include <string>

namespace Platform::Engine {
class GameObject;
namespace UI {
class Button;
class Text;
} // namespace UI
} // namespace Platform::Engine

class LoadReceivingGiftPanel final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::GameObject> GiftObject;
    std::function<void()> LetterButtonPressedCallback;

    void OpenLetterButtonPressed();

protected:
    void Start() override;

private:
    bool opened_ = false;
    Platform::Tween::TweenHandle punch_, pulse_;
};

class LoadReceivingLetterPanel final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::GameObject> GiftButton;
    Platform::Engine::Ref<Platform::Engine::UI::Text> MessageText;
    Platform::Engine::Ref<Platform::Engine::UI::Text> FromText;
    std::function<void()> GiftButtonPressedCallback;

    void DisplayLetter(const std::string& message, const std::string& from);
    void GiftButtonPressed();

protected:
    void Start() override;

private:
    bool pressed_ = false;
};
