#include "game/StoryBeats/StoryTemplates.h"

#include "game/UI/ClassicLook.h"
#include "game/UI/DisplayableScreen/HideScreen.h"
#include "game/UI/ScreenValues.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

namespace Orvane::Tessary::StoryBeats {

namespace Parts = UI::ClassicParts;

UI::Modal::ScreenTemplate<UI::DisplayableScreen::DisplayableScreenRoot> NoMoreStoryModal() {
    UI::ClassicLook look = UI::ClassicLook::From(UI::ScreenValues::Shipped(), "NoMoreStoryModal");
    return UI::Modal::ScreenTemplate<UI::DisplayableScreen::DisplayableScreenRoot>(
        Platform::Engine::Template("NoMoreStoryModal", [look](Platform::Engine::GameObject& root) {
            UI::DisplayableScreen::MakeScreenRoot(root);
            Parts::FullScreenImage(root, "DimPanel", look.background);
            Platform::Engine::GameObject& panel = Parts::Panel(root, look);
            Parts::TextRow(panel, "Title", look.titleSize * 2.2f, look.titleSize, look.title,
                           StoryStringTable, "NoMoreStoryTitle")
                .SetBold(true);
            Parts::TextRow(panel, "Message",
                           look.panelSize.y - look.titleSize * 2.2f - look.buttonHeight - 160, look.textSize,
                           look.text, StoryStringTable, "NoMoreStoryMessage");
            Parts::ButtonRow(panel, look, "NoMoreStoryClose", StoryStringTable, "NoMoreStoryClose")
                .GetGameObject()
                .AddComponent<UI::DisplayableScreen::HideScreen>();
        }));
}

} // namespace Orvane::Tessary::StoryBeats
