#pragma once
// The visitors of a plant snapshot: which spots of the polaroid get a visitor, which sprite of the
// visitor sheet each shows and how far it strays from its spot.
//
//   LocationType                 Ground (0) or Air (1)
//   LocationData                 a spot object's name on the polaroid and its type
//   SnapLocationConfiguration    every spot
//   SpriteData                   a cell of the visitor sheet and the spot type it suits
//   SpriteLocationConfiguration  every visitor sprite
//   SpriteLocation               one placed visitor: spot name, sheet cell, offset
//   SnapGeneration               the draws, from the engine's shared random generator
//
// Every draw is bounded: a spot is picked among the names not used yet (two spots of one name count
// as one), and a sprite gets 100 checked draws and one unchecked one.

#include "platform/Core/Vector.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <set>
#include <string>
#include <vector>

enum class LocationType { Ground = 0, Air = 1 };

struct LocationData {
    std::string LocationObjectName;
    LocationType TypeOfLocation = LocationType::Ground;
};

struct SnapLocationConfiguration {
    std::vector<LocationData> AllLocations;
};

struct SpriteData {
    int SpriteIndex = 0;
    LocationType AllowedLocationType = LocationType::Ground;
};

struct SpriteLocationConfiguration {
    std::vector<SpriteData> AllSprites;
};

struct SpriteLocation {
    std::string LocationName;
    int SpriteIndex = 0;
    Platform::Core::Vector3 LocationVariation{};
};

// The two configurations as the polaroid's data file holds them:
//   { "Locations": [{"LocationObjectName": "GroundLeft", "TypeOfLocation": "Ground"}, ...],
//     "Sprites":   [{"SpriteIndex": 0, "AllowedLocationType": "Ground"}, ...] }
// Throws std::runtime_error naming what is wrong (a missing name, an unknown type, an index outside
// 0 .. MaxSpriteIndex).
struct SnapConfigurations {
    static constexpr int MaxSpriteIndex = 1023;
    static constexpr size_t MaxEntries = 256;

    SnapLocationConfiguration Locations;
    SpriteLocationConfiguration Sprites;

    static SnapConfigurations FromJson(const nlohmann::json& json);
};

class SnapGeneration {
public:
    static constexpr float Variation = 0.2f;
    static constexpr int SpriteDraws = 100;

    SnapGeneration(SnapLocationConfiguration locations, SpriteLocationConfiguration sprites);

    // Between 1 and every spot's worth of visitors, each at a spot of its own. Fewer when spots share
    // names, none without spots or sprites.
    std::vector<SpriteLocation> GenerateVisitorSpots();
    // An integer in [1, number of locations + 1).
    int GenerateNumberOfLocations() const;
    // The index of a location whose name is not used yet, now marked used; none when every name is.
    std::optional<size_t> FindVisitorLocation();
    // A sprite index of the type not used yet, now marked used (after SpriteDraws misses, any drawn
    // one); none without sprites.
    std::optional<int> FindResourcePath(LocationType type);
    LocationType GetLocationTypeForLocationIndex(size_t index) const;
    // x in [-Variation, Variation]; for Air also y; z = 0.
    Platform::Core::Vector3 GenerateLocationVariation(LocationType type) const;

    const std::vector<SpriteLocation>& Result() const { return result_; }

private:
    SnapLocationConfiguration locations_;
    SpriteLocationConfiguration sprites_;
    std::vector<SpriteLocation> result_;
    std::set<std::string> usedNames_;
    std::set<int> usedSprites_;
};
