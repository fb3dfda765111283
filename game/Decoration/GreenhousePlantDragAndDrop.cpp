/*
 * Drags a greenhouse plant from its menu entry into the room. A first drag builds a decoration
 * copy and moves the live plant display under it; a later drag moves this object itself.
 * OnBeginDrag chooses the object and starts its DecorationItem, to which OnDrag and OnEndDrag then
 * pass the pointer and the release, both doing nothing unless a drag has begun. The copy reports
 * back through callbacks: a confirmed placement closes the plant panel, and an illegal one returns
 * the display to this entry and shows it again.
 */
#include "game/Decoration/GreenhousePlantDragAndDrop.h"

#include "game/Decoration/DecorationItem.h"
#include "game/Decoration/DecorationUIManager.h"
#include "game/Decoration/LoadDecorationMenuItems.h"
#include "game/Plants/LSystemPlantDisplayManager.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Layers.h"
#include "platform/Engine/Physics2D.h"
#include "platform/Render/ParticleSystem.h"
#include "platform/Render/SpriteRenderer.h"

#include <string>
#include <vector>

using Platform::Engine::GameObject;
using Platform::Engine::Ref;

namespace {

// A layer name the project does not know gives a negative number, and the object then keeps the
// layer it has.
void PlantToLayer(GameObject& object, const char* name) {
    if (const int layer = Platform::Engine::Layers::NameToLayer(name); layer >= 0)
        object.SetLayer(layer);
}

// Returns a separate list so that callers can move children to another parent while they loop.
// Walking the transform by index would skip a sibling after each move.
std::vector<GameObject*> PlantChildren(GameObject& parent) {
    std::vector<GameObject*> out;
    auto& t = parent.GetTransform();
    for (size_t i = 0; i < t.ChildCount(); ++i)
        out.push_back(&t.GetChild(i).GetGameObject());
    return out;
}

} // namespace

void GreenhousePlantDragAndDrop::SetOwnAlpha(float alpha) {
    if (auto* sprite = GetGameObject().GetComponent<Platform::Render::SpriteRenderer>())
        sprite->SetColor(sprite->Color().WithAlpha(alpha));
}

void GreenhousePlantDragAndDrop::OnBeginDrag(bool firstTimeDrag, Platform::Core::Vector2 pointer) {
    if (isBeingDragged_)
        return;
    // While the context menu is open for this same item, the drag is refused. Items are compared
    // by their shared info, so other plants can still be dragged.
    if (auto* screen = DecorationUIManager::instance.Get())
        if (DecorationItem* open = screen->CurrentDecorItemForContextMenu();
            open && open->ItemInfo() == ItemInfo)
            return;
    GameObject* dragged = firstTimeDrag ? CopyPlantObjectForDecoration() : &GetGameObject();
    // Without a template there is no copy. Leaving before the flag is set makes the later drag and
    // release calls do nothing.
    if (!dragged)
        return;
    isBeingDragged_ = true;
    copiedObject_ = dragged;
    copiedItem_ = dragged->GetComponent<DecorationItem>();
    const Platform::Core::Vector2 at = DecorationItem::PointerOnPlane(*dragged, pointer);
    dragged->GetTransform().SetPosition({at.x, at.y + _YOffsetForSprite, 0});
    PlantToLayer(*dragged, DragLayer);
    // The drawn plant parts sit two levels down, under the display that the copy has just taken
    // over, so this must follow the copying. Children with a particle system are passed over
    // together with what is below them.
    for (GameObject* child : PlantChildren(*dragged))
        if (!child->GetComponent<Platform::Render::ParticleSystem>())
            for (GameObject* grandchild : PlantChildren(*child))
                PlantToLayer(*grandchild, DragLayer);
    if (BeforeDragCallback)
        BeforeDragCallback();
    SetOwnAlpha(0);
    if (DecorationItem* item = copiedItem_.Get()) {
        item->OnBeginDrag(true);
        item->SetIllegalState();
    }
}

GameObject* GreenhousePlantDragAndDrop::CopyPlantObjectForDecoration() {
    if (!GreenhousePlantBenchItemTemplate.IsValid())
        return nullptr;
    GameObject* parent = GetGameObject().Parent();
    // The copy becomes a sibling of this object, so the same local scale gives it the same size on
    // screen.
    GameObject& copy =
        App().Instantiate(GreenhousePlantBenchItemTemplate, parent ? &parent->GetTransform() : nullptr);
    copy.GetTransform().SetPosition(GetTransform().Position());
    copy.GetTransform().SetLocalScale(GetTransform().LocalScale());
    copy.SetName(ItemInfo && !ItemInfo->ItemName.empty() ? ItemInfo->ItemName : GetGameObject().Name());
    auto* own = GetGameObject().GetComponent<Platform::Render::SpriteRenderer>();
    auto* copySprite = copy.GetComponent<Platform::Render::SpriteRenderer>();
    if (own && copySprite)
        copySprite->SetSprite(own->Sprite());
    // The display is moved and not duplicated, keeping its local placement, and is remembered so
    // that a failed placement can bring it back. Children with "icon" in their name stay with the
    // menu entry.
    for (GameObject* child : PlantChildren(GetGameObject())) {
        if (child->Name().find("icon") != std::string::npos)
            continue;
        if (child->GetComponent<LSystemPlantDisplayManager>()) {
            child->GetTransform().SetParent(&copy.GetTransform(), false);
            lSystemPlant_ = child;
        }
    }
    if (!copy.GetComponent<Platform::Engine::BoxCollider2D>()) {
        auto& box = copy.AddComponent<Platform::Engine::BoxCollider2D>();
        box.isTrigger = true;
        // Fits the trigger to the sprite's world size. Without a sprite the box keeps its default
        // size.
        if (copySprite && copySprite->Sprite())
            box.size = copySprite->Sprite()->WorldSize();
    }
    if (!copy.GetComponent<Platform::Engine::CompositeCollider2D>())
        copy.AddComponent<Platform::Engine::CompositeCollider2D>().isTrigger = true;
    if (auto* item = copy.GetComponent<DecorationItem>()) {
        item->SetItemInfo(ItemInfo);
        item->ItemPressedCallback = [] {
            if (auto* menu = LoadDecorationMenuItems::instance.Get())
                menu->ItemPressed();
        };
        item->ItemPlacementConfirmedCallback = [] {
            if (auto* screen = DecorationUIManager::instance.Get())
                screen->CloseGreenhousePlantPanel();
        };
        // The copy may outlive this menu entry, so the callback holds a checked reference instead
        // of a bare `this`.
        Ref<GreenhousePlantDragAndDrop> self(this);
        item->GreenhousePlantIllegalStateCallback = [self] {
            if (self)
                self->ReEnablePlantMenuItem();
        };
    }
    return &copy;
}

void GreenhousePlantDragAndDrop::OnDrag(Platform::Core::Vector2 pointer) {
    if (!isBeingDragged_)
        return;
    if (DecorationItem* item = copiedItem_.Get())
        item->OnDrag(pointer);
}

void GreenhousePlantDragAndDrop::OnEndDrag() {
    if (!isBeingDragged_)
        return;
    // Cleared before the item is told, so a callback run by the release already finds the drag
    // over.
    isBeingDragged_ = false;
    if (DecorationItem* item = copiedItem_.Get())
        item->OnEndDrag();
}

void GreenhousePlantDragAndDrop::ReEnablePlantMenuItem() {
    if (GameObject* plant = lSystemPlant_.Get()) {
        // These are the same objects that OnBeginDrag put on the drag layer, now one level closer
        // because the loop starts at the display itself.
        for (GameObject* child : PlantChildren(*plant))
            PlantToLayer(*child, RestLayer);
        plant->GetTransform().SetParent(&GetTransform(), false);
    }
    SetOwnAlpha(1);
    if (IllegalPlacementCallback)
        IllegalPlacementCallback();
}
