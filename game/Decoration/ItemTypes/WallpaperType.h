#pragma once
// WallpaperType and FlooringType: the rules of the room's wall picture and floor picture. Dropped on the
// wall (or a wall item), or on the floor (or a floor item), they paint the room's wall or floor object and
// record the change at once; touching several colliders never counts.

#include "game/Decoration/ItemTypes/DecorationItemTypeBase.h"

class WallpaperType final : public DecorationItemTypeBase {
public:
    std::string GetAllowableSurfaceTag() const override { return "Wall"; }
    bool CheckLegalState(Collider2D& otherCollider) override;
    void PlaceItem() override;
};

class FlooringType final : public DecorationItemTypeBase {
public:
    std::string GetAllowableSurfaceTag() const override { return "Floor"; }
    Platform::Engine::GameObject* CreateSurfaceSparkleUnderCollider(Collider2D& collider) override;
    bool CheckLegalState(Collider2D& otherCollider) override;
    void PlaceItem() override;
};
