#pragma once
// PotScreenTemplates: the pot selection screen and its parts, built in code with their values from
// assets/ui/Pots.json (section "PotScreen") and their texts from the "Pots" string table.
//   SelectPotScreen    the screen (LoadSelectPotScreen on its root): the plant on its stand, the
//                      pot's name and action, the shelves of cells, the featured pot's panel
//   PotCell            an owned or offered pot's cell (LoadPotInfo)
//   Shelf              one more shelf under the cells
//   ShopCell           the cell that leads to the shop
//   FreePotPopup       the free pot to claim (LoadPotRewardPopup)
//   AwardPopup         a pot awarded (LoadPotRewardPopup; the shop shows it too)
//   FeaturedGiftPopup  what buying the featured pot gives (LoadFeaturedPotGiftPopUp)
// SelectPotScreen holds the others as its templates.

#include "platform/Engine/Template.h"

#include <filesystem>

namespace Orvane::Tessary::UI {
class ScreenValues;
}

struct PotScreenTemplates {
    Platform::Engine::Template SelectPotScreen;
    Platform::Engine::Template PotCell;
    Platform::Engine::Template Shelf;
    Platform::Engine::Template ShopCell;
    Platform::Engine::Template FreePotPopup;
    Platform::Engine::Template AwardPopup;
    Platform::Engine::Template FeaturedGiftPopup;

    static const PotScreenTemplates& Shipped();
    static std::filesystem::path DefaultFile();
    static PotScreenTemplates FromValues(const Orvane::Tessary::UI::ScreenValues& values);
};
