#pragma once
// NonceService::Nonce: a once-only claim key, an immutable text. A reward bound to a key is granted
// at most once per player (NonceService::IManager::TryClaim).
//   Nonce(value)                         the caller's own key
//   ForWoodlandsExplorationRewards(i)    "woodlands_exploration_{i}", i as a plain decimal
//   ForMomentRewards(pathword)           "moment_" + the pathword exactly as the moment holds it

#include <cstdint>
#include <string>

namespace Orvane::Tessary::NonceService {

class Nonce {
public:
    explicit Nonce(std::string value) : value_(std::move(value)) {}

    static Nonce ForWoodlandsExplorationRewards(int32_t completedMilestoneIndex) {
        return Nonce("woodlands_exploration_" + std::to_string(completedMilestoneIndex));
    }
    // No trimming and no case folding: pathwords that differ in case are different keys.
    static Nonce ForMomentRewards(const std::string& pathword) { return Nonce("moment_" + pathword); }

    const std::string& Value() const { return value_; }
    bool operator==(const Nonce&) const = default;

private:
    std::string value_;
};

} // namespace Orvane::Tessary::NonceService
