/*
 * Builds the dialogs that answer a redeemed code and bundles them into one Settings object.
 * Shipped reads the values file once per run and hands out the shared result; FromValues does the
 * assembly and can be called with other values. Each dialog is a Template, that is, a name and a
 * builder function, so making Settings records what to build and the game objects come only when a
 * template is built.
 */
#include "game/Voucher/Settings.h"

#include "game/UI/BlockInputBeneath.h"
#include "game/UI/ClassicLook.h"
#include "game/UI/ModalClassic/DialogComponents.h"
#include "game/UI/ModalClassic/DialogRoot.h"
#include "game/UI/ModalClassic/Settings.h"
#include "game/UI/ScreenValues.h"
#include "game/Util/Log.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

namespace Orvane::Tessary::Voucher {

namespace {

using Platform::Engine::GameObject;
using Platform::Engine::Template;
using namespace UI::ClassicParts;

// A failure's dialog: its title and message from the string table ("<name>Title", "<name>Message"),
// and the dialog's hide button. With a data key, the message's {variable} is filled from it.
Template FailureDialog(const UI::ClassicLook& look, const std::string& name,
                       UI::ModalClassic::ModalDataKeyRef variableKey = nullptr, std::string variable = {}) {
    // The builder runs later than this call, so it captures its inputs by value; references would
    // point at parameters that are gone by then. The name is the stem of everything:
    // "VoucherExpired" gives the template "VoucherExpiredDialog" and the keys
    // "VoucherExpiredTitle" and "VoucherExpiredMessage", so a rename needs matching string table
    // entries.
    return Template(name + "Dialog", [look, name, variableKey, variable](GameObject& root) {
        auto& dialog = UI::ModalClassic::MakeDialogRoot(root);
        GameObject& panel = Panel(root, look);
        dialog.panel = &panel;
        const std::string titleKey = name + "Title";
        const std::string messageKey = name + "Message";
        TextRow(panel, "Title", look.titleSize * 2.2f, look.titleSize, look.title, VouchersTable,
                titleKey.c_str())
            .SetBold(true);
        // The message takes the height left over by the other rows and a fixed 220. With a panel
        // 900 high, a button of 120 and a title size of 50, that is 900 - 120 - 110 - 220 = 450.
        auto& message =
            TextRow(panel, "Message", look.panelSize.y - look.buttonHeight - look.titleSize * 2.2f - 220,
                    look.textSize, look.text, VouchersTable, messageKey.c_str());
        if (variableKey) {
            auto& fill =
                message.GetGameObject().AddComponent<UI::ModalClassic::LocalizeStringVariableFromData>();
            fill.key = variableKey;
            fill.variableName = variable;
        }
        ButtonRow(panel, look, "OKButton", VouchersTable, "VoucherOK")
            .GetGameObject()
            .AddComponent<UI::ModalClassic::Hide>();
        root.AddComponent<UI::BlockInputBeneath>();
    });
}

// The screen beneath a dialog takes no input while the dialog is up.
Template BlockingBeneath(const Template& dialog) {
    // The wrapper keeps the wrapped template's name and holds its own copy of it. FailureDialog
    // adds the blocking component itself, so its dialogs do not pass through here.
    return Template(dialog.Name(), [dialog](GameObject& root) {
        dialog.Build(root);
        root.AddComponent<UI::BlockInputBeneath>();
    });
}

} // namespace

std::filesystem::path Settings::DefaultFile() {
    return std::filesystem::path(TESSARY_ASSETS_DIR) / "ui" / "Vouchers.json";
}

std::shared_ptr<const Settings> Settings::Shipped() {
    // A function-local static is initialised once, even when threads race to the first call. An
    // exception other than ScreenValuesError would leave it unset, and the next call would try
    // again.
    static const std::shared_ptr<const Settings> shipped = [] {
        try {
            return std::make_shared<const Settings>(FromValues(UI::ScreenValues::Load(DefaultFile())));
        } catch (const UI::ScreenValuesError& e) {
            Log::Error(std::string("The voucher dialogs keep their own values: ") + e.what());
            return std::make_shared<const Settings>(FromValues(UI::ScreenValues()));
        }
    }();
    return shipped;
}

Settings Settings::FromValues(const UI::ScreenValues& values) {
    Settings s;
    // Made before the dialogs because the unknown-kind dialog below captures this same key object;
    // the name must be supplied under the key that VoucherType() returns.
    s.voucherType = std::make_shared<UI::ModalClassic::ModalDataKey>(
        UI::ModalClassic::ModalDataKey{"voucherType", "The name of a redeemed voucher's unknown kind"});
    s.itemDisplay = BlockingBeneath(UI::ModalClassic::ReceivedItemsDialog(values));
    const UI::ClassicLook failure = UI::ClassicLook::From(values, "Failure");
    s.loginError = FailureDialog(failure, "VoucherLoginError");
    s.serverError = FailureDialog(failure, "VoucherServerError");
    s.alreadyRedeemedError = FailureDialog(failure, "VoucherAlreadyRedeemed");
    s.alreadyRedeemedTypeError = FailureDialog(failure, "VoucherAlreadyRedeemedType");
    s.expiredError = FailureDialog(failure, "VoucherExpired");
    s.invalidError = FailureDialog(failure, "VoucherInvalid");
    s.newUsersOnlyError = FailureDialog(failure, "VoucherNewUsersOnly");
    s.outOfRedemptionsError = FailureDialog(failure, "VoucherOutOfRedemptions");
    s.ownVoucherError = FailureDialog(failure, "VoucherOwnVoucher");
    s.unknownVoucherError = FailureDialog(failure, "VoucherUnknownKind", s.voucherType, "voucherType");
    return s;
}

} // namespace Orvane::Tessary::Voucher
