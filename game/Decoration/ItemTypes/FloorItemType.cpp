/*
 * Decides whether an item can stand on the floor and carries out its steps in depth.
 * CheckLegalState looks at tag and position, CheckCollisionState at tags alone. Both depth steps
 * go through Move, whose changes build on the current order and position, so repeated steps add
 * up.
 */
#include "game/Decoration/ItemTypes/FloorItemType.h"

#include "game/Decoration/DecorationItem.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Physics2D.h"
#include "platform/Engine/Rigidbody2D.h"
#include "platform/Render/SpriteRenderer.h"

bool FloorItemType::CheckLegalState(Collider2D& otherCollider) {
    if (!otherCollider.GetGameObject().CompareTag("Floor"))
        return false;
    const Platform::Core::Bounds other = WorldBounds(otherCollider);
    const Platform::Core::Bounds own = OwnBounds();
    const Platform::Core::Vector3 bottomLeft = own.Min();
    const Platform::Core::Vector3 bottomRight{bottomLeft.x + own.Size().x, bottomLeft.y, bottomLeft.z};
    // An item hanging over one side is still legal: on a floor from x -2 to 2, one spanning -2.8
    // to -1.8 passes by its right corner.
    return other.Contains(bottomLeft) || other.Contains(bottomRight);
}

bool FloorItemType::CheckCollisionState(const Contacts& collidedObjects) {
    for (const auto& c : collidedObjects)
        if (Collider2D* collider = c.Get())
            if (!collider->GetGameObject().CompareTag("Floor") &&
                !collider->GetGameObject().CompareTag("FloorItem"))
                return false;
    // An empty list, or one whose colliders have all gone, is acceptable here, unlike for bench
    // items.
    return true;
}

void FloorItemType::Move(const std::string& layerName, int multiplier) {
    SetLayerByName(layerName);
    if (auto* sprite = GetGameObject().GetComponent<Platform::Render::SpriteRenderer>())
        sprite->SetSortingOrder(sprite->SortingOrder() + 2 * multiplier);
    // Flags the item so that its contacts are tested again after the step.
    if (DecorationItem* item = Item())
        item->SetTrigger(true);
    if (auto* body = GetGameObject().GetComponent<Platform::Engine::Rigidbody2D>())
        body->MovePosition(body->Position() +
                           Platform::Core::Vector2{0, -0.5f * static_cast<float>(multiplier)});
}
