#pragma once
// Test support for the screens that reach the game manager: a game manager with the test cards, their
// unlock controller and a recording analytics service; for the card unlock popups also an asset loader whose
// picture loads finish only when the test says. Card 1 (Calathea) has the seed pack "Seeds/Calathea" and the
// unlock picture "Unlock/Calathea".

#include "game/Hub/GameManager.h"
#include "game/Plants/PlantCardScreenTestSupport.h"
#include "game/Plants/PlantCardUnlockController.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "platform/Assets/Catalogue.h"
#include "platform/Engine/Application.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace PlantCardTestSupport {

// A scene test whose project holds a game manager with these cards, their unlock controller and a
// recording analytics service; the classic save files go to the test's folder.
class GameManagerScene : public Orvane::Tessary::UI::Testing::UiSceneTest {
protected:
    explicit GameManagerScene(std::shared_ptr<const PlantCardCollectionSO> cards)
        : repository(std::make_shared<PlantCardRepository>(std::move(cards))) {}
    void SetUp() override {
        UiSceneTest::SetUp();
        SaveAndLoadData::SetDataFolderProvider([this] { return dir_; });
        std::filesystem::create_directories(dir_);
        manager->plantCardRepository = repository;
        manager->GameStateData = std::make_shared<GameStateNew>();
        manager->GameStateData->SetInitialValues();
        manager->PlantUnlockController =
            std::make_shared<PlantCardUnlockController>(repository, nullptr, *manager, analytics);
    }
    void TearDown() override {
        SaveAndLoadData::SetDataFolderProvider({});
        UiSceneTest::TearDown();
    }
    void ComposeProject(Platform::Engine::ProjectContext& context) override {
        context.PlainInstallers.push_back(std::make_shared<InstanceInstaller<GameManager>>(manager));
    }
    void StoreRecords(std::vector<PlantCardUnlockSave> records) {
        std::optional<std::vector<PlantCardUnlockSave>> stored = std::move(records);
        repository->SetUnlockedCards(stored);
        manager->GameStateData->PlantUnlockdAndClaimIDs = *stored;
    }

    std::shared_ptr<PlantCardRepository> repository;
    std::shared_ptr<GameManager> manager = std::make_shared<GameManager>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
};

// Card 1 (Calathea) with its seed pack "Seeds/Calathea" and unlock picture "Unlock/Calathea", whose
// loads finish only when the test says.
class UnlockPopupScene : public GameManagerScene {
protected:
    UnlockPopupScene() : GameManagerScene(Cards()) {}
    void ComposeProject(Platform::Engine::ProjectContext& context) override {
        GameManagerScene::ComposeProject(context);
        auto catalogue = Platform::Assets::Catalogue::FromJson("/assets", nlohmann::json::parse(R"({"Assets":[
                {"Key":"Seeds/Calathea","Kind":"Sprite","Width":64,"Height":64},
                {"Key":"Unlock/Calathea","Kind":"Sprite","Width":64,"Height":64}]})"));
        loader = std::make_shared<Platform::Assets::Loader>(std::move(catalogue), held, &app_->Scheduler());
        context.PlainInstallers.push_back(
            std::make_shared<InstanceInstaller<Platform::Assets::Loader>>(loader));
    }
    static std::shared_ptr<const PlantCardCollectionSO> Cards() {
        auto calathea =
            std::make_shared<PlantCardSO>(*Card(1, PlantType::Calathea, {{Kind::TotalNumberOfGrowths, 99}}));
        calathea->seedPackSpriteReference = "Seeds/Calathea";
        calathea->unlockSpriteReference = "Unlock/Calathea";
        return Collection({Card(0, PlantType::Monstera, {{Kind::TotalNumberOfGrowths, 99}}), calathea});
    }
    size_t UnlockEvents() {
        return std::count_if(analytics->events.begin(), analytics->events.end(),
                             [](const auto& e) { return e.name == "PlantCardUnlocked"; });
    }
    size_t RecordsOfCard1() {
        const auto& records = *manager->GameStateData->PlantUnlockdAndClaimIDs;
        return std::count_if(records.begin(), records.end(), [](const auto& r) { return r.PlantID == 1; });
    }

    std::shared_ptr<Platform::Assets::HeldProvider> held = std::make_shared<Platform::Assets::HeldProvider>();
    std::shared_ptr<Platform::Assets::Loader> loader;
};

} // namespace PlantCardTestSupport
