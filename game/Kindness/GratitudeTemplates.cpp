/*
 * Builds the gratitude activity's panels in code. Each Build function receives a root object, sets
 * its rectangle, adds the children and components, and joins them by pointer. Texts with the
 * shared ink colour come from AddText, and buttons from MakeButton. Most clicks go through On to a
 * component of the same panel, while the envelope button asks the open close-up directly.
 * Shipped() pairs each function with a template name and hands the set to the activity.
 */
#include "game/Kindness/GratitudeTemplates.h"

#include "game/Hub/Audio/AudioHelper.h"
#include "game/Kindness/ActivityWidgets.h"
#include "game/Kindness/GratitudeComponents.h"
#include "game/Kindness/IGratitudeCloseUp.h"
#include "platform/DI/Container.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

#include <string>

namespace Orvane::Tessary::KindnessActivities::Gratitude {

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Color;
using Platform::Core::Vector2;

// Ink is the colour AddText gives its texts; Paper fills both the prompt panel and the community
// message panel, so changing it alters the two together.
constexpr Color Ink{0.2f, 0.22f, 0.28f, 1};
constexpr Color Paper{0.99f, 0.97f, 0.92f, 1};
constexpr Color ButtonColour{0.45f, 0.62f, 0.78f, 1};

// Callers may restyle the returned text: the placeholder replaces the ink with grey, and titles
// turn bold.
Text& AddText(GameObject& o, float size) {
    Text& t = AddCentredText(o, size, Ink);
    t.SetRichText(false); // other people's words and the player's own show as written
    return t;
}

// The text is returned without a string reference. Callers that want a fixed, translated text add
// a LocalizedText to its object; the others leave the content to the component that receives the
// pointer.
Text& TextChild(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                float fontSize) {
    GameObject& o = parent.CreateChild(name);
    PlaceChild(o, anchor, position, size);
    return AddText(o, fontSize);
}

// A button whose label comes from the "Gratitude" table; `onClick` runs on each click.
Button& MakeButton(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                   Vector2 size, const std::string& labelKey, std::function<void()> onClick,
                   Text** label = nullptr) {
    auto made = MakeActivityButton(parent, name, anchor, position, size, ButtonColour,
                                   SceneResponse{std::move(onClick)});
    // The label is made by MakeActivityButton and not by AddText, so rich text has to be switched
    // off here as well.
    made.label.SetRichText(false);
    made.label.GetGameObject().AddComponent<LocalizedText>().SetReference(GratitudeTemplates::StringTable,
                                                                          labelKey);
    // The label is handed out only on request; the enrich panel uses this to give its component
    // the text.
    if (label)
        *label = &made.label;
    return made.button;
}

// Turns a member function without arguments into a click handler. The handler keeps a Ref instead
// of a plain pointer, so a click that comes after the component is destroyed finds null and does
// nothing.
template <typename T, typename Call>
std::function<void()> On(T& component, Call call) {
    return [ref = Ref<T>(&component), call] {
        if (auto* c = ref.Get())
            (c->*call)();
    };
}

void BuildTopPanel(GameObject& root) {
    // Below the close-up's buttons in the top corners (back, and back to the kindness activities), so
    // the player can leave before answering.
    PlaceChild(root, {0.5f, 1}, {0, -770}, {980, 800});
    root.AddComponent<Image>().SetColor(Paper);
    // The first button in hierarchy order: hidden while the first-time tutorial runs.
    Button& envelope =
        MakeButton(root, "GratitudeEnvelopeButton", {1, 1}, {-180, -80}, {300, 120}, "GratitudeEnvelope", [] {
            // The close-up is looked up at the click, not while the panel is built, so the button
            // holds no pointer that could outlive it. With no close-up open the click has no
            // effect.
            if (auto* closeUp = IGratitudeCloseUp::Current())
                closeUp->OpenGratitudeCommunityMessageUI();
        });
    GameObject& prompt = root.CreateChild("GratitudePrompt");
    PlaceChild(prompt, {0.5f, 1}, {0, -270}, {880, 260});
    auto& display = prompt.AddComponent<DisplayGratitudePrompt>();
    Text& promptText = AddText(prompt, 58);
    promptText.SetBold(true);
    display.promptText = &promptText;

    GameObject& field = root.CreateChild("GratitudeAnswer");
    PlaceChild(field, {0.5f, 0}, {0, 230}, {880, 340});
    field.AddComponent<Image>().SetColor({0.93f, 0.93f, 0.9f, 1});
    auto& input = field.AddComponent<InputField>();
    input.lineType = InputField::LineType::SingleLine;
    // The typed text and the placeholder share one position and size, so the hint stands just
    // where the answer will appear.
    Text& typed = TextChild(field, "GratitudeAnswerText", {0.5f, 0.5f}, {0, 0}, {840, 300}, 46);
    Text& placeholder = TextChild(field, "GratitudeAnswerPlaceholder", {0.5f, 0.5f}, {0, 0}, {840, 300}, 46);
    placeholder.SetColor({0.5f, 0.5f, 0.5f, 1});
    placeholder.GetGameObject().AddComponent<LocalizedText>().SetReference(GratitudeTemplates::StringTable,
                                                                           "GratitudeAnswerPlaceholder");
    // The input field is told which of its two text children shows the answer and which shows the
    // hint.
    input.textComponent = &typed;
    input.placeholder = &placeholder;
    // The submitting component gets the envelope button of this same panel, which is why the
    // envelope is built first and kept in a local reference.
    auto& submit = field.AddComponent<SubmitGratitudeMessage>();
    submit.input = &input;
    submit.envelopeButton = &envelope;
}

void BuildBottomPanel(GameObject& root) {
    PlaceChild(root, {0.5f, 0.5f}, {0, -60}, {900, 260});
    // The component has to exist before the button, because the click handler refers to it. The
    // label travels the other way: MakeButton creates it, so it can only be stored afterwards.
    PressEnrichWaterButton* press = nullptr;
    press = &root.AddComponent<PressEnrichWaterButton>();
    press->sparkleSound = Platform::Audio::AudioClip::FromKey("Audio/Sparkle");
    Text* label = nullptr;
    MakeButton(root, "GratitudeEnrichButton", {0.5f, 0.5f}, {0, 0}, {640, 160}, "GratitudeEnrichWater",
               On(*press, &PressEnrichWaterButton::GratitudeWaterButtonPressed), &label);
    press->buttonLabel = label;
}

void BuildCommunityPanel(GameObject& root) {
    PlaceChild(root, {0.5f, 0.5f}, {0, 150}, {920, 1150});
    root.AddComponent<Image>().SetColor(Paper);
    // Added ahead of the buttons because their handlers bind to it; its text and button pointers
    // are then filled in as each child is made.
    auto& display = root.AddComponent<DisplayCommunityMessage>();
    Text& title = TextChild(root, "GratitudeCommunityTitle", {0.5f, 1}, {0, -100}, {820, 120}, 54);
    title.SetBold(true);
    title.GetGameObject().AddComponent<LocalizedText>().SetReference(GratitudeTemplates::StringTable,
                                                                     "GratitudeCommunityTitle");
    // The message and author get no LocalizedText, unlike the title, since their words are not
    // entries of the string table.
    display.messageText =
        &TextChild(root, "GratitudeCommunityMessage", {0.5f, 0.5f}, {0, 120}, {820, 480}, 56);
    Text& author = TextChild(root, "GratitudeCommunityAuthor", {0.5f, 0.5f}, {0, -190}, {820, 100}, 44);
    author.SetItalic(true);
    display.authorText = &author;
    // Previous and next mirror each other. On the 920 wide panel, 200 in from either side puts
    // their anchored points 260 left and 260 right of the centre.
    display.previousButton =
        &MakeButton(root, "GratitudePreviousButton", {0, 0}, {200, 260}, {260, 130}, "GratitudePrevious",
                    On(display, &DisplayCommunityMessage::PreviousButtonPressed));
    display.nextButton =
        &MakeButton(root, "GratitudeNextButton", {1, 0}, {-200, 260}, {260, 130}, "GratitudeNext",
                    On(display, &DisplayCommunityMessage::NextButtonPressed));
    display.closeButton =
        &MakeButton(root, "GratitudeCloseButton", {0.5f, 0}, {0, 100}, {300, 120}, "GratitudeClose",
                    On(display, &DisplayCommunityMessage::CloseButtonPressed));
}

// An alpha of 0.55 dims what lies behind but leaves it visible, unlike the opaque black panel
// below.
void BuildCommunityBackground(GameObject& root) {
    root.AddComponent<RectTransform>().Stretch();
    root.AddComponent<Image>().SetColor({0, 0, 0, 0.55f});
}

// The next button uses the same "GratitudeNext" entry as the community panel, so a change to that
// text shows in both places.
void BuildTutorialPanel(GameObject& root) {
    PlaceChild(root, {0.5f, 0.5f}, {0, -40}, {940, 300});
    auto& next = root.AddComponent<PressGratitudeCommunityTutorialNextButton>();
    Text& text = TextChild(root, "GratitudeTutorialText", {0.5f, 1}, {0, -70}, {900, 140}, 42);
    text.GetGameObject().AddComponent<LocalizedText>().SetReference(GratitudeTemplates::StringTable,
                                                                    "GratitudeCommunityTutorial");
    MakeButton(root, "GratitudeTutorialNextButton", {0.5f, 0}, {0, 70}, {300, 110}, "GratitudeNext",
               On(next, &PressGratitudeCommunityTutorialNextButton::CommunityTutorialNextButtonPressed));
}

void BuildBlackPanel(GameObject& root) {
    root.AddComponent<RectTransform>().Stretch();
    root.AddComponent<Image>().SetColor(Color::Black());
}

} // namespace

// The braces fill the struct by position, and every field is a Template. The order here must
// follow the order of the fields in the header, as two swapped entries would still compile and
// show the wrong panel.
GratitudeTemplates GratitudeTemplates::Shipped() {
    return {Template("GratitudeTopPanel", &BuildTopPanel),
            Template("GratitudeEnrichPanel", &BuildBottomPanel),
            Template("GratitudeCommunityPanel", &BuildCommunityPanel),
            Template("GratitudeCommunityBackground", &BuildCommunityBackground),
            Template("GratitudeCommunityTutorial", &BuildTutorialPanel),
            Template("GratitudeBlackPanel", &BuildBlackPanel)};
}

} // namespace Orvane::Tessary::KindnessActivities::Gratitude
