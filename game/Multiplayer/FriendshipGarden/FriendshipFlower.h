#pragma once
// FriendshipGarden::FriendshipFlower: one flower type of the garden (read-only data): the id stored
// as a player's clipping type, the skin of the flower skeleton, the display name and the garden
// effects it sends by hour.
//
// FriendshipGarden::PlantingModeInstructions: the incoming request the player is accepting; a scene
// load may hand one to the garden through its extra bindings.

#include "game/Model/Social/FriendInfo.h"
#include "game/Multiplayer/FriendshipGarden/BlossomBoosts/GardenEffect.h"
#include "platform/Localization/StringTables.h"

#include <string>

namespace Orvane::Tessary::FriendshipGarden {

struct FriendshipFlower {
    std::string Id;
    std::string animationSkin;
    Platform::Localization::LocalizedString FlowerName;
    BlossomBoosts::GardenEffectTimetable effectTimetable;

    const std::string& AnimationSkin() const { return animationSkin; }
    const BlossomBoosts::GardenEffectTimetable& EffectTimetable() const { return effectTimetable; }
};

struct PlantingModeInstructions {
    Model::Social::FriendInfo FriendInfo;
};

} // namespace Orvane::Tessary::FriendshipGarden
