/*
 * Supplies the pieces the placement rules build on: the sparkle copy, the item's own collider and
 * its box in the world. OwnBounds goes through OwnCollider and WorldBounds, so the rules compare
 * boxes that all lie at depth 0. The lookups run afresh on each call and keep nothing, so
 * components may be added after the rule.
 */
#include "game/Decoration/ItemTypes/DecorationItemTypeBase.h"

#include "game/Decoration/DecorationItem.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Layers.h"
#include "platform/Engine/Physics2D.h"

using Platform::Core::Bounds;
using Platform::Core::Vector3;
using Platform::Engine::GameObject;

GameObject* DecorationItemTypeBase::CreateSurfaceSparkleUnderCollider(Collider2D& collider) {
    if (!SparkleTemplate.IsValid())
        return nullptr;
    // Injected from the nearest context of where it lands, as every run-time copy is.
    return &App().Instantiate(SparkleTemplate, &collider.GetGameObject().GetTransform());
}

Platform::Engine::Collider2D* DecorationItemTypeBase::OwnCollider(const GameObject& object) {
    // Colliders merged into a composite are passed over; the first remaining one in component
    // order counts, and null means there is none.
    for (Collider2D* c : object.GetComponents<Collider2D>())
        if (!c->usedByComposite)
            return c;
    return nullptr;
}

Bounds DecorationItemTypeBase::WorldBounds(const Collider2D& collider) {
    const Platform::Core::Rect r = collider.Bounds();
    return Bounds::FromMinMax(Vector3(r.Min()), Vector3(r.Max()));
}

Bounds DecorationItemTypeBase::OwnBounds() const {
    if (Collider2D* own = OwnCollider(GetGameObject()))
        return WorldBounds(*own);
    // Without a collider the item shrinks to a point: both bottom corners fall on its position,
    // with depth set to 0 to match WorldBounds.
    Vector3 at = GetTransform().Position();
    return {Vector3{at.x, at.y, 0}, Vector3{}};
}

DecorationItem* DecorationItemTypeBase::Item() const {
    return GetGameObject().GetComponent<DecorationItem>();
}

void DecorationItemTypeBase::SetLayerByName(const std::string& layerName) {
    if (int layer = Platform::Engine::Layers::NameToLayer(layerName); layer >= 0)
        GetGameObject().SetLayer(layer);
}
