#pragma once
// RewardService::Packs::RewardPackDialogue: the shipped pack dialogue template "RewardPackDialogue",
// built in C++ with its sizes and colours from the "RewardPackDialogue" section of assets/ui/Rewards.json
// and its texts from the "Rewards" string table. Its root carries LoadDisplayReward: a black panel, the
// dialogue (title, pack picture, description, action button), the flying item icon and the inventory
// icon, which waits below the dialogue until a flight starts.

#include "platform/Engine/Template.h"

namespace Orvane::Tessary::UI {
class ScreenValues;
}

namespace Orvane::Tessary::RewardService::Packs {

inline constexpr const char* RewardPackDialogueName = "RewardPackDialogue";

Platform::Engine::Template RewardPackDialogue(const ::Orvane::Tessary::UI::ScreenValues& values);
// From the shipped values (read once; a damaged file is reported and the builder keeps its own).
const Platform::Engine::Template& ShippedRewardPackDialogue();
// Registers the shipped dialogue under its name (once).
void RegisterRewardPackTemplates(Platform::Engine::TemplateRegistry& registry);

} // namespace Orvane::Tessary::RewardService::Packs
