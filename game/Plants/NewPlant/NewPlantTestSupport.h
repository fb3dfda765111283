#pragma once
// Test support for the new-plant flow and the greenhouse: a game manager (from the card screens'
// fixture) whose state aggregate holds a real greenhouse collection, inventory ("Inventory.dat") and
// pot collection ("PotCollection.dat") in the test's folder over the shipped item definitions, a fully
// grown current plant "Fernanda" (a Monstera in pot CurrentPlantPot, written to "PlantSave.dat") and
// recorded classic analytics.

#include "game/Hub/LSystemPlantDisplayModel.h"
#include "game/Hub/UIManagementModel.h"
#include "game/Item/EquippableCollection.h"
#include "game/Item/ItemTestSupport.h"
#include "game/Plants/LSystemPlantCollection.h"
#include "game/Plants/UnlockPopupTestSupport.h"
#include "game/UI/BackButton/BackButtonManager.h"
#include "game/Util/MetricsLog.h"
#include "game/Util/RecordingMetricsSink.h"
#include "platform/Core/Clock.h"

#include <string>
#include <vector>

namespace NewPlantTestSupport {

using namespace PlantCardTestSupport;

// Shipped pots: one for the plant kept in each greenhouse slot, and the current plant's.
inline constexpr int SlotPots[] = {20001, 20002, 20003, 20004, 20005, 20086, 20091, 20095, 20097};
inline constexpr int CurrentPlantPot = 20098;

// Monstera (0) and Calathea (1) cards, Monstera unlocked; the greenhouse empty.
class NewPlantScene : public GameManagerScene {
protected:
    explicit NewPlantScene(std::shared_ptr<const PlantCardCollectionSO> cards = Collection())
        : GameManagerScene(std::move(cards)) {}
    void SetUp() override {
        GameManagerScene::SetUp();
        UIManagementModel::Slots slots;
        slots.PlantCollection = [this] { return collection; };
        definitions = std::make_shared<Platform::Assets::Loader>(
            Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder()), nullptr,
            &app_->Scheduler());
        Orvane::Tessary::Item::RegisterReaders(*definitions);
        slots.Inventory = [this] { return std::make_shared<Inventory>(*definitions); };
        slots.DogTreat = [this] { return dogTreat; };
        slots.Pots = [this] {
            return std::make_shared<PotCollection>(
                definitions->ReadDataNow<PotCollectionSO>("Data/Items/Pots"));
        };
        manager->UIModel = std::make_shared<UIManagementModel>(nullptr, nullptr, *manager, std::move(slots));
        manager->GameStateData->SetInitialValues();
        StoreRecords({Record(0)});
        manager->PlantServices = {clock, nullptr};
        manager->LSystemModel = std::make_unique<LSystemPlantDisplayModel>(
            repository.get(), manager.get(), manager->UIModel.get(), manager->PlantServices);
        manager->CurrentPlant = manager->LSystemModel->SharedCurrentPlant();
        manager->CurrentPlant->FullyGrown = true;
        manager->CurrentPlant->Name = "Fernanda";
        manager->CurrentPlant->EquippedPotID = CurrentPlantPot;
        MetricsLog::SetSink(metrics);
        MetricsLog::SetSessionCounter([] { return 3; });
    }
    void TearDown() override {
        MetricsLog::SetSink(nullptr);
        MetricsLog::SetSessionCounter(nullptr);
        GameManagerScene::TearDown();
    }
    // The free copies of the pot "Inventory.dat" holds: a pot given back is one more.
    static int32_t FreeCopies(int potID) { return Orvane::Tessary::Item::Testing::StoredCopies(potID); }
    // A fully grown plant of the species named `name`, kept in the first free slot.
    void Keep(const std::string& name, PlantType type = PlantType::Monstera, int potID = -1) {
        auto plant = PlantWith(type, {}, true);
        plant->Name = name;
        plant->EquippedPotID = potID;
        ASSERT_TRUE(collection->AddFullyGrownPlant(*plant));
    }
    // Events named `name` sent to the classic analytics.
    std::vector<MetricsLog::Params> Sent(const std::string& name) const {
        std::vector<MetricsLog::Params> params;
        for (const auto& e : metrics->events)
            if (e.name == name)
                params.push_back(e.params);
        return params;
    }

    std::shared_ptr<LSystemPlantCollection> collection = std::make_shared<LSystemPlantCollection>();
    // The Vor Adivi balance of the state aggregate: none unless a fixture sets one before SetUp.
    std::shared_ptr<IDogTreat> dogTreat;
    std::shared_ptr<Platform::Assets::Loader> definitions;
    std::shared_ptr<Platform::Core::ManualClock> clock = std::make_shared<Platform::Core::ManualClock>();
    std::shared_ptr<RecordingMetricsSink> metrics = std::make_shared<RecordingMetricsSink>();
};

} // namespace NewPlantTestSupport
