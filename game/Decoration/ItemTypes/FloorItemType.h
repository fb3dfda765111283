#pragma once
// FloorItemType: the rule of things standing on the floor. A floor collider under one of the item's
// bottom corners is legal; several colliders are acceptable while each is floor or a floor item. A depth
// step changes layer, sorting order by 2 and moves half a unit down (forward) or up (backward).

#include "game/Decoration/ItemTypes/DecorationItemTypeBase.h"

class FloorItemType : public DecorationItemTypeBase {
public:
    std::string GetAllowableSurfaceTag() const override { return "Floor"; }
    bool CheckLegalState(Collider2D& otherCollider) override;
    bool CheckCollisionState(const Contacts& collidedObjects) override;
    void MoveForward() override { Move("FloorItemFront", 1); }
    void MoveBackward() override { Move("FloorItemBack", -1); }

private:
    void Move(const std::string& layerName, int multiplier);
};
