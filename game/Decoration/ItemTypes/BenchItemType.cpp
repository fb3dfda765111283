/*
 * Decides whether an item can stand on a bench and carries out its steps in depth. A single
 * collider is judged by CheckLegalState; CheckCollisionState reduces a list of contacts to one
 * bench and puts it through that same height test, so both answers rest on one rule. The two depth
 * steps share Move, which sets layer, drawing order and height, and MoveChildren, which carries
 * the step to the grandchildren.
 */
#include "game/Decoration/ItemTypes/BenchItemType.h"

#include "game/Decoration/DecorationItem.h"
#include "game/Util/BoundsExtensions.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Layers.h"
#include "platform/Engine/Physics2D.h"
#include "platform/Engine/Rigidbody2D.h"
#include "platform/Render/LineRenderer.h"
#include "platform/Render/Renderer.h"
#include "platform/Render/SpriteRenderer.h"

using Platform::Engine::GameObject;

GameObject* BenchItemType::CreateSurfaceSparkleUnderCollider(Collider2D& collider) {
    GameObject* sparkle = DecorationItemTypeBase::CreateSurfaceSparkleUnderCollider(collider);
    // The base returns null without a template, so only a real copy is moved. A bench 4 wide and 1
    // high centred on the origin gets its sparkle at (0, 0.5).
    if (sparkle) {
        const Platform::Core::Rect b = collider.Bounds();
        sparkle->GetTransform().SetPosition({b.Center().x, b.YMax(), 0});
    }
    return sparkle;
}

bool BenchItemType::CheckLegalState(Collider2D& otherCollider) {
    if (!otherCollider.GetGameObject().CompareTag("Bench"))
        return false;
    // With a bench from y -0.5 to 0.5, the item's bottom has to lie between -0.425 and 0.5, both
    // ends accepted.
    return Orvane::Tessary::BoundsExtensions::IsWithinVerticalRange(OwnBounds(), WorldBounds(otherCollider),
                                                                    _LegalAllowableHeight, 0);
}

bool BenchItemType::CheckCollisionState(const Contacts& collidedObjects) {
    Collider2D* bench = nullptr;
    for (const auto& c : collidedObjects) {
        Collider2D* collider = c.Get();
        if (!collider)
            continue;
        const GameObject& o = collider->GetGameObject();
        if (o.CompareTag("BenchItem"))
            continue;
        // A second bench refuses the spot even if the item would be legal on each of them alone.
        if (!o.CompareTag("Bench") || bench)
            return false;
        bench = collider;
    }
    // An empty list, or one with bench items alone, leaves no bench and is refused.
    return bench && CheckLegalState(*bench);
}

void BenchItemType::Move(const std::string& layerName, int sortingOrder, int multiplier) {
    SetLayerByName(layerName);
    auto* group = GetGameObject().GetComponent<Platform::Render::SortingGroup>();
    if (group)
        group->SetSortingOrder(sortingOrder);
    else if (auto* sprite = GetGameObject().GetComponent<Platform::Render::SpriteRenderer>())
        sprite->SetSortingOrder(sortingOrder);
    // Has to follow SetLayerByName, because the layer handed down is read back from the object.
    MoveChildren(GetGameObject().Layer(), multiplier, group != nullptr);
    if (DecorationItem* item = Item())
        item->SetTrigger(true);
    if (auto* body = GetGameObject().GetComponent<Platform::Engine::Rigidbody2D>())
        body->MovePosition(body->Position() +
                           Platform::Core::Vector2{0, _Yoffset * static_cast<float>(multiplier)});
}

void BenchItemType::MoveChildren(int layer, int multiplier, bool hasSortingGroup) {
    const auto& self = GetTransform();
    for (size_t i = 0; i < self.ChildCount(); ++i) {
        const auto& child = self.GetChild(i);
        for (size_t j = 0; j < child.ChildCount(); ++j) {
            GameObject& grandchild = child.GetChild(j).GetGameObject();
            grandchild.SetLayer(layer);
            if (hasSortingGroup || grandchild.GetComponent<Platform::Render::LineRenderer>() ||
                grandchild.GetComponent<Platform::Render::SpriteRenderer>())
                continue;
            // A forward step passes -1, so an order of 1 becomes 3; the backward step takes it to
            // 1 again.
            if (auto* renderer = grandchild.GetComponent<Platform::Render::Renderer>())
                renderer->SetSortingOrder(renderer->SortingOrder() - 2 * multiplier);
        }
    }
}
