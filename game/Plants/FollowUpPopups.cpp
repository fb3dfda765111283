/*
 * Builds the star and letter popups as templates from one shared layout, with sizes and colours
 * read from a values file. Shipped loads that file on first use and passes it to FromValues, which
 * calls PopupTemplate once per popup with its own section, picture and text keys. If loading fails
 * with a ScreenValuesError, the same path runs on an empty set of values, so callers still get
 * both templates.
 */
#include "game/Plants/FollowUpPopups.h"

#include "game/UI/ClassicLook.h"
#include "game/UI/ScreenValues.h"
#include "game/Util/Log.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using namespace Orvane::Tessary::UI::ClassicParts;
using Orvane::Tessary::UI::ClassicLook;
using Orvane::Tessary::UI::ScreenValues;

namespace {

constexpr const char* Table = FollowUpPopupTemplates::StringTable;

// Both popups: [0] the grey background, [1] the dialogue with [0] its title, [1] its picture, [2] its
// text and [3] its button.
Template PopupTemplate(const char* name, const ClassicLook& look, float pictureSize, const char* picture,
                       const char* titleKey, const char* textKey, const char* buttonKey) {
    // Captures by value because the template can be built after this call has returned. The look
    // is copied whole, but the strings are copied as pointers only, so callers must pass text that
    // outlives the template, such as literals.
    return Template(name, [=](GameObject& root) {
        root.AddComponent<RectTransform>().Stretch();
        auto& popup = root.AddComponent<FollowUpPopup>();
        // Creation order fixes the child indices, so the background has to be made before the
        // dialogue.
        popup.GreyBackground = &FullScreenImage(root, "GreyBackground", look.background).GetGameObject();
        GameObject& dialogue = Panel(root, look);
        dialogue.SetName("Dialogue");
        popup.Dialogue = &dialogue;
        TextRow(dialogue, "TitleText", look.titleSize * 2, look.titleSize, look.title, Table, titleKey)
            .SetBold(true);
        GameObject& icon = dialogue.CreateChild("Picture");
        icon.AddComponent<RectTransform>();
        icon.AddComponent<LayoutElement>().preferredHeight = pictureSize;
        Image& image = icon.AddComponent<Image>();
        image.SetSprite(picture, {pictureSize, pictureSize});
        image.preserveAspect = true;
        // The text row gets the height left by the other rows and a fixed 240: a panel of 1200
        // with title size 60, picture 200 and button 120 leaves 1200 - 120 - 200 - 120 - 240 =
        // 520. Larger pictures or titles shrink it.
        const float rest = look.panelSize.y - look.titleSize * 2 - pictureSize - look.buttonHeight - 240;
        // A null textKey also drops the table, so the row is made without a string entry and its
        // text can be set through GoalText.
        Text& text =
            TextRow(dialogue, "GoalText", rest, look.textSize, look.text, textKey ? Table : nullptr, textKey);
        // CompletedPrefix contains bold tags, which need rich text to take effect.
        text.SetRichText(true);
        popup.GoalText = &text;
        popup.Button = &ButtonRow(dialogue, look, "ContinueButton", Table, buttonKey);
    });
}

// Read from the popup's own section, so the two pictures can differ in size; the result is both
// the row height and the side of the square sprite.
float PictureSize(const ScreenValues& values, const char* section) {
    return static_cast<float>(values.Number(section, "pictureSize", 10, 2000, 200));
}

} // namespace

std::filesystem::path FollowUpPopupTemplates::DefaultFile() {
    return std::filesystem::path(TESSARY_ASSETS_DIR) / "ui" / "FollowUps.json";
}

const FollowUpPopupTemplates& FollowUpPopupTemplates::Shipped() {
    // A function-local static is initialised once, even with concurrent first calls, and the
    // returned reference stays valid until the process exits.
    static const FollowUpPopupTemplates shipped = [] {
        try {
            return FromValues(ScreenValues::Load(DefaultFile()));
        } catch (const Orvane::Tessary::UI::ScreenValuesError& e) {
            Log::Error(std::string("The follow-up popups keep their own values: ") + e.what());
            return FromValues(ScreenValues());
        }
    }();
    return shipped;
}

FollowUpPopupTemplates FollowUpPopupTemplates::FromValues(const ScreenValues& values) {
    FollowUpPopupTemplates t;
    // The section name is given twice, for the look and for the picture size, and both must match.
    // The star popup passes no text key.
    t.StarPopup = PopupTemplate("CardStarPopup", ClassicLook::From(values, "StarPopup"),
                                PictureSize(values, "StarPopup"), "Sprites/CardStar", "StarPopupTitle",
                                nullptr, "StarPopupButton");
    t.LetterPopup = PopupTemplate("StoryLetterPopup", ClassicLook::From(values, "LetterPopup"),
                                  PictureSize(values, "LetterPopup"), "Sprites/StoryLetter",
                                  "LetterPopupTitle", "LetterPopupText", "LetterPopupButton");
    return t;
}
