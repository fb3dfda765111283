/*
 * Turns a tap on the button into one redemption: OnClick locks the button and the field, then
 * hands the typed text to the injected manager and does not wait for the result.
 */
#include "game/Voucher/Redeem.h"

#include "game/Voucher/IManager.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/Selectable.h"

namespace Orvane::Tessary::UI::Voucher {

void Redeem::InjectDependencies(Platform::DI::Optional<Tessary::Voucher::IManager> voucherManager) {
    voucherManager_ = voucherManager.Ptr();
}

void Redeem::ConfigureCodeField(Platform::Engine::UI::InputField& field) {
    field.contentType = Platform::Engine::UI::InputField::ContentType::Alphanumeric;
    field.SetCharacterLimit(MaxCodeLength);
}

void Redeem::OnClick() {
    auto* button = OwnButton();
    if (!button || !button->Interactable() || !voucherManager_)
        return;
    // Locked before the redemption starts, so a further tap fails the test above.
    button->SetInteractable(false);
    std::string code;
    if (auto* field = textField.Get()) {
        field->SetInteractable(false);
        code = field->GetText();
    }
    voucherManager_->Redeem(std::move(code)).Forget();
}

} // namespace Orvane::Tessary::UI::Voucher
