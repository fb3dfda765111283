/*
 * Keeps a list of enabled cameras for each application and converts points between screen,
 * viewport and world space. OnEnable and OnDisable maintain the list that the main-camera search
 * walks, so the camera enabled earliest wins among those that match. Conversions between screen
 * and world go through viewport space, and PixelSize decides whether the off-screen target or the
 * screen sets their scale.
 */
#include "platform/Engine/Camera.h"

#include "platform/Engine/AppState.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/EventSystem.h"
#include "platform/Engine/UI/Screen.h"

#include <algorithm>

namespace Platform::Engine {

using Core::Vector2;
using Core::Vector3;

namespace {
struct Cameras {
    std::vector<Ref<Camera>> enabled; // in the order they were enabled
};
} // namespace

Camera* Camera::Main() {
    auto* app = Application::TryCurrent();
    return app ? MainOf(*app) : nullptr;
}

Camera* Camera::MainOf(Application& app) {
    // A Ref reads empty once its camera is destroyed, so that is tested before the camera is used.
    for (auto& c : AppState<Cameras>(app).enabled)
        if (c && c->GetGameObject().CompareTag(MainCameraTag) && c->IsActiveAndEnabled())
            return c.Get();
    return nullptr;
}

void Camera::OnEnable() {
    AppState<Cameras>(App()).enabled.emplace_back(this);
}

void Camera::OnDisable() {
    auto* cameras = FindAppState<Cameras>(App());
    if (!cameras)
        return;
    // Sweeps out refs that have gone empty along with this camera.
    std::erase_if(cameras->enabled, [this](const Ref<Camera>& c) { return !c || c.Get() == this; });
}

Vector2 Camera::PixelSize() const {
    if (targetSize_)
        return *targetSize_;
    const auto& s = UI::Screen::Of(App());
    return {s.Width(), s.Height()};
}

float Camera::Aspect() const {
    Vector2 s = PixelSize();
    // A height of zero gives a square view and avoids the division.
    return s.y > 0 ? s.x / s.y : 1.0f;
}

void Camera::SetTargetSize(std::optional<Vector2> size) {
    if (size == targetSize_)
        return;
    // Stored before the refresh, so that layout code asking for PixelSize gets the new size.
    targetSize_ = size;
    auto* events = UI::EventSystem::Find(App());
    if (!events)
        return;
    for (UI::Canvas* c : events->SortedCanvases())
        if (c->IsRootCanvas() && c->renderMode == UI::RenderMode::ScreenSpaceCamera &&
            c->EventCamera() == this)
            c->Refresh();
}

// The old size is read before the body replaces it, so nested scopes unwind correctly. The camera
// must outlive the scope.
CameraTargetScope::CameraTargetScope(Camera& camera, Vector2 size)
    : camera_(camera), previous_(camera.TargetSize()) {
    camera_.SetTargetSize(size);
}

CameraTargetScope::~CameraTargetScope() {
    camera_.SetTargetSize(previous_);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const Transform& t = GetTransform();
    auto rot = t.Rotation();
    // With orthographicSize 5 and aspect 2 the view is 20 by 10 units, so viewport (1, 0.5) lies
    // 10 units to the camera's right.
    float h = orthographicSize * 2, w = h * Aspect();
    return t.Position() + rot * Vector3{(v.x - 0.5f) * w, (v.y - 0.5f) * h, v.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform& t = GetTransform();
    Vector3 local = t.Rotation().Inverse() * (world - t.Position());
    float h = orthographicSize * 2, w = h * Aspect();
    // A view of zero width or height maps to the centre, 0.5.
    return {w != 0 ? local.x / w + 0.5f : 0.5f, h != 0 ? local.y / h + 0.5f : 0.5f, local.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 p) const {
    Vector2 s = PixelSize();
    return {s.x > 0 ? p.x / s.x : 0, s.y > 0 ? p.y / s.y : 0, p.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Vector2 s = PixelSize();
    return {v.x * s.x, v.y * s.y, v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    Vector3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    return Ray{origin, (GetTransform().Rotation() * Vector3{0, 0, 1}).Normalized()};
}

} // namespace Platform::Engine
