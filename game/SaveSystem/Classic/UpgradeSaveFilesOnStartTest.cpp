#include "game/SaveSystem/Classic/UpgradeSaveFilesOnStart.h"

#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "platform/Engine/Application.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class CountingCollection : public ISavable {
public:
    void Save() override { ++saves; }
    void Load() override { ++loads; }
    int saves = 0;
    int loads = 0;
};

TEST(UpgradeSaveFilesOnStart, WritesThePlantCollectionOnceWhenItsSceneStarts) {
    const auto dir = std::filesystem::temp_directory_path() / "tessary-classic-upgrade-on-start";
    std::filesystem::remove_all(dir);
    {
        Platform::Engine::Application app(Platform::Engine::ApplicationOptions{dir, 1});
        // The classic files live in the application's data folder, as the start-up sets it.
        SaveAndLoadData::SetDataFolderProvider([&app] { return app.PersistentDataPath(); });
        EXPECT_EQ(SaveAndLoadData::GetPathForFile("PlantCollection.dat"), dir / "PlantCollection.dat");

        auto collection = std::make_shared<CountingCollection>();
        app.CreateGameObject("Upgrader").AddComponent<UpgradeSaveFilesOnStart>(collection);
        EXPECT_EQ(collection->saves, 0);
        app.Tick(0.016);
        EXPECT_EQ(collection->saves, 1);
        app.Tick(0.016);
        app.Tick(0.016);
        EXPECT_EQ(collection->saves, 1);
        EXPECT_EQ(collection->loads, 0);
        SaveAndLoadData::SetDataFolderProvider(nullptr);
    }
    std::filesystem::remove_all(dir);
}

} // namespace
