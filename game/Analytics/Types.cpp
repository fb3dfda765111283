#include "game/Analytics/Types.h"

#include <array>

namespace Orvane::Tessary::Analytics {

namespace {
template <size_t N>
std::string NameFrom(const std::array<const char*, N>& names, int32_t value) {
    if (value >= 0 && static_cast<size_t>(value) < N)
        return names[static_cast<size_t>(value)];
    return std::to_string(value);
}
} // namespace

std::string NameOf(AccountType type) {
    static constexpr std::array<const char*, 4> names{"GooglePlay", "Apple", "Facebook", "GoogleAccount"};
    return NameFrom(names, static_cast<int32_t>(type));
}

std::string AppsFlyerTextOf(AccountType type) {
    switch (type) {
    case AccountType::GooglePlay:
        return "google_play";
    case AccountType::Apple:
        return "apple";
    case AccountType::Facebook:
        return "facebook";
    case AccountType::GoogleAccount:
        return "google_account";
    }
    return "unknown_account_type";
}

std::string NameOf(ExperimentVariableSource source) {
    static constexpr std::array<const char*, 6> names{"DefaultLoadedEarly", "DefaultLoadFailed",
                                                      "DefaultUnknown",     "Remote",
                                                      "DefaultUnassigned",  "LocalOnly"};
    return NameFrom(names, static_cast<int32_t>(source));
}

std::string NameOf(VoucherType type) {
    static constexpr std::array<const char*, 3> names{"Unknown", "ReferralCode", "ItemBundle"};
    return NameFrom(names, static_cast<int32_t>(type));
}

std::string NameOf(Model::Rivivi::Shared::MessageCategory category) {
    static constexpr std::array<const char*, 7> names{
        "Unknown", "Comfort", "Commiseration", "Distraction", "Encouragement", "Validation", "Celebration"};
    return NameFrom(names, static_cast<int32_t>(category));
}

} // namespace Orvane::Tessary::Analytics
