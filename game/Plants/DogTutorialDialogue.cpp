/*
 * Plays a range of the stored texts in a panel, one line per tap. DisplayDialogueStep stores the
 * range and its options, sets up icon and button, and shows the first line; after that a tap runs
 * Next, which advances the step, and ShowStep, which draws the line or ends the run. The texts
 * should be set beforehand, because ShowStep looks them up in texts_ as it goes. PanelTemplate
 * builds the objects behind the three Refs.
 */
#include "game/Plants/DogTutorialDialogue.h"
#include "game/UI/CornerLook.h"

#include "game/UI/Animation/AnimationHelper.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

using namespace Platform::Engine;
using namespace Platform::Engine::UI;

void DogTutorialDialogue::DisplayDialogueStep(int stepNo, int endDialogueStepNo,
                                              std::function<void()> endDialogueCallback, bool animateText,
                                              bool destroyDialogue,
                                              std::optional<Platform::Render::Sprite> addedSprite) {
    step_ = stepNo;
    end_ = endDialogueStepNo;
    ended_ = std::move(endDialogueCallback);
    animate_ = animateText;
    destroy_ = destroyDialogue;
    if (auto* icon = ItemIcon.Get()) {
        // Without a sprite the icon is only hidden, so a picture from an earlier run does not stay
        // visible.
        if (addedSprite)
            icon->SetSprite(addedSprite->key, {static_cast<float>(addedSprite->pixelWidth),
                                               static_cast<float>(addedSprite->pixelHeight)});
        icon->GetGameObject().SetActive(addedSprite.has_value());
    }
    if (auto* button = NextButton.Get())
        next_ = button->OnClick.Add([this] { Next(); });
    ShowStep();
}

void DogTutorialDialogue::ShowStep() {
    if (step_ >= end_) {
        next_ = {};
        // Moved to a local before the call, so the callback can start another run on this panel
        // without its new ended_ being cleared here, and does not depend on the member after
        // Destroy.
        auto ended = std::move(ended_);
        ended_ = {};
        if (destroy_)
            GetGameObject().Destroy();
        if (ended)
            ended();
        return;
    }
    auto* text = LineText.Get();
    if (!text)
        return;
    // A step outside texts_ shows an empty line but still takes a tap: with 3 texts and end 5,
    // steps 3 and 4 are blank.
    const bool known = step_ >= 0 && static_cast<size_t>(step_) < texts_.size();
    text->SetText(known ? texts_[static_cast<size_t>(step_)] : std::string());
    // The full line is already set, so it simply stands there when no helper exists or animation
    // is off.
    if (AnimationHelper* helper = AnimationHelper::instance.Get(); helper && animate_)
        helper->PlayTypingTextAnimation(*text, {});
}

void DogTutorialDialogue::Next() {
    ++step_;
    ShowStep();
}

Template DogTutorialDialogue::PanelTemplate() {
    return Template("DogDialoguePanel", [](GameObject& root) {
        auto& rt = root.AddComponent<RectTransform>();
        rt.SetAnchors({0, 0}, {1, 0});
        rt.SetPivot({0.5f, 0});
        // The anchors span the parent's width, so -80 is relative to it: a parent 1080 wide gives
        // a panel 1000 wide and 520 high.
        rt.SetSizeDelta({-80, 520});
        rt.SetAnchoredPosition({0, 60});
        auto& panel = root.AddComponent<Image>();
        panel.SetColor({0.99f, 0.97f, 0.92f, 1});
        panel.cornerRadius = ::Orvane::Tessary::UI::CornerLook::Shipped().dialogue;
        auto& dialogue = root.AddComponent<DogTutorialDialogue>();

        GameObject& line = root.CreateChild("LineText");
        auto& lineRect = line.AddComponent<RectTransform>();
        // Keeps the line in the left 72% and above the lowest 30%, clear of the icon and the
        // button.
        lineRect.SetAnchors({0, 0.3f}, {0.72f, 1});
        lineRect.SetOffsetMin({48, 0});
        lineRect.SetOffsetMax({0, -40});
        Text& text = line.AddComponent<Text>();
        text.raycastTarget = false;
        text.SetFontSize(44);
        text.SetColor({0.22f, 0.22f, 0.22f, 1});
        text.SetWrap(true);
        text.SetAlignment(Text::HorizontalAlignment::Left, Text::VerticalAlignment::Middle);
        dialogue.LineText = &text;

        GameObject& icon = root.CreateChild("ItemIcon");
        auto& iconRect = icon.AddComponent<RectTransform>();
        iconRect.SetAnchors({0.86f, 0.62f}, {0.86f, 0.62f});
        iconRect.SetSizeDelta({200, 200});
        Image& image = icon.AddComponent<Image>();
        image.preserveAspect = true;
        dialogue.ItemIcon = &image;
        // Hidden until DisplayDialogueStep receives a sprite.
        icon.SetActive(false);

        GameObject& next = root.CreateChild("NextButton");
        auto& nextRect = next.AddComponent<RectTransform>();
        nextRect.SetAnchors({1, 0}, {1, 0});
        nextRect.SetPivot({1, 0});
        nextRect.SetSizeDelta({260, 110});
        nextRect.SetAnchoredPosition({-40, 36});
        next.AddComponent<Image>().SetColor({0.36f, 0.62f, 0.45f, 1});
        dialogue.NextButton = &next.AddComponent<Button>();
        GameObject& label = next.CreateChild("NextButtonLabel");
        label.AddComponent<RectTransform>().Stretch();
        Text& labelText = label.AddComponent<Text>();
        labelText.raycastTarget = false;
        labelText.SetFontSize(42);
        labelText.SetBold(true);
        labelText.SetColor({1, 1, 1, 1});
        labelText.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
        label.AddComponent<LocalizedText>().SetReference("FollowUps", "DogDialogueNext");
    });
}
