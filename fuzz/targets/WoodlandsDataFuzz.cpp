// woodlands_data: the woodlands' save object "Woodlands" as its data text reaches it (below the
// cipher). Text is read or refused with an error; a read object saves and reads back equal, and its
// flags and lists keep working.
#include "fuzz/FuzzTarget.h"

#include "game/SaveSystem/Storage/Serialization.h"
#include "game/Woodlands/SaveDataV1.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {
constexpr const char* Name = "woodlands_data";
using Orvane::Tessary::Woodlands::SaveDataV1;
namespace Storage = Orvane::Tessary::SaveSystem::Storage;

std::string SavedText(const SaveDataV1& object) {
    auto bytes = Storage::SerializeForSave(object);
    return std::string(bytes.begin(), bytes.end());
}
} // namespace

TESSARY_FUZZ_TARGET(WoodlandsData) {
    TessaryFuzz::Input in(data, size);
    const std::string text = in.RestText();
    SaveDataV1 object;
    try {
        Storage::PopulateFromText(object, text);
    } catch (const std::exception&) {
        return 0;
    }
    const std::string saved = SavedText(object);
    SaveDataV1 again;
    try {
        Storage::PopulateFromText(again, saved);
    } catch (const std::exception& e) {
        TessaryFuzz::Fail(Name, "a saved object does not load: " + saved + ": " + e.what());
    }
    TessaryFuzz::Check(SavedText(again) == saved, Name, "a saved object loads different: " + saved);
    const auto found = again.FoundPathwords().size();
    again.AddFoundPathword("fuzz", "clue");
    again.AddFoundPathword("fuzz", "other");
    TessaryFuzz::Check(again.FoundPathwords().at("fuzz") == "clue" &&
                           again.FoundPathwords().size() <= found + 1,
                       Name, "a found pathword was replaced");
    again.SetLongTutorialVisited(true);
    TessaryFuzz::Check(again.IsZuzidOzavirodorParticipant(), Name, "the long tutorial makes no participant");
    return 0;
}
