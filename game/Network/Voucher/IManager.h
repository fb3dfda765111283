#pragma once
// Network::Voucher::IManager: the player's own voucher codes, how often codes were redeemed, and
// redeeming a code. Codes go to the backend exactly as given (neither trimmed nor case-changed).

#include "game/Network/Voucher/VoucherData.h"
#include "platform/Async/Task.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Orvane::Tessary::Network::Voucher {

class IManager {
public:
    virtual ~IManager() = default;

    // The player's code of that kind, made by the backend when the player has none.
    virtual Platform::Async::Task<std::string> GetOrCreateVoucher(Tessary::Voucher::Type type) = 0;
    // How often that code was redeemed.
    virtual Platform::Async::Task<uint32_t> GetRedemptions(std::string voucherCode) = 0;
    // Redemptions of codes of that kind: the player's own codes, or with allUsers every player's.
    virtual Platform::Async::Task<uint32_t> GetRedemptions(Tessary::Voucher::Type type, bool allUsers) = 0;
    // Redeems the code; the voucher's data, or none when the reply carried none.
    virtual Platform::Async::Task<std::shared_ptr<Tessary::Voucher::Data::Base>>
    RedeemVoucher(std::string voucherCode) = 0;
};

} // namespace Orvane::Tessary::Network::Voucher
