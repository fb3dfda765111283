#include "game/Rooms/RoomPieceTemplates.h"

#include "platform/Engine/GameObject.h"
#include "platform/Engine/Template.h"
#include "platform/Render/SpriteRenderer.h"

#include <string>

namespace {

using Platform::Engine::GameObject;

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
    templates.Register("Prefabs/Rooms/CameraRig", [](GameObject& root) {
        for (const char* state : {"OverallCamera", "WindowsillCamera", "WallCamera", "BookshelfCamera",
                                  "DeskCamera", "FinishedCamera"})
            root.CreateChild(state);
    });
}
