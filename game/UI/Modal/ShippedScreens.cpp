#include "game/UI/Modal/ShippedScreens.h"

#include "game/UI/Animation/Spin.h"
#include "game/UI/DisplayableScreen/DisplayableScreenRoot.h"
#include "game/UI/DisplayableScreen/HideScreen.h"
#include "game/UI/Modal/ErrorDisplay/DefaultDisplayScreen.h"
#include "game/UI/Modal/Special/TransitionModal.h"
#include "game/UI/ScreenValues.h"
#include "platform/Core/Color.h"
#include "platform/Core/Console.h"
#include "platform/Core/Vector.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

#include <cmath>
#include <string>
#include <string_view>

namespace Orvane::Tessary::UI::Modal {

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using DisplayableScreen::DisplayableScreenRoot;
using DisplayableScreen::MakeScreenRoot;
using Platform::Core::Color;
using Platform::Core::Vector2;

float Size(const ScreenValues& v, std::string_view section, std::string_view key, float fallback, float min,
           float max) {
    return static_cast<float>(v.Number(section, key, min, max, fallback));
}

// The look of a dialogue screen: a dimmed background and a panel with a column of rows.
struct DialogLook {
    Color background{0, 0, 0, 0.6f};
    Color panel{0.99f, 0.97f, 0.92f, 1};
    Color title{0.16f, 0.3f, 0.22f, 1};
    Color text{0.2f, 0.2f, 0.2f, 1};
    Color button{0.36f, 0.62f, 0.45f, 1};
    Color buttonText{1, 1, 1, 1};
    Vector2 panelSize{900, 1000};
    float titleSize = 60;
    float textSize = 42;
    float buttonHeight = 140;
    float cornerRadius = 32;
    float shadowSize = 28;

    static DialogLook From(const ScreenValues& v, std::string_view name) {
        DialogLook d;
        d.background = v.ColorOf(name, "backgroundColor", d.background);
        d.panel = v.ColorOf(name, "panelColor", d.panel);
        d.title = v.ColorOf(name, "titleColor", d.title);
        d.text = v.ColorOf(name, "textColor", d.text);
        d.button = v.ColorOf(name, "buttonColor", d.button);
        d.buttonText = v.ColorOf(name, "buttonTextColor", d.buttonText);
        d.panelSize.x = Size(v, name, "panelWidth", d.panelSize.x, 100, 4000);
        d.panelSize.y = Size(v, name, "panelHeight", d.panelSize.y, 100, 8000);
        d.titleSize = Size(v, name, "titleSize", d.titleSize, 8, 400);
        d.textSize = Size(v, name, "textSize", d.textSize, 8, 400);
        d.buttonHeight = Size(v, name, "buttonHeight", d.buttonHeight, 20, 1000);
        d.cornerRadius = Size(v, name, "cornerRadius", d.cornerRadius, 0, 1000);
        d.shadowSize = Size(v, name, "shadowSize", d.shadowSize, 0, 400);
        return d;
    }
};

struct LoadingLook {
    Color background{0, 0, 0, 0.5f};
    Color spinner{1, 1, 1, 1};
    Color text{1, 1, 1, 1};
    float spinnerSize = 180;
    float textSize = 48;
    float turnSeconds = 1.2f;

    static LoadingLook From(const ScreenValues& v) {
        constexpr std::string_view name = "LoadingScreen";
        LoadingLook l;
        l.background = v.ColorOf(name, "backgroundColor", l.background);
        l.spinner = v.ColorOf(name, "spinnerColor", l.spinner);
        l.text = v.ColorOf(name, "textColor", l.text);
        l.spinnerSize = Size(v, name, "spinnerSize", l.spinnerSize, 1, 2000);
        l.textSize = Size(v, name, "textSize", l.textSize, 8, 400);
        l.turnSeconds = Size(v, name, "turnSeconds", l.turnSeconds, 0.1f, 60);
        return l;
    }
};

// --- building blocks ---

Image& FullScreenImage(GameObject& parent, const std::string& name, Color color) {
    GameObject& o = parent.CreateChild(name);
    o.AddComponent<RectTransform>().Stretch();
    Image& image = o.AddComponent<Image>();
    image.SetColor(color);
    return image;
}

Text& AddText(GameObject& o, float size, Color color, bool wrap) {
    Text& t = o.AddComponent<Text>();
    t.raycastTarget = false;
    t.SetFontSize(size);
    t.SetColor(color);
    t.SetWrap(wrap);
    t.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
    return t;
}

// A row of the panel's column, `height` tall, with a text: localized from `key`, or the plain `text`.
Text& TextRow(GameObject& column, const std::string& name, float height, float size, Color color,
              const char* key, const std::string& text = {}) {
    GameObject& o = column.CreateChild(name);
    o.AddComponent<RectTransform>();
    o.AddComponent<LayoutElement>().preferredHeight = height;
    Text& t = AddText(o, size, color, true);
    t.SetText(text);
    if (key)
        o.AddComponent<LocalizedText>().SetReference(ShippedScreens::StringTable, key);
    return t;
}

// A row with a label on the left and a value text field (named `field`) on the right.
void ValueRow(GameObject& column, const DialogLook& look, const char* labelKey, const std::string& field) {
    GameObject& row = column.CreateChild(field + "Row");
    row.AddComponent<RectTransform>();
    row.AddComponent<LayoutElement>().preferredHeight = look.textSize * 1.8f;
    auto half = [&](const std::string& name, float x0, float x1) -> Text& {
        GameObject& o = row.CreateChild(name);
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchors({x0, 0}, {x1, 1});
        rt.SetSizeDelta({0, 0});
        return AddText(o, look.textSize, look.text, false);
    };
    Text& label = half(field + "Label", 0, 0.45f);
    label.SetAlignment(Text::HorizontalAlignment::Left, Text::VerticalAlignment::Middle);
    label.GetGameObject().AddComponent<LocalizedText>().SetReference(ShippedScreens::StringTable, labelKey);
    Text& value = half(field, 0.45f, 1);
    value.SetAlignment(Text::HorizontalAlignment::Right, Text::VerticalAlignment::Middle);
    value.SetBold(true);
    value.SetText("…");
}

Button& ButtonRow(GameObject& column, const DialogLook& look, const std::string& name, const char* key) {
    GameObject& o = column.CreateChild(name);
    o.AddComponent<RectTransform>();
    o.AddComponent<LayoutElement>().preferredHeight = look.buttonHeight;
    o.AddComponent<Image>().SetColor(look.button);
    Button& button = o.AddComponent<Button>();
    GameObject& label = o.CreateChild(name + "Label");
    label.AddComponent<RectTransform>().Stretch();
    Text& text = AddText(label, look.textSize, look.buttonText, false);
    text.SetBold(true);
    label.AddComponent<LocalizedText>().SetReference(ShippedScreens::StringTable, key);
    return button;
}

// The dimmed background over the whole screen (it takes every tap) and the centred panel's column.
GameObject& Dialog(GameObject& root, const DialogLook& look) {
    FullScreenImage(root, "Background", look.background);
    GameObject& panel = root.CreateChild("Panel");
    auto& rt = panel.AddComponent<RectTransform>();
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetSizeDelta(look.panelSize);
    auto& panelImage = panel.AddComponent<Image>();
    panelImage.SetColor(look.panel);
    panelImage.cornerRadius = look.cornerRadius;
    panelImage.shadowSize = look.shadowSize;
    auto& column = panel.AddComponent<VerticalLayoutGroup>();
    column.padding = {60, 60, 70, 70};
    column.spacing = 30;
    column.childControlWidth = true;
    column.childControlHeight = true;
    column.childForceExpandWidth = true;
    return panel;
}

} // namespace

const ShippedScreens& ShippedScreens::Shipped() {
    static const ShippedScreens screens = FromValues(ScreenValues::Shipped());
    return screens;
}

ShippedScreens ShippedScreens::FromValues(const ScreenValues& values) {
    ShippedScreens s;

    const Color black = values.ColorOf("GenericBlackPanel", "color", {0, 0, 0, 1});
    s.GenericBlackPanel = Template("GenericBlackPanel", [black](GameObject& root) {
        root.AddComponent<RectTransform>().Stretch();
        root.AddComponent<Image>().SetColor(black);
    });

    s.ModalChainContainer = Template("ModalChainContainer",
                                     [](GameObject& root) { root.AddComponent<RectTransform>().Stretch(); });

    const LoadingLook loading = LoadingLook::From(values);
    s.LoadingScreen = Template("LoadingScreen", [loading](GameObject& root) {
        MakeScreenRoot(root);
        FullScreenImage(root, "Background", loading.background);
        GameObject& spinner = root.CreateChild("Spinner");
        auto& rt = spinner.AddComponent<RectTransform>();
        rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt.SetAnchoredPosition({0, loading.spinnerSize * 0.6f});
        rt.SetSizeDelta({loading.spinnerSize, loading.spinnerSize});
        // Eight dots round a circle, fading along it, so the turn reads as one.
        constexpr int Dots = 8;
        const float dot = loading.spinnerSize * 0.18f;
        for (int i = 0; i < Dots; ++i) {
            const float angle = 2 * 3.14159265f * static_cast<float>(i) / Dots;
            GameObject& d = spinner.CreateChild("SpinnerDot" + std::to_string(i));
            auto& drt = d.AddComponent<RectTransform>();
            drt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            drt.SetAnchoredPosition({std::cos(angle) * (loading.spinnerSize - dot) / 2,
                                     std::sin(angle) * (loading.spinnerSize - dot) / 2});
            drt.SetSizeDelta({dot, dot});
            Image& image = d.AddComponent<Image>();
            image.SetColor(loading.spinner.WithAlpha(loading.spinner.a *
                                                     (0.2f + 0.8f * static_cast<float>(i) / (Dots - 1))));
            image.raycastTarget = false;
        }
        auto& spin = spinner.AddComponent<Animation::UI::Spin>();
        spin.startState = Animation::UI::Spin::State::Clockwise;
        spin.defaultDuration = loading.turnSeconds;
        GameObject& label = root.CreateChild("LoadingText");
        auto& lrt = label.AddComponent<RectTransform>();
        lrt.SetAnchors({0, 0.5f}, {1, 0.5f});
        lrt.SetAnchoredPosition({0, -loading.spinnerSize * 0.6f});
        lrt.SetSizeDelta({0, loading.textSize * 2});
        AddText(label, loading.textSize, loading.text, false);
        label.AddComponent<LocalizedText>().SetReference(StringTable, "LoadingScreenText");
    });

    const Color blocker = values.ColorOf("InvisibleClickBlocker", "color", {0, 0, 0, 0});
    s.InvisibleClickBlocker = Template("InvisibleClickBlocker", [blocker](GameObject& root) {
        MakeScreenRoot(root);
        FullScreenImage(root, "Blocker", blocker);
    });

    const Color cover = values.ColorOf("TransitionModal", "color", {0, 0, 0, 0});
    s.TransitionModal = Template("TransitionModal", [cover](GameObject& root) {
        MakeScreenRoot(root);
        Image& image = FullScreenImage(root, "Cover", cover);
        root.AddComponent<Special::TransitionModal>().image = &image;
    });

    const DialogLook error = DialogLook::From(values, "ErrorDisplay");
    s.ErrorDisplay = Template("ErrorDisplay", [error](GameObject& root) {
        MakeScreenRoot<ErrorDisplay::DefaultDisplayScreen>(root);
        GameObject& column = Dialog(root, error);
        TextRow(column, "Title", error.titleSize * 2.4f, error.titleSize, error.title,
                ErrorDisplay::DefaultDisplayScreen::TitleKey)
            .SetBold(true);
        TextRow(column, "Message", error.panelSize.y - error.titleSize * 2.4f - error.buttonHeight - 200,
                error.textSize, error.text, ErrorDisplay::DefaultDisplayScreen::MessageKey);
        ButtonRow(column, error, "ErrorDisplayClose", "ErrorDisplayClose")
            .GetGameObject()
            .AddComponent<DisplayableScreen::HideScreen>();
    });

    const DialogLook corrupt = DialogLook::From(values, "InitialLoadingErrorDisplay");
    s.InitialLoadingErrorDisplay = Template("InitialLoadingErrorDisplay", [corrupt](GameObject& root) {
        MakeScreenRoot(root);
        GameObject& column = Dialog(root, corrupt);
        TextRow(column, "Title", corrupt.titleSize * 2.4f, corrupt.titleSize, corrupt.title,
                "InitialLoadingErrorTitle")
            .SetBold(true);
        TextRow(column, "Description", corrupt.textSize * 4.5f, corrupt.textSize, corrupt.text,
                "InitialLoadingErrorDescription");
        ValueRow(column, corrupt, "InitialLoadingErrorPlant", "PlantNameText");
        ValueRow(column, corrupt, "InitialLoadingErrorDogTreats", "DogTreatAmount");
        ValueRow(column, corrupt, "InitialLoadingErrorBackupTime", "LastSyncText");
        ButtonRow(column, corrupt, "RestoreButton", "InitialLoadingErrorRestore");
        // Offered only when no restore can work.
        ButtonRow(column, corrupt, "StartAgainButton", "InitialLoadingErrorStartAgain")
            .GetGameObject()
            .SetActive(false);
    });

    const DialogLook save = DialogLook::From(values, "SaveErrorDisplay");
    s.SaveErrorDisplay = Template("SaveErrorDisplay", [save](GameObject& root) {
        MakeScreenRoot(root);
        GameObject& column = Dialog(root, save);
        TextRow(column, "Title", save.titleSize * 2.4f, save.titleSize, save.title, "SaveErrorTitle")
            .SetBold(true);
        TextRow(column, "Message", save.panelSize.y - save.titleSize * 2.4f - 200, save.textSize, save.text,
                "SaveErrorMessage");
    });
    return s;
}

void ShippedScreens::RegisterAll(TemplateRegistry& registry) const {
    for (const Template* t :
         {&GenericBlackPanel, &ModalChainContainer, &LoadingScreen, &InvisibleClickBlocker, &TransitionModal,
          &ErrorDisplay, &InitialLoadingErrorDisplay, &SaveErrorDisplay})
        registry.Register(t->Name(), [t = *t](GameObject& root) { t.Build(root); });
}

} // namespace Orvane::Tessary::UI::Modal
