#pragma once
// NonceService::SaveDataV1: the save object "NonceService" (version 1, synced with the backups) that
// keeps every claimed key, in the order of its first claim. Claims are permanent: no expiry, no removal.
//
// JSON: {"claimedNonces": [keys]}. The lookup set is built from the list at the first TryClaim and is
// kept in memory only; CloneTo copies the list and leaves the copy's set unbuilt.

#include "game/NonceService/IManager.h"
#include "game/SaveSystem/LocalFileJsonData.h"
#include "game/SaveSystem/Storage/IStoreInLocalFile.h"

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace Orvane::Tessary::NonceService {

class SaveDataV1 final : public SaveSystem::LocalFileJsonData<SaveDataV1>,
                         public SaveSystem::Storage::ISyncedData,
                         public ISaveData {
public:
    static constexpr const char* kFileKey = "NonceService";
    static constexpr int kVersion = 1;

    std::string FileKey() const override { return kFileKey; }
    int Version() const override { return kVersion; }
    nlohmann::ordered_json ToJson() const override;
    // A file without "claimedNonces" keeps the list; entries that are not texts are dropped, and a
    // key found twice is kept once.
    void FillFromJson(const nlohmann::json& json) override;
    using SaveSystem::LocalFileJsonData<SaveDataV1>::CloneTo;
    void CloneTo(SaveDataV1& destination) const override;

    bool TryClaim(const Nonce& nonce) override;
    const std::vector<std::string>& ClaimedNonces() const { return claimedNonces_; }

private:
    std::vector<std::string> claimedNonces_;
    std::optional<std::unordered_set<std::string>> claimedNoncesBackingSet_;
};

} // namespace Orvane::Tessary::NonceService
