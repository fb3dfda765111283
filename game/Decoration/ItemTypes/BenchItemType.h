#pragma once
// BenchItemType: the rule of things standing on benches, sills and stands, greenhouse plants included.
// One bench is legal when the item's bottom edge lies in the bench's height, at least the margin above
// its bottom; several colliders are acceptable only as one bench with bench items, then by that bench.

#include "game/Decoration/ItemTypes/DecorationItemTypeBase.h"

class BenchItemType final : public DecorationItemTypeBase {
public:
    static constexpr float _LegalAllowableHeight = 0.075f;
    static constexpr float _Yoffset = 0.06f;

    std::string GetAllowableSurfaceTag() const override { return "Bench"; }
    // A copy of the sparkle at the middle of the top edge of the collider's bounds.
    Platform::Engine::GameObject* CreateSurfaceSparkleUnderCollider(Collider2D& collider) override;
    bool CheckLegalState(Collider2D& otherCollider) override;
    bool CheckCollisionState(const Contacts& collidedObjects) override;
    void MoveForward() override { Move("BenchItemFront", 4, -1); }
    void MoveBackward() override { Move("BenchItemBack", 2, 1); }

private:
    void Move(const std::string& layerName, int sortingOrder, int multiplier);
    void MoveChildren(int layer, int multiplier, bool hasSortingGroup);
};
