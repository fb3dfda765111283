/*
 * Offers code redemption in a scene's container, but only where the four services it depends on
 * are already bound. The test happens at install time, so those bindings must be in place before
 * this installer runs.
 */
#include "game/Voucher/VoucherInstaller.h"

#include "game/Voucher/DefaultManager.h"
#include "platform/Core/Console.h"
#include "platform/DI/Container.h"

namespace Voucher = Orvane::Tessary::Voucher;

void VoucherInstaller::InstallBindings(Platform::DI::Container& container) {
    namespace Tessary = Orvane::Tessary;
    // A context without the redemption's services (a screen's own test) offers no redemption.
    if (!container.HasBinding<Tessary::UI::ModalClassic::IManager>() ||
        !container.HasBinding<Tessary::Network::Voucher::IManager>() ||
        !container.HasBinding<Tessary::Analytics::IService>() ||
        !container.HasBinding<Tessary::PlayerState::IInventory>()) {
        Platform::Core::Console::Log(
            "VoucherInstaller: the context lacks the services of a redemption; none is offered");
        return;
    }
    // The lambda copies the settings pointer, so the factory does not depend on this installer
    // staying alive. The services are resolved only when the factory runs, and the check above has
    // made sure each had a binding.
    container.Bind<Voucher::IManager>().FromMethod<Voucher::DefaultManager>(
        [settings = settings](Platform::DI::Container& c) {
            return std::make_shared<Voucher::DefaultManager>(
                c.Resolve<Orvane::Tessary::UI::ModalClassic::IManager>(),
                c.Resolve<Orvane::Tessary::Network::Voucher::IManager>(),
                c.Resolve<Orvane::Tessary::Analytics::IService>(),
                c.Resolve<Orvane::Tessary::PlayerState::IInventory>(), settings);
        });
}
