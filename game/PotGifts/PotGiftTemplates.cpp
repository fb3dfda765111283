#include "game/PotGifts/PotGiftTemplates.h"

#include "game/Backend/AccountManager/IManager.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Plants/LoadSelectPotScreen.h"
#include "game/PotGifts/LoadReceivingGiftPanel.h"
#include "game/PotGifts/LoadSendGiftPanel.h"
#include "game/UI/BlockInputBeneath.h"
#include "game/UI/ClassicLook.h"
#include "game/UI/ClassicTemplates.h"
#include "platform/Backend/IClient.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Render/Sprite.h"

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using namespace Orvane::Tessary::UI::ClassicParts;
using Orvane::Tessary::UI::ClassicLook;
using Platform::Core::Color;

constexpr const char* GiftSprite = "Sprites/Pots/GiftIcon";
constexpr int QuilliamLines = 3;

ClassicLook GiftLook() {
    ClassicLook look;
    look.panelSize = {940, 1500};
    look.title = {0.36f, 0.25f, 0.45f, 1};
    look.button = {0.55f, 0.42f, 0.72f, 1};
    return look;
}

// A full-screen root drawn over what came before it, which takes no input while it is up.
void OverlayRoot(GameObject& root) {
    root.AddComponent<RectTransform>().Stretch();
    root.AddComponent<Orvane::Tessary::UI::BlockInputBeneath>();
}

// A rounded card of the look's panel colour laying its children out in a column.
void Card(GameObject& o, const ClassicLook& look, float padding, float spacing) {
    auto& image = o.AddComponent<Image>();
    image.SetColor(look.panel);
    image.cornerRadius = look.cornerRadius;
    auto& column = o.AddComponent<VerticalLayoutGroup>();
    column.padding = {padding, padding, padding * 0.8f, padding * 0.8f};
    column.spacing = spacing;
    column.childControlWidth = true;
    column.childControlHeight = true;
    column.childForceExpandWidth = true;
}

RectTransform& Area(GameObject& o, float x0, float y0, float x1, float y1) {
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetAnchors({x0, y0}, {x1, y1});
    rect.SetSizeDelta({0, 0});
    return rect;
}

Image& Picture(GameObject& parent, const std::string& name, float height, const char* key) {
    GameObject& o = parent.CreateChild(name);
    o.AddComponent<RectTransform>();
    o.AddComponent<LayoutElement>().preferredHeight = height;
    Image& image = o.AddComponent<Image>();
    image.preserveAspect = true;
    image.raycastTarget = false;
    if (key) {
        auto sprite = Platform::Render::Sprite::FromKey(key);
        image.SetSprite(sprite.key,
                        {static_cast<float>(sprite.pixelWidth), static_cast<float>(sprite.pixelHeight)});
    }
    return image;
}

template <typename C, typename F>
void OnTap(Button& button, Ref<C> target, F f) {
    button.OnClick
        .Add([target, f] {
            if (auto* c = target.Get())
                f(*c);
        })
        .Detach();
}

// A labelled text input with its normal and error backgrounds.
InputField& GiftInput(GameObject& column, const std::string& name, const ClassicLook& look, float height,
                      const char* labelKey, bool multiLine, Ref<GameObject>& normal, Ref<GameObject>& error) {
    TextRow(column, name + "Label", look.textSize * 1.4f, look.textSize * 0.9f, look.text, GiftsTable,
            labelKey);
    GameObject& o = column.CreateChild(name);
    o.AddComponent<RectTransform>();
    o.AddComponent<LayoutElement>().preferredHeight = height;
    GameObject& normalBackground = o.CreateChild(name + "Normal");
    normalBackground.AddComponent<RectTransform>().Stretch();
    auto& normalImage = normalBackground.AddComponent<Image>();
    normalImage.SetColor({1, 1, 1, 1});
    normalImage.raycastTarget = false;
    GameObject& errorBackground = o.CreateChild(name + "Error");
    errorBackground.AddComponent<RectTransform>().Stretch();
    auto& errorImage = errorBackground.AddComponent<Image>();
    errorImage.SetColor({1, 0.86f, 0.84f, 1});
    errorImage.raycastTarget = false;
    errorBackground.SetActive(false);
    normal = &normalBackground;
    error = &errorBackground;
    auto& hit = o.AddComponent<Image>();
    hit.SetColor({0, 0, 0, 0});
    InputField& input = o.AddComponent<InputField>();
    input.lineType = multiLine ? InputField::LineType::MultiLineNewline : InputField::LineType::SingleLine;
    GameObject& textObject = o.CreateChild(name + "Text");
    auto& textRect = textObject.AddComponent<RectTransform>();
    textRect.Stretch();
    textRect.SetSizeDelta({-40, -24});
    Text& text = textObject.AddComponent<Text>();
    text.raycastTarget = false;
    text.SetFontSize(look.textSize);
    text.SetColor(look.text);
    text.SetWrap(true);
    text.SetRichText(false);
    text.SetAlignment(Text::HorizontalAlignment::Left, Text::VerticalAlignment::Middle);
    input.textComponent = &text;
    return input;
}

Template InputFormTemplate(const ClassicLook& look) {
    return Template("SendGiftInputForm", [look](GameObject& root) {
        Area(root, 0.06f, 0.2f, 0.94f, 0.62f);
        root.AddComponent<CanvasGroup>();
        Card(root, look, 48, 16);
        auto& form = root.AddComponent<LoadSendGiftTopInputPanel>();
        form.MessageText = &GiftInput(root, "MessageInput", look, 300, "GiftMessageLabel", true,
                                      form.NormalMessageTextBackground, form.ErrorMessageTextBackground);
        form.FromText = &GiftInput(root, "FromInput", look, 120, "GiftFromLabel", false,
                                   form.NormalFromTextBackground, form.ErrorFromTextBackground);
    });
}

Template WarningTemplate(const ClassicLook& look) {
    return Template("SendGiftWarning", [look](GameObject& root) {
        OverlayRoot(root);
        auto& warning = root.AddComponent<LoadSendGiftWarning>();
        FullScreenImage(root, "WarningDim", {0, 0, 0, 0.6f});
        ClassicLook small = look;
        small.panelSize = {860, 900};
        GameObject& panel = Panel(root, small);
        TextRow(panel, "WarningTitle", look.titleSize * 2.6f, look.titleSize * 0.9f, look.title, GiftsTable,
                "GiftWarningTitle")
            .SetBold(true);
        TextRow(panel, "WarningText", 300, look.textSize, look.text, GiftsTable, "GiftWarningText");
        GameObject& toggleRow = panel.CreateChild("WarningToggleRow");
        toggleRow.AddComponent<RectTransform>();
        toggleRow.AddComponent<LayoutElement>().preferredHeight = 90;
        GameObject& box = toggleRow.CreateChild("WarningToggle");
        Area(box, 0, 0.1f, 0.12f, 0.9f);
        box.AddComponent<Image>().SetColor({0.85f, 0.82f, 0.9f, 1});
        Toggle& toggle = box.AddComponent<Toggle>();
        GameObject& check = box.CreateChild("WarningToggleCheck");
        check.AddComponent<RectTransform>().Stretch();
        check.GetComponent<RectTransform>()->SetSizeDelta({-24, -24});
        auto& checkImage = check.AddComponent<Image>();
        checkImage.SetColor(look.button);
        checkImage.raycastTarget = false;
        toggle.graphic = &checkImage;
        toggle.SetIsOn(false);
        GameObject& label = toggleRow.CreateChild("WarningToggleLabel");
        Area(label, 0.16f, 0, 1, 1);
        Text& labelText = label.AddComponent<Text>();
        labelText.raycastTarget = false;
        labelText.SetFontSize(look.textSize * 0.9f);
        labelText.SetColor(look.text);
        labelText.SetAlignment(Text::HorizontalAlignment::Left, Text::VerticalAlignment::Middle);
        label.AddComponent<LocalizedText>().SetReference(GiftsTable, "GiftWarningToggle");
        warning.DoNotShowAgainToggle = &toggle;
        OnTap(ButtonRow(panel, small, "WarningButton", GiftsTable, "GiftWarningButton"),
              Ref<LoadSendGiftWarning>(&warning), [](LoadSendGiftWarning& w) { w.ButtonPressed(); });
    });
}

Template FinishBarTemplate(const ClassicLook& look) {
    const Template warning = WarningTemplate(look);
    return Template("SendGiftFinishBar", [look, warning](GameObject& root) {
        Area(root, 0.2f, 0.06f, 0.8f, 0.14f);
        root.AddComponent<CanvasGroup>();
        auto& bar = root.AddComponent<LoadSendGiftBottomPanel>();
        bar.WarningTemplate = warning;
        GameObject& button = root.CreateChild("FinishButton");
        button.AddComponent<RectTransform>().Stretch();
        button.AddComponent<Image>().SetColor(look.button);
        Button& finish = button.AddComponent<Button>();
        GameObject& label = button.CreateChild("FinishButtonLabel");
        label.AddComponent<RectTransform>().Stretch();
        Text& text = label.AddComponent<Text>();
        text.raycastTarget = false;
        text.SetFontSize(look.textSize);
        text.SetColor(look.buttonText);
        text.SetBold(true);
        text.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
        label.AddComponent<LocalizedText>().SetReference(GiftsTable, "GiftFinishButton");
        bar.FinishButton = &finish;
        OnTap(finish, Ref<LoadSendGiftBottomPanel>(&bar),
              [](LoadSendGiftBottomPanel& b) { b.FinishButtonPressed(); });
    });
}

Template WhitePanelTemplate() {
    return Template("SendGiftWhitePanel", [](GameObject& root) {
        root.AddComponent<RectTransform>().Stretch();
        root.AddComponent<Image>().SetColor({1, 1, 1, 0});
    });
}

Template ConfirmationTemplate(const ClassicLook& look) {
    return Template("SendGiftConfirmation", [look](GameObject& root) {
        OverlayRoot(root);
        FullScreenImage(root, "ConfirmationDim", {0, 0, 0, 0.5f});
        ClassicLook small = look;
        small.panelSize = {820, 640};
        GameObject& panel = Panel(root, small);
        TextRow(panel, "ConfirmationTitle", look.titleSize * 1.6f, look.titleSize * 0.9f, look.title,
                GiftsTable, "GiftConfirmationTitle")
            .SetBold(true);
        TextRow(panel, "ConfirmationText", 200, look.textSize, look.text, GiftsTable, "GiftConfirmationText");
        Button& ok = ButtonRow(panel, small, "ConfirmationButton", GiftsTable, "GiftConfirmationButton");
        Ref<GameObject> self(&root);
        ok.OnClick
            .Add([self] {
                auto* popup = self.Get();
                auto* panelOwner = popup ? popup->GetComponentInParent<LoadSendGiftPanel>() : nullptr;
                if (panelOwner)
                    panelOwner->ConfirmationClosed();
                else if (popup)
                    popup->Destroy();
            })
            .Detach();
    });
}

Template SendPanelTemplate() {
    const ClassicLook look = GiftLook();
    const Template form = InputFormTemplate(look);
    const Template bar = FinishBarTemplate(look);
    const Template white = WhitePanelTemplate();
    const Template confirmation = ConfirmationTemplate(look);
    const Template error = Orvane::Tessary::UI::ClassicTemplates::Shipped().DetailedErrorDialogue;
    return Template("SendGiftPanel", [look, form, bar, white, confirmation, error](GameObject& root) {
        OverlayRoot(root);
        FullScreenImage(root, "SendGiftBackground", {0.97f, 0.94f, 0.98f, 1});
        auto& panel = root.AddComponent<LoadSendGiftPanel>();
        panel.InputPanelTemplate = form;
        panel.FinishBarTemplate = bar;
        panel.WhitePanelTemplate = white;
        panel.ConfirmationPopupTemplate = confirmation;
        panel.ErrorDialogTemplate = error;

        GameObject& top = root.CreateChild("SendGiftTop");
        Area(top, 0.06f, 0.64f, 0.94f, 0.95f);
        auto& column = top.AddComponent<VerticalLayoutGroup>();
        column.spacing = 12;
        column.childControlWidth = true;
        column.childControlHeight = true;
        column.childForceExpandWidth = true;
        TextRow(top, "SendGiftTitle", look.titleSize * 1.5f, look.titleSize, look.title, GiftsTable,
                "GiftSendTitle")
            .SetBold(true);
        panel.PotImage = &Picture(top, "PotImage", 300, nullptr);
        panel.GiftImage = &Picture(top, "GiftImage", 140, GiftSprite).GetGameObject();

        GameObject& description = root.CreateChild("GiftDescriptionBottomPanel");
        Area(description, 0.06f, 0.1f, 0.94f, 0.6f);
        Card(description, look, 56, 28);
        TextRow(description, "GiftDescription", 420, look.textSize, look.text, GiftsTable,
                "GiftSendDescription");
        OnTap(ButtonRow(description, look, "GiftButton", GiftsTable, "GiftWriteButton"),
              Ref<LoadSendGiftPanel>(&panel), [](LoadSendGiftPanel& p) { p.GiftButtonPressed(); });
        panel.GiftDescriptionBottomPanel = &description;
    });
}

Template GiftBoxTemplate() {
    return Template("ReceivingGiftPanel", [](GameObject& root) {
        OverlayRoot(root);
        FullScreenImage(root, "GiftBoxBackground", {0.16f, 0.12f, 0.22f, 0.92f});
        auto& panel = root.AddComponent<LoadReceivingGiftPanel>();
        GameObject& gift = root.CreateChild("GiftObject");
        auto& rect = gift.AddComponent<RectTransform>();
        rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect.SetSizeDelta({360, 360});
        auto sprite = Platform::Render::Sprite::FromKey(GiftSprite);
        auto& image = gift.AddComponent<Image>();
        image.preserveAspect = true;
        image.SetSprite(sprite.key, {360, 360});
        Button& open = gift.AddComponent<Button>();
        panel.GiftObject = &gift;
        OnTap(open, Ref<LoadReceivingGiftPanel>(&panel),
              [](LoadReceivingGiftPanel& p) { p.OpenLetterButtonPressed(); });
        // The hint goes with the gift when it opens.
        GameObject& hint = gift.CreateChild("GiftBoxHint");
        auto& hintRect = hint.AddComponent<RectTransform>();
        hintRect.SetAnchors({0.5f, 0}, {0.5f, 0});
        hintRect.SetPivot({0.5f, 1});
        hintRect.SetSizeDelta({860, 150});
        hintRect.SetAnchoredPosition({0, -120});
        Text& text = hint.AddComponent<Text>();
        text.raycastTarget = false;
        text.SetFontSize(46);
        text.SetColor({1, 1, 1, 1});
        text.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
        hint.AddComponent<LocalizedText>().SetReference(GiftsTable, "GiftBoxHint");
    });
}

Template LetterTemplate() {
    const ClassicLook look = GiftLook();
    return Template("ReceivingLetter", [look](GameObject& root) {
        OverlayRoot(root);
        root.AddComponent<CanvasGroup>();
        FullScreenImage(root, "LetterDim", {0, 0, 0, 0.5f});
        auto& letter = root.AddComponent<LoadReceivingLetterPanel>();
        ClassicLook paper = look;
        paper.panel = {1, 0.98f, 0.92f, 1};
        paper.panelSize = {880, 1100};
        GameObject& panel = Panel(root, paper);
        TextRow(panel, "LetterTitle", look.titleSize * 1.5f, look.titleSize, look.title, GiftsTable,
                "GiftLetterTitle")
            .SetBold(true);
        Text& message = TextRow(panel, "LetterMessage", 420, look.textSize, look.text, nullptr, nullptr);
        message.SetRichText(false);
        TextRow(panel, "LetterFromLabel", look.textSize * 1.3f, look.textSize * 0.85f, look.text, GiftsTable,
                "GiftLetterFrom");
        Text& from =
            TextRow(panel, "LetterFrom", look.textSize * 1.5f, look.textSize, look.title, nullptr, nullptr);
        from.SetRichText(false);
        from.SetBold(true);
        letter.MessageText = &message;
        letter.FromText = &from;
        Button& gift = ButtonRow(panel, look, "LetterGiftButton", GiftsTable, "GiftLetterButton");
        gift.GetGameObject().SetActive(false);
        letter.GiftButton = &gift.GetGameObject();
        OnTap(gift, Ref<LoadReceivingLetterPanel>(&letter),
              [](LoadReceivingLetterPanel& l) { l.GiftButtonPressed(); });
    });
}

} // namespace

const PotGiftTemplates& PotGiftTemplates::Shipped() {
    static const PotGiftTemplates shipped{SendPanelTemplate(), GiftBoxTemplate(), LetterTemplate()};
    return shipped;
}

NPCDialogueSO QuilliamDialogueData() {
    NPCDialogueSO data;
    for (int i = 1; i <= QuilliamLines; ++i)
        data.DialogueTexts.push_back("QuilliamGift" + std::to_string(i));
    return data;
}

void RegisterPotGiftTemplates(Application& app) {
    if (!app.Templates().Has(SendGiftPanelTemplateName))
        app.Templates().Register(SendGiftPanelTemplateName, [](GameObject& root) {
            PotGiftTemplates::Shipped().SendGiftPanel.Build(root);
        });
}
