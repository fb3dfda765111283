/*
 * Keeps claimed keys in a list, which is what gets saved, and in a set that answers whether a key
 * is known. Whatever replaces the list must reset the set, or TryClaim would answer from the old
 * keys.
 */
#include "game/NonceService/SaveDataV1.h"

#include <nlohmann/json.hpp>

namespace Orvane::Tessary::NonceService {

nlohmann::ordered_json SaveDataV1::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["claimedNonces"] = claimedNonces_;
    return json;
}

void SaveDataV1::FillFromJson(const nlohmann::json& json) {
    if (!json.is_object())
        return;
    auto it = json.find("claimedNonces");
    if (it == json.end() || !it->is_array())
        return;
    // Collected aside with its own duplicate check, so the held list is replaced only once the new
    // one is complete.
    std::vector<std::string> claimed;
    std::unordered_set<std::string> seen;
    for (const auto& entry : *it)
        if (entry.is_string() && seen.insert(entry.get<std::string>()).second)
            claimed.push_back(entry.get<std::string>());
    claimedNonces_ = std::move(claimed);
    claimedNoncesBackingSet_.reset();
}

void SaveDataV1::CloneTo(SaveDataV1& destination) const {
    destination.claimedNonces_ = claimedNonces_;
    destination.claimedNoncesBackingSet_.reset();
}

bool SaveDataV1::TryClaim(const Nonce& nonce) {
    if (!claimedNoncesBackingSet_)
        claimedNoncesBackingSet_.emplace(claimedNonces_.begin(), claimedNonces_.end());
    // The insert is both test and claim: it reports false for a known key, before the list or the
    // dirty mark is touched.
    if (!claimedNoncesBackingSet_->insert(nonce.Value()).second)
        return false;
    claimedNonces_.push_back(nonce.Value());
    MarkDirty();
    return true;
}

} // namespace Orvane::Tessary::NonceService
