/*
 * Turns a drag on a menu cell into either a new decoration or a scroll of the list. OnBeginDrag
 * decides once per gesture and records the choice in isDraggable_; OnDrag and OnEndDrag only
 * follow that flag. CreateItem builds the object from a template, gives it its record, callbacks,
 * position, drawing order and collider, and leaves it in itemCreated_ for the later drag events.
 */
#include "game/Decoration/CreateItemFromMenu.h"

#include "game/Decoration/DecorationDisplayManager.h"
#include "game/Decoration/DecorationItem.h"
#include "game/Decoration/IDecorationScreen.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Physics2D.h"
#include "platform/Engine/UI/ScrollRect.h"
#include "platform/Render/ParticleSystem.h"
#include "platform/Render/SpriteRenderer.h"

#include <cmath>

using Platform::Engine::GameObject;
namespace UI = Platform::Engine::UI;

// The search starts at the parent and goes up from there, so a cell without a parent has no scroll
// view. Callers cast the result with dynamic_cast, which gives null for null, and the drag is then
// ignored.
Platform::Engine::Component* CreateItemFromMenu::ScrollView() const {
    GameObject* parent = GetGameObject().Parent();
    return parent ? parent->GetComponentInParent<UI::ScrollRect>() : nullptr;
}

void CreateItemFromMenu::OnBeginDrag(UI::PointerEventData& data) {
    // Vertical movement must be strictly larger: a delta of (3, 4) pulls an item out, while (4, 4)
    // and (4, 3) scroll.
    if (std::abs(data.delta.y) <= std::abs(data.delta.x)) {
        if (auto* scroll = dynamic_cast<UI::IBeginDragHandler*>(ScrollView()))
            scroll->OnBeginDrag(data);
        return;
    }
    // Runs before the item is made, so listeners hear of the pull even if CreateItem then returns
    // null.
    if (ItemDraggedoutCallback)
        ItemDraggedoutCallback();
    DecorationItem* item = CreateItem(data.position);
    if (!item)
        return;
    // Set only once an item exists; after a failed creation the later moves go to the scroll view.
    isDraggable_ = true;
    item->OnBeginDrag(true);
    item->SetIllegalState();
}

void CreateItemFromMenu::OnDrag(UI::PointerEventData& data) {
    if (isDraggable_) {
        // Looked up on each move, since the created object may be destroyed during the drag.
        if (GameObject* created = itemCreated_.Get())
            if (auto* item = created->GetComponent<DecorationItem>())
                item->OnDrag(data.position);
    } else if (auto* scroll = dynamic_cast<UI::IDragHandler*>(ScrollView())) {
        scroll->OnDrag(data);
    }
}

void CreateItemFromMenu::OnEndDrag(UI::PointerEventData& data) {
    if (isDraggable_) {
        // Cleared before anything else, so the next gesture starts undecided even if the created
        // object is gone.
        isDraggable_ = false;
        if (GameObject* created = itemCreated_.Get())
            if (auto* item = created->GetComponent<DecorationItem>())
                item->OnEndDrag();
    } else if (auto* scroll = dynamic_cast<UI::IEndDragHandler*>(ScrollView())) {
        scroll->OnEndDrag(data);
    }
}

DecorationItem* CreateItemFromMenu::CreateItem(Platform::Core::Vector2 pointer) {
    if (!CurrentItemInfo)
        return nullptr;
    const DecorationItemType kind = CurrentItemInfo->Type;
    const bool surface = kind == DecorationItemType::Wallpaper || kind == DecorationItemType::Flooring;
    const Platform::Engine::Template* original = nullptr;
    // Wallpaper and flooring come from this cell's own templates, other kinds from the registered
    // template for their kind. Has is asked before Get, and with no template nothing is created.
    if (kind == DecorationItemType::Wallpaper)
        original = WallTemplate.IsValid() ? &WallTemplate : nullptr;
    else if (kind == DecorationItemType::Flooring)
        original = FloorTemplate.IsValid() ? &FloorTemplate : nullptr;
    else if (const std::string key = DecorationDisplayManager::PrefabPathFor(kind);
             App().Templates().Has(key))
        original = &App().Templates().Get(key);
    if (!original)
        return nullptr;
    auto* manager = DecorationDisplayManager::instance.Get();
    IDecorationScreen* screen = manager ? manager->DecorationScreen.Get() : nullptr;
    Platform::Engine::Transform* parent = screen ? screen->SceneElements() : nullptr;
    GameObject& created = App().Instantiate(*original, parent);
    created.SetName(CurrentItemInfo->ItemName.empty() ? original->Name() : CurrentItemInfo->ItemName);
    itemCreated_ = &created;
    if (surface)
        created.GetTransform().SetLocalScale({SurfaceDragScale, SurfaceDragScale, 1});
    auto* sprite = created.GetComponent<Platform::Render::SpriteRenderer>();
    if (sprite && !CurrentItemInfo->SpritePath.empty())
        sprite->SetSprite(Platform::Render::Sprite::FromKey(CurrentItemInfo->SpritePath));
    auto* item = created.GetComponent<DecorationItem>();
    if (!item) {
        created.Destroy();
        return nullptr;
    }
    // The item gets a clone, so it has a record of its own and the cell can go on to make more
    // items from CurrentItemInfo.
    item->SetItemInfo(CurrentItemInfo->Clone());
    item->ItemPlacementConfirmedCallback = ItemPlacementConfirmedCallback;
    item->ItemChangeCallback = ItemChangeCallback;
    item->ItemPressedCallback = ItemPressedCallback;
    const Platform::Core::Vector2 at = DecorationItem::PointerOnPlane(created, pointer);
    // Lifted so the item shows above the finger: with the pointer at y 2 it is placed at y 2.6.
    created.GetTransform().SetPosition({at.x, at.y + DecorationItem::DragHeightAbovePointer, 0});
    if (sprite) {
        // Puts the item in the UI sorting layer while it is being dragged, not in the layer its
        // template gives it.
        sprite->SetSortingLayerName("UI");
        sprite->SetSortingOrder(1);
    }
    if (surface) {
        if (auto* box = created.GetComponent<Platform::Engine::BoxCollider2D>())
            box->isTrigger = true;
    } else if (sprite && sprite->Sprite()) {
        // A collider already in the template is kept. This has to follow SetSprite above, because
        // the added collider is made for the sprite.
        if (!created.GetComponent<Platform::Engine::Collider2D>())
            DecorationDisplayManager::AddSpriteCollider(created, true, CurrentItemInfo->NeedPolygonCollider);
        // Read after the object has been placed, so the particles are centred on the sprite where
        // it is now.
        const Platform::Core::Bounds bounds = sprite->Bounds();
        for (auto* particles : created.GetComponentsInChildren<Platform::Render::ParticleSystem>(true))
            particles->GetTransform().SetPosition(bounds.center);
    }
    return item;
}
