#pragma once
// FriendshipGarden::GardenContent: the garden's shipped data, read from assets/garden/:
//
//   Flowers.json        {"flowers": [{"id", "skin", "nameKey", "timetable": [24 effect ids or null]}]}
//   GardenEffects.json  {"fallback": id, "effects": [{"id", "name", "skeleton"}]}
//   Stickers.json       {"noSticker": id, "stickers": [{"id", "sprite"}]}
//
// An effect's template is an object with the effect's skeleton, playing its one finite animation
// on track 0 from creation. Readers throw std::runtime_error naming the fault; a timetable entry that
// names no effect is refused, so every hour of every flower has a known effect or none.

#include "game/Multiplayer/FriendshipGarden/BlossomBoosts/Controller.h"
#include "game/Multiplayer/FriendshipGarden/FriendshipFlower.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Orvane::Tessary::FriendshipGarden {

struct GardenContent {
    static constexpr const char* StringTable = "Garden";
    // The animation every effect skeleton plays once.
    static constexpr const char* EffectAnimation = "play";

    std::vector<std::shared_ptr<const FriendshipFlower>> flowers;
    std::vector<std::shared_ptr<const BlossomBoosts::GardenEffect>> effects;
    std::shared_ptr<const BlossomBoosts::GardenEffect> fallbackEffect;
    BlossomBoosts::StickerData noSticker;
    std::vector<BlossomBoosts::StickerData> stickers;

    static std::vector<std::shared_ptr<const BlossomBoosts::GardenEffect>>
    ReadEffects(const std::string& text, std::string& fallbackId);
    static std::vector<std::shared_ptr<const FriendshipFlower>>
    ReadFlowers(const std::string& text,
                const std::vector<std::shared_ptr<const BlossomBoosts::GardenEffect>>& effects);
    static std::vector<BlossomBoosts::StickerData> ReadStickers(const std::string& text,
                                                                BlossomBoosts::StickerData& none);

    // The three files of a folder (the shipped one: the assets' "garden").
    static GardenContent Load(const std::filesystem::path& folder);
    static const GardenContent& Shipped();
};

} // namespace Orvane::Tessary::FriendshipGarden
