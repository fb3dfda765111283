#pragma once
// UI::Voucher::Redeem: the button that redeems the code typed into its text field. The first tap
// while the button is interactable locks the field and the button for good and starts the redemption
// with the field's text as typed; the redemption runs on, and a failure of it is reported.
// The field it is given keeps codes to letters and digits, at most MaxCodeLength of them (see
// ConfigureCodeField).

#include "game/UI/ClickListener.h"
#include "game/Voucher/IManager.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Ref.h"

#include <memory>

namespace Platform::Engine::UI {
class InputField;
}

namespace Orvane::Tessary::UI::Voucher {

class Redeem final : public ClickListener {
public:
    static constexpr int MaxCodeLength = 32;

    Platform::Engine::Ref<Platform::Engine::UI::InputField> textField;

    // None in a context that offers no redemption: the button then does nothing.
    void InjectDependencies(Platform::DI::Optional<Tessary::Voucher::IManager> voucherManager);

    // Letters and digits only, at most MaxCodeLength code points: a code is outside input.
    static void ConfigureCodeField(Platform::Engine::UI::InputField& field);

protected:
    void OnClick() override;

private:
    std::shared_ptr<Tessary::Voucher::IManager> voucherManager_;
};

} // namespace Orvane::Tessary::UI::Voucher
