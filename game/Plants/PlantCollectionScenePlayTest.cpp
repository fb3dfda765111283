#include "game/Plants/PlantCollectionScene.h"

#include "game/Buildings/RoomReaders.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Item/ItemReaders.h"
#include "game/Plants/PlantCollectionUIManager.h"
#include "game/Plants/UnlockPlantOnButton.h"
#include "game/Plants/UnlockPopupTestSupport.h"
#include "game/RewardService/Packs/RewardPackDialogue.h"
#include "game/RewardService/Packs/RewardPackSO.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/Modal/ShippedScreens.h"
#include "platform/Assets/Catalogue.h"
#include "platform/Assets/Loader.h"
#include "platform/Core/Console.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/UI/Screen.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Localization/StringTables.h"
#include "platform/Play/PlayRunner.h"
#include "platform/Play/PlayScript.h"
#include "platform/Render/Image.h"
#include "platform/Render/ScreenRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace PlantCardTestSupport;

namespace {

namespace Plants = Orvane::Tessary::Plants;
using Platform::Engine::Template;

// The shipped cards, scene and templates, with the shared fades, the string tables and the packaged
// assets; the scripts run from a copy in the test's folder (their screenshots land there).
class CollectionPlay : public GameManagerScene {
protected:
    CollectionPlay()
        : GameManagerScene(std::make_shared<const PlantCardCollectionSO>(PlantCardCollectionSO::Load())) {}

    void ComposeProject(Platform::Engine::ProjectContext& context) override {
        GameManagerScene::ComposeProject(context);
        auto loader = std::make_shared<Platform::Assets::Loader>(
            Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder()), nullptr,
            &app_->Scheduler());
        Orvane::Tessary::Item::RegisterReaders(*loader);
        Orvane::Tessary::Buildings::RegisterReaders(*loader);
        Orvane::Tessary::RewardService::Packs::RegisterReaders(*loader);
        Orvane::Tessary::RewardService::Packs::RegisterRewardPackTemplates(app_->Templates());
        context.PlainInstallers.push_back(
            std::make_shared<InstanceInstaller<Platform::Assets::Loader>>(std::move(loader)));
        auto strings =
            std::make_shared<Platform::Localization::StringTables>(Platform::Localization::StringTables::Load(
                std::filesystem::path(TESSARY_ASSETS_DIR) / "strings"));
        strings->SetLocale("en");
        context.PlainInstallers.push_back(
            std::make_shared<InstanceInstaller<Platform::Localization::StringTables>>(std::move(strings)));
        context.GetGameObject().AddComponent<AnimationHelper>().genericBlackPanel =
            Orvane::Tessary::UI::Modal::ShippedScreens::Shipped().GenericBlackPanel;
    }
    void SetUp() override {
        GameManagerScene::SetUp();
        Plants::RegisterPlantCollectionScenes(*app_);
    }

    void Play(const std::string& name) {
        const auto copy = dir_ / name;
        std::filesystem::copy_file(std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / name, copy,
                                   std::filesystem::copy_options::overwrite_existing);
        Platform::Play::PlayRunner(*app_, Platform::Play::PlayScript::Load(copy)).RunOrThrow();
    }
    // The card's stored record as the next start would read it from "GameStateNew.dat".
    static std::vector<PlantCardUnlockSave> StoredRecords(int id) {
        const auto stored = SaveAndLoadData::LoadGameState().PlantUnlockdAndClaimIDs;
        std::vector<PlantCardUnlockSave> records;
        if (stored)
            std::copy_if(stored->begin(), stored->end(), std::back_inserter(records),
                         [id](const PlantCardUnlockSave& r) { return r.PlantID == id; });
        return records;
    }
    size_t UnlockEvents() const {
        return std::count_if(analytics->events.begin(), analytics->events.end(),
                             [](const auto& e) { return e.name == "PlantCardUnlocked"; });
    }
};

// A Monstera with stage 0 waiting: the tile, the stage row, the reveal, the reward icon and the pack's
// dialogue store stage 0 as claimed (the started game's test reads the granted items back).
TEST_F(CollectionPlay, ClaimingTheFirstMonsteraStageThroughTheScreensStoresIt) {
    StoreRecords({Record(0, {}, {0})});
    manager->GameStateData->Save();
    ASSERT_NO_THROW(Play("collection.play")) << Platform::Core::Console::Recorded().size();
    const auto records = StoredRecords(0);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].UnlockedStageIDs, std::vector<int32_t>{0});
    EXPECT_TRUE(records[0].UnclaimedStageIDs.empty());
    ASSERT_TRUE(PlantCollectionUIManager::instance);
    EXPECT_FALSE(PlantCollectionUIManager::HasBadge(*PlantCollectionUIManager::instance->Tiles().at(0)))
        << "a tile made before the claim would still carry the badge";
    EXPECT_TRUE(reported_.empty()) << reported_.front();
}

// The last stage of the Monstera card: its special gift is granted once, the card is complete, and the
// character's words lead back to the detail panel.
TEST_F(CollectionPlay, ClaimingTheLastMonsteraStageCelebratesTheCardAndLetsTheCharacterSpeak) {
    StoreRecords({Record(0, {0, 1, 2, 3}, {4})});
    manager->GameStateData->Save();
    ASSERT_NO_THROW(Play("collection-complete.play"));
    // The completed card's gold frame follows the art's rounded corners: its corner pixel is not the
    // gold of its edges.
    {
        GameObject* frame = nullptr;
        for (GameObject* o : Platform::Play::Elements::All(*app_))
            if (o->Name() == "FrameBand" && Platform::Play::Elements::VisibleRect(*o))
                frame = o;
        ASSERT_NE(frame, nullptr) << "no completed card's frame is shown";
        const auto rect = *Platform::Play::Elements::VisibleRect(*frame);
        const auto& screen = Platform::Engine::UI::Screen::Of(*app_);
        const int width = static_cast<int>(screen.Width()), height = static_cast<int>(screen.Height());
        const auto picture = Platform::Render::RenderScreen(*app_, width, height);
        auto at = [&](float x, float y) { // screen points, from the lower left
            return picture.At(static_cast<int>(x), height - 1 - static_cast<int>(y));
        };
        const int left = static_cast<int>(rect.x), top = static_cast<int>(rect.YMax());
        const auto gold = at(left + 6, rect.y + rect.height / 2);
        EXPECT_EQ(at(rect.x + rect.width / 2, top - 6), gold) << "the top edge is the same gold";
        EXPECT_NE(at(left + 1, top - 2), gold) << "the frame's corner is rounded";
    }
    const auto records = StoredRecords(0);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].UnlockedStageIDs, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(reported_.empty()) << reported_.front();
}

// A button that unlocks card 1 runs the three popups; the card is stored once and told once.
TEST_F(CollectionPlay, UnlockingCardOneRunsTheThreePopupsAndStoresItOnce) {
    StoreRecords({Record(0)});
    manager->GameStateData->Save();
    Load(PlantCollectionUIManager::SceneName);
    ASSERT_TRUE(PlantCollectionUIManager::instance);
    GameObject& canvas = *PlantCollectionUIManager::instance->canvas;
    const auto& templates = Plants::PlantCollectionTemplates::Shipped();
    auto factory =
        app_->ProjectContainer()->Resolve<Orvane::Tessary::DependencyInjection::SceneObjectFactory>();
    GameObject& button = factory->Instantiate(
        Template("UnlockCalathea",
                 [&](GameObject& root) {
                     root.AddComponent<EngineUI::RectTransform>().SetSizeDelta({300, 120});
                     root.AddComponent<EngineUI::Image>();
                     root.AddComponent<EngineUI::Button>();
                     auto& unlock = root.AddComponent<UnlockPlantOnButton>();
                     unlock.plantCardID = 1;
                     unlock.canvas = &canvas;
                     unlock.newPlantDialogue = templates.newPlantDialogue;
                     unlock.fullCardImage = templates.unlockFullCardImage;
                     unlock.confirmation = templates.unlockConfirmation;
                 }),
        canvas.GetTransform());
    button.GetTransform().SetAsLastSibling();
    ASSERT_NO_THROW(Play("collection-unlock.play"));
    EXPECT_EQ(StoredRecords(1).size(), 1u);
    EXPECT_EQ(UnlockEvents(), 1u);
    EXPECT_TRUE(reported_.empty()) << reported_.front();
}

} // namespace
