#include "game/Rooms/RoomPieceTemplates.h"

#include "platform/Engine/GameObject.h"
#include "platform/Engine/StateDrivenCamera.h"
#include "platform/Engine/Template.h"
#include "platform/Engine/VirtualCamera.h"
#include "platform/Media/Animator.h"
#include "platform/Render/SpriteRenderer.h"

#include <string>

namespace {

using Platform::Engine::GameObject;

constexpr float CameraDistance = -10;

void Piece(GameObject& root, const char* tag, int order) {
    root.SetTag(tag);
    auto& sprite = root.AddComponent<Platform::Render::SpriteRenderer>();
    sprite.SetSortingLayerName("Default");
    sprite.SetSortingOrder(order);
}

} // namespace

void RegisterRoomPieceTemplates(Platform::Engine::TemplateRegistry& templates) {
    templates.Register("Prefabs/Rooms/Wall", [](GameObject& root) { Piece(root, "Wall", 0); });
    templates.Register("Prefabs/Rooms/Floor", [](GameObject& root) { Piece(root, "Floor", 1); });
    // The windowsill is a bench: plants and bench items stand on it.
    templates.Register("Prefabs/Rooms/Windowsill", [](GameObject& root) { Piece(root, "Bench", 2); });
    // A priced piece: its own picture stays transparent while its cover (a picture of its clutter)
    // hides it; unlocked, the cover goes, the piece shows and takes its sub-scene's tag.
    for (const char* area : {"Bookshelf", "Desk"}) {
        templates.Register(std::string("Prefabs/Rooms/Cluttered ") + area, [area](GameObject& root) {
            Piece(root, "Untagged", 3);
            root.GetComponent<Platform::Render::SpriteRenderer>()->SetColor({1, 1, 1, 0});
            GameObject& cover = root.CreateChild("DecorationItemCover");
            cover.SetTag("DecorationItemCover");
            auto& picture = cover.AddComponent<Platform::Render::SpriteRenderer>();
            picture.SetSprite(
                Platform::Render::Sprite::FromKey(std::string("Sprites/Rooms/") + "Cluttered" + area));
            picture.SetSortingOrder(4);
        });
    }
    // The rooms' camera rig: one virtual camera per state, framing the whole room or one of its
    // corners; the windowsill answers to its sub-scene's name too (the tutorial zooms in by it).
    templates.Register("Prefabs/Rooms/CameraRig", [](GameObject& root) {
        struct View {
            const char* state;
            float x, y, size;
        };
        static constexpr View views[] = {
            {"OverallCamera", 0, 0, 5},        {"WindowsillCamera", 0, -0.2f, 2.4f},
            {"WallCamera", 0, 2.2f, 3},        {"BookshelfCamera", -1.4f, -1.2f, 2.8f},
            {"DeskCamera", 1.4f, -1.2f, 2.8f}, {"FinishedCamera", 0, 0, 5}};
        root.AddComponent<Platform::Media::Animator>();
        auto& group = root.AddComponent<Platform::Engine::StateDrivenCamera>();
        for (const View& view : views) {
            GameObject& child = root.CreateChild(view.state);
            child.GetTransform().SetLocalPosition({view.x, view.y, CameraDistance});
            auto& camera = child.AddComponent<Platform::Engine::VirtualCamera>();
            camera.orthographicSize = view.size;
            camera.SetPriority(Platform::Engine::StateDrivenCamera::RestPriority);
            group.AddInstruction(view.state, camera);
        }
        if (auto* sill = group.CameraForState("WindowsillCamera"))
            group.AddInstruction("Windowsill", *sill);
    });
}
