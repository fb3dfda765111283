#pragma once
// The story screens: "NoMoreStoryModal", shown when the story button is pressed with no beat left (a
// short message and a close button). Values in the "NoMoreStoryModal" section of assets/ui/Screens.json,
// texts in the "Story" table.

#include "game/UI/DisplayableScreen/DisplayableScreenRoot.h"
#include "game/UI/Modal/IManager.h"

namespace Orvane::Tessary::StoryBeats {

inline constexpr const char* StoryStringTable = "Story";

UI::Modal::ScreenTemplate<UI::DisplayableScreen::DisplayableScreenRoot> NoMoreStoryModal();

} // namespace Orvane::Tessary::StoryBeats
