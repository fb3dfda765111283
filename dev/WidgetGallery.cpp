#include "dev/WidgetGallery.h"

#include "platform/Engine/Application.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/ScrollRect.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

#include <string>

namespace Orvane::Tessary::Dev {

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Color;
using Platform::Core::Vector2;

constexpr float RowHeight = 140;

GameObject& Row(GameObject& column, const std::string& name, float height = RowHeight) {
    GameObject& o = column.CreateChild(name);
    o.AddComponent<RectTransform>();
    o.AddComponent<LayoutElement>().preferredHeight = height;
    return o;
}

// A full-size child text of `parent`.
Text& Label(GameObject& parent, const std::string& text, float size = 44) {
    GameObject& o = parent.CreateChild(parent.Name() + "Label");
    o.AddComponent<RectTransform>().Stretch();
    Text& t = o.AddComponent<Text>();
    t.raycastTarget = false;
    t.SetFontSize(size);
    t.SetColor(Color::Black());
    t.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
    t.SetText(text);
    return t;
}

Toggle& MakeToggle(GameObject& row, const std::string& name, ToggleGroup& group, float x0, float x1) {
    GameObject& o = row.CreateChild(name);
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors({x0, 0}, {x1, 1});
    rt.SetSizeDelta({-20, 0});
    o.AddComponent<Image>().SetColor({0.85f, 0.9f, 0.85f, 1});
    Toggle& t = o.AddComponent<Toggle>();
    // A box with a border, and the check inside it while on.
    auto box = [&](const std::string& boxName, float side, Color colour) -> Image& {
        GameObject& b = o.CreateChild(boxName);
        auto& brt = b.AddComponent<RectTransform>();
        brt.SetAnchors({0, 0.5f}, {0, 0.5f});
        brt.SetAnchoredPosition({70, 0});
        brt.SetSizeDelta({side, side});
        auto& image = b.AddComponent<Image>();
        image.SetColor(colour);
        image.raycastTarget = false;
        return image;
    };
    box(name + "Border", 68, {0.35f, 0.4f, 0.35f, 1});
    box(name + "Box", 60, Color::White());
    Image& check = box(name + "Check", 44, {0.2f, 0.6f, 0.3f, 1});
    t.graphic = &check;
    t.SetGroup(&group);
    Label(o, name);
    return t;
}

void Build(Scene& scene) {
    GameObject& root = scene.CreateGameObject("WidgetGallery");
    auto& canvas = root.AddComponent<Canvas>();
    auto& scaler = root.AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1080, 2340};
    scaler.matchWidthOrHeight = 0.5f;
    (void)canvas;
    auto& gallery = root.AddComponent<WidgetGallery>();

    GameObject& background = root.CreateChild("Background");
    background.AddComponent<RectTransform>().Stretch();
    background.AddComponent<Image>().SetColor({0.97f, 0.96f, 0.92f, 1});

    GameObject& column = root.CreateChild("Column");
    column.AddComponent<RectTransform>().Stretch();
    auto& layout = column.AddComponent<VerticalLayoutGroup>();
    layout.padding = {60, 60, 120, 60};
    layout.spacing = 40;
    layout.childControlWidth = true;
    layout.childControlHeight = true;
    layout.childForceExpandWidth = true;

    // Title, from the string tables.
    GameObject& title = Row(column, "Title", 120);
    Text& titleText = Label(title, "", 64);
    titleText.SetBold(true);
    auto& loc = titleText.GetGameObject().AddComponent<LocalizedText>();
    loc.SetReference("UI", "WidgetGalleryTitle");
    gallery.title = &loc;

    // Button.
    GameObject& buttonRow = Row(column, "Button");
    buttonRow.AddComponent<Image>().SetColor({0.4f, 0.6f, 0.9f, 1});
    Button& button = buttonRow.AddComponent<Button>();
    Label(buttonRow, "Press me");
    gallery.button = &button;

    // Two toggles in a group.
    GameObject& toggles = Row(column, "Toggles");
    auto& group = toggles.AddComponent<ToggleGroup>();
    gallery.toggleA = &MakeToggle(toggles, "ToggleA", group, 0, 0.5f);
    gallery.toggleB = &MakeToggle(toggles, "ToggleB", group, 0.5f, 1);
    gallery.toggleA->SetIsOnWithoutNotify(true);

    // Slider with a fill, and a radial image that follows it.
    GameObject& sliderRow = Row(column, "Slider", 80);
    sliderRow.AddComponent<Image>().SetColor({0.8f, 0.8f, 0.8f, 1});
    Slider& slider = sliderRow.AddComponent<Slider>();
    GameObject& sliderFill = sliderRow.CreateChild("SliderFill");
    auto& fillRect = sliderFill.AddComponent<RectTransform>();
    fillRect.SetSizeDelta({0, 0}); // the slider drives the anchors: the fill spans them exactly
    auto& fillImage = sliderFill.AddComponent<Image>();
    fillImage.SetColor({0.3f, 0.7f, 0.4f, 1});
    fillImage.raycastTarget = false;
    slider.fillRect = &fillRect;
    slider.SetRange(0, 100);
    slider.SetWholeNumbers(true);
    slider.SetValue(30);
    gallery.slider = &slider;

    GameObject& dialRow = Row(column, "Dial", 200);
    // The dial's track shows the whole turn faintly; the fill shows how far the slider is.
    GameObject& track = dialRow.CreateChild("DialTrack");
    track.AddComponent<RectTransform>().SetSizeDelta({200, 200});
    auto& trackImage = track.AddComponent<Image>();
    trackImage.SetColor({0.85f, 0.85f, 0.85f, 1});
    trackImage.raycastTarget = false;
    GameObject& dial = dialRow.CreateChild("DialImage");
    auto& dialRect = dial.AddComponent<RectTransform>();
    dialRect.SetSizeDelta({200, 200});
    auto& dialImage = dial.AddComponent<Image>();
    dialImage.SetSprite("dial", {256, 256});
    dialImage.preserveAspect = true;
    dialImage.type = Image::Type::Filled;
    dialImage.fillMethod = Image::FillMethod::Radial360;
    dialImage.SetFillAmount(0.3f);
    gallery.fill = &dialImage;

    // Input field with a placeholder.
    GameObject& inputRow = Row(column, "Input");
    // A grey border round a white face, so the field reads as a place to type.
    inputRow.AddComponent<Image>().SetColor({0.55f, 0.55f, 0.55f, 1});
    InputField& input = inputRow.AddComponent<InputField>();
    GameObject& face = inputRow.CreateChild("InputFace");
    auto& faceRect = face.AddComponent<RectTransform>();
    faceRect.Stretch();
    faceRect.SetSizeDelta({-8, -8});
    auto& faceImage = face.AddComponent<Image>();
    faceImage.SetColor(Color::White());
    faceImage.raycastTarget = false;
    Text& inputText = Label(inputRow, "");
    GameObject& placeholder = inputRow.CreateChild("Placeholder");
    placeholder.AddComponent<RectTransform>().Stretch();
    Text& placeholderText = placeholder.AddComponent<Text>();
    placeholderText.SetFontSize(44);
    placeholderText.SetColor({0.5f, 0.5f, 0.5f, 1});
    placeholderText.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
    placeholderText.raycastTarget = false;
    placeholderText.SetText("Type here");
    input.textComponent = &inputText;
    input.placeholder = &placeholderText;
    input.SetCharacterLimit(20);
    gallery.input = &input;

    // A scroll view of twenty items inside a mask, in a group that fades it a little.
    GameObject& scrollRow = Row(column, "Scroll", 600);
    scrollRow.AddComponent<Image>().SetColor({0.9f, 0.9f, 0.95f, 1});
    scrollRow.AddComponent<RectMask2D>();
    scrollRow.AddComponent<CanvasGroup>().alpha = 0.95f;
    ScrollRect& scroll = scrollRow.AddComponent<ScrollRect>();
    scroll.horizontal = false;
    GameObject& content = scrollRow.CreateChild("Content");
    auto& contentRect = content.AddComponent<RectTransform>();
    contentRect.SetAnchors({0, 1}, {1, 1});
    contentRect.SetPivot({0.5f, 1});
    contentRect.SetSizeDelta({0, 0}); // as wide as the view; the fitter sets the height
    auto& list = content.AddComponent<VerticalLayoutGroup>();
    list.spacing = 10;
    list.childControlWidth = true;
    list.childControlHeight = true;
    list.childForceExpandWidth = true;
    content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 1; i <= 20; ++i) {
        GameObject& item = Row(content, "Item" + std::to_string(i), 100);
        item.AddComponent<Image>().SetColor(i % 2 ? Color{1, 1, 1, 1} : Color{0.93f, 0.93f, 0.93f, 1});
        item.AddComponent<Button>();
        Label(item, "Item " + std::to_string(i), 36);
    }
    scroll.content = &contentRect;
    gallery.scroll = &scroll;

    // Status line.
    GameObject& statusRow = Row(column, "Status", 100);
    gallery.status = &Label(statusRow, "Ready", 36);

    Ref<WidgetGallery> g(gallery);
    auto say = [g](std::string text) {
        if (g && g->status)
            g->status->SetText(std::move(text));
    };
    button.OnClick
        .Add([g, say] {
            if (g)
                say("Pressed " + std::to_string(++g->presses));
        })
        .Detach();
    gallery.toggleB->OnValueChanged.Add([say](bool on) { say(on ? "B on" : "B off"); }).Detach();
    slider.OnValueChanged
        .Add([g, say](float v) {
            if (g && g->fill)
                g->fill->SetFillAmount(v / 100);
            say("Slider " + std::to_string(static_cast<int>(v)));
        })
        .Detach();
    input.OnEndEdit.Add([say](const std::string& s) { say("Typed " + s); }).Detach();
}

} // namespace

void RegisterWidgetGallery(SceneManager& scenes) {
    scenes.Register(WidgetGallerySceneName, &Build);
}

} // namespace Orvane::Tessary::Dev
