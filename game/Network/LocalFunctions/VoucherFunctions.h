#pragma once
// The offline title's voucher functions ("GenerateVoucher", "CountVoucherRedemptions",
// "RedeemVoucher") with the rules a real backend keeps. Every voucher lives in the title's internal
// data "Vouchers", a list of objects:
//   "Code"            the code (matched ignoring ASCII case, nothing trimmed)
//   "Type"            the kind by name: "ReferralCode" or "ItemBundle"
//   "Owner"           the player whose referral code it is ("" for the title's own vouchers)
//   "Items"           an item bundle's entries, {"Id", "Count"} each
//   "MaxRedemptions"  how often it may be redeemed in all (absent or 0: without limit)
//   "Expiry"          the last moment it may be redeemed, ISO-8601 (absent: never expires)
//   "NewUsersOnly"    only for accounts at most 7 days old
//   "Redemptions"     the players who redeemed it, in order
// The title's item-bundle vouchers come from the seed's "TitleInternalData". Replies carry "Error"
// ("" on success) and "ErrorCode" (-1 on success, 0 on a refusal). A deleted account's codes go.

#include "platform/Backend/LocalTitle.h"

namespace Orvane::Tessary::Network::LocalFunctions {

void RegisterVoucherFunctions(Platform::Backend::LocalTitle& title);

} // namespace Orvane::Tessary::Network::LocalFunctions
