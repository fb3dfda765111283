/*
 * Fits root screen canvases to their drawing area and answers the UI's questions about scale,
 * groups and masks. Refresh does the fitting: it takes the size from the screen or a camera, asks
 * an enabled CanvasScaler for the factor, then sets the rectangle and transform. It runs on
 * enabling, on a screen change and when the factor or scaler changes. CanvasGroup values combine
 * up the parent chain, and RectMask2D tests points against its world bounds.
 */
#include "platform/Engine/UI/Canvas.h"

#include "platform/Engine/Application.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/EventSystem.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Screen.h"

#include <cmath>

namespace Platform::Engine::UI {

using Core::Vector2;
using Core::Vector3;

// ---------------------------------------------------------------- Canvas

void Canvas::Awake() {
    // Refresh sizes the canvas through its RectTransform and gives up without one.
    if (!GetComponent<RectTransform>())
        GetGameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    // Taken anew on each enabling, so a canvas switched off and on gets a fresh number.
    sequence_ = App().NextSequence();
    EventSystem::Of(App()).RegisterCanvas(*this);
    screenChanged_ = Screen::Of(App()).Changed.Add([this] { Refresh(); });
    Refresh();
}

void Canvas::OnDisable() {
    // Ends the subscription made in OnEnable, whose callback holds a bare `this`.
    screenChanged_.Reset();
    if (auto* es = EventSystem::Find(App()))
        es->UnregisterCanvas(*this);
}

bool Canvas::IsRootCanvas() const {
    GameObject* parent = GetGameObject().Parent();
    return !parent || !parent->GetComponentInParent<Canvas>();
}

Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    // Walks to the very top without stopping at the first hit, so the highest enabled canvas wins;
    // with none above, it is this one.
    for (GameObject* o = GetGameObject().Parent(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->IsActiveAndEnabled())
            root = c;
    return *root;
}

// Climbs canvas by canvas to the nearest one that overrides sorting or is a root.
Canvas& Canvas::SortingCanvas() {
    if (overrideSorting_ || IsRootCanvas())
        return *this;
    GameObject* parent = GetGameObject().Parent();
    Canvas* above = parent ? parent->GetComponentInParent<Canvas>() : nullptr;
    return above ? above->SortingCanvas() : *this;
}

void Canvas::SetScaleFactor(float factor) {
    // Refresh divides by the factor, so zero and negative values are ignored.
    if (factor <= 0 || factor == scaleFactor_)
        return;
    scaleFactor_ = factor;
    Refresh();
}

Camera* Canvas::EventCamera() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay)
        return nullptr;
    if (auto* c = worldCamera.Get())
        return c;
    return Camera::MainOf(App());
}

void Canvas::Refresh() {
    if (!IsRootCanvas() || renderMode == RenderMode::WorldSpace)
        return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt)
        return;
    // A camera-space canvas fills what its camera draws into: the screen, or the camera's target.
    Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? EventCamera() : nullptr;
    const Screen& screen = Screen::Of(App());
    Vector2 size = cam ? cam->PixelSize() : Vector2{screen.Width(), screen.Height()};
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->IsActiveAndEnabled())
        scaleFactor_ = scaler->FactorFor(size);
    Transform& t = GetTransform();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0.5f});
    // The size is in canvas units and the scale below brings it back: 1920 x 1080 pixels at factor
    // 2 make 960 x 540 units, drawn at scale 2.
    rt->SetSizeDelta({size.x / scaleFactor_, size.y / scaleFactor_});
    // Without a camera one world unit is one pixel, so the centre lies at half the size.
    Vector3 world{size.x / 2, size.y / 2, 0};
    Core::Quaternion rotation{};
    float scale = scaleFactor_;
    if (cam) {
        rotation = cam->GetTransform().Rotation();
        world = cam->GetTransform().Position() + rotation * Vector3{0, 0, planeDistance};
        // orthographicSize is half the view's height, so this factor is world units per pixel:
        // size 5 over 1000 pixels gives 0.01.
        scale *= cam->orthographicSize * 2 / size.y;
    }
    Transform* parent = t.Parent();
    // A root canvas can still have a parent, just not one with a canvas, so the world point is
    // converted to its space.
    Vector3 local = parent ? parent->InverseTransformPoint(world) : world;
    rt->SetAnchoredPosition(local.XY());
    // The anchored position carries only x and y; this sets z as well.
    t.SetLocalPosition(local);
    t.SetRotation(rotation);
    t.SetLocalScale({scale, scale, scale});
}

Vector3 Canvas::ScreenToCanvasWorld(Vector2 screen) const {
    Camera* cam = EventCamera();
    if (!cam)
        return {screen.x, screen.y, GetTransform().Position().z};
    Ray ray = cam->ScreenPointToRay(screen);
    Vector3 normal = GetTransform().Rotation() * Vector3{0, 0, 1};
    float denom = Vector3::Dot(ray.direction, normal);
    // A ray nearly parallel to the canvas plane has no usable crossing, and the division below
    // would blow up.
    if (std::abs(denom) < 1e-6f)
        return ray.origin;
    // Distance along the ray to the plane through the canvas position, with the canvas's forward
    // axis as normal.
    float d = Vector3::Dot(GetTransform().Position() - ray.origin, normal) / denom;
    return ray.GetPoint(d);
}

// ---------------------------------------------------------------- CanvasScaler

float CanvasScaler::FactorFor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
        return scaleFactor > 0 ? scaleFactor : 1;
    // The logarithms below need positive ratios; 1 leaves the canvas unscaled.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1;
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    // Blending the logarithms weighs doubling and halving evenly. For 1600 x 600 against 800 x 600
    // they are 1 and 0: a match of 0 gives 2, 1 gives 1, and 0.5 gives about 1.41.
    return std::pow(2.0f, logW + (logH - logW) * matchWidthOrHeight);
}

void CanvasScaler::Apply() {
    if (auto* canvas = GetComponent<Canvas>(); canvas && canvas->IsActiveAndEnabled())
        canvas->Refresh();
}

void CanvasScaler::OnEnable() {
    Apply();
}

void CanvasScaler::OnDisable() {
    Apply();
}

// ---------------------------------------------------------------- CanvasGroup

namespace {
// Visits enabled groups from the object itself upwards. A group with ignoreParentGroups still
// counts, but ends the walk after its own turn.
template <typename F>
void ForGroups(const GameObject& object, F&& f) {
    for (const GameObject* o = &object; o; o = o->Parent())
        for (auto* g : o->GetComponents<CanvasGroup>()) {
            if (!g->IsActiveAndEnabled())
                continue;
            f(*g);
            if (g->ignoreParentGroups)
                return;
        }
}
} // namespace

// Alphas multiply, so 0.5 inside 0.5 gives 0.25; with no group the result is 1.
float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float a = 1;
    ForGroups(object, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

// A single visited group that is not interactable is enough to refuse.
bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool ok = true;
    ForGroups(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& object) {
    bool ok = true;
    ForGroups(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

// ---------------------------------------------------------------- RectMask2D

Core::Rect RectMask2D::WorldRect() const {
    auto* rt = GetComponent<RectTransform>();
    if (!rt)
        return {};
    auto c = rt->GetWorldCorners();
    // Grows from the first corner to the smallest upright box around all corners, so a rotated
    // mask covers more than its own shape.
    Vector2 min{c[0].x, c[0].y}, max = min;
    for (auto& p : c) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    return Core::Rect::MinMax(min, max);
}

bool RectMask2D::IsInside(Vector3 world) const {
    return WorldRect().Contains(world.XY());
}

} // namespace Platform::Engine::UI
