#pragma once
// Voucher::Settings: the redemption's dialogs, one per outcome, and the key under which the unknown
// kind's dialog gets the kind's name. The dialogs are C++ builders whose looks come from
// assets/ui/Vouchers.json and whose texts come from the "Vouchers" string table.
//   itemDisplay              the received-items dialog (a redeemed bundle)
//   loginError ... ownVoucherError   the failures, a title and a message each
//   unknownVoucherError      a redeemed kind the game does not handle; "{voucherType}" in its message
//   voucherType              the data key of that kind's name

#include "game/UI/ModalClassic/ModalData.h"
#include "platform/Engine/Template.h"

#include <filesystem>
#include <memory>

namespace Orvane::Tessary::UI {
class ScreenValues;
}

namespace Orvane::Tessary::Voucher {

// The string table of the redemption's texts (assets/strings/<locale>/Vouchers.json).
inline constexpr const char* VouchersTable = "Vouchers";

class Settings {
public:
    Platform::Engine::Template itemDisplay;
    Platform::Engine::Template loginError;
    Platform::Engine::Template serverError;
    Platform::Engine::Template alreadyRedeemedError;
    Platform::Engine::Template alreadyRedeemedTypeError;
    Platform::Engine::Template expiredError;
    Platform::Engine::Template invalidError;
    Platform::Engine::Template newUsersOnlyError;
    Platform::Engine::Template outOfRedemptionsError;
    Platform::Engine::Template ownVoucherError;
    Platform::Engine::Template unknownVoucherError;
    UI::ModalClassic::ModalDataKeyRef voucherType = std::make_shared<UI::ModalClassic::ModalDataKey>();

    const Platform::Engine::Template& ItemDisplay() const { return itemDisplay; }
    const Platform::Engine::Template& LoginError() const { return loginError; }
    const Platform::Engine::Template& ServerError() const { return serverError; }
    const Platform::Engine::Template& AlreadyRedeemedError() const { return alreadyRedeemedError; }
    const Platform::Engine::Template& AlreadyRedeemedTypeError() const { return alreadyRedeemedTypeError; }
    const Platform::Engine::Template& ExpiredError() const { return expiredError; }
    const Platform::Engine::Template& InvalidError() const { return invalidError; }
    const Platform::Engine::Template& NewUsersOnlyError() const { return newUsersOnlyError; }
    const Platform::Engine::Template& OutOfRedemptionsError() const { return outOfRedemptionsError; }
    const Platform::Engine::Template& OwnVoucherError() const { return ownVoucherError; }
    const Platform::Engine::Template& UnknownVoucherError() const { return unknownVoucherError; }
    const UI::ModalClassic::ModalDataKey& VoucherType() const { return *voucherType; }

    // The shipped settings, read once (a damaged values file is reported and the builders keep their
    // own looks).
    static std::shared_ptr<const Settings> Shipped();
    static std::filesystem::path DefaultFile();
    static Settings FromValues(const UI::ScreenValues& values);
};

} // namespace Orvane::Tessary::Voucher
