/*
 * Builds the step dialogue boxes from engine objects in code. One builder makes a full-screen box
 * with a portrait and a header for either of two speakers; the other makes a box along the bottom
 * of its parent, with an item icon instead. Each reads its colours and sizes when it runs, creates
 * the parts, and hands them through Connect to the NPCDialogueManager on the root, which drives
 * them from then on. Choices and the dimming panel are handed over as templates, since they are
 * made only when a step offers choices.
 */
#include "game/Dialogue/NPCDialogueTemplates.h"

#include "game/Dialogue/DialogueDisplay.h"
#include "game/Dialogue/NPCDialogueManager.h"
#include "game/UI/CornerLook.h"
#include "game/UI/ScreenValues.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

namespace {

namespace Engine = Platform::Engine;
namespace EngineUI = Platform::Engine::UI;
using Platform::Core::Color;
using Platform::Core::Vector2;
using Values = Orvane::Tessary::UI::ScreenValues;

constexpr const char* StringTable = "Dialogue";
// Both speakers of the full-screen box read this one section, so a changed value shows in both;
// the dog box has its own.
constexpr const char* BoxSection = "NPCDialogue";
constexpr const char* DogSection = "DogDialogue";

// The box's look, read once per template.
struct BoxLook {
    Color panel, ink, button, buttonInk, shade;
    float textSize, headerSize, buttonTextSize, choiceHeight, choiceSpacing;

    static BoxLook Of(const Values& v, const char* s) {
        // The cast makes each number a float before it enters the braced list below, where
        // narrowing from double would not compile.
        auto n = [&](const char* key, double min, double max, double fallback) {
            return static_cast<float>(v.Number(s, key, min, max, fallback));
        };
        // Filled by position: the order must match the fields' declaration, five colours and then
        // five numbers. Two swapped entries of the same type would still compile.
        return {v.ColorOf(s, "panelColor", {0.99f, 0.97f, 0.92f, 1}),
                v.ColorOf(s, "textColor", {0.2f, 0.26f, 0.2f, 1}),
                v.ColorOf(s, "buttonColor", {0.42f, 0.62f, 0.4f, 1}),
                v.ColorOf(s, "buttonTextColor", Color::White()),
                v.ColorOf(s, "shadeColor", {0, 0, 0, 0.25f}),
                n("textSize", 10, 120, 40),
                n("headerSize", 10, 120, 44),
                n("buttonTextSize", 10, 120, 40),
                n("choiceHeight", 40, 400, 110),
                n("choiceSpacing", 0, 200, 24)};
    }
};

// Anchors and pivot keep their defaults, so this suits parts placed from the middle of their
// parent; the parts of the dog box that follow its edges set their own anchors.
EngineUI::RectTransform& Rect(Engine::GameObject& o, Vector2 position, Vector2 size) {
    auto& rect = o.AddComponent<EngineUI::RectTransform>();
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

EngineUI::Text& Label(Engine::GameObject& o, float size, Color colour, bool bold) {
    auto& text = o.AddComponent<EngineUI::Text>();
    // The words take no taps themselves, leaving them to the button or panel underneath.
    text.raycastTarget = false;
    text.SetFontSize(size);
    text.SetColor(colour);
    text.SetBold(bold);
    text.SetWrap(true);
    text.SetAlignment(EngineUI::Text::HorizontalAlignment::Center, EngineUI::Text::VerticalAlignment::Middle);
    return text;
}

// A coloured button with a centred label; the label's words from the string table when `key` is given.
Engine::GameObject& LabelledButton(Engine::GameObject& parent, const std::string& name, const char* key,
                                   const BoxLook& look) {
    // The button gets no RectTransform here; each builder adds one to the returned object to place
    // it. The label stretches with whatever size that gives.
    Engine::GameObject& o = parent.CreateChild(name);
    auto& image = o.AddComponent<EngineUI::Image>();
    image.SetColor(look.button);
    image.cornerRadius = Orvane::Tessary::UI::CornerLook::Shipped().dialogue;
    o.AddComponent<EngineUI::Button>();
    Engine::GameObject& label = o.CreateChild(name + "Label");
    label.AddComponent<EngineUI::RectTransform>().Stretch();
    Label(label, look.buttonTextSize, look.buttonInk, true);
    if (key)
        label.AddComponent<EngineUI::LocalizedText>().SetReference(StringTable, key);
    return o;
}

Engine::Template ChoiceTemplate(const BoxLook& look) {
    // `look` is captured by copy because this runs when choices are offered, long after the
    // builder's local `look` is gone.
    return Engine::Template("DialogueChoice", [look](Engine::GameObject& root) {
        Engine::GameObject& parent = root;
        auto& rect = parent.AddComponent<EngineUI::RectTransform>();
        rect.SetSizeDelta({900, look.choiceHeight});
        auto& image = parent.AddComponent<EngineUI::Image>();
        image.SetColor(look.button);
        image.cornerRadius = Orvane::Tessary::UI::CornerLook::Shipped().dialogue;
        parent.AddComponent<EngineUI::Button>();
        // Left without words: the manager writes the question into the choice's first text child,
        // so no other text should come before this one.
        Engine::GameObject& label = parent.CreateChild("DialogueChoiceText");
        label.AddComponent<EngineUI::RectTransform>().Stretch();
        Label(label, look.buttonTextSize, look.buttonInk, true);
    });
}

Engine::Template DimmingTemplate() {
    return Engine::Template("DialogueDimming", [](Engine::GameObject& root) {
        root.AddComponent<EngineUI::RectTransform>().Stretch();
        // Black, with the alpha taken from the manager's constant, the same one the tests compare
        // with.
        root.AddComponent<EngineUI::Image>().SetColor({0, 0, 0, NPCDialogueManager::DimmingAlpha});
    });
}

// The choice list, its last choice `y` above a point at height `anchorY` of the parent (0.5: its middle).
Engine::GameObject& ChoiceList(Engine::GameObject& parent, float anchorY, float y, const BoxLook& look) {
    Engine::GameObject& list = parent.CreateChild("DialogueChoices");
    auto& rect = list.AddComponent<EngineUI::RectTransform>();
    rect.SetAnchors({0.5f, anchorY}, {0.5f, anchorY});
    // The pivot on the bottom edge makes `y` the height of that edge, whatever the list's own
    // height.
    rect.SetPivot({0.5f, 0});
    // Room for four choices: with the fallback look, 4 * (110 + 24) = 536.
    rect.SetSizeDelta({900, 4 * (look.choiceHeight + look.choiceSpacing)});
    rect.SetAnchoredPosition({0, y});
    auto& layout = list.AddComponent<EngineUI::VerticalLayoutGroup>();
    layout.spacing = look.choiceSpacing;
    // Fewer choices gather at the bottom, next to the box, and further ones grow upwards. Two take
    // 110 + 24 + 110 = 244 of the 536.
    layout.childAlignment = EngineUI::TextAnchor::LowerCenter;
    return list;
}

// The parts every box has, handed to its manager.
void Connect(NPCDialogueManager& dialogue, EngineUI::Text& text, Engine::GameObject& next,
             Engine::GameObject& panel, Engine::GameObject& choices, const BoxLook& look) {
    // NPCImage, Header and ItemIcon are not set here, as no box has all three; each builder sets
    // its own. `next` and `panel` must already carry a Button, since the manager listens to both
    // for taps.
    dialogue.DialogueText = &text;
    dialogue.NextButton = next.GetComponent<EngineUI::Button>();
    dialogue.DialoguePanel = &panel;
    dialogue.DialogueChoiceContent = &choices;
    dialogue.ChoiceTemplate = ChoiceTemplate(look);
    dialogue.DimmingTemplate = DimmingTemplate();
}

// The speaker a box shows: its picture and its header's string.
struct Speaker {
    // The portrait is used as a sprite key; headerKey is looked up in StringTable.
    const char* portrait;
    const char* headerKey;
};
constexpr Speaker VuzuSpeaker{"Sprites/Characters/Vuzu", "NPCDialogueHeader"};
constexpr Speaker QuilliamSpeaker{"Sprites/Characters/Quilliam/Portrait", "QuilliamDialogueHeader"};

void BuildNPCDialogue(Engine::GameObject& root, const Values& values, const Speaker& speaker = VuzuSpeaker) {
    const BoxLook look = BoxLook::Of(values, BoxSection);
    root.SetName("NPCDialogue"); // a name without the template's folder, for paths
    root.AddComponent<EngineUI::RectTransform>().Stretch();
    root.AddComponent<EngineUI::Image>().SetColor(look.shade); // takes the taps meant for the screen below
    auto& dialogue = root.AddComponent<NPCDialogueManager>();

    // The position is the panel's centre, so its top edge lies at -830 + 220 = -610.
    const Vector2 boxAt{0, -830}, boxSize{1000, 440};
    Engine::GameObject& panel = root.CreateChild("DialoguePanel");
    Rect(panel, boxAt, boxSize);
    auto& panelImage = panel.AddComponent<EngineUI::Image>();
    panelImage.SetColor(look.panel);
    panelImage.cornerRadius = Orvane::Tessary::UI::CornerLook::Shipped().dialogue;
    panel.AddComponent<EngineUI::Button>();

    Engine::GameObject& character = panel.CreateChild("Character");
    // Reaches from 50 to 250 above the panel's centre, so the picture stands 30 out over the top
    // edge at 220.
    Rect(character, {-360, 150}, {200, 200});
    auto& picture = character.AddComponent<EngineUI::Image>();
    picture.spriteKey = speaker.portrait;
    picture.preserveAspect = true;
    picture.raycastTarget = false;

    Engine::GameObject& header = panel.CreateChild("DialogueHeader");
    Rect(header, {0, 180}, {400, 70});
    Label(header, look.headerSize, look.ink, true);
    header.AddComponent<EngineUI::LocalizedText>().SetReference(StringTable, speaker.headerKey);

    Engine::GameObject& line = panel.CreateChild("DialogueLine");
    // Spans -100 to 120 around the panel's centre, which leaves 20 to the Next button below (top
    // at -120) and 25 to the header above (bottom at 145).
    Rect(line, {0, 10}, {900, 220});
    EngineUI::Text& text = Label(line, look.textSize, look.ink, false);

    Engine::GameObject& next = LabelledButton(panel, "NextButton", "NPCDialogueNext", look);
    Rect(next, {360, -165}, {220, 90});

    dialogue.NPCImage = &character;
    dialogue.Header = &header;
    // The list starts at -830 + 220 + 20 = -590, 20 above the panel. It hangs on the root and not
    // on the panel, so the panel's bump does not scale it.
    Connect(dialogue, text, next, panel, ChoiceList(root, 0.5f, boxAt.y + boxSize.y / 2 + 20, look), look);
}

void BuildDogDialogue(Engine::GameObject& root, const Values& values) {
    const BoxLook look = BoxLook::Of(values, DogSection);
    root.SetName("DogDialogue");
    auto& rect = root.AddComponent<EngineUI::RectTransform>();
    // Stretched across the parent's width and held to its bottom. The negative width in
    // SetSizeDelta is a margin, 40 on each side: a parent 1080 wide gives a box 1000 wide.
    rect.SetAnchors({0, 0}, {1, 0});
    rect.SetPivot({0.5f, 0});
    rect.SetSizeDelta({-80, 520});
    rect.SetAnchoredPosition({0, 220}); // above the close-up's bottom buttons
    auto& panelImage = root.AddComponent<EngineUI::Image>();
    panelImage.SetColor(look.panel);
    panelImage.cornerRadius = Orvane::Tessary::UI::CornerLook::Shipped().dialogue;
    // The root is itself the panel here, so the tap button sits on it and there is no shade over
    // the rest of the screen.
    root.AddComponent<EngineUI::Button>();
    auto& dialogue = root.AddComponent<NPCDialogueManager>();

    Engine::GameObject& line = root.CreateChild("DialogueLine");
    auto& lineRect = line.AddComponent<EngineUI::RectTransform>();
    // The left 72% and upper 70% of the box, keeping the right for the icon and the bottom for
    // Next. In a box of 1000 by 520 the text runs from 48 to 720 across and from 156 to 480 up;
    // Next ends at 36 + 110 = 146, just below.
    lineRect.SetAnchors({0, 0.3f}, {0.72f, 1});
    lineRect.SetOffsetMin({48, 0});
    lineRect.SetOffsetMax({0, -40});
    EngineUI::Text& text = Label(line, look.textSize, look.ink, false);
    // Replaces the centring that Label sets.
    text.SetAlignment(EngineUI::Text::HorizontalAlignment::Left, EngineUI::Text::VerticalAlignment::Middle);

    Engine::GameObject& icon = root.CreateChild("ItemIcon");
    auto& iconRect = icon.AddComponent<EngineUI::RectTransform>();
    iconRect.SetAnchors({0.86f, 0.62f}, {0.86f, 0.62f});
    iconRect.SetSizeDelta({200, 200});
    auto& image = icon.AddComponent<EngineUI::Image>();
    image.preserveAspect = true;
    image.raycastTarget = false;
    // Hidden until a step brings a sprite for it.
    icon.SetActive(false);

    Engine::GameObject& next = LabelledButton(root, "NextButton", "NPCDialogueNext", look);
    auto& nextRect = next.AddComponent<EngineUI::RectTransform>();
    nextRect.SetAnchors({1, 0}, {1, 0});
    nextRect.SetPivot({1, 0});
    nextRect.SetSizeDelta({260, 110});
    nextRect.SetAnchoredPosition({-40, 36});

    dialogue.ItemIcon = &image;
    // Anchor height 1 is the box's top edge, so the choices stand 20 above it. As the root is also
    // the panel, the list is scaled along with its bump.
    Connect(dialogue, text, next, root, ChoiceList(root, 1, 20, look), look);
}

} // namespace

Platform::Engine::Template NPCDialogueTemplate() {
    // The values are fetched inside the build function, so each box built asks for them anew, not
    // the template when it is created.
    return Engine::Template(NPCDialogueTemplateName, [](Engine::GameObject& root) {
        BuildNPCDialogue(root, Orvane::Tessary::Dialogue::DialogueValues());
    });
}

Platform::Engine::Template QuilliamDialogueTemplate() {
    return Engine::Template(QuilliamDialogueTemplateName, [](Engine::GameObject& root) {
        // Differs from the default box only in portrait and header; the root is named NPCDialogue
        // here too, so paths inside it are the same for both speakers.
        BuildNPCDialogue(root, Orvane::Tessary::Dialogue::DialogueValues(), QuilliamSpeaker);
    });
}

Platform::Engine::Template DogDialogueTemplate() {
    return Engine::Template(DogDialogueTemplateName, [](Engine::GameObject& root) {
        BuildDogDialogue(root, Orvane::Tessary::Dialogue::DialogueValues());
    });
}

void RegisterNPCDialogueTemplates(Platform::Engine::Application& app) {
    // A name that is already registered keeps its template, so a second call changes nothing. The
    // lambda copies `t`, because the list's templates are gone once the loop ends.
    for (const Engine::Template& t : {NPCDialogueTemplate(), DogDialogueTemplate()})
        if (!app.Templates().Has(t.Name()))
            app.Templates().Register(t.Name(), [t](Engine::GameObject& root) { t.Build(root); });
}
