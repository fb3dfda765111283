#pragma once
// Enumerations and small records that analytics records carry.
//
// - AccountType: the sign-in network of a linked account.
// - ExperimentVariableSource, VoucherType: where an experiment group came from and the kind of a
//   redeemed code, with the experiments' and vouchers' value numbers.
// Letters are the backend's letter record (Model::Rivivi::Shared::Message).

#include "game/Model/Rivivi/Shared/Message.h"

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

// The name of a letter category ("Comfort").
std::string NameOf(Model::Rivivi::Shared::MessageCategory category);

} // namespace Orvane::Tessary::Analytics
