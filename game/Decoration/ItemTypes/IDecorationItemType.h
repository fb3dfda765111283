#pragma once
// IDecorationItemType: the placement rule that every decoration object carries. The item asks it which
// surfaces it may stand on, whether a collider it touches makes a legal spot, whether touching several at
// once is acceptable, what a legal drop does and how one depth step forward or back changes the item.

#include "platform/Engine/Ref.h"

#include <string>
#include <vector>

namespace Platform::Engine {
class Collider2D;
class GameObject;
} // namespace Platform::Engine

class IDecorationItemType {
public:
    using Collider2D = Platform::Engine::Collider2D;
    using Contacts = std::vector<Platform::Engine::Ref<Collider2D>>;

    virtual ~IDecorationItemType() = default;

    // The tag of the surfaces this kind may use ("Wall", "Floor", "Bench").
    virtual std::string GetAllowableSurfaceTag() const = 0;
    // A copy of the kind's sparkle effect on the collider's object (null without a sparkle template).
    virtual Platform::Engine::GameObject* CreateSurfaceSparkleUnderCollider(Collider2D& collider) = 0;
    // Whether touching this one collider is a legal spot.
    virtual bool CheckLegalState(Collider2D& collison) = 0;
    // What a drop on a legal spot does.
    virtual void PlaceItem() = 0;
    // A display layer for a height; empty for no change.
    virtual std::string GetLayerNameFromYValue(float yValue) const = 0;
    // Whether touching all these colliders at once is acceptable (missing entries are skipped).
    virtual bool CheckCollisionState(const Contacts& collidedObjects) = 0;
    // One depth step towards the viewer, and away from it.
    virtual void MoveForward() = 0;
    virtual void MoveBackward() = 0;
};
