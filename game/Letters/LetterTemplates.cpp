/*
 * Builds the letter UI in code: the closed envelope, the letter panel with its reply element, the
 * reply panel with its confirmation, and the prop in the room. Each template holds a function that
 * fills a root object when it is built, adding children, texts and buttons; the letter and reply
 * panels also store pointers to them in their components. Panels opened from another panel are
 * handed over as templates, to be built later. Place, Words and LetterButton give the pieces a
 * common look, and AddLetterDelivery ties the presenter, the prop and its tap target together.
 */
#include "game/Letters/LetterTemplates.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Dialogue/IDialogueManager.h"
#include "game/Hub/GameManager.h"
#include "game/Letters/IProgressionLetters.h"
#include "game/Letters/LetterDelivery.h"
#include "game/Letters/LetterTap.h"
#include "game/Letters/LoadStoryResponse.h"
#include "game/Letters/NPCLetterDisplayManager.h"
#include "game/Letters/ReceiveLetterUIManager.h"
#include "game/UI/BlockInputBeneath.h"
#include "game/UI/ButtonEffects.h"
#include "game/UI/SceneKit.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Physics2D.h"
#include "platform/Engine/Template.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Media/Skeleton.h"
#include "platform/Render/SpriteRenderer.h"
#include "platform/Yarn/DialogueRunner.h"

namespace Orvane::Tessary::Letters {

namespace {

using Platform::Core::Color;
using Platform::Core::Vector2;
using Platform::Engine::GameObject;
using Platform::Engine::Template;
using namespace Platform::Engine::UI;

using namespace Look;
constexpr const char* LetterStrings = Look::Strings;

// Call this before a panel adds its other children: siblings are drawn in order, so a later call
// would lay the grey over them.
void GreyBackground(GameObject& root) {
    GameObject& grey = root.CreateChild("GreyBackground");
    grey.AddComponent<RectTransform>().Stretch();
    grey.AddComponent<Image>().SetColor(Grey);
}

// The reply element inside the paper: its text (a kept reply), then the invitation to reply.
Template ReplyElementTemplate() {
    return Template("ReplyElement", [](GameObject& root) {
        Place(root, {0.5f, 0}, {0, 270}, {820, 170});
        root.AddComponent<Image>().SetColor({1, 1, 1, 0.7f});
        root.GetComponent<Image>()->cornerRadius = 20;
        // No click action is set here, so the code that builds the element has to add one.
        root.AddComponent<Button>();
        Text& reply = Words(root, "ReplyText", {0, 0}, {780, 150}, 30);
        // A reply is the player's own text, so markup in it is shown as typed.
        reply.SetRichText(false);
        Text& ask = Words(root, "AskForReply", {0, 0}, {780, 60}, 34, Text::HorizontalAlignment::Center);
        ask.GetGameObject().AddComponent<LocalizedText>().SetReference(LetterStrings, "ReplyPrompt");
        // Both texts sit at the centre of the element and would overlap. A new element therefore
        // starts with the reply text on and the invitation off.
        ask.GetGameObject().SetActive(false);
    });
}

// The confirmation after a reply: grey background, then the card with its text and button.
Template ConfirmationTemplate() {
    return Template("ReplySent", [](GameObject& root) {
        root.AddComponent<RectTransform>().Stretch();
        root.AddComponent<UI::BlockInputBeneath>();
        GreyBackground(root);
        GameObject& card = root.CreateChild("ReplySentCard");
        Place(card, {0.5f, 0.5f}, {0, 0}, {800, 420});
        card.AddComponent<Image>().SetColor(Paper);
        card.GetComponent<Image>()->cornerRadius = 24;
        Text& text = Words(card, "ReplySentText", {0, 70}, {720, 160}, 42, Text::HorizontalAlignment::Center);
        text.GetGameObject().AddComponent<LocalizedText>().SetReference(LetterStrings, "ReplySent");
        // Unlike Reply and Cancel in the reply panel, this button comes without an action; the
        // code that shows the confirmation has to connect it.
        LetterButton(card, "ReplySentButton", {0.5f, 0}, {0, 90}, {300, 110}, "ReplySentOk");
    });
}

Template ReplyPanelTemplate() {
    return Template("ReplyPanel", [](GameObject& root) {
        root.AddComponent<RectTransform>().Stretch();
        root.AddComponent<UI::BlockInputBeneath>();
        root.AddComponent<Image>().SetColor(Paper);
        root.AddComponent<CanvasGroup>();
        // Added early so that the pieces made below can be stored in its fields.
        auto& reply = root.AddComponent<LoadStoryResponse>();
        GameObject& signature = root.CreateChild("NPCSignatureIcon");
        Place(signature, {0.5f, 1}, {0, -260}, {320, 180});
        reply.NPCSignatureIcon = &signature.AddComponent<Image>();
        // The signature is decoration, so it must not catch taps.
        reply.NPCSignatureIcon->raycastTarget = false;
        reply.PromptText =
            &Words(root, "PromptText", {0, 640}, {900, 260}, 46, Text::HorizontalAlignment::Center);
        reply.PromptText->SetBold(true);
        GameObject& field = root.CreateChild("AnswerField");
        Place(field, {0.5f, 0.5f}, {0, 40}, {900, 800});
        field.AddComponent<Image>().SetColor({1, 1, 1, 1});
        field.GetComponent<Image>()->cornerRadius = 20;
        auto& input = field.AddComponent<InputField>();
        input.lineType = InputField::LineType::MultiLineNewline;
        Text& typed = Words(field, "AnswerText", {0, 0}, {860, 760}, 38);
        // Off here as in the reply element, so an answer looks the same while it is typed and
        // after it is kept.
        typed.SetRichText(false);
        Text& placeholder = Words(field, "AnswerPlaceholder", {0, 0}, {860, 760}, 38);
        placeholder.SetColor({0.55f, 0.52f, 0.48f, 1});
        placeholder.GetGameObject().AddComponent<LocalizedText>().SetReference(LetterStrings,
                                                                               "AnswerPlaceholder");
        input.textComponent = &typed;
        input.placeholder = &placeholder;
        reply.AnswerText = &input;
        // A Ref gives null once the panel is destroyed, so an action that runs late does nothing
        // instead of calling a component that is gone. Reply and Cancel share it.
        Platform::Engine::Ref<LoadStoryResponse> self(&reply);
        GameObject& send = LetterButton(root, "ReplyButton", {0.5f, 0}, {180, 300}, {420, 130}, "Reply");
        reply.ReplyButton = send.GetComponent<Button>();
        // Hidden until LoadStoryResponse turns it on: a letter not answered yet shows it disabled,
        // and a kept answer keeps it hidden until the text changes.
        send.SetActive(false);
        send.AddComponent<LetterTap>().action = [self] {
            if (auto* r = self.Get())
                r->SendReplyButtonPressed();
        };
        GameObject& cancel = LetterButton(root, "CancelButton", {0.5f, 0}, {-260, 300}, {360, 130}, "Cancel",
                                          {0.6f, 0.58f, 0.55f, 1});
        cancel.AddComponent<LetterTap>().action = [self] {
            if (auto* r = self.Get())
                r->CancelButtonPressed();
        };
        // Passed as a template, so opening the reply panel does not build the confirmation yet.
        reply.ConfirmationPopupTemplate = ConfirmationTemplate();
    });
}

} // namespace

namespace Look {

RectTransform& Place(GameObject& o, Vector2 anchor, Vector2 position, Vector2 size) {
    return Orvane::Tessary::UI::SceneKit::Place(o, anchor, position, size);
}

// Positions count from the parent's centre, so {0, 650} lies high on the letter and {0, -260}
// below the middle. The text takes no raycasts, which lets a tap on a label reach the image behind
// it. Ink, wrapping and upper alignment are starting values that callers may replace afterwards.
Text& Words(GameObject& parent, const std::string& name, Vector2 position, Vector2 size, float fontSize,
            Text::HorizontalAlignment align) {
    GameObject& o = parent.CreateChild(name);
    Place(o, {0.5f, 0.5f}, position, size);
    auto& text = o.AddComponent<Text>();
    text.raycastTarget = false;
    text.SetFontSize(fontSize);
    text.SetColor(Ink);
    text.SetWrap(true);
    text.SetAlignment(align, Text::VerticalAlignment::Upper);
    return text;
}

// Returns the button without a click action, so callers can add a LetterTap with their own. The
// label is 20 smaller than the button both ways: 420 by 130 gives a label of 400 by 110. Its
// object is named after the button, as in ReplyButtonLabel.
GameObject& LetterButton(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                         Vector2 size, const char* key, Color colour) {
    GameObject& button = parent.CreateChild(name);
    Place(button, anchor, position, size);
    button.AddComponent<Image>().SetColor(colour);
    button.GetComponent<Image>()->cornerRadius = Image::Pill;
    button.AddComponent<Button>();
    button.AddComponent<UI::ButtonEffects>();
    Text& label = Words(button, name + "Label", {0, 0}, {size.x - 20, size.y - 20}, 38,
                        Text::HorizontalAlignment::Center);
    // Words has already set Ink and upper alignment, so both have to be replaced after that call.
    label.SetColor({1, 1, 1, 1});
    label.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
    label.GetGameObject().AddComponent<LocalizedText>().SetReference(Strings, key);
    return button;
}

} // namespace Look

// The envelope gets neither a sprite nor a click action here, so both are left to the code that
// builds the panel.
Template EnvelopePanelTemplate() {
    return Template("EnvelopePanel", [](GameObject& root) {
        root.AddComponent<RectTransform>().Stretch();
        root.AddComponent<UI::BlockInputBeneath>();
        GreyBackground(root);
        GameObject& envelope = root.CreateChild("Envelope");
        Place(envelope, {0.5f, 0.5f}, {0, 80}, {560, 420});
        // Fits the sprite into the 560 by 420 area without distorting it.
        envelope.AddComponent<Image>().preserveAspect = true;
        envelope.AddComponent<Button>();
        Text& hint =
            Words(root, "TapEnvelopeText", {0, -260}, {800, 80}, 38, Text::HorizontalAlignment::Center);
        hint.SetColor({1, 1, 1, 1});
        hint.GetGameObject().AddComponent<LocalizedText>().SetReference(LetterStrings, "TapEnvelope");
    });
}

// The sheet is a child of the envelope object, so moving or scaling EnvelopeObject carries the
// texts and the close button along while the grey background stays where it is.
Template LetterPanelTemplate() {
    return Template("LetterPanel", [](GameObject& root) {
        root.AddComponent<RectTransform>().Stretch();
        root.AddComponent<UI::BlockInputBeneath>();
        auto& letter = root.AddComponent<NPCLetterDisplayManager>();
        GreyBackground(root);
        // Child 0 is the grey background only as long as nothing else is added to the root before
        // it.
        letter.BlackPanelObject = &root.GetTransform().GetChild(0).GetGameObject();
        GameObject& envelope = root.CreateChild("Envelope");
        Place(envelope, {0.5f, 0.5f}, {0, 0}, {900, 1500});
        letter.EnvelopeObject = &envelope;
        GameObject& paper = envelope.CreateChild("Paper");
        paper.AddComponent<RectTransform>().Stretch();
        auto& sheet = paper.AddComponent<Image>();
        sheet.SetColor(Paper);
        sheet.cornerRadius = 24;
        // The group sits on the paper, so its alpha covers everything written on the sheet but not
        // the grey behind.
        letter.LetterCanvasGroup = &paper.AddComponent<CanvasGroup>();
        letter.SubjectLineText = &Words(paper, "SubjectLineText", {0, 650}, {820, 80}, 46);
        letter.SubjectLineText->SetBold(true);
        letter.NPCNameText = &Words(paper, "NPCNameText", {0, 570}, {820, 60}, 34);
        letter.LetterText = &Words(paper, "LetterText", {0, 90}, {820, 880}, 36);
        // The letter's own text may carry markup such as bold, unlike the player's replies, where
        // it is off.
        letter.LetterText->SetRichText(true);
        // Has the pill shape and label margin of LetterButton but no ButtonEffects. Switching to
        // that helper would add them and rename the label from CloseLabel to CloseButtonLabel.
        GameObject& close = paper.CreateChild("CloseButton");
        Place(close, {0.5f, 0}, {0, 80}, {300, 100});
        close.AddComponent<Image>().SetColor({0.42f, 0.55f, 0.8f, 1});
        close.GetComponent<Image>()->cornerRadius = Image::Pill;
        close.AddComponent<Button>();
        Text& label = Words(close, "CloseLabel", {0, 0}, {280, 80}, 38, Text::HorizontalAlignment::Center);
        label.SetColor({1, 1, 1, 1});
        label.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
        label.GetGameObject().AddComponent<LocalizedText>().SetReference(LetterStrings, "Close");
        Platform::Engine::Ref<NPCLetterDisplayManager> panel(&letter);
        close.AddComponent<LetterTap>().action = [panel] {
            if (auto* p = panel.Get())
                p->CloseButtonPressed();
        };
        // A letter without a question gets no reply element, so these two are passed as templates
        // instead of being built along with the panel.
        letter.ReplyElementTemplate = ReplyElementTemplate();
        letter.ReplyPanelTemplate = ReplyPanelTemplate();
    });
}

// Registers the same panel under one key per character, for example
// Prefabs/Letters/MarigoldLetterPanel. A key that is already taken is left alone, so an earlier
// registration wins and a second call changes nothing.
void RegisterLetterTemplates(Platform::Engine::Application& app) {
    for (const char* name : {"Marigold", "Quilliam", "Juniper"}) {
        const std::string key = std::string("Prefabs/Letters/") + name + "LetterPanel";
        if (!app.Templates().Has(key))
            app.Templates().Register(key, [](GameObject& root) { LetterPanelTemplate().Build(root); });
    }
}

// The presenter and the delivery are components of letterPropParent, not of the prop. On the prop
// they would be disabled whenever it hides, and the delivery would lose the subscriptions that
// bring it back.
void AddLetterDelivery(GameObject& letterPropParent, GameObject& uiCanvas, RectTransform& collectionIcon) {
    GameObject& prop = letterPropParent.CreateChild("LetterProp");
    prop.GetTransform().SetLocalPosition({1.65f, -0.3f, 0});
    auto& skeleton = prop.AddComponent<Platform::Media::SkeletonAnimation>();
    skeleton.Skeleton().SetSkeletonData("Skeletons/LetterProp");
    skeleton.SetSortingOrder(30);
    prop.AddComponent<Platform::Engine::BoxCollider2D>().size = {1.6f, 1.6f};
    // Starting inactive makes Shown false, so the first UpdateState can call Show when a letter
    // waits.
    prop.SetActive(false);

    GameObject& flying = letterPropParent.CreateChild("NPCEnvelopeUnderWindow");
    flying.GetTransform().SetLocalPosition({0, -1.0f, 0});
    auto& sprite = flying.AddComponent<Platform::Render::SpriteRenderer>();
    // Higher than the prop's 30, so the flying envelope is drawn in front of it.
    sprite.SetSortingOrder(40);
    flying.SetActive(false);

    // Has to be added before LetterDelivery, whose Awake looks for the presenter on this same
    // object and does not look again.
    auto& presenter = letterPropParent.AddComponent<ReceiveLetterUIManager>();
    presenter.UICanvas = &uiCanvas;
    presenter.NPCEnvelopeUnderWindow = &sprite;
    presenter.CollectionIcon = &collectionIcon;
    presenter.EnvelopePanelTemplate = EnvelopePanelTemplate();
    presenter.ReceivedClosedEnvelopeSound = Platform::Audio::AudioClip::FromKey("Audio/PaperShuffle");
    auto& delivery = letterPropParent.AddComponent<LetterDelivery>();
    delivery.skeleton = &skeleton;
    // The click handler belongs on the prop because the collider is there; it passes the tap on to
    // the delivery on the parent.
    prop.AddComponent<LetterPropTap>().delivery = &delivery;
}

} // namespace Orvane::Tessary::Letters
