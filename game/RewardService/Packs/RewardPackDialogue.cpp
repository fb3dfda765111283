/*
 * Builds the reward pack dialogue as a tree of objects with a LoadDisplayReward on its root.
 * Settings pass from ScreenValues into a PackLook, and a Template carries a copy of that look to
 * BuildPackDialogue, which works out the positions from it. The shipped template is a
 * function-local static made on first use, so values changed later in the run do not reach it.
 */
#include "game/RewardService/Packs/RewardPackDialogue.h"

#include "game/Hub/GameManager.h"
#include "game/RewardService/Packs/LoadDisplayReward.h"
#include "game/RewardService/UI/RewardScreens.h"
#include "game/UI/ScreenValues.h"
#include "game/Util/Log.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Localization/StringTables.h"

#include <string>
#include <string_view>

namespace Orvane::Tessary::RewardService::Packs {

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using ::Orvane::Tessary::UI::ScreenValues;
using Platform::Core::Color;
using Platform::Core::Vector2;

constexpr std::string_view PackSection = "RewardPackDialogue";

// The member initialisers are the defaults: From starts with them and hands each one back as the
// fallback for its key, so a default is changed here and not at the read.
struct PackLook {
    Color background{0, 0, 0, 0.6f};
    Color panel{0.99f, 0.97f, 0.92f, 1};
    Color title{0.16f, 0.3f, 0.22f, 1};
    Color text{0.3f, 0.3f, 0.3f, 1};
    Color button{0.36f, 0.62f, 0.45f, 1};
    Color buttonText{1, 1, 1, 1};
    Vector2 panelSize{900, 1040};
    float titleSize = 60;
    float textSize = 40;
    float pictureSize = 360;
    float buttonTextSize = 46;
    float iconSize = 220;
    float cornerRadius = 32;
    float shadowSize = 28;

    // Number takes the range before the fallback, the reverse of the order here, so the arguments
    // change places on the way through.
    static float Size(const ScreenValues& v, std::string_view key, float fallback, float min, float max) {
        return static_cast<float>(v.Number(PackSection, key, min, max, fallback));
    }
    static PackLook From(const ScreenValues& v) {
        PackLook l;
        l.background = v.ColorOf(PackSection, "backgroundColor", l.background);
        l.panel = v.ColorOf(PackSection, "panelColor", l.panel);
        l.title = v.ColorOf(PackSection, "titleColor", l.title);
        l.text = v.ColorOf(PackSection, "textColor", l.text);
        l.button = v.ColorOf(PackSection, "buttonColor", l.button);
        l.buttonText = v.ColorOf(PackSection, "buttonTextColor", l.buttonText);
        l.panelSize.x = Size(v, "panelWidth", l.panelSize.x, 300, 1080);
        l.panelSize.y = Size(v, "panelHeight", l.panelSize.y, 600, 1800);
        l.titleSize = Size(v, "titleSize", l.titleSize, 8, 200);
        l.textSize = Size(v, "textSize", l.textSize, 8, 200);
        l.pictureSize = Size(v, "pictureSize", l.pictureSize, 40, 600);
        l.buttonTextSize = Size(v, "buttonTextSize", l.buttonTextSize, 8, 200);
        l.iconSize = Size(v, "iconSize", l.iconSize, 40, 400);
        l.cornerRadius = Size(v, "cornerRadius", l.cornerRadius, 0, 200);
        l.shadowSize = Size(v, "shadowSize", l.shadowSize, 0, 200);
        return l;
    }
};

// Both anchors sit at the parent's centre, so position is an offset from that centre with y
// upwards, and size is the object's own size whatever the parent measures.
GameObject& PackChild(GameObject& parent, const std::string& name, Vector2 position, Vector2 size) {
    GameObject& o = parent.CreateChild(name);
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return o;
}

Text& PackText(GameObject& o, float size, Color color, bool bold) {
    Text& t = o.AddComponent<Text>();
    // Text is no raycast target, so a tap on the button's label lands on the button's image behind
    // it.
    t.raycastTarget = false;
    t.SetFontSize(size);
    t.SetColor(color);
    t.SetWrap(true);
    t.SetBold(bold);
    t.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
    return t;
}

void BuildPackDialogue(GameObject& root, const PackLook& look) {
    root.SetName(RewardPackDialogueName);
    root.AddComponent<RectTransform>().Stretch();
    GameObject& black = root.CreateChild("BlackPanel");
    black.AddComponent<RectTransform>().Stretch();
    black.AddComponent<Image>().SetColor(look.background);

    const float h = look.panelSize.y;
    GameObject& dialogue = PackChild(root, "DialogueObject", {0, 60}, look.panelSize);
    auto& panel = dialogue.AddComponent<Image>();
    panel.SetColor(look.panel);
    panel.cornerRadius = look.cornerRadius;
    panel.shadowSize = look.shadowSize;

    // With the default 900 by 1040 panel the title box is 800 wide, leaving 50 on both sides. It
    // is centred at 520 - 60 - 60 = 400 and is 120 high, so it starts 60 below the panel's top
    // edge.
    const float width = look.panelSize.x - 100;
    GameObject& title = PackChild(dialogue, "DialogueTitleText", {0, h / 2 - 60 - look.titleSize},
                                  {width, look.titleSize * 2});
    Text& titleText = PackText(title, look.titleSize, look.title, true);
    titleText.SetText("A gift for you!");
    title.AddComponent<LocalizedText>().SetReference(LoadDisplayReward::StringTable, "PackTitleMixed");

    // Works down from the top edge: 120 of fixed spacing, two title sizes for the title box and
    // half the picture. By default that is 520 - 120 - 120 - 180 = 100, so the picture spans 280
    // to -80 and clears the title box, which ends at 340, by 60.
    const float pictureY = h / 2 - 120 - look.titleSize * 2 - look.pictureSize / 2;
    GameObject& picture =
        PackChild(dialogue, "RewardImage", {0, pictureY}, {look.pictureSize, look.pictureSize});
    // 4.2 text sizes give 168 at size 40. The box starts 30 under the picture and is centred at
    // 100 - 180 - 30 - 84 = -194, so a larger picture or text moves it down.
    const float descriptionHeight = look.textSize * 4.2f;
    GameObject& description = PackChild(dialogue, "RewardDescription",
                                        {0, pictureY - look.pictureSize / 2 - 30 - descriptionHeight / 2},
                                        {width, descriptionHeight});
    Text& descriptionText = PackText(description, look.textSize, look.text, false);

    // The button is placed from the bottom edge, unlike the parts above, so it keeps 50 below it
    // whatever their sizes. At text size 46 it is 138 high and centred at -520 + 50 + 69 = -401;
    // its top at -332 leaves 54 to the description's lower edge at -278.
    const float buttonHeight = look.buttonTextSize * 3;
    GameObject& action = PackChild(dialogue, "ActionButton", {0, -h / 2 + 50 + buttonHeight / 2},
                                   {look.panelSize.x * 0.5f, buttonHeight});
    auto& buttonImage = action.AddComponent<Image>();
    buttonImage.SetColor(look.button);
    buttonImage.cornerRadius = buttonHeight / 2;
    auto& button = action.AddComponent<Button>();
    GameObject& label = action.CreateChild("ActionButtonLabel");
    label.AddComponent<RectTransform>().Stretch();
    PackText(label, look.buttonTextSize, look.buttonText, true).SetText("Collect");

    // The item flies from the picture into the inventory icon, which waits below the screen.
    GameObject& rewardIcon =
        PackChild(root, "RewardIcon", {0, 60 + pictureY}, {look.iconSize, look.iconSize});
    // RewardIcon hangs on the root, so the dialogue's own offset of 60 is added to pictureY: 60 +
    // 100 = 160 puts it over the picture's centre. Scale zero hides it until a flight makes it
    // grow.
    rewardIcon.GetTransform().SetLocalScale({0, 0, 0});
    auto& rewardImage = rewardIcon.AddComponent<Image>();
    rewardImage.raycastTarget = false;
    rewardImage.preserveAspect = true;
    GameObject& inventory = PackChild(root, "MoveToIcon", {0, -1300}, {look.iconSize, look.iconSize});
    auto& inventoryImage = inventory.AddComponent<Image>();
    inventoryImage.spriteKey = "Sprites/UI/InventoryIcon";
    inventoryImage.raycastTarget = false;
    inventoryImage.preserveAspect = true;
    // Off until a flight needs it. From y -1300 it has 1007 to rise to LoadDisplayReward's
    // InventoryYPosition of -293.
    inventory.SetActive(false);

    // The component is added once the parts exist, and its eight references are all filled here.
    // Nothing is looked up by name, so a new reference in LoadDisplayReward needs its own line
    // here.
    auto& display = root.AddComponent<LoadDisplayReward>();
    display.DialogueTitleText = &titleText;
    display.RewardImage = &picture;
    display.RewardDescription = &descriptionText;
    display.ActionButton = &button;
    display.MoveToIcon = &inventoryImage;
    display.RewardIcon = &rewardImage;
    display.BlackPanel = &black;
    display.DialogueObject = &dialogue;
}

} // namespace

Template RewardPackDialogue(const ScreenValues& values) {
    // look is captured by value, since the template may be built after this function has returned
    // and the caller's values are gone.
    const PackLook look = PackLook::From(values);
    return Template(RewardPackDialogueName, [look](GameObject& root) { BuildPackDialogue(root, look); });
}

const Template& ShippedRewardPackDialogue() {
    // Loading the values and turning them into a look both happen inside the try, so a
    // ScreenValuesError from either gives the defaults for the whole look, not just for the bad
    // key. An exception of another type leaves the static unset, and the next call tries again.
    static const Template shipped = [] {
        try {
            return RewardPackDialogue(ScreenValues::Load(UI::RewardScreens::DefaultFile()));
        } catch (const ::Orvane::Tessary::UI::ScreenValuesError& e) {
            Log::Error(std::string("The reward pack dialogue keeps its own values: ") + e.what());
            return RewardPackDialogue(ScreenValues());
        }
    }();
    return shipped;
}

void RegisterRewardPackTemplates(TemplateRegistry& registry) {
    // A template already registered under this name stays in place, and a second call changes
    // nothing.
    if (registry.Has(RewardPackDialogueName))
        return;
    // The lambda puts off ShippedRewardPackDialogue until a build, so registering does not itself
    // read the values file.
    registry.Register(RewardPackDialogueName,
                      [](GameObject& root) { ShippedRewardPackDialogue().Build(root); });
}

} // namespace Orvane::Tessary::RewardService::Packs
