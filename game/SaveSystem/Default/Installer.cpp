#include "game/SaveSystem/Default/Installer.h"

#include "game/SaveSystem/Classic/GameAccount.h"
#include "game/SaveSystem/Classic/Loader.h"
#include "game/SaveSystem/Constants.h"
#include "game/SaveSystem/Default/Interface.h"
#include "game/SaveSystem/Default/Loader.h"
#include "game/SaveSystem/Default/PlayFabSyncer.h"
#include "game/SaveSystem/Default/Saver.h"
#include "game/SaveSystem/Default/SyncerLocalStateV1.h"
#include "game/SaveSystem/Encryption/DefaultFactory.h"
#include "platform/Backend/IClient.h"
#include "platform/DI/Container.h"

#include <nlohmann/json.hpp>

namespace Orvane::Tessary::SaveSystem::Default {

using Platform::DI::Container;

namespace {

using ObjectList = std::vector<std::shared_ptr<ISaveSystemData>>;

std::function<ObjectList()> SaveObjectsOf(Container& container) {
    std::weak_ptr<Container> weak = container.shared_from_this();
    return [weak] {
        auto c = weak.lock();
        return c ? c->ResolveAll<ISaveSystemData>() : ObjectList{};
    };
}

// Wires the save objects and the saver once the container is built, and ticks the saver.
class SaverRuntime final : public Platform::DI::IInitializable, public Platform::DI::ITickable {
public:
    SaverRuntime(std::shared_ptr<Saver> saver, std::shared_ptr<ISaveSystem> system,
                 std::shared_ptr<ILoader> loader, std::function<ObjectList()> objects)
        : saver_(std::move(saver)), system_(std::move(system)), loader_(std::move(loader)),
          objects_(std::move(objects)) {}

    void Initialize() override {
        for (const auto& object : objects_())
            if (auto* stored = dynamic_cast<IntermediateVersions::LocalFileJsonData*>(object.get()))
                stored->InjectDependencies(loader_, saver_);
        saver_->Initialize(system_);
    }
    void Tick() override { saver_->Tick(); }

private:
    std::shared_ptr<Saver> saver_;
    std::shared_ptr<ISaveSystem> system_;
    std::shared_ptr<ILoader> loader_;
    std::function<ObjectList()> objects_;
};

} // namespace

void Installer::InstallBindings(Container& container) {
    auto objects = SaveObjectsOf(container);

    container.Bind<SyncerLocalStateV1, ISaveSystemData>().To<SyncerLocalStateV1>();
    container.Bind<Encryption::DefaultFactory, Encryption::ICipherFactory>().To<Encryption::DefaultFactory>();
    container.Bind<Loader, ILoader>().To<Loader>();
    container.Bind<Classic::Loader, Classic::ILoader>().FromMethod<Classic::Loader>([](Container& c) {
        std::shared_ptr<ILoader> loader = c.Resolve<ILoader>();
        return std::make_shared<Classic::Loader>(
            [] { return Constants::PersistentDataPath(); },
            [loader](Storage::ILocalData& data) { Loader::LoadWithClassicContext(*loader, data); });
    });
    container.Bind<Saver, ISaver>().FromMethod<Saver>([objects](Container& c) {
        return std::make_shared<Saver>(
            c.Resolve<Telemetry::IBackend>(), c.Resolve<Encryption::ICipherFactory>(), nullptr, objects,
            c.Resolve<IApplicationEvents>(), c.TryResolve<Network::AccountManager::IManager>());
    });
    container.Bind<PlayFabSyncer, ISyncer>().FromMethod<PlayFabSyncer>([objects](Container& c) {
        std::weak_ptr<Container> weak = c.shared_from_this();
        PlayFabSyncer::Services services;
        services.accountManager = [weak]() -> std::shared_ptr<Network::AccountManager::IManager> {
            auto container = weak.lock();
            return container ? container->TryResolve<Network::AccountManager::IManager>() : nullptr;
        };
        services.accountRecord = [weak]() -> std::shared_ptr<GameAccount> {
            auto container = weak.lock();
            auto source =
                container ? container->TryResolve<Network::AccountManager::IGameAccountSource>() : nullptr;
            return source ? source->AccountRecord() : nullptr;
        };
        services.clock = c.TryResolve<Platform::Core::IClock>();
        return std::make_shared<PlayFabSyncer>(c.Resolve<Platform::Backend::IClient>(),
                                               c.Resolve<Telemetry::IBackend>(), c.Resolve<Saver>(),
                                               c.Resolve<SyncerLocalStateV1>(), objects, std::move(services));
    });
    container.Bind<Interface, ISaveSystem>()
        .FromMethod<Interface>([objects](Container& c) {
            // Backups need the backend client; without one the save system works offline only.
            std::shared_ptr<ISyncer> syncer =
                c.TryResolve<Platform::Backend::IClient>() ? c.Resolve<ISyncer>() : nullptr;
            return std::make_shared<Interface>(c.Resolve<Saver>(), syncer, c.Resolve<ILoader>(),
                                               c.Resolve<Classic::ILoader>(), objects,
                                               c.Resolve<Telemetry::IBackend>());
        })
        .NonLazy();
    container.Bind<SaverRuntime, Platform::DI::IInitializable, Platform::DI::ITickable>()
        .FromMethod<SaverRuntime>([objects](Container& c) {
            return std::make_shared<SaverRuntime>(c.Resolve<Saver>(), c.Resolve<ISaveSystem>(),
                                                  c.Resolve<ILoader>(), objects);
        });
}

} // namespace Orvane::Tessary::SaveSystem::Default
