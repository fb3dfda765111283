#pragma once
// CreateItemFromMenu: on a cell of the decoration menu. A mostly vertical pull makes a new decoration
// of the cell's record and drags it (grey until a contact proves the spot); any other drag scrolls the
// enclosing scroll view.

#include "game/Buildings/DecorationItemInfo.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"
#include "platform/Engine/UI/EventSystem.h"

#include <functional>

class DecorationItem;

class CreateItemFromMenu final : public Platform::Engine::Component,
                                 public Platform::Engine::UI::IBeginDragHandler,
                                 public Platform::Engine::UI::IDragHandler,
                                 public Platform::Engine::UI::IEndDragHandler {
public:
    // Wallpaper and flooring being dragged are made small.
    static constexpr float SurfaceDragScale = 0.2f;

    // The templates of a wallpaper and a flooring being dragged (the item kinds use the templates
    // their records are saved with).
    Platform::Engine::Template WallTemplate;
    Platform::Engine::Template FloorTemplate;

    DecorationItemPtr CurrentItemInfo;
    std::function<void()> ItemDraggedoutCallback;
    std::function<void()> ItemPlacementConfirmedCallback;
    std::function<void()> ItemChangeCallback;
    std::function<void()> ItemPressedCallback;

    bool IsDraggable() const { return isDraggable_; }
    Platform::Engine::GameObject* ItemCreated() const { return itemCreated_.Get(); }

    void OnBeginDrag(Platform::Engine::UI::PointerEventData& data) override;
    void OnDrag(Platform::Engine::UI::PointerEventData& data) override;
    void OnEndDrag(Platform::Engine::UI::PointerEventData& data) override;

    // The new item of the cell's record, 0.6 above the pointer at that screen point (null without a
    // template).
    DecorationItem* CreateItem(Platform::Core::Vector2 pointer);

private:
    Platform::Engine::Component* ScrollView() const;

    bool isDraggable_ = false;
    Platform::Engine::Ref<Platform::Engine::GameObject> itemCreated_;
};
