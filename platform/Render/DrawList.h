#pragma once
// DrawList: what one camera (or the whole screen) shows, in draw order. The renderer draws it and the
// screen dump lists it, so both always agree.
//
//   DrawKind      a world sprite, line, skeleton or particle marker; an interface image, text or skeleton
//   PixelMap      an affine map from an object's local space into target pixels (x right, y down)
//   DrawItem      one item: its object and component, where it lands, its clip and colour
//   DrawRequest   the camera, the target size, the object layers drawn, whether overlay canvases come
//   BuildDrawList walks the loaded scenes and the canvases
//
// Order: world renderers and the camera's canvases (camera and world space) by sorting layer index,
// order in layer, farther z first, then creation; a sorting group draws its subtree at its own key.
// Overlay canvases come after everything, by sorting layer and order. Inside a canvas elements draw
// in hierarchy order (a parent before its children, earlier siblings first); a nested canvas that
// overrides sorting is sorted on its own.
// Visible: active, enabled, alpha above 0, and inside the target and every mask above it.
// An unknown sorting layer sorts as "Default" (with one console warning for each name).

#include "platform/Core/Color.h"
#include "platform/Core/Rect.h"
#include "platform/Core/Vector.h"
#include "platform/Render/Raster.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Engine {
class Application;
class Camera;
class Component;
class GameObject;
} // namespace Platform::Engine

namespace Platform::Render {

enum class DrawKind { Sprite, Line, Skeleton, Particles, UIImage, UIText, UISkeleton };

const char* NameOf(DrawKind kind);

struct PixelMap {
    Core::Vector2 origin; // where local (0, 0) lands
    Core::Vector2 axisX;  // one local unit along x
    Core::Vector2 axisY;  // one local unit along y (usually pointing down the image)

    Core::Vector2 operator()(Core::Vector2 local) const { return origin + axisX * local.x + axisY * local.y; }
    // The quad of a local rectangle (y up): its upper-left corner, then right and down.
    Quad QuadOf(const Core::Rect& r) const;
    // Pixels per local unit along x.
    float Scale() const { return axisX.Length(); }
};

struct DrawItem {
    DrawKind kind = DrawKind::Sprite;
    Engine::GameObject* object = nullptr;
    Engine::Component* component = nullptr;
    PixelMap map;         // the object's local space into pixels
    Core::Rect localRect; // the picture in local space (sprites: may be mirrored, negative size)
    PixelRect clip;       // target and masks
    PixelRect bounds;     // the pixels it may touch (before clipping)
    Core::Color color;    // tint, with canvas-group alpha and the disabled tint applied
    std::string key;      // sprite or skeleton key ("" for a plain panel)
    // The picture's own pixels (a catalogue PNG or a capture) and the part of them shown.
    std::shared_ptr<const Image> texture;
    Core::Vector2 uvMin{0, 0}, uvMax{1, 1};
    std::string label; // written inside (a key's last segment, a skeleton's animation and skin)
    // Interface images: the corner radius and the drop shadow's spread, in pixels (0: none).
    float cornerRadius = 0;
    float shadowSize = 0;
    // A skeleton with a picture: where the picture is drawn, posed by its animation.
    std::optional<Quad> pictureQuad;
    // Lines: points in pixels, their widths in pixels and colours along the line.
    std::vector<Core::Vector2> points;
    float startWidth = 0, endWidth = 0;
    Core::Color startColor, endColor;
    bool overlay = false; // on an overlay canvas
};

struct DrawRequest {
    Engine::Camera* camera = nullptr; // null: no world, only overlay canvases
    int width = 0, height = 0;        // target pixels
    uint32_t layerMask = 0xFFFFFFFFu; // object layers drawn (world and canvases)
    bool overlays = true;
};

std::vector<DrawItem> BuildDrawList(Engine::Application& app, const DrawRequest& request);

// The sorting-layer index of a name in the project's settings; an unknown name counts as "Default"
// and is warned about once.
int SortingLayerIndex(const std::string& name);

// The last segment of a key ("Sprites/Pots/Clay" -> "Clay").
std::string LastSegment(const std::string& key);

} // namespace Platform::Render
