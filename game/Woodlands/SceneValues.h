#pragma once
// The values the found-clue screen hands to the woodlands scene it opens, each bound into that scene's
// context only for the one component that takes it:
//   PathwordToRedeem  the pathword just found, for the pathword redemption's link
//   OpenedFromClue    true: the scene was opened from a clue (the map-open analytics record it)

#include <string>

namespace Orvane::Tessary::Woodlands {

struct PathwordToRedeem {
    std::string pathword;
};

struct OpenedFromClue {
    bool value = false;
};

} // namespace Orvane::Tessary::Woodlands
