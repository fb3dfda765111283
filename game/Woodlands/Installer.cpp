/*
 * Registers the woodlands' services with the container, so that they can find each other by
 * interface. The clue manager and the mock clients are made by factory functions that resolve what
 * they need from the container; the other services are bound by type, and the installer offers
 * itself as the screens' resources. One choice is made here: fake or real network clients, behind
 * the same two interfaces.
 */
#include "game/Woodlands/Installer.h"

#include "game/Analytics/IService.h"
#include "game/Backend/AccountManager/IManager.h"
#include "game/Config/IContainer.h"
#include "game/Hub/GameManager.h"
#include "game/Network/Moments/MockManager.h"
#include "game/Network/Moments/PlayFabAzureManager.h"
#include "game/Network/ZuzidOzavirodor/PlayFabAzureManager.h"
#include "game/SaveSystem/ISaveSystemData.h"
#include "game/Telemetry/IBackend.h"
#include "game/UI/Modal/IManager.h"
#include "game/Woodlands/EventProgress.h"
#include "game/Woodlands/Moments/Types.h"
#include "game/Woodlands/SaveDataV1.h"
#include "platform/Backend/IClient.h"
#include "platform/Core/Clock.h"
#include "platform/DI/Container.h"

namespace Orvane::Tessary::Woodlands {

void Installer::InstallBindings(Platform::DI::Container& container) {
    // shared_from_this needs the installer to be owned by a shared_ptr already, as Shipped()
    // returns it.
    container.Bind<IResources>().FromInstance(std::static_pointer_cast<IResources>(shared_from_this()));
    container.Bind<SaveDataV1, ISaveData, SaveSystem::ISaveSystemData, SaveSystem::Storage::ISyncedData>()
        .To<SaveDataV1>();
    // Copied into locals so the factory captures values and not the installer; clues or screens
    // changed on the installer after this call do not reach the manager.
    auto overview = clueOverview;
    auto found = foundClueModal;
    container.Bind<Clues::Manager>().FromMethod<Clues::Manager>(
        [overview, found](Platform::DI::Container& c) {
            return std::make_shared<Clues::Manager>(
                overview, found, c.Resolve<ISaveData>(), c.Resolve<Telemetry::IBackend>(),
                c.TryResolve<UI::Modal::IManager>(), c.Resolve<Config::IContainer>(),
                c.TryResolve<Analytics::IService>(), c.TryResolve<Platform::Core::IClock>());
        });
    container.Bind<Moments::MomentConversionFactory, MomentConverter>()
        .To<Moments::MomentConversionFactory>();
    // Stays false without development tools or without mock settings. It makes the fake and the
    // real bindings exclusive, so each client interface is bound once.
    bool faked = false;
#if TESSARY_DEV_TOOLS
    if (mockSettings) {
        // Both fakes get copies of the same settings, taken now.
        auto settings = *mockSettings;
        container.Bind<Network::Moments::IManager>().FromMethod<Network::Moments::MockManager>(
            [settings](Platform::DI::Container& c) {
                return std::make_shared<Network::Moments::MockManager>(
                    c.Resolve<Config::IContainer>(), c.Resolve<MomentConverter>(), settings);
            });
        container.Bind<Network::ZuzidOzavirodor::IManager>()
            .FromMethod<Network::ZuzidOzavirodor::MockManager>([settings](Platform::DI::Container& c) {
                return std::make_shared<Network::ZuzidOzavirodor::MockManager>(
                    c.TryResolve<Config::IContainer>(), settings);
            });
        faked = true;
    }
#endif
    if (!faked) {
        container.Bind<Network::Moments::IManager>().To<Network::Moments::PlayFabAzureManager>();
        container.Bind<Network::ZuzidOzavirodor::IManager>()
            .To<Network::ZuzidOzavirodor::PlayFabAzureManager>();
    }
    // Its fetches go to whichever expedition client was bound above, so the bar works the same
    // with fake answers.
    container.Bind<IEventProgressSource, EventProgressSource>().To<EventProgressSource>();
}

} // namespace Orvane::Tessary::Woodlands
