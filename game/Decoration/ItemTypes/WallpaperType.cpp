/*
 * Accepts drops of wall and floor pictures and applies them to the room. Both rules test the
 * touched collider's tag, then pass the dragged object and the manager's wall or floor object to
 * one shared painting step. The collider under the drop therefore decides only whether the spot is
 * legal, not which object is painted.
 */
#include "game/Decoration/ItemTypes/WallpaperType.h"

#include "game/Decoration/DecorationDisplayManager.h"
#include "game/Decoration/DecorationItem.h"
#include "platform/Core/Console.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Physics2D.h"
#include "platform/Render/SpriteRenderer.h"

using Platform::Engine::GameObject;

namespace {

bool TaggedEither(const Platform::Engine::Collider2D& c, const char* a, const char* b) {
    return c.GetGameObject().CompareTag(a) || c.GetGameObject().CompareTag(b);
}

// The dragged picture becomes the room's surface picture, and the room records the change.
void PaintSurface(GameObject& dragged, GameObject* surface) {
    auto* manager = DecorationDisplayManager::instance.Get();
    auto* item = dragged.GetComponent<DecorationItem>();
    // Without a manager, a target surface or an item component, nothing is painted and nothing is
    // recorded.
    if (!manager || !surface || !item)
        return;
    auto* from = dragged.GetComponent<Platform::Render::SpriteRenderer>();
    auto* to = surface->GetComponent<Platform::Render::SpriteRenderer>();
    // Only the sprite is copied; the surface keeps its own renderer and its other settings.
    if (from && to)
        to->SetSprite(from->Sprite());
    manager->AddItemToRoom(*surface, item->ItemInfo(), nullptr);
}

} // namespace

bool WallpaperType::CheckLegalState(Collider2D& otherCollider) {
    return TaggedEither(otherCollider, "Wall", "WallItem");
}

void WallpaperType::PlaceItem() {
    auto* manager = DecorationDisplayManager::instance.Get();
    // A missing manager becomes a null surface, which PaintSurface turns into no action.
    PaintSurface(GetGameObject(), manager ? manager->WallObject.Get() : nullptr);
}

GameObject* FlooringType::CreateSurfaceSparkleUnderCollider(Collider2D& collider) {
    Platform::Core::Console::Log("Collider for flooring is: " + collider.GetGameObject().Name());
    return DecorationItemTypeBase::CreateSurfaceSparkleUnderCollider(collider);
}

bool FlooringType::CheckLegalState(Collider2D& otherCollider) {
    return TaggedEither(otherCollider, "Floor", "FloorItem");
}

void FlooringType::PlaceItem() {
    auto* manager = DecorationDisplayManager::instance.Get();
    PaintSurface(GetGameObject(), manager ? manager->FloorObject.Get() : nullptr);
}
