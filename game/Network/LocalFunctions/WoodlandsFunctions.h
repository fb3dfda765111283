#pragma once
// The offline title's woodlands functions, with the seed's "Woodlands" section (the moments in their
// wire form, one pathword per clue in clue order, the community count to start from):
//   "MomentsSubmitPathword"              {"Pathword", "IsZuzidOzavirodorParticipant"}: the pathword,
//                                        trimmed, matched to a moment's without regard to the case of
//                                        letters (404 when none; 2 for a payload that is not an object
//                                        or a pathword that is not a text, empty, or longer than 64 code
//                                        points). The player's first redemption of it is recorded, and
//                                        counted (+1) when the player takes part and the expedition runs.
//   "ZuzidOzavirodorGetProgress"         the community count
//   "ZuzidOzavirodorGetPathwordFromClue" the player's next entry of the clue list, wrapping around
//                                        (code 0 when the list is empty)
// What changes lives in the title's internal data, which no client call returns: the count
// ("WoodlandsGlobalCount", the seed's until it first changes) and, per player, "Woodlands" (the
// redeemed pathwords and the clue counter). The expedition runs from the title data "gameConfig"'s
// "woodlands" "expedition_start" to "expedition_end" when given, else the configuration's defaults,
// on the title's clock.

#include "game/Model/Shared/Moments/Moments.h"
#include "platform/Backend/LocalTitle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Orvane::Tessary::Network::LocalFunctions {

struct WoodlandsSeed {
    std::vector<std::shared_ptr<Model::Shared::Moments::IMoment>> Moments;
    std::vector<std::string> CluePathwords;
    int32_t GlobalCount = 0;
};

// The longest pathword, in code points after trimming.
inline constexpr size_t MaxPathwordLength = 64;

// The seed's "Woodlands" section; throws std::exception naming the fault for a section of the wrong
// form (a moment of an unknown type, a pathword used twice or unfit, a clue's pathword that no moment
// has, a negative count, more than 1000 moments or clues).
WoodlandsSeed ReadWoodlandsSeed(const Platform::Backend::Json& section);

void RegisterWoodlandsFunctions(Platform::Backend::LocalTitle& title, WoodlandsSeed seed);

// The form in which pathwords are compared: trimmed of white space, letters in lower case.
std::string PathwordKey(std::string_view pathword);

} // namespace Orvane::Tessary::Network::LocalFunctions
