// nonce_data: the claim store's save object "NonceService" as its data text reaches it (below the
// cipher). Text either fills the object or is refused with an error; a filled object saves and fills
// a new one equal, holds each key once, and a key it holds cannot be claimed again while a new one can.
#include "fuzz/FuzzTarget.h"

#include "game/NonceService/SaveDataV1.h"
#include "game/SaveSystem/Storage/Serialization.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

namespace {
constexpr const char* Name = "nonce_data";
using Orvane::Tessary::NonceService::Nonce;
using Orvane::Tessary::NonceService::SaveDataV1;
namespace Storage = Orvane::Tessary::SaveSystem::Storage;

std::string SavedNonceText(const SaveDataV1& object) {
    auto bytes = Storage::SerializeForSave(object);
    return std::string(bytes.begin(), bytes.end());
}
} // namespace

TESSARY_FUZZ_TARGET(NonceData) {
    TessaryFuzz::Input in(data, size);
    const std::string text = in.RestText();
    SaveDataV1 object;
    try {
        Storage::PopulateFromText(object, text);
    } catch (const std::exception&) {
        return 0;
    }
    const auto& claimed = object.ClaimedNonces();
    TessaryFuzz::Check(std::set<std::string>(claimed.begin(), claimed.end()).size() == claimed.size(), Name,
                       "a loaded list holds a key twice");
    std::string saved;
    try {
        saved = SavedNonceText(object);
    } catch (const std::exception& e) {
        TessaryFuzz::Fail(Name, std::string("a loaded object cannot be saved: ") + e.what());
    }
    SaveDataV1 again;
    try {
        Storage::PopulateFromText(again, saved);
    } catch (const std::exception& e) {
        TessaryFuzz::Fail(Name, "a saved object does not load: " + saved + ": " + e.what());
    }
    TessaryFuzz::Check(again.ClaimedNonces() == claimed, Name, "a saved object loads different: " + saved);
    if (!claimed.empty())
        TessaryFuzz::Check(!again.TryClaim(Nonce(claimed.front())), Name, "a stored key is claimed again");
    std::string fresh = "fuzz_fresh_key";
    while (std::find(claimed.begin(), claimed.end(), fresh) != claimed.end())
        fresh += "_";
    TessaryFuzz::Check(again.TryClaim(Nonce(fresh)), Name, "a new key cannot be claimed");
    TessaryFuzz::Check(!again.TryClaim(Nonce(fresh)), Name, "a new key is claimed twice");
    TessaryFuzz::Check(again.ClaimedNonces().back() == fresh, Name, "a claim is not appended last");
    return 0;
}
