#pragma once
// DogTutorialDialogue: the dog's dialogue panel of the close-up, a character dialogue
// (IDogDialoguePanel): one line at a time, the next on a tap of its Next button, an item icon that
// shows the added sprite. Its template comes with it.

#include "game/Plants/IDogDialoguePanel.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

namespace Platform::Engine::UI {
class Button;
class Image;
class Text;
} // namespace Platform::Engine::UI

class DogTutorialDialogue final : public Platform::Engine::Component, public IDogDialoguePanel {
public:
    Platform::Engine::Ref<Platform::Engine::UI::Text> LineText;
    Platform::Engine::Ref<Platform::Engine::UI::Image> ItemIcon;
    Platform::Engine::Ref<Platform::Engine::UI::Button> NextButton;

    void SetDialogueTexts(std::vector<std::string> texts) override { texts_ = std::move(texts); }
    void DisplayDialogueStep(int stepNo, int endDialogueStepNo, std::function<void()> endDialogueCallback,
                             bool animateText, bool destroyDialogue,
                             std::optional<Platform::Render::Sprite> addedSprite) override;

    int CurrentStep() const { return step_; }
    const std::vector<std::string>& Texts() const { return texts_; }

    // The panel along the bottom of the screen, above the close-up.
    static Platform::Engine::Template PanelTemplate();

private:
    void ShowStep();
    void Next();

    std::vector<std::string> texts_;
    int step_ = 0, end_ = 0;
    bool animate_ = false, destroy_ = false;
    std::function<void()> ended_;
    Platform::Subscription next_;
};
