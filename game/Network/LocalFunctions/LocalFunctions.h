#pragma once
// LocalFunctions: the server side of the offline title. Install adds the seed's shared data to a
// title (what the title lacks; present keys and items stay, a test or developer may have changed
// them) and registers every function set: friends, blossom boosts, letters, woodlands, vouchers,
// the gift scripts and the account scripts.
//
// The seed (assets/backend/TitleSeed.json) has the title file's own form for the title-wide members
// ("TitleData", "Catalog", "Stores", "TitleInternalData") plus sections read by the functions
// ("HouseLetters": the letters the house writes, handed when no player's letter waits; "Woodlands":
// the moments, the clues' pathwords and the starting community count, WoodlandsFunctions.h). A seed that
// cannot be read is reported in one error line naming the file and the fault; the title then starts
// without it and the file is left as it is.

#include "game/Model/Rivivi/Shared/Message.h"
#include "game/Network/LocalFunctions/WoodlandsFunctions.h"
#include "platform/Backend/LocalTitle.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Orvane::Tessary::Network::LocalFunctions {

// The seed's own sections, read and checked.
struct Seed {
    Platform::Backend::Json TitleWide; // the title-file members
    std::vector<Model::Rivivi::Shared::Message> HouseLetters;
    WoodlandsSeed Woodlands;
};

// Reads a seed's text; throws std::exception naming the fault for text of the wrong form.
Seed ReadSeed(const std::string& text);

// Adds the seed at `seedPath` and registers the function sets. Answers false when the seed could
// not be read (the functions are registered all the same).
bool Install(Platform::Backend::LocalTitle& title, const std::filesystem::path& seedPath);
// The same with a seed already read (tests).
void Install(Platform::Backend::LocalTitle& title, const Seed& seed);

} // namespace Orvane::Tessary::Network::LocalFunctions
