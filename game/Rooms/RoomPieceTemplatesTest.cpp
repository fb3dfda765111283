// Every template key the shipped room layouts name is registered, and builds the spot kind, the cover
// and the camera states the layout says.
#include "game/Rooms/RoomPieceTemplates.h"

#include "game/Buildings/RoomCatalogue.h"
#include "game/Buildings/RoomReaders.h"
#include "game/Item/Catalogs.h"
#include "game/Item/ItemReaders.h"
#include "platform/Async/Scheduler.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/StateDrivenCamera.h"
#include "platform/Engine/Template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

bool HasChild(Platform::Engine::GameObject& o, const std::string& name) {
    for (auto* child : o.GetTransform().Children())
        if (child->GetGameObject().Name() == name)
            return true;
    return false;
}

} // namespace

TEST(RoomPieceTemplates, EveryLayoutsPiecesAndCameraRigBuildAsTheLayoutSays) {
    Platform::Async::Scheduler scheduler{1};
    Platform::Assets::Loader loader(
        Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder()), nullptr, &scheduler);
    Orvane::Tessary::Item::RegisterReaders(loader);
    Orvane::Tessary::Buildings::RegisterReaders(loader);
    auto rooms = Orvane::Tessary::Buildings::ShippedRooms(loader);
    ASSERT_TRUE(rooms);
    const auto dir = std::filesystem::temp_directory_path() / "tessary-room-pieces-test";
    {
        Platform::Engine::Application app(Platform::Engine::ApplicationOptions{dir, 1});
        Platform::Engine::TemplateRegistry templates;
        RegisterRoomPieceTemplates(templates);
        for (const auto& [id, room] : rooms->RoomsByID()) {
            SCOPED_TRACE(id);
            const SceneSO& scene = *room->SceneConfigurationData;
            for (const auto& piece : scene.ScenePieces) {
                SCOPED_TRACE(piece->PrefabPath);
                ASSERT_TRUE(templates.Has(piece->PrefabPath));
                auto& built = app.CreateGameObject(piece->Title);
                templates.Get(piece->PrefabPath).Build(built);
                const auto& tags = piece->Tags;
                const bool cover = std::find(tags.begin(), tags.end(), "DecorationItemCover") != tags.end();
                EXPECT_EQ(HasChild(built, "DecorationItemCover"), cover);
                if (!cover) {
                    EXPECT_NE(std::find(tags.begin(), tags.end(), built.Tag()), tags.end()) << built.Tag();
                }
            }
            ASSERT_TRUE(templates.Has(scene.VirtualCameraGroupTemplate.RuntimeKey));
            auto& rig = app.CreateGameObject("Rig");
            templates.Get(scene.VirtualCameraGroupTemplate.RuntimeKey).Build(rig);
            EXPECT_TRUE(HasChild(rig, scene.OverallCameraAnimatorStateName));
            auto* group = rig.GetComponent<Platform::Engine::StateDrivenCamera>();
            ASSERT_NE(group, nullptr);
            EXPECT_NE(group->CameraForState(scene.OverallCameraAnimatorStateName), nullptr);
            for (const auto& sub : scene.SubScenes) {
                EXPECT_TRUE(HasChild(rig, sub.CameraAnimatorStateName)) << sub.CameraAnimatorStateName;
                EXPECT_NE(group->CameraForState(sub.CameraAnimatorStateName), nullptr)
                    << sub.CameraAnimatorStateName;
            }
            EXPECT_NE(group->CameraForState("Windowsill"), nullptr)
                << "the tour zooms in by the sub-scene's name";
        }
    }
    std::filesystem::remove_all(dir);
}
