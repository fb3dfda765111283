/*
 * Reads the spots and visitor sprites of a polaroid from JSON and draws a random set of visitors
 * for it. FromJson throws on the first bad entry, so a caller gets a complete configuration or
 * none. GenerateVisitorSpots draws a count, then for each visitor a spot, a sprite meant for that
 * spot's type and an offset. The used names and sprites live in members that each run clears
 * first. The draws come from the engine's shared generator, so their order decides what a seed
 * gives.
 */
#include "game/Snapshot/SnapGeneration.h"

#include "platform/Core/Random.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

using Platform::Core::Random;

namespace {

// The entry must already be known to be an object. The where text, such as Sprites[3], starts the
// message so that the failing entry can be found. Names are compared exactly, so "ground" is
// refused.
LocationType ReadType(const nlohmann::json& entry, const char* field, const std::string& where) {
    if (!entry.contains(field) || !entry[field].is_string())
        throw std::runtime_error(where + ": \"" + field + "\" must be \"Ground\" or \"Air\"");
    const std::string name = entry[field].get<std::string>();
    if (name == "Ground")
        return LocationType::Ground;
    if (name == "Air")
        return LocationType::Air;
    throw std::runtime_error(where + ": unknown location type \"" + name + "\"");
}

// Hands back a reference into the caller's document, so the list is valid only while that document
// lives unchanged. An empty list passes, and so does one of exactly MaxEntries.
const nlohmann::json& ReadList(const nlohmann::json& json, const char* field) {
    if (!json.is_object() || !json.contains(field) || !json[field].is_array())
        throw std::runtime_error(std::string("\"") + field + "\" must be a list");
    const auto& list = json[field];
    if (list.size() > SnapConfigurations::MaxEntries)
        throw std::runtime_error(std::string("\"") + field + "\" holds more than " +
                                 std::to_string(SnapConfigurations::MaxEntries) + " entries");
    return list;
}

} // namespace

SnapConfigurations SnapConfigurations::FromJson(const nlohmann::json& json) {
    SnapConfigurations c;
    const auto& locations = ReadList(json, "Locations");
    for (size_t i = 0; i < locations.size(); ++i) {
        const auto& entry = locations[i];
        const std::string where = "Locations[" + std::to_string(i) + "]";
        if (!entry.is_object() || !entry.contains("LocationObjectName") ||
            !entry["LocationObjectName"].is_string() ||
            entry["LocationObjectName"].get<std::string>().empty())
            throw std::runtime_error(where + ": \"LocationObjectName\" must be a name");
        c.Locations.AllLocations.push_back(
            {entry["LocationObjectName"].get<std::string>(), ReadType(entry, "TypeOfLocation", where)});
    }
    const auto& sprites = ReadList(json, "Sprites");
    for (size_t i = 0; i < sprites.size(); ++i) {
        const auto& entry = sprites[i];
        const std::string where = "Sprites[" + std::to_string(i) + "]";
        if (!entry.is_object() || !entry.contains("SpriteIndex") || !entry["SpriteIndex"].is_number_integer())
            throw std::runtime_error(where + ": \"SpriteIndex\" must be a whole number");
        // Read as 64 bits so that the range check still sees a number too big for int: 4294967296
        // narrowed first would typically become 0 and pass.
        const auto index = entry["SpriteIndex"].get<int64_t>();
        if (index < 0 || index > MaxSpriteIndex)
            throw std::runtime_error(where + ": \"SpriteIndex\" " + std::to_string(index) +
                                     " is outside 0 to " + std::to_string(MaxSpriteIndex));
        c.Sprites.AllSprites.push_back(
            {static_cast<int>(index), ReadType(entry, "AllowedLocationType", where)});
    }
    return c;
}

SnapGeneration::SnapGeneration(SnapLocationConfiguration locations, SpriteLocationConfiguration sprites)
    : locations_(std::move(locations)), sprites_(std::move(sprites)) {}

std::vector<SpriteLocation> SnapGeneration::GenerateVisitorSpots() {
    usedNames_.clear();
    usedSprites_.clear();
    result_.clear();
    const int count = GenerateNumberOfLocations();
    for (int i = 0; i < count; ++i) {
        const auto location = FindVisitorLocation();
        if (!location)
            break;
        const LocationType type = GetLocationTypeForLocationIndex(*location);
        const auto sprite = FindResourcePath(type);
        // Only an empty sprite list leads here, so the loop ends on its first pass with nothing
        // placed, though the spot's name is already marked used.
        if (!sprite)
            break;
        result_.push_back({locations_.AllLocations[*location].LocationObjectName, *sprite,
                           GenerateLocationVariation(type)});
    }
    return result_;
}

int SnapGeneration::GenerateNumberOfLocations() const {
    return Random::Range(1, static_cast<int>(locations_.AllLocations.size()) + 1);
}

std::optional<size_t> SnapGeneration::FindVisitorLocation() {
    // Collecting the free indexes first lets a single draw find an unused name. With names A, B, A
    // and A used, only index 1 is left, because use is tracked by name.
    std::vector<size_t> free;
    for (size_t i = 0; i < locations_.AllLocations.size(); ++i)
        if (!usedNames_.contains(locations_.AllLocations[i].LocationObjectName))
            free.push_back(i);
    if (free.empty())
        return std::nullopt;
    const size_t index = free[static_cast<size_t>(Random::Range(0, static_cast<int>(free.size())))];
    usedNames_.insert(locations_.AllLocations[index].LocationObjectName);
    return index;
}

std::optional<int> SnapGeneration::FindResourcePath(LocationType type) {
    const auto& sprites = sprites_.AllSprites;
    if (sprites.empty())
        return std::nullopt;
    const auto draw = [&] {
        return sprites[static_cast<size_t>(Random::Range(0, static_cast<int>(sprites.size())))];
    };
    std::optional<int> chosen;
    // Draws can repeat, so a free fitting sprite may be missed; the limit ends the search when
    // every sprite of the type is used.
    for (int i = 0; i < SpriteDraws && !chosen; ++i)
        if (const SpriteData& s = draw();
            !usedSprites_.contains(s.SpriteIndex) && s.AllowedLocationType == type)
            chosen = s.SpriteIndex;
    // This draw ignores both type and use, so a visitor may repeat a sprite or show one meant for
    // the other type.
    if (!chosen)
        chosen = draw().SpriteIndex;
    usedSprites_.insert(*chosen);
    return chosen;
}

LocationType SnapGeneration::GetLocationTypeForLocationIndex(size_t index) const {
    return locations_.AllLocations.at(index).TypeOfLocation;
}

Platform::Core::Vector3 SnapGeneration::GenerateLocationVariation(LocationType type) const {
    const float x = Random::Range(-Variation, Variation);
    // A Ground visitor takes one random number and an Air visitor two, so changing this shifts the
    // later draws of the same seed.
    const float y = type == LocationType::Air ? Random::Range(-Variation, Variation) : 0.0f;
    return {x, y, 0};
}
