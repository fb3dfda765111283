/*
 * Gives shop tests their fixture and the voucher double it hands to scenes. The base fixture's
 * set-up runs first, then the loader gets its readers, and the player model receives slots that
 * build its collections from that loader. Scene components get the same loader and vouchers
 * through the installers added to the project context, so a test can check what a component did
 * against the objects it holds itself. Metrics go to a static sink, which tear-down takes away
 * again.
 */
#pragma once
// Test support for the shop's catalogue: a game manager whose classic state holds a real inventory,
// pot, pet and building collection in the test's folder over the shipped definitions (items, rooms and
// packs read by one loader, bound in the project context), recorded classic analytics, and a voucher
// service whose redemptions the test finishes.

#include "game/Buildings/BuildingCollection.h"
#include "game/Buildings/RoomReaders.h"
#include "game/Hub/UIManagementModel.h"
#include "game/Item/Catalogs.h"
#include "game/Item/EquippableCollection.h"
#include "game/Item/Inventory.h"
#include "game/Item/ItemReaders.h"
#include "game/Plants/PlantCardScreenTestSupport.h"
#include "game/Plants/UnlockPopupTestSupport.h"
#include "game/RewardService/Packs/RewardPackSO.h"
#include "game/Util/MetricsLog.h"
#include "game/Util/RecordingMetricsSink.h"
#include "game/Voucher/IManager.h"
#include "platform/Assets/Catalogue.h"
#include "platform/Assets/Loader.h"
#include "platform/Async/Task.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvane::Tessary::Shop::Testing {

// Each Redeem waits until the test completes or fails it.
class HeldVouchers final : public Voucher::IManager {
public:
    Platform::Event<>& OnReferralCodeRedeemed() override { return referral; }
    // The code is recorded before the task suspends, so a test can check it while the redemption
    // is still open. The coroutine's own pointer keeps the source alive after Finish has let go of
    // its list.
    Platform::Async::Task<void> Redeem(std::string voucherCode) override {
        codes.push_back(voucherCode);
        auto source = std::make_shared<Platform::Async::CompletionSource<void>>();
        pending.push_back(source);
        co_await source->Task();
    }
    // Ends the redemptions open at the time, all with the same outcome; a failure reaches the
    // waiting caller as an exception. The list is moved out first, so a Redeem that starts
    // meanwhile joins an empty list and waits for the next Finish. The recorded codes stay and add
    // up over the test.
    void Finish(bool succeeded) {
        auto waiting = std::move(pending);
        for (auto& source : waiting)
            if (succeeded)
                source->SetResult();
            else
                source->SetException(std::make_exception_ptr(std::runtime_error("redemption refused")));
    }

    Platform::Event<> referral;
    std::vector<std::string> codes;
    std::vector<std::shared_ptr<Platform::Async::CompletionSource<void>>> pending;
};

class ShopCatalogueScene : public PlantCardTestSupport::GameManagerScene {
protected:
    ShopCatalogueScene() : GameManagerScene(PlantCardTestSupport::Collection()) {}
    void SetUp() override {
        GameManagerScene::SetUp();
        definitions = std::make_shared<Platform::Assets::Loader>(
            Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder()), nullptr,
            &app_->Scheduler());
        // Readers come before any read: the pet collection is read during set-up itself, the pots
        // and rooms when their slots are called.
        Item::RegisterReaders(*definitions);
        Buildings::RegisterReaders(*definitions);
        RewardService::Packs::RegisterReaders(*definitions);
        // The slots capture the fixture, so the model must not call them after the fixture is
        // gone.
        UIManagementModel::Slots slots;
        slots.Inventory = [this] { return std::make_shared<::Inventory>(*definitions); };
        slots.Pots = [this] {
            return std::make_shared<PotCollection>(
                definitions->ReadDataNow<PotCollectionSO>("Data/Items/Pots"));
        };
        slots.Pets = [](std::shared_ptr<const PetCollectionSO> data) {
            return std::make_shared<PetCollection>(std::move(data));
        };
        slots.Rooms = [this] {
            return std::make_shared<BuildingCollection>(
                definitions->ReadDataNow<RoomCollectionSO>("Data/Rooms/Rooms"), nullptr);
        };
        manager->UIModel = std::make_shared<UIManagementModel>(
            nullptr, definitions->ReadDataNow<PetCollectionSO>("Data/Items/Pets"), *manager,
            std::move(slots));
        MetricsLog::SetSink(metrics);
        MetricsLog::SetSessionCounter([] { return 1; });
    }
    void TearDown() override {
        // Both settings are static and would otherwise carry over into the next test.
        MetricsLog::SetSink(nullptr);
        MetricsLog::SetSessionCounter(nullptr);
        GameManagerScene::TearDown();
    }
    void ComposeProject(Platform::Engine::ProjectContext& context) override {
        GameManagerScene::ComposeProject(context);
        context.PlainInstallers.push_back(
            std::make_shared<PlantCardTestSupport::InstanceInstaller<Platform::Assets::Loader>>(definitions));
        context.PlainInstallers.push_back(
            std::make_shared<PlantCardTestSupport::InstanceInstaller<Voucher::IManager>>(vouchers));
    }
    std::shared_ptr<const ItemSO> ShopItem(int32_t id) const {
        // The inventory key is tried before the room key, and Find makes sure the catalogue has a
        // key before it is read. An id under neither gives null.
        for (const std::string& key :
             {RewardService::Packs::InventoryItemKey(id), RewardService::Packs::RoomKey(id)})
            if (definitions->GetCatalogue().Find(key))
                return definitions->ReadDataNow<ItemSO>(key);
        return nullptr;
    }
    std::shared_ptr<const MixedRewardPackSO> ShopPack(const std::string& key) const {
        return definitions->ReadDataNow<MixedRewardPackSO>(key);
    }
    size_t ShopEvents(const std::string& name) const {
        size_t n = 0;
        for (const auto& e : metrics->events)
            n += e.name == name;
        return n;
    }

    std::shared_ptr<Platform::Assets::Loader> definitions;
    std::shared_ptr<HeldVouchers> vouchers = std::make_shared<HeldVouchers>();
    std::shared_ptr<RecordingMetricsSink> metrics = std::make_shared<RecordingMetricsSink>();
};

} // namespace Orvane::Tessary::Shop::Testing
