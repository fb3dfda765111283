#pragma once
// WallItemType: the rule of things hung on a wall. One wall collider is legal when the item's box lies
// wholly on its shape; touching several colliders never is.

#include "game/Decoration/ItemTypes/DecorationItemTypeBase.h"

class WallItemType final : public DecorationItemTypeBase {
public:
    std::string GetAllowableSurfaceTag() const override { return "Wall"; }
    // A box-collider item: the other is tagged "Wall" and holds the four corners of the item's bounds
    // (top-left, bottom-right, top-right, bottom-left; the first miss ends it). Any other shape: the
    // other's bounds hold the item's bounds (the tag is not tested).
    bool CheckLegalState(Collider2D& otherCollider) override;
};
