#include "game/Decoration/DecorationItem.h"

#include "game/Decoration/DecorationDisplayManager.h"
#include "game/Decoration/IDecorationScreen.h"
#include "game/Decoration/ItemTypes/IDecorationItemType.h"
#include "game/Util/TransformExtensions.h"
#include "platform/Async/Scheduler.h"
#include "platform/Core/Console.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Layers.h"
#include "platform/Engine/Physics2D.h"
#include "platform/Render/ParticleSystem.h"
#include "platform/Render/Renderer.h"
#include "platform/Render/SpriteRenderer.h"
#include "platform/Tween/Ease.h"
#include "platform/Tween/TransformTweens.h"

#include <algorithm>

using Platform::Core::Color;
using Platform::Engine::Collider2D;
using Platform::Engine::GameObject;

namespace {

constexpr Color IllegalColour{0.43f, 0.43f, 0.43f, 1};
constexpr Color IllegalOutline{0, 0, 0, 1};
constexpr Color LegalColour{0.24f, 1, 0.56f, 1};
constexpr Color LegalOutline{0.1f, 1, 0.48f, 1};
constexpr Color OverlapColour{1, 0.52f, 0, 1};
constexpr float OutlineThickness = 3;

Platform::Async::Task<void> DecorationPressAfterDelay(Platform::Engine::Ref<DecorationItem> item) {
    if (!item)
        co_return;
    // A token of its own: g++ 12 destroys a conditional's temporary twice inside an awaited expression.
    const Platform::Async::CancellationToken token = item->DestroyToken();
    co_await Platform::Async::Delay(0.1, false, token);
    DecorationItem* self = item.Get();
    if (!self)
        co_return;
    auto* manager = DecorationDisplayManager::instance.Get();
    IDecorationScreen* screen = manager ? manager->DecorationScreen.Get() : nullptr;
    if (!screen || !screen->IsDecorationMode() || self->ToBeDestroyed() || self->IsBeingDragged())
        co_return;
    if (self->ItemPressedCallback)
        self->ItemPressedCallback();
    screen->CreateContextMenuForObject(self->GetGameObject(), self->ItemInfo(), self->CollisionState(),
                                       self->ItemPlacementConfirmedCallback);
}

} // namespace

void DecorationItem::SetTrigger(bool enabled) {
    isTriggerable_ = enabled;
    if (auto* body = GetGameObject().GetComponent<Platform::Engine::Rigidbody2D>())
        body->SetEnabled(enabled);
}

IDecorationItemType* DecorationItem::CurrentTypeOfItem() const {
    for (Component* c : GetGameObject().GetComponents<Component>())
        if (auto* rule = dynamic_cast<IDecorationItemType*>(c))
            return rule;
    return nullptr;
}

IDecorationScreen* DecorationItem::Screen() const {
    auto* manager = DecorationDisplayManager::instance.Get();
    return manager ? manager->DecorationScreen.Get() : nullptr;
}

DecorationItemType DecorationItem::Kind() const {
    return itemInfo_ ? itemInfo_->Type : DecorationItemType::BenchItem;
}

bool DecorationItem::IsWallpaperOrFlooring() const {
    return Kind() == DecorationItemType::Wallpaper || Kind() == DecorationItemType::Flooring;
}

bool DecorationItem::IsGreenhousePlant() const {
    return Kind() == DecorationItemType::GreenhousePlantBenchItem;
}

void DecorationItem::SetItemInfo(DecorationItemPtr info) {
    if (itemInfo_) {
        Platform::Core::Console::Error("Duplicate modification of DecorationItem.ItemInfo! Aborting");
        return;
    }
    itemInfo_ = std::move(info);
    if (auto* observer = dynamic_cast<IDecorationModeChangeObserver*>(CurrentTypeOfItem()))
        if (IDecorationScreen* screen = Screen())
            screen->AddDecorationModeObserver(*observer);
}

// --- looks ---

void DecorationItem::ApplyLook(Color colour, float thickness, const Color* outline) {
    auto paint = [&](Platform::Render::SpriteRenderer& sprite) {
        sprite.Material().SetColor("_Color", colour);
        sprite.Material().SetFloat("_Thickness", thickness);
        if (outline)
            sprite.Material().SetColor("_SolidOutline", *outline);
    };
    if (auto* sprite = GetGameObject().GetComponent<Platform::Render::SpriteRenderer>())
        paint(*sprite);
    const auto& t = GetTransform();
    for (size_t i = 0; i < t.ChildCount(); ++i)
        if (auto* sprite = t.GetChild(i).GetGameObject().GetComponent<Platform::Render::SpriteRenderer>())
            paint(*sprite);
}

void DecorationItem::SetNormalState() {
    ApplyLook(Color::White(), 0, nullptr);
    SetTrigger(false);
}

void DecorationItem::SetIllegalState() {
    ShowPlacementState(false, false, IllegalColour, IllegalOutline);
}

void DecorationItem::SetLegalState() {
    ShowPlacementState(true, false, LegalColour, LegalOutline);
}

void DecorationItem::SetCollisionState() {
    ShowPlacementState(true, true, OverlapColour, OverlapColour);
}

void DecorationItem::ShowPlacementState(bool legal, bool collision, Color colour, Color outline) {
    legalState_ = legal;
    collisionState_ = collision;
    ApplyLook(colour, OutlineThickness, &outline);
    if (IDecorationScreen* screen = Screen(); screen && screen->CurrentDecorItemForContextMenu())
        screen->SetLayerButtonState(legalState_, collisionState_);
}

// --- dragging ---

void DecorationItem::OnBeginDrag(bool triggerCollision) {
    IDecorationScreen* screen = Screen();
    if (!screen || !screen->IsDecorationMode() || isBeingDragged_)
        return;
    if (ItemPressedCallback)
        ItemPressedCallback();
    screen->CheckAndCloseCurrentDecorMenuItem(*this);
    screen->HighlightAllowableSurfacesForCurrentItem(*this);
    if (!triggerCollision && IsWallpaperOrFlooring())
        return;
    isBeingDragged_ = true;
    SetTrigger(true);
    collidedObjects_.clear();
    if (IsGreenhousePlant())
        greenhousePlantOriginalPos_ = GetTransform().Position();
}

void DecorationItem::OnDrag() {
    if (!isBeingDragged_)
        return;
    DragTo(Orvane::Tessary::TransformExtensions::PlaceAtMouse(GetTransform()).XY());
}

void DecorationItem::OnDrag(Platform::Core::Vector2 screenPoint) {
    if (isBeingDragged_)
        DragTo(PointerOnPlane(GetGameObject(), screenPoint));
}

Platform::Core::Vector2 DecorationItem::PointerOnPlane(const GameObject& object,
                                                       Platform::Core::Vector2 screenPoint) {
    const Platform::Core::Vector3 position = object.GetTransform().Position();
    const Platform::Engine::Camera* camera = Platform::Engine::Camera::MainOf(object.App());
    if (!camera)
        return position.XY();
    const float distance = Platform::Core::Vector3::Distance(camera->GetTransform().Position(), position);
    return camera->ScreenPointToRay(screenPoint).GetPoint(distance).XY();
}

void DecorationItem::DragTo(Platform::Core::Vector2 pointerWorld) {
    if (!isBeingDragged_)
        return;
    const Platform::Core::Vector2 target{pointerWorld.x, pointerWorld.y + DragHeightAbovePointer};
    if (auto* body = GetGameObject().GetComponent<Platform::Engine::Rigidbody2D>())
        body->MovePosition(target);
    else
        GetTransform().SetPosition({target.x, target.y, GetTransform().Position().z});
    if (IDecorationItemType* rule = CurrentTypeOfItem()) {
        const std::string layer = rule->GetLayerNameFromYValue(target.y);
        if (!layer.empty() && layer != Platform::Engine::Layers::LayerToName(GetGameObject().Layer()))
            if (int number = Platform::Engine::Layers::NameToLayer(layer); number >= 0)
                GetGameObject().SetLayer(number);
    }
}

void DecorationItem::OnEndDrag() {
    if (!isBeingDragged_)
        return;
    isBeingDragged_ = false;
    SetTrigger(false);
    IDecorationScreen* screen = Screen();
    auto* manager = DecorationDisplayManager::instance.Get();
    if (!legalState_) {
        const auto& callback =
            IsGreenhousePlant() ? GreenhousePlantIllegalStateCallback : ItemPlacementConfirmedCallback;
        if (callback)
            callback();
        if (!manager || manager->RemoveItem(GetGameObject())) {
            RemoveItem();
        } else {
            if (greenhousePlantOriginalPos_ != NoRememberedPosition)
                GetTransform().SetPosition(greenhousePlantOriginalPos_);
            SetNormalState();
        }
        if (screen)
            screen->ClearSparkles();
    } else if (!IsWallpaperOrFlooring()) {
        if (IDecorationItemType* rule = CurrentTypeOfItem())
            rule->PlaceItem();
        Platform::Engine::Transform& t = GetTransform();
        const Platform::Core::Vector3 size = t.LocalScale();
        t.SetLocalScale(size * 0.9f);
        Platform::Tween::ScaleTo(Platform::Tween::Runner::Current(), t, size, 0.7)
            .SetEase(Platform::Tween::Ease::OutElastic);
        if (screen)
            screen->CreateContextMenuForObject(GetGameObject(), itemInfo_, collisionState_,
                                               ItemPlacementConfirmedCallback);
    } else {
        if (IDecorationItemType* rule = CurrentTypeOfItem())
            rule->PlaceItem();
        if (screen)
            screen->ClearSparkles();
        if (ItemChangeCallback)
            ItemChangeCallback();
        GetGameObject().Destroy();
    }
    greenhousePlantOriginalPos_ = NoRememberedPosition;
}

void DecorationItem::ObjectPressed() {
    DecorationPressAfterDelay(this).Forget();
}

// --- contacts ---

void DecorationItem::OnTriggerEnter2D(Collider2D& other) {
    if (isTriggerable_)
        collidedObjects_.emplace_back(&other);
}

void DecorationItem::OnTriggerStay2D(Collider2D& other) {
    if (!isTriggerable_)
        return;
    std::erase_if(collidedObjects_, [](const auto& c) { return !c; });
    const size_t n = collidedObjects_.size();
    if (n == 1) {
        CheckLegalState(*collidedObjects_.front().Get());
    } else if (n >= 2 && !IsWallpaperOrFlooring()) {
        CheckCollisionState();
    } else {
        const DecorationItemType kind = Kind();
        if (kind == DecorationItemType::FloorItem || kind == DecorationItemType::PetBed ||
            IsWallpaperOrFlooring())
            CheckLegalState(other);
        else if (kind == DecorationItemType::WallItem && n == 0)
            collidedObjects_.emplace_back(&other);
    }
}

void DecorationItem::OnTriggerExit2D(Collider2D& other) {
    if (!isTriggerable_)
        return;
    if (!collidedObjects_.empty()) {
        auto it = std::find_if(collidedObjects_.begin(), collidedObjects_.end(),
                               [&](const auto& c) { return c.Get() == &other; });
        if (it != collidedObjects_.end())
            collidedObjects_.erase(it);
    }
    SetIllegalState();
}

void DecorationItem::CheckLegalState(Collider2D& collider) {
    currentCollidedObject_ = &collider.GetGameObject();
    IDecorationItemType* rule = CurrentTypeOfItem();
    if (rule && rule->CheckLegalState(collider))
        SetLegalState();
    else
        SetIllegalState();
}

void DecorationItem::CheckCollisionState() {
    IDecorationItemType* rule = CurrentTypeOfItem();
    if (rule && rule->CheckCollisionState(collidedObjects_))
        SetCollisionState();
    else
        SetIllegalState();
}

// --- confirming and removing ---

void DecorationItem::SaveToRoom() {
    GameObject* parent = currentCollidedObject_.Get();
    auto* sprite = GetGameObject().GetComponent<Platform::Render::SpriteRenderer>();
    const std::string layerName = Platform::Engine::Layers::LayerToName(GetGameObject().Layer());
    if (sprite) {
        if (layerName.find("Front") != std::string::npos)
            sprite->SetSortingOrder(4);
        else if (layerName.find("Back") != std::string::npos)
            sprite->SetSortingOrder(2);
    }
    if (parent && GetGameObject().Parent() != parent) {
        GetTransform().SetParent(&parent->GetTransform());
        const DecorationItemType kind = Kind();
        if (kind == DecorationItemType::FloorItem || kind == DecorationItemType::PetBed) {
            if (sprite) {
                sprite->SetSortingLayerName("FloorItem");
                for (auto* particles :
                     GetGameObject().GetComponentsInChildren<Platform::Render::ParticleSystem>(true)) {
                    particles->SetSortingLayerName("FloorItem");
                    particles->SetSortingOrder(sprite->SortingOrder());
                }
            }
        } else if (sprite) {
            if (auto* parentSprite = parent->GetComponent<Platform::Render::SpriteRenderer>())
                sprite->SetSortingLayerName(parentSprite->SortingLayerName());
            const auto& t = GetTransform();
            for (size_t i = 0; i < t.ChildCount(); ++i) {
                GameObject& child = t.GetChild(i).GetGameObject();
                if (auto* renderer = child.GetComponent<Platform::Render::Renderer>()) {
                    renderer->SetSortingLayerName(sprite->SortingLayerName());
                } else {
                    auto* group = GetGameObject().GetComponent<Platform::Render::SortingGroup>();
                    if (!group)
                        group = &GetGameObject().AddComponent<Platform::Render::SortingGroup>();
                    group->SetSortingLayerName(sprite->SortingLayerName());
                    group->SetSortingOrder(sprite->SortingOrder());
                }
            }
        }
    }
    if (!IsWallpaperOrFlooring() && GetTransform().ChildCount() > 0)
        if (auto* particles =
                GetTransform().GetChild(0).GetGameObject().GetComponent<Platform::Render::ParticleSystem>())
            particles->Play();
    if (auto* manager = DecorationDisplayManager::instance.Get())
        manager->AddItemToRoom(GetGameObject(), itemInfo_, parent);
    if (IsGreenhousePlant())
        GreenhousePlantIllegalStateCallback = ItemPlacementConfirmedCallback;
}

void DecorationItem::RemoveItem() {
    if (auto* observer = dynamic_cast<IDecorationModeChangeObserver*>(CurrentTypeOfItem()))
        if (IDecorationScreen* screen = Screen())
            screen->RemoveDecorationModeObserver(*observer);
    if (IsWallpaperOrFlooring()) {
        GetGameObject().Destroy();
        return;
    }
    toBeDestroyed_ = true;
    Platform::Engine::Ref<GameObject> self(&GetGameObject());
    Platform::Tween::ScaleTo(Platform::Tween::Runner::Current(), GetTransform(), 0.0f, 0.25)
        .SetEase(Platform::Tween::Ease::OutQuad)
        .OnComplete([self] {
            if (GameObject* o = self.Get())
                o->Destroy();
        });
    if (GetTransform().ChildCount() >= 2)
        if (auto* particles =
                GetTransform().GetChild(1).GetGameObject().GetComponent<Platform::Render::ParticleSystem>())
            particles->Play();
}
