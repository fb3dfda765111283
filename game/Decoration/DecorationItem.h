#pragma once
// DecorationItem: the component on every decoration object the player can drag (placed items and
// items pulled out of the menu). While triggerable it records its contacts, asks its placement rule
// whether the spot is legal and shows the answer by its look; a legal drop opens the context menu, and
// a confirmation saves it into the room through the display manager.
//
// The four looks set "_Color", "_Thickness" and "_SolidOutline" on the sprite material of the item and
// of each direct child with a sprite renderer: normal (white, no outline; contacts no longer tested),
// illegal (grey, black outline), legal (green), overlap (orange).

#include "game/Buildings/DecorationItemInfo.h"
#include "platform/Core/Color.h"
#include "platform/Core/Vector.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Rigidbody2D.h"

#include <functional>
#include <vector>

class IDecorationItemType;
class IDecorationScreen;

namespace Platform::Engine {
class Collider2D;
class GameObject;
} // namespace Platform::Engine
namespace Platform::Render {
class SpriteRenderer;
}

class DecorationItem final : public Platform::Engine::Component, public Platform::Engine::ITriggerHandler2D {
public:
    using Collider2D = Platform::Engine::Collider2D;

    // A dragged item follows the pointer this far above it.
    static constexpr float DragHeightAbovePointer = 0.6f;
    static constexpr Platform::Core::Vector3 NoRememberedPosition{-1000, -1000, 0};

    std::function<void()> ItemPressedCallback;
    std::function<void()> ItemPlacementConfirmedCallback;
    std::function<void()> ItemChangeCallback;
    std::function<void()> GreenhousePlantIllegalStateCallback;

    const DecorationItemPtr& ItemInfo() const { return itemInfo_; }
    // Only the first assignment counts; a later one is logged and ignored.
    void SetItemInfo(DecorationItemPtr info);

    IDecorationItemType* CurrentTypeOfItem() const;
    bool LegalState() const { return legalState_; }
    bool CollisionState() const { return collisionState_; }
    bool IsBeingDragged() const { return isBeingDragged_; }
    bool IsTriggerable() const { return isTriggerable_; }
    bool ToBeDestroyed() const { return toBeDestroyed_; }
    const std::vector<Platform::Engine::Ref<Collider2D>>& CollidedObjects() const { return collidedObjects_; }
    Platform::Engine::GameObject* CurrentCollidedObject() const { return currentCollidedObject_.Get(); }

    void OnBeginDrag(bool triggerCollision);
    // Follows the pointer (the main camera's ray at the item's distance) 0.6 above it.
    void OnDrag();
    // Follows a pointer at that screen point (as the pointer events give it).
    void OnDrag(Platform::Core::Vector2 screenPoint);
    // The same to a given world point (the pointer's point on the item's plane).
    void DragTo(Platform::Core::Vector2 pointerWorld);
    // The point on the main camera's ray through the screen point at the object's distance, z 0 (the
    // object's own position without a main camera).
    static Platform::Core::Vector2 PointerOnPlane(const Platform::Engine::GameObject& object,
                                                  Platform::Core::Vector2 screenPoint);
    void OnEndDrag();
    // After 0.1 s, in decoration mode, when neither dragged nor being removed: the context menu.
    void ObjectPressed();

    // Contacts are recorded and tested only while triggerable (the body looks for them only then).
    void SetTrigger(bool enabled);
    void SetNormalState();
    void SetIllegalState();
    void SetLegalState();
    void SetCollisionState();

    // Confirms the placement: under the object last tested for legality, into the room.
    void SaveToRoom();
    // Leaves the scene (a shrink of 0.25 s; a wallpaper or flooring at once).
    void RemoveItem();

    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerStay2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

private:
    bool IsWallpaperOrFlooring() const;
    bool IsGreenhousePlant() const;
    DecorationItemType Kind() const;
    IDecorationScreen* Screen() const;
    void CheckLegalState(Collider2D& collider);
    void CheckCollisionState();
    void ApplyLook(Platform::Core::Color colour, float thickness, const Platform::Core::Color* outline);
    // Sets the two states, shows the look and refreshes an open context menu's buttons.
    void ShowPlacementState(bool legal, bool collision, Platform::Core::Color colour,
                            Platform::Core::Color outline);

    DecorationItemPtr itemInfo_;
    bool legalState_ = true;
    bool collisionState_ = false;
    bool isBeingDragged_ = false;
    bool isTriggerable_ = false;
    bool toBeDestroyed_ = false;
    std::vector<Platform::Engine::Ref<Collider2D>> collidedObjects_;
    Platform::Engine::Ref<Platform::Engine::GameObject> currentCollidedObject_;
    Platform::Core::Vector3 greenhousePlantOriginalPos_ = NoRememberedPosition;
};
