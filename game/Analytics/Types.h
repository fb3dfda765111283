#pragma once
// Enumerations and small records that analytics records carry.
//
// - AccountType: the sign-in network of a linked account.
// - ExperimentVariableSource, VoucherType, LetterCategory, LetterSummary: the values analytics
//   needs of the experiments, vouchers and letters; the owning features convert theirs into these
//   when they record (same value numbers as theirs).

#include <cstdint>
#include <optional>
#include <string>

namespace Orvane::Tessary::Analytics {

enum class AccountType : int32_t { GooglePlay = 0, Apple = 1, Facebook = 2, GoogleAccount = 3 };
// The value's name ("GooglePlay"); the number as text for a value outside the enumeration.
std::string NameOf(AccountType type);
// The attribution service's text ("google_play", ..., "unknown_account_type").
std::string AppsFlyerTextOf(AccountType type);

enum class ExperimentVariableSource : int32_t {
    DefaultLoadedEarly = 0,
    DefaultLoadFailed = 1,
    DefaultUnknown = 2,
    Remote = 3,
    DefaultUnassigned = 4,
    LocalOnly = 5,
};
std::string NameOf(ExperimentVariableSource source);

enum class VoucherType : int32_t { Unknown = 0, ReferralCode = 1, ItemBundle = 2 };
std::string NameOf(VoucherType type);

enum class LetterCategory : int32_t {
    Unknown = 0,
    Comfort = 1,
    Commiseration = 2,
    Distraction = 3,
    Encouragement = 4,
    Validation = 5,
    Celebration = 6,
};
std::string NameOf(LetterCategory category);

// The fields of a letter that analytics reads.
struct LetterSummary {
    LetterCategory Category = LetterCategory::Unknown;
    int32_t PaperId = 0;
    int32_t EnvelopeId = 0;
    int32_t SealId = 0;
};

} // namespace Orvane::Tessary::Analytics
