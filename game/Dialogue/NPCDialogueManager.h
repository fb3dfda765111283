#pragma once
// NPCDialogueManager: the step dialogue box, a character speaking a fixed list of texts one step at a
// time (INPCDialogueManager). Next, or a tap on the box's panel, moves on; a step being typed is first
// shown whole. At the steps the dialogue's Branch names, the box offers choices instead (over a dimming
// panel created behind the box); a choice shows its reply, and the next tap the following step. Each
// choice point is offered once per box (choiceStepIndex only grows).
//
// One move per step: taps while the panel (or a choice) bumps are ignored, so a quick double tap never
// skips a step or ends the dialogue twice. Only the box's own typing is finished by a tap; other
// screens' tweens go on. The back button is off while steps show and on again at the end (or when the
// box goes before its end). A box destroyed before its bump ends calls nothing back. The texts are
// content (they may carry rich text); nothing of a player's is shown here.

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Dialogue/INPCDialogueManager.h"
#include "platform/Core/Event.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"
#include "platform/Tween/Runner.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Platform::Engine {
class GameObject;
namespace UI {
class Button;
class Image;
class Text;
} // namespace UI
} // namespace Platform::Engine

class NPCDialogueManager final : public Platform::Engine::Component, public INPCDialogueManager {
public:
    static constexpr float BumpScale = 1.1f;
    static constexpr double BumpSeconds = 0.1;
    static constexpr float DimmingAlpha = 0.39f;

    NPCDialogueSO DialogueData;
    Platform::Engine::Ref<Platform::Engine::GameObject> NPCImage;
    Platform::Engine::Ref<Platform::Engine::GameObject> Header;
    Platform::Engine::Ref<Platform::Engine::UI::Text> DialogueText;
    Platform::Engine::Ref<Platform::Engine::UI::Button> NextButton;
    // The box's panel; its button makes a tap on the box act as Next.
    Platform::Engine::Ref<Platform::Engine::GameObject> DialoguePanel;
    Platform::Engine::Ref<Platform::Engine::GameObject> DialogueChoiceContent;
    // One choice button (a button whose first text child shows the question), and the panel that dims
    // the screen behind the box while choices are offered.
    Platform::Engine::Template ChoiceTemplate;
    Platform::Engine::Template DimmingTemplate;
    Platform::Engine::Ref<Platform::Engine::UI::Image> ItemIcon; // optional
    // The next choice point of DialogueData.Branch.
    int choiceStepIndex = 0;

    void
    InjectDependencies(std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory);

    void SetDialogueData(const NPCDialogueSO& data) override { DialogueData = data; }
    void DisplayStartDialogue(const std::string& startText,
                              std::function<void()> endDialogueCallback) override;
    void DisplayDialogueStep(int stepNo, int endDialogueStepNo, std::function<void()> endDialogueCallback,
                             bool animateText, bool destroyDialogue,
                             std::optional<Platform::Render::Sprite> addedSprite) override;
    void ShowNPCAndHeader() override;

    // Scales `object` to 1.1 times its size in 0.1 s (ease out sine) and back once, then runs callback.
    void PlayDialogueAnimation(Platform::Engine::GameObject& object, std::function<void()> callback);
    // The back button on again, the panel bumped, then the callback.
    void AnimateAndEndDialogue(std::function<void()> endDialogueCallback);

    // The dimming panel while choices are offered (none otherwise).
    Platform::Engine::GameObject* DimmingPanel() const { return dimming_.Get(); }

protected:
    void OnDestroy() override;

private:
    // What a range of steps was shown with, shared by its steps.
    struct Range {
        int end = 0;
        std::function<void()> callback;
        bool animate = false;
        bool destroy = false;
    };
    using RangePtr = std::shared_ptr<const Range>;

    bool IsChoiceStep(int stepNo) const;
    void Advance(int stepNo, const RangePtr& range);
    void OfferChoices(int stepNo, const RangePtr& range);
    void Choose(Platform::Engine::GameObject& choice, const std::string& answer, int stepNo,
                const RangePtr& range);
    void ShowReply(const std::string& answer, int stepNo, const RangePtr& range);
    void EndDialogue(const std::function<void()>& callback, bool destroy);

    // Shows text, typed when `animate` (then `typed` once the typing ends by itself).
    void ShowText(const std::string& text, bool animate, std::function<void()> typed);
    // Ends the box's typing when it still runs, showing the whole text; true when some of it was
    // still hidden.
    bool FinishTyping();
    // The box's listeners on Next and on the panel: replaced by these, or these added.
    void ReplaceTaps(const std::function<void()>& tap);
    void AddTaps(const std::function<void()>& tap);
    void SetBackButton(bool on);
    void DestroyDimming();

    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
    Platform::Tween::TweenHandle typing_;
    Platform::Tween::TweenHandle bump_;
    bool bumping_ = false;
    bool backButtonOff_ = false;
    Platform::SubscriptionBag taps_;
    Platform::SubscriptionBag choiceTaps_;
    Platform::Engine::Ref<Platform::Engine::GameObject> dimming_;
};
