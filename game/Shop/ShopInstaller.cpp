/*
 * Fills the project-wide container with factories and with a guard object whose destruction resets
 * the shop's static state. The factory functions look up what they need in the container when they
 * run, so installing builds neither a balance nor a reward controller.
 */
#include "game/Shop/ShopInstaller.h"

#include "game/Hub/Audio/AudioHelper.h"
#include "game/Hub/GameManager.h"
#include "game/PlayerState/IExperiments.h"
#include "game/Shop/Classic/AndroidIAP.h"
#include "game/Shop/DogTreat.h"
#include "game/Shop/DogTreatConfigSO.h"
#include "game/Shop/DogTreatRewardController.h"
#include "game/Shop/PurchaseFinished.h"
#include "platform/DI/Container.h"

namespace DI = Platform::DI;
namespace PlayerState = Orvane::Tessary::PlayerState;

namespace {
struct AndroidIAPStatics {
    ~AndroidIAPStatics() {
        AndroidIAP::ClearStatics();
        Orvane::Tessary::Shop::ClearPurchaseFinished();
    }
};
} // namespace

void ShopInstaller::InstallBindings(DI::Container& container) {
    using DogTreatFactory = DI::Factory<IDogTreat>;
    using RewardFactory = GameManager::DogTreatRewardControllerFactory;
    // The factories are stored in the container itself, so a strong pointer back to it would form
    // a cycle. The container, and the statics guard it holds, would then never be destroyed.
    std::weak_ptr<DI::Container> weak = container.shared_from_this();
    container.Bind<DogTreatFactory>().FromInstance(
        std::make_shared<DogTreatFactory>(weak, [](DI::Container& c) -> std::shared_ptr<IDogTreat> {
            // The game state is required here, whereas the experiment groups go through TryResolve
            // and so count as optional.
            return std::make_shared<DogTreat>(c.Resolve<PlayerState::IProvider>(),
                                              c.TryResolve<PlayerState::IExperiments>());
        }));
    container.Bind<RewardFactory>().FromInstance(std::make_shared<RewardFactory>(
        weak,
        [](DI::Container& c, std::shared_ptr<const DogTreatConfigSO> config,
           std::shared_ptr<IDogTreat> balance) -> std::shared_ptr<IDogTreatRewardController> {
            // The settings and the balance come from whoever calls the factory and are moved in;
            // the game state and the audio helper come from the container.
            return std::make_shared<DogTreatRewardController>(std::move(config), std::move(balance),
                                                              c.Resolve<PlayerState::IProvider>(),
                                                              c.TryResolve<AudioHelper>());
        }));
    // The store bridge's statics belong to one run of the project-wide context: its container holds this
    // guard, so a full restart (which destroys the context) clears them.
    container.Bind<AndroidIAPStatics>().FromInstance(std::make_shared<AndroidIAPStatics>());
    // The pot screen's real-money purchases, through the device's purchase store (when there is one).
    container.Bind<Orvane::Tessary::Shop::IPurchaseService>()
        .FromMethod<Orvane::Tessary::Shop::AndroidIAPPurchaseService>([](DI::Container& c) {
            return std::make_shared<Orvane::Tessary::Shop::AndroidIAPPurchaseService>(
                c.TryResolve<Platform::Device::IPurchaseStore>());
        });
}
