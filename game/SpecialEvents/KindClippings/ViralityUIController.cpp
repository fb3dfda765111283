/*
 * Fetches the player's referral code and writes it into the code field, with a busy indicator
 * shown meanwhile. PopulateData starts the Populate coroutine and returns without waiting for it.
 * Awake has to run first, since without the parent it stores no indicator is created. The
 * redemption counts are only logged.
 */
#include "game/SpecialEvents/KindClippings/ViralityUIController.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Network/Voucher/IManager.h"
#include "platform/Core/Console.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Text.h"

namespace Orvane::Tessary::SpecialEvents::KindClippings {

void ViralityUIController::InjectDependencies(
    std::shared_ptr<DependencyInjection::SceneObjectFactory> factory,
    Platform::DI::Optional<Network::Voucher::IManager> vouchers) {
    factory_ = std::move(factory);
    vouchers_ = vouchers;
}

void ViralityUIController::Awake() {
    uiCanvasTransform_ = &GetGameObject();
}

void ViralityUIController::PopulateData() {
    Populate().Forget();
}

void ViralityUIController::ShowBusy(bool shown) {
    // The indicator is instantiated on the first show and afterwards only switched on and off;
    // hiding it before that creates nothing.
    if (auto* busy = taskDelayInstance_.Get()) {
        busy->SetActive(shown);
        return;
    }
    if (!shown || !factory_ || !taskDelayTemplate.IsValid() || !uiCanvasTransform_)
        return;
    taskDelayInstance_ = &factory_->Instantiate(taskDelayTemplate, uiCanvasTransform_->GetTransform());
}

Platform::Async::Task<void> ViralityUIController::Populate() {
    Platform::Engine::Ref<ViralityUIController> self(this);
    ShowBusy(true);
    try {
        if (!vouchers_)
            throw std::logic_error("The code panel has no voucher client");
        const std::string code = co_await vouchers_->GetOrCreateVoucher(Tessary::Voucher::Type::ReferralCode);
        // The panel may be destroyed while the code is on its way; its fields must not be touched
        // then.
        if (!self)
            co_return;
        if (!code.empty()) {
            if (auto* field = voucherCodeField.Get())
                field->SetText(code);
            const uint32_t own =
                co_await vouchers_->GetRedemptions(Tessary::Voucher::Type::ReferralCode, false);
            Platform::Core::Console::Log("User has had " + std::to_string(own) + " redemptions");
            const uint32_t all =
                co_await vouchers_->GetRedemptions(Tessary::Voucher::Type::ReferralCode, true);
            Platform::Core::Console::Log("everyone has had " + std::to_string(all) + " redemptions");
        }
    } catch (const std::exception& e) {
        Platform::Core::Console::Log(std::string("Error getting voucher info! ") + e.what());
    }
    // Reached after success and failure alike, because exceptions are caught above, so an error
    // does not leave the indicator standing.
    if (self)
        ShowBusy(false);
}

} // namespace Orvane::Tessary::SpecialEvents::KindClippings
