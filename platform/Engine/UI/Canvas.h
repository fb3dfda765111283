#pragma once
// Canvases and what groups elements under them.
//   Canvas        the root of a tree of interface elements: overlay (drawn over everything, in screen
//                 pixels), camera (on a plane planeDistance in front of its world camera, filling the
//                 view) or world (placed like any object). Sorted by sorting layer, then order; a
//                 nested canvas sorts with its root canvas unless it overrides the sorting.
//   CanvasScaler  the root canvas's scale factor: a constant one, or scale with the screen size:
//                 factor = 2 ^ lerp(log2(screen w / reference w), log2(screen h / reference h), match)
//   CanvasGroup   alpha multiplied into the elements below it; interactable and blocksRaycasts, each
//                 also needing every group above unless ignoreParentGroups
//   RectMask2D    clips drawing and hits of the elements below it to its rectangle

#include "platform/Core/Event.h"
#include "platform/Core/Rect.h"
#include "platform/Core/Vector.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <string>

namespace Platform::Engine {
class Camera;
}

namespace Platform::Engine::UI {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera; // camera and world modes; the main camera when empty
    float planeDistance = 100;

    const std::string& SortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) { overrideSorting_ = value; }

    bool IsRootCanvas() const;
    Canvas& RootCanvas();
    // The canvas whose sorting this one takes: itself when root or overriding, else the one above.
    Canvas& SortingCanvas();
    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor);
    // The camera that sees this canvas (null for overlay, or when there is none).
    Camera* EventCamera() const;

    // A root canvas fits itself to the screen (and, in camera mode, to its camera's view); call after
    // moving the camera.
    void Refresh();
    // Screen pixels to a world point on this canvas's plane.
    Core::Vector3 ScreenToCanvasWorld(Core::Vector2 screen) const;
    uint64_t Sequence() const { return sequence_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1;
    uint64_t sequence_ = 0;
    Subscription screenChanged_;
};

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1; // constant pixel size
    Core::Vector2 referenceResolution{800, 600};
    float matchWidthOrHeight = 0;

    // The factor for a screen of that size.
    float FactorFor(Core::Vector2 screen) const;
    // Applies the factor to the canvas (call after a change of settings; screen changes apply by themselves).
    void Apply();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Products and conjunctions over the groups on and above `object` (stopping after one that ignores
    // its parents). Disabled groups count for nothing.
    static float EffectiveAlpha(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);
    static bool BlocksRaycasts(const GameObject& object);
};

class RectMask2D : public Component {
public:
    // The mask's rectangle in world space (axis-aligned; masks are not rotated).
    Core::Rect WorldRect() const;
    bool IsInside(Core::Vector3 world) const;
};

} // namespace Platform::Engine::UI
