// support_keys: the values support staff write into the player's data, as the room scene's start
// reads them. "MissingItems" into grants: each id read is a whole number from 0 to 2^31 - 1 that is
// written in its piece; every piece yields at most one id, in order; and every id falls in one grant.
// "MorningGloryReward" and "SkipDecoTutorial" ask for their change with exactly "1" and with nothing
// else; a key that is not there asks for nothing.
#include "fuzz/FuzzTarget.h"

#include "game/Rooms/RoomSyncServerFiles.h"
#include "platform/Backend/Types.h"

#include <algorithm>
#include <string>

namespace {
constexpr const char* Name = "support_keys";
using Orvane::Tessary::SaveSystem::RoomSyncServerFiles;

std::vector<std::string_view> Pieces(std::string_view value) {
    std::vector<std::string_view> out;
    while (true) {
        const auto comma = value.find(',');
        out.push_back(value.substr(0, comma));
        if (comma == std::string_view::npos)
            return out;
        value.remove_prefix(comma + 1);
    }
}

// The piece's digits without white space, a sign or leading zeros.
std::string Digits(std::string_view piece) {
    std::string out;
    for (char c : piece)
        if (c >= '0' && c <= '9')
            out.push_back(c);
    out.erase(0, std::min(out.find_first_not_of('0'), out.size() - 1));
    return out;
}
} // namespace

TESSARY_FUZZ_TARGET(SupportKeys) {
    const std::string value(reinterpret_cast<const char*>(data), size);
    {
        Platform::Backend::GetUserDataResult reply;
        TessaryFuzz::Check(RoomSyncServerFiles::ReadSupportKeys(reply) ==
                               RoomSyncServerFiles::SupportRequests{},
                           Name, "player data without the keys asks for something");
        for (const char* key :
             {RoomSyncServerFiles::MorningGloryRewardKey, RoomSyncServerFiles::SkipDecoTutorialKey,
              RoomSyncServerFiles::MissingItemsKey})
            reply.Data[key].Value = value;
        const auto requests = RoomSyncServerFiles::ReadSupportKeys(reply);
        TessaryFuzz::Check(requests.morningGloryReward == (value == "1"), Name,
                           "the Morning Glory reward read from a value other than \"1\"");
        TessaryFuzz::Check(requests.skipDecoTutorial == (value == "1"), Name,
                           "the decoration tutorial skipped on a value other than \"1\"");
        TessaryFuzz::Check(requests.missingItems == value, Name, "the missing items are not the key's value");
    }
    const auto ids = RoomSyncServerFiles::MissingItemIds(value);
    const auto pieces = Pieces(value);
    TessaryFuzz::Check(ids.size() <= pieces.size(), Name, "more ids than pieces");
    size_t next = 0;
    for (const int32_t id : ids) {
        TessaryFuzz::Check(id >= 0, Name, "a negative id");
        // The id is the next piece that reads as one, and reads back from its own digits.
        while (next < pieces.size() && !RoomSyncServerFiles::ParseId(pieces[next]))
            ++next;
        TessaryFuzz::Check(next < pieces.size(), Name, "an id without a piece");
        TessaryFuzz::Check(Digits(pieces[next]) == std::to_string(id), Name,
                           "an id that its piece does not spell: " + std::string(pieces[next]));
        TessaryFuzz::Check(RoomSyncServerFiles::ParseId(std::to_string(id)) == id, Name,
                           "an id that does not read back from its digits");
        ++next;
        const auto grant = RoomSyncServerFiles::GrantFor(id);
        TessaryFuzz::Check(grant == RoomSyncServerFiles::Grant::Room  ? id >= 40000
                           : grant == RoomSyncServerFiles::Grant::Pet ? id >= 30000 && id < 31000
                           : grant == RoomSyncServerFiles::Grant::Pot
                               ? id >= 20000 && id < 30000
                               : id < 20000 || (id >= 31000 && id < 40000),
                           Name, "an id granted as the wrong kind");
    }
    return 0;
}
