/*
 * Lets a plant be tapped, or dragged to another spotlight while RearrangeMode is on. Physics
 * triggers name the spotlight last touched, dragging moves the plant and colours that spotlight,
 * and letting go reports a target slot or puts the plant back. The component changes no slots
 * itself: handlers registered for the start, end and click do that, and after a successful drop
 * they also have to place the plant.
 */
#include "game/Plants/Greenhouse/PlantDragAndDrop.h"

#include "platform/Engine/Application.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Physics2D.h"
#include "platform/Render/Renderer.h"
#include "platform/Render/SpriteRenderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace Engine = Platform::Engine;
using Platform::Core::Vector3;

namespace {
bool NameContains(const std::string& name, std::string_view part) {
    // Ignores case, so "HandIcon" contains "icon". The casts are needed because tolower is
    // undefined for negative char values.
    auto it = std::search(name.begin(), name.end(), part.begin(), part.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != name.end();
}
} // namespace

Platform::Render::SpriteRenderer* PlantDragAndDrop::Sprite() const {
    return GetGameObject().GetComponent<Platform::Render::SpriteRenderer>();
}

Vector3 PlantDragAndDrop::PointerWorldPosition(Platform::Core::Vector2 screen) const {
    const Vector3 here = GetTransform().Position();
    Engine::Camera* camera = Engine::Camera::MainOf(App());
    if (!camera)
        return here;
    const Vector3 eye = camera->GetTransform().Position();
    // The ray is followed as far as the plant is from the camera, then z is put back so that
    // dragging never changes the plant's depth.
    const float distance = (here - eye).Length();
    Vector3 point = camera->ScreenPointToRay(screen).GetPoint(distance);
    point.z = here.z;
    return point;
}

void PlantDragAndDrop::SetSortingLayer(const char* layer) {
    for (auto* renderer : GetGameObject().GetComponentsInChildren<Platform::Render::Renderer>(true))
        if (&renderer->GetGameObject() == &GetGameObject() ||
            !NameContains(renderer->GetGameObject().Name(), "icon"))
            renderer->SetSortingLayerName(layer);
}

void PlantDragAndDrop::OnBeginDrag(Engine::UI::PointerEventData&) {
    if (!RearrangeMode)
        return;
    dragging_ = true;
    dragStart_ = GetTransform().Position();
    // The list is copied so that a handler may add or remove handlers while it runs.
    const auto callbacks = dragBegan_;
    for (const auto& callback : callbacks)
        callback(GetGameObject());
    SetSortingLayer(DragSortingLayer);
}

void PlantDragAndDrop::OnDrag(Engine::UI::PointerEventData& e) {
    if (!dragging_)
        return;
    const Vector3 point = PointerWorldPosition(e.position);
    if (Body)
        Body->MovePosition(point.XY());
    else
        GetTransform().SetPosition(point);
    if (candidate_ && CandidateHoldsCentre())
        Tint(candidate_.Get());
}

bool PlantDragAndDrop::CandidateHoldsCentre() const {
    auto* spotlight = candidate_ ? candidate_->GetComponent<Platform::Render::SpriteRenderer>() : nullptr;
    auto* own = Sprite();
    if (!spotlight)
        return false;
    // The sprite's centre counts, not the object's origin, which may lie elsewhere on the plant.
    Vector3 centre = own ? own->Bounds().center : GetTransform().Position();
    const auto bounds = spotlight->Bounds();
    // Only x and y decide: the spotlight and the plant stand at different depths.
    centre.z = bounds.center.z;
    return bounds.Contains(centre);
}

void PlantDragAndDrop::Tint(Engine::GameObject* spotlight) {
    // At most one spotlight is coloured: the previous one turns white before the next is tinted,
    // and null only clears.
    if (tinted_.Get() == spotlight)
        return;
    if (Engine::GameObject* previous = tinted_.Get())
        if (auto* sprite = previous->GetComponent<Platform::Render::SpriteRenderer>())
            sprite->SetColor(Platform::Core::Color::White());
    tinted_ = spotlight;
    if (spotlight)
        if (auto* sprite = spotlight->GetComponent<Platform::Render::SpriteRenderer>())
            sprite->SetColor(DropTint);
}

void PlantDragAndDrop::OnEndDrag(Engine::UI::PointerEventData&) {
    if (!dragging_)
        return;
    dragging_ = false;
    int target = -1;
    bool move = false;
    if (candidate_ && CandidateHoldsCentre()) {
        // The spotlight's place among its siblings is the slot number, so spotlights must stay in
        // slot order under their parent.
        target = static_cast<int>(candidate_->GetTransform().GetSiblingIndex());
        move = true;
    } else if (Body) {
        // The body gets the old position too, replacing the target that the last OnDrag gave it.
        Body->MovePosition(dragStart_.XY());
        GetTransform().SetPosition(dragStart_);
    } else {
        GetTransform().SetPosition(dragStart_);
    }
    Tint(nullptr);
    SetSortingLayer(RestSortingLayer);
    const auto callbacks = dragEnded_;
    for (const auto& callback : callbacks)
        callback(GetGameObject(), target, move);
}

void PlantDragAndDrop::OnPointerClick(Engine::UI::PointerEventData& e) {
    // Letting go after a drag must not also count as a tap.
    if (e.dragging)
        return;
    OnClick();
}

void PlantDragAndDrop::OnClick() {
    if (RearrangeMode || dragging_)
        return;
    const auto callbacks = clicked_;
    for (const auto& callback : callbacks)
        callback(GetGameObject());
}

void PlantDragAndDrop::OnTriggerEnter2D(Engine::Collider2D& other) {
    // Only the latest spotlight entered is remembered; CandidateHoldsCentre() decides whether the
    // plant is still over it.
    if (other.GetGameObject().Name().find(SpotlightName) != std::string::npos)
        candidate_ = &other.GetGameObject();
}
