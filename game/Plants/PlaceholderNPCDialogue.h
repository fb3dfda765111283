#pragma once
// PlaceholderNPCDialogue: a plain character dialogue for the card screens' dialogue template until the
// dialogue subsystem's own lands: a panel (itself a button) with the character's picture, a header, the
// line's text and a Next button. The back button is off while lines show and on again at the end.

#include "game/Plants/INPCDialogueManager.h"
#include "platform/Core/Event.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <functional>
#include <string>

namespace Platform::Engine {
class GameObject;
namespace UI {
class Button;
class Image;
class Text;
} // namespace UI
} // namespace Platform::Engine

class PlaceholderNPCDialogue final : public Platform::Engine::Component, public INPCDialogueManager {
public:
    static constexpr float PulseScale = 1.1f;
    static constexpr double PulseSeconds = 0.1;

    Platform::Engine::Ref<Platform::Engine::GameObject> Panel;
    Platform::Engine::Ref<Platform::Engine::GameObject> CharacterPicture;
    Platform::Engine::Ref<Platform::Engine::GameObject> Header;
    Platform::Engine::Ref<Platform::Engine::UI::Text> LineText;
    Platform::Engine::Ref<Platform::Engine::UI::Button> NextButton;
    Platform::Engine::Ref<Platform::Engine::UI::Image> ItemIcon; // optional

    void SetDialogueData(const NPCDialogueSO& data) override { data_ = data; }
    void DisplayStartDialogue(const std::string& startText,
                              std::function<void()> endDialogueCallback) override;
    void DisplayDialogueStep(int stepNo, int endDialogueStepNo, std::function<void()> endDialogueCallback,
                             bool animateText, bool destroyDialogue, const std::string& addedSprite) override;
    void ShowNPCAndHeader() override;

private:
    // The next tap of Next or of the panel runs `next` once.
    void OnNextTap(std::function<void()> next);
    void SetBackButton(bool on);

    NPCDialogueSO data_;
    Platform::Subscription nextTap_;
    Platform::Subscription panelTap_;
};
