/*
 * Builds the templates for the reward line and the two reward screens. FromValues reads sizes and
 * colours into LineLook and ScreenLook and captures them in closures that create the objects once
 * a template is built. BuildLine makes a line and wires its fields into a RegularRewardRender;
 * RewardPanel makes the frame both screens share and returns the area for lines. The single screen
 * builds its one line in place, while the multiple screen carries the line template and makes
 * lines as entries come. Shipped keeps one set for the whole program.
 */
#include "game/RewardService/UI/RewardScreens.h"

#include "game/RewardService/Manager.h"
#include "game/RewardService/UI/BaseRegularRewardScreen.h"
#include "game/UI/DisplayableScreen/HideScreen.h"
#include "game/UI/ScreenValues.h"
#include "game/Util/Log.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/ScrollRect.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

#include <string>
#include <string_view>

namespace Orvane::Tessary::RewardService::UI {

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using ::Orvane::Tessary::UI::ScreenValues;
using ::Orvane::Tessary::UI::DisplayableScreen::MakeScreenRoot;
using Platform::Core::Color;
using Platform::Core::Vector2;

// Both offsets are measured from the rect's anchors, so with stretched anchors a positive min and
// a negative max inset the rect: {40, 220} and {-40, -180} leave margins of 40 at the sides, 220
// below and 180 above.
void SetRewardOffsets(RectTransform& rect, Vector2 min, Vector2 max) {
    rect.SetOffsetMin(min);
    rect.SetOffsetMax(max);
}

// Number takes the bounds before the fallback, the reverse of the order here; all three are plain
// numbers, so a mix-up would compile.
float RewardSize(const ScreenValues& v, std::string_view section, std::string_view key, float fallback,
                 float min, float max) {
    return static_cast<float>(v.Number(section, key, min, max, fallback));
}

// The sizes and colours of one reward line. The initial values are also the fallbacks, so a
// default-made LineLook is the look used when the values file says nothing.
struct LineLook {
    float height = 250;
    float imageSize = 190;
    float titleSize = 46;
    float textSize = 32;
    float countSize = 44;
    Color background{0.95f, 0.92f, 0.84f, 1};
    Color title{0.16f, 0.3f, 0.22f, 1};
    Color text{0.3f, 0.3f, 0.3f, 1};
    Color count{0.55f, 0.35f, 0.15f, 1};

    static LineLook From(const ScreenValues& v) {
        constexpr std::string_view name = "RegularRewardRender";
        LineLook l;
        // Each field is passed as its own fallback, so it keeps its initial value when the section
        // has no such key. The two numbers after it are the bounds for that size.
        l.height = RewardSize(v, name, "height", l.height, 40, 2000);
        l.imageSize = RewardSize(v, name, "imageSize", l.imageSize, 10, 2000);
        l.titleSize = RewardSize(v, name, "titleSize", l.titleSize, 8, 400);
        l.textSize = RewardSize(v, name, "textSize", l.textSize, 8, 400);
        l.countSize = RewardSize(v, name, "countSize", l.countSize, 8, 400);
        l.background = v.ColorOf(name, "backgroundColor", l.background);
        l.title = v.ColorOf(name, "titleColor", l.title);
        l.text = v.ColorOf(name, "textColor", l.text);
        l.count = v.ColorOf(name, "countColor", l.count);
        return l;
    }
};

// The look of a screen's frame. It works like LineLook, except that the caller names the section,
// so the two screens can have different panels from the same code.
struct ScreenLook {
    Color background{0, 0, 0, 0.6f};
    Color panel{0.99f, 0.97f, 0.92f, 1};
    Color heading{0.16f, 0.3f, 0.22f, 1};
    Color button{0.36f, 0.62f, 0.45f, 1};
    Color buttonText{1, 1, 1, 1};
    Vector2 panelSize{940, 900};
    float headingSize = 60;
    float buttonHeight = 140;
    float buttonTextSize = 44;
    float cornerRadius = 32;
    float shadowSize = 28;

    static ScreenLook From(const ScreenValues& v, std::string_view name) {
        ScreenLook s;
        s.background = v.ColorOf(name, "backgroundColor", s.background);
        s.panel = v.ColorOf(name, "panelColor", s.panel);
        s.heading = v.ColorOf(name, "headingColor", s.heading);
        s.button = v.ColorOf(name, "buttonColor", s.button);
        s.buttonText = v.ColorOf(name, "buttonTextColor", s.buttonText);
        s.panelSize.x = RewardSize(v, name, "panelWidth", s.panelSize.x, 100, 4000);
        s.panelSize.y = RewardSize(v, name, "panelHeight", s.panelSize.y, 100, 8000);
        s.headingSize = RewardSize(v, name, "headingSize", s.headingSize, 8, 400);
        s.buttonHeight = RewardSize(v, name, "buttonHeight", s.buttonHeight, 20, 1000);
        s.buttonTextSize = RewardSize(v, name, "buttonTextSize", s.buttonTextSize, 8, 400);
        s.cornerRadius = RewardSize(v, name, "cornerRadius", s.cornerRadius, 0, 1000);
        s.shadowSize = RewardSize(v, name, "shadowSize", s.shadowSize, 0, 400);
        return s;
    }
};

Text& RewardText(GameObject& o, float size, Color color, Text::HorizontalAlignment h) {
    Text& t = o.AddComponent<Text>();
    // Texts stay out of pointer hits, so the close button's label does not take the press meant
    // for the button under it.
    t.raycastTarget = false;
    t.SetFontSize(size);
    t.SetColor(color);
    t.SetWrap(true);
    t.SetAlignment(h, Text::VerticalAlignment::Middle);
    return t;
}

// A text of the line's column, `lines` lines high.
Text& ColumnText(GameObject& column, const std::string& name, float size, Color color, int lines = 1) {
    GameObject& o = column.CreateChild(name);
    o.AddComponent<RectTransform>();
    // The height follows the font size: 1.25 of it per line plus 0.4 once. With the built-in sizes
    // the title gets 46 * 1.65 = 75.9, the description 32 * 2.9 = 92.8 and the source 32 * 1.65 =
    // 52.8; the sum of 221.5 fits the column's 250 - 20 = 230.
    o.AddComponent<LayoutElement>().preferredHeight = size * (0.4f + 1.25f * static_cast<float>(lines));
    return RewardText(o, size, color, Text::HorizontalAlignment::Left);
}

// A line: the picture on the left, a column of title, description and source, the count on the right.
// Without `withCount` the line has no count field.
void BuildLine(GameObject& root, const LineLook& look, bool withCount) {
    auto& rect = root.AddComponent<RectTransform>();
    rect.SetSizeDelta({0, look.height});
    // The same height is given twice: the size delta serves where the line is placed by its
    // anchors, the preferred height where a layout group sizes it, as in the multiple screen.
    root.AddComponent<LayoutElement>().preferredHeight = look.height;
    auto& background = root.AddComponent<Image>();
    background.SetColor(look.background);
    background.cornerRadius = 24;
    background.raycastTarget = false;
    auto& render = root.AddComponent<RegularRewardRender>();

    GameObject& picture = root.CreateChild("Image");
    auto& pictureRect = picture.AddComponent<RectTransform>();
    pictureRect.SetAnchors({0, 0.5f}, {0, 0.5f});
    pictureRect.SetSizeDelta({look.imageSize, look.imageSize});
    // Places the picture's centre 20 plus half its width from the left edge: at size 190 that is
    // 115, so the picture covers 20 to 210.
    pictureRect.SetAnchoredPosition({20 + look.imageSize / 2, 0});
    auto& image = picture.AddComponent<Image>();
    image.raycastTarget = false;
    // RegularRewardRender reaches its fields through these references, not through the children's
    // names, so a field added here must be assigned as well.
    render.image = &image;

    // The text column starts 30 past the picture, at 190 + 50 = 240 with the built-in size. On the
    // right it leaves four count font sizes, 44 * 4 = 176, or a plain margin of 30 when there is
    // no count.
    const float left = look.imageSize + 50;
    const float right = withCount ? look.countSize * 4 : 30;
    GameObject& texts = root.CreateChild("Texts");
    auto& textsRect = texts.AddComponent<RectTransform>();
    textsRect.SetAnchors({0, 0}, {1, 1});
    SetRewardOffsets(textsRect, {left, 10}, {-right, -10});
    auto& column = texts.AddComponent<VerticalLayoutGroup>();
    column.childControlWidth = true;
    column.childControlHeight = true;
    column.childForceExpandWidth = true;
    column.childAlignment = TextAnchor::MiddleLeft;
    Text& title = ColumnText(texts, "Title", look.titleSize, look.title);
    title.SetBold(true);
    render.title = &title;
    render.description = &ColumnText(texts, "Description", look.textSize, look.text, 2);
    render.sourceOrArtist = &ColumnText(texts, "SourceOrArtist", look.textSize, look.text);
    render.sourceOrArtist.Get()->SetItalic(true);

    // Without this block render.count stays unset, which Reset and Display of the line accept.
    if (withCount) {
        GameObject& count = root.CreateChild("Count");
        auto& countRect = count.AddComponent<RectTransform>();
        countRect.SetAnchors({1, 0}, {1, 1});
        // Fills the strip the text column left free, less a margin of 10: 166 wide with the
        // built-in count size.
        SetRewardOffsets(countRect, {-right, 0}, {-10, 0});
        Text& text = RewardText(count, look.countSize, look.count, Text::HorizontalAlignment::Center);
        text.SetBold(true);
        render.count = &text;
    }
}

// The dimmed background, the panel with its heading, and the close button at the panel's foot; the
// panel's content area is returned.
GameObject& RewardPanel(GameObject& root, const ScreenLook& look) {
    GameObject& background = root.CreateChild("Background");
    background.AddComponent<RectTransform>().Stretch();
    background.AddComponent<Image>().SetColor(look.background);

    GameObject& panel = root.CreateChild("Panel");
    auto& rect = panel.AddComponent<RectTransform>();
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta(look.panelSize);
    auto& panelImage = panel.AddComponent<Image>();
    panelImage.SetColor(look.panel);
    panelImage.cornerRadius = look.cornerRadius;
    panelImage.shadowSize = look.shadowSize;

    GameObject& heading = panel.CreateChild("Heading");
    auto& headingRect = heading.AddComponent<RectTransform>();
    headingRect.SetAnchors({0, 1}, {1, 1});
    // Hangs from the panel's top edge: 40 down, then twice the font size in height. At size 60 it
    // covers 40 to 160 below the edge.
    SetRewardOffsets(headingRect, {40, -40 - look.headingSize * 2}, {-40, -40});
    RewardText(heading, look.headingSize, look.heading, Text::HorizontalAlignment::Center).SetBold(true);
    heading.AddComponent<LocalizedText>().SetReference(RewardScreens::StringTable, "RewardsHeading");

    GameObject& close = panel.CreateChild("CloseButton");
    auto& closeRect = close.AddComponent<RectTransform>();
    closeRect.SetAnchors({0.5f, 0}, {0.5f, 0});
    closeRect.SetSizeDelta({look.panelSize.x * 0.5f, look.buttonHeight});
    // Puts the button's lower edge 50 above the panel's foot: at height 140 the centre is at 120
    // and the button covers 50 to 190.
    closeRect.SetAnchoredPosition({0, 50 + look.buttonHeight / 2});
    close.AddComponent<Image>().SetColor(look.button);
    close.AddComponent<Button>();
    close.AddComponent<::Orvane::Tessary::UI::DisplayableScreen::HideScreen>();
    GameObject& label = close.CreateChild("CloseButtonLabel");
    label.AddComponent<RectTransform>().Stretch();
    RewardText(label, look.buttonTextSize, look.buttonText, Text::HorizontalAlignment::Center).SetBold(true);
    label.AddComponent<LocalizedText>().SetReference(RewardScreens::StringTable, "RewardsClose");

    GameObject& content = panel.CreateChild("Content");
    auto& contentRect = content.AddComponent<RectTransform>();
    contentRect.SetAnchors({0, 0}, {1, 1});
    // Keeps the content 30 above the button and 20 below the heading, so these offsets must follow
    // any change to either. With the built-in values that is 220 from the foot and 180 from the
    // top, which leaves 860 by 500 of a 940 by 900 panel.
    SetRewardOffsets(contentRect, {40, 80 + look.buttonHeight}, {-40, -60 - look.headingSize * 2});
    return content;
}

} // namespace

std::filesystem::path RewardScreens::DefaultFile() {
    return std::filesystem::path(TESSARY_ASSETS_DIR) / "ui" / "Rewards.json";
}

// The static local is initialised once, on the first call, even when several threads arrive
// together, so the file is read and a failure logged a single time. Only ScreenValuesError falls
// back to the built-in look; another exception would leave the static unset, and the next call
// would try again.
const RewardScreens& RewardScreens::Shipped() {
    static const RewardScreens shipped = [] {
        try {
            return FromValues(ScreenValues::Load(DefaultFile()));
        } catch (const ::Orvane::Tessary::UI::ScreenValuesError& e) {
            Log::Error(std::string("The reward screens keep their own values: ") + e.what());
            return FromValues(ScreenValues());
        }
    }();
    return shipped;
}

// The closures capture the looks by value because they run later, when the locals of this function
// are gone.
RewardScreens RewardScreens::FromValues(const ScreenValues& values) {
    RewardScreens s;
    const LineLook line = LineLook::From(values);
    s.RegularRewardRender =
        Template("RegularRewardRender", [line](GameObject& root) { BuildLine(root, line, true); });

    const ScreenLook single = ScreenLook::From(values, "RegularRewardScreenSingle");
    s.RegularRewardScreenSingle = Template("RegularRewardScreenSingle", [single, line](GameObject& root) {
        // The class needs its full name here: inside RewardScreens the short name means the
        // template member.
        auto& screen = MakeScreenRoot<::Orvane::Tessary::RewardService::UI::RegularRewardScreenSingle>(root);
        GameObject& content = RewardPanel(root, single);
        GameObject& row = content.CreateChild("RewardLine");
        BuildLine(row, line, true);
        // BuildLine has just added the RectTransform, so the pointer can be dereferenced. The
        // anchors are then changed to span the content's width at mid-height, which centres the
        // line: 250 high in an area of 500, it leaves 125 above and below.
        auto& rect = *row.GetComponent<RectTransform>();
        rect.SetAnchors({0, 0.5f}, {1, 0.5f});
        rect.SetSizeDelta({0, line.height});
        screen.rewardRenderer = row.GetComponent<UI::RegularRewardRender>();
    });

    const ScreenLook multiple = ScreenLook::From(values, "RegularRewardScreenMultiple");
    // Copied only after the line template has been assigned above; taken earlier, the copy would
    // be an empty template and the screen could make no lines.
    const Template lineTemplate = s.RegularRewardRender;
    s.RegularRewardScreenMultiple =
        Template("RegularRewardScreenMultiple", [multiple, lineTemplate](GameObject& root) {
            auto& screen =
                MakeScreenRoot<::Orvane::Tessary::RewardService::UI::RegularRewardScreenMultiple>(root);
            // The lines scroll inside the panel when more come than it holds.
            GameObject& view = RewardPanel(root, multiple);
            // Clips the lines to the content area while they scroll.
            view.AddComponent<RectMask2D>();
            auto& scroll = view.AddComponent<ScrollRect>();
            scroll.horizontal = false;
            GameObject& content = view.CreateChild("Lines");
            auto& contentRect = content.AddComponent<RectTransform>();
            contentRect.SetAnchors({0, 1}, {1, 1});
            // Anchored and pivoted at the top edge, so the column grows downwards as lines are
            // added and the first line stays on top. Its height starts at 0 and is set by the
            // ContentSizeFitter below.
            contentRect.SetPivot({0.5f, 1});
            contentRect.SetSizeDelta({0, 0});
            auto& column = content.AddComponent<VerticalLayoutGroup>();
            column.spacing = 20;
            column.childControlWidth = true;
            column.childControlHeight = true;
            column.childForceExpandWidth = true;
            // Lines keep their preferred height instead of sharing out spare room. Three lines of
            // 250 with gaps of 20 make 790; in an area of 500 even two lines, at 520, already
            // scroll.
            column.childForceExpandHeight = false;
            column.childAlignment = TextAnchor::UpperCenter;
            content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
            scroll.content = &contentRect;
            screen.container = &content;
            // No line is built here: Display instantiates this template under the container when
            // an entry finds no line to reuse.
            screen.entryTemplate = lineTemplate;
        });
    return s;
}

std::shared_ptr<IScreenTemplates> RewardScreens::AsTemplates() const {
    using Screen = ScreenTemplates::Screen;
    // The order is single, then multiple. Both arguments have the same type, so the compiler would
    // not notice a swap.
    return std::make_shared<ScreenTemplates>(Screen(RegularRewardScreenSingle),
                                             Screen(RegularRewardScreenMultiple));
}

void RewardScreens::RegisterAll(TemplateRegistry& registry) const {
    // The closure holds a copy of the template, so the registry's builders do not depend on this
    // RewardScreens staying alive.
    for (const Template* t : {&RegularRewardRender, &RegularRewardScreenSingle, &RegularRewardScreenMultiple})
        registry.Register(t->Name(), [t = *t](GameObject& root) { t.Build(root); });
}

} // namespace Orvane::Tessary::RewardService::UI
