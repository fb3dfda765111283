#pragma once
// DecorationItemTypeBase: what every placement rule shares: the sparkle template shown on an allowed
// surface, and the lookups of the item's own pieces.
//   DecorationItemTypeBase  a component implementing IDecorationItemType's common operations
//   OwnCollider             the first collider of an object that stands for itself (not a composite part)
//   WorldBounds             a collider's world box as 3D bounds at depth 0

#include "game/Decoration/ItemTypes/IDecorationItemType.h"
#include "platform/Core/Bounds.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Template.h"

class DecorationItem;

class DecorationItemTypeBase : public Platform::Engine::Component, public IDecorationItemType {
public:
    // The sparkle effect copied onto allowed surfaces (none: no sparkle).
    Platform::Engine::Template SparkleTemplate;

    Platform::Engine::GameObject* CreateSurfaceSparkleUnderCollider(Collider2D& collider) override;
    std::string GetLayerNameFromYValue(float) const override { return {}; }
    void PlaceItem() override {}
    void MoveForward() override {}
    void MoveBackward() override {}
    bool CheckCollisionState(const Contacts&) override { return false; }

    static Collider2D* OwnCollider(const Platform::Engine::GameObject& object);
    static Platform::Core::Bounds WorldBounds(const Collider2D& collider);

protected:
    // The item's own collider bounds (empty at the object's position without a collider).
    Platform::Core::Bounds OwnBounds() const;
    DecorationItem* Item() const;
    // Sets the object's display layer by name (an unknown name leaves it).
    void SetLayerByName(const std::string& layerName);
};
