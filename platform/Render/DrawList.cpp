/*
 * Turns the active scenes and canvases of an application into a flat list of draw items in pixel
 * coordinates, ordered from back to front. Builder first collects one entry for each world
 * renderer and each canvas, sorts these, and then expands them in that order: a renderer gives at
 * most one item, a canvas is walked as a tree. Mapper takes points from world or overlay space to
 * target pixels, where y runs down. Each item gets its map, rectangle, colour and texture first
 * and its bounds last, since posing and shadows change how far it reaches. Items that are fully
 * clear or outside their clip are dropped.
 */
#include "platform/Render/DrawList.h"

#include "platform/Engine/Application.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Layers.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/EventSystem.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Screen.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Media/Skeleton.h"
#include "platform/Render/LineRenderer.h"
#include "platform/Render/ParticleSystem.h"
#include "platform/Render/Renderer.h"
#include "platform/Render/SkeletonLook.h"
#include "platform/Render/SpriteLook.h"
#include "platform/Render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

namespace Platform::Render {

using Core::Vector2;
using Core::Vector3;
using Engine::Camera;
using Engine::GameObject;
using Engine::Transform;
namespace UI = Engine::UI;

const char* NameOf(DrawKind kind) {
    switch (kind) {
    case DrawKind::Sprite:
        return "Sprite";
    case DrawKind::Line:
        return "Line";
    case DrawKind::Skeleton:
        return "Skeleton";
    case DrawKind::Particles:
        return "Particles";
    case DrawKind::UIImage:
        return "Image";
    case DrawKind::UIText:
        return "Text";
    case DrawKind::UISkeleton:
        return "SkeletonGraphic";
    }
    // Reached by a value outside the named kinds. Without a default case above, a compiler can
    // warn when a new kind is left out of the switch.
    return "?";
}

// Local y runs up and the quad starts at its top-left corner, so the second edge takes the negated
// height. With origin (50, 50), axes (1, 0) and (0, -1), the rectangle {0, -10, 10, 10} starts at
// (50, 50) with edges (10, 0) and (0, 10). A negative width simply reverses the first edge, which
// mirrors the picture.
Quad PixelMap::QuadOf(const Core::Rect& r) const {
    Vector2 topLeft = (*this)({r.x, r.y + r.height});
    return {topLeft, axisX * r.width, axisY * -r.height};
}

int SortingLayerIndex(const std::string& name) {
    static std::unique_ptr<SortingLayerTable> table;
    const auto& names = Engine::Layers::SortingLayerNames();
    // The table is kept between calls and rebuilt when the list of layer names has changed. The
    // null test comes first because the first call has no table to compare with.
    if (!table || table->Names() != names)
        table = std::make_unique<SortingLayerTable>(names);
    return table->IndexOf(name);
}

// "Sprites/Cat" gives "Cat"; a key without a slash comes back whole, and one that ends in a slash
// gives an empty string.
std::string LastSegment(const std::string& key) {
    auto slash = key.find_last_of('/');
    return slash == std::string::npos ? key : key.substr(slash + 1);
}

namespace {

// A particle system's marker: this many pixels across.
constexpr float ParticleMarkerSize = 48;
// Caps the number of points a very wide particle shape can add to its item.
constexpr int MaxParticleMarkers = 64;

struct Mapper {
    // May be null, when a request draws overlays alone.
    const Camera* camera;
    float width, height;
    float screenWidth, screenHeight;

    Vector2 Map(Vector3 p, bool overlay) const {
        // Overlay points are already in screen units and are only rescaled. On a 1080 by 2340
        // screen drawn into 540 by 1170 pixels, (270, 585) becomes (135, 877.5).
        if (overlay || !camera)
            return {p.x / screenWidth * width, (1 - p.y / screenHeight) * height};
        // Viewport coordinates run from 0 to 1 with y up, hence the flip for pixel rows.
        Vector3 v = camera->WorldToViewportPoint(p);
        return {v.x * width, (1 - v.y) * height};
    }
    // Finds the map by sending the local origin and the two unit points through the full transform
    // and taking differences. That is exact for a mapping that keeps straight, even steps; under a
    // perspective view it would fit at those three points only.
    PixelMap Of(const Transform& t, bool overlay) const {
        Vector2 o = Map(t.TransformPoint({0, 0, 0}), overlay);
        return {o, Map(t.TransformPoint({1, 0, 0}), overlay) - o,
                Map(t.TransformPoint({0, 1, 0}), overlay) - o};
    }
    // Pixels per world unit (world and camera space).
    float WorldScale() const {
        // The orthographic size is half the height of the view in world units: 1170 pixels at size
        // 5 give 117 pixels per unit. A missing camera or a size of zero or less gives 1 instead
        // of a bad division.
        return camera && camera->orthographicSize > 0 ? height / (2 * camera->orthographicSize) : 1;
    }
};

PixelRect BoundsOf(std::initializer_list<Vector2> points) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (auto p : points) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    // Far outside the target counts as outside; keeps the conversion in range.
    auto clampInt = [](float v) { return static_cast<int>(std::clamp(v, -1e8f, 1e8f)); };
    // Rounds outwards so that partly touched pixels are included: x from 1.2 to 3.5 gives a left
    // edge of 1 and a width of 3. With no points at all the size comes out negative.
    int ix0 = clampInt(std::floor(x0)), iy0 = clampInt(std::floor(y0));
    return {ix0, iy0, clampInt(std::ceil(x1)) - ix0, clampInt(std::ceil(y1)) - iy0};
}

// All four corners are needed, since in a turned quad any of them can be the outermost.
PixelRect BoundsOf(const Quad& q) {
    return BoundsOf({q.At(0, 0), q.At(1, 0), q.At(0, 1), q.At(1, 1)});
}

// The rounded pixel rectangle of a mask.
PixelRect MaskClip(const UI::RectMask2D& mask, const Mapper& mapper, bool overlay) {
    Core::Rect r = mask.WorldRect();
    // Two opposite corners are enough for an upright rectangle. The flip of y swaps which is
    // higher, so the edges are sorted with min and max below.
    Vector2 a = mapper.Map({r.x, r.y, 0}, overlay), b = mapper.Map({r.XMax(), r.YMax(), 0}, overlay);
    // Rounds each edge to the nearest pixel rather than outwards, so masks that share an edge also
    // share its pixel: 10.4 to 20.6 becomes 10 to 21.
    int x0 = static_cast<int>(std::lround(std::min(a.x, b.x))),
        x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
    int y0 = static_cast<int>(std::lround(std::min(a.y, b.y))),
        y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
    return {x0, y0, x1 - x0, y1 - y0};
}

// One thing sorted as a whole: a world renderer, or a canvas with its elements.
struct Entry {
    bool overlay = false;
    // Sort levels, compared by DrawsBefore; a canvas gives a single level.
    std::vector<SortLevel> key;
    // Exactly one of this and the canvas is set, and Build picks the way to draw by testing this
    // one.
    Renderer* renderer = nullptr;
    UI::Canvas* canvas = nullptr;
};

// World renderers and camera canvases come before overlay canvases whatever their sorting layers
// say, so overlays end up on top.
bool EntryBefore(const Entry& a, const Entry& b) {
    if (a.overlay != b.overlay)
        return !a.overlay;
    return DrawsBefore(a.key, b.key);
}

class Builder {
public:
    Builder(Engine::Application& app, const DrawRequest& request)
        : app_(app), request_(request), mapper_{request.camera, static_cast<float>(request.width),
                                                static_cast<float>(request.height),
                                                UI::Screen::Of(app).Width(), UI::Screen::Of(app).Height()},
          target_{0, 0, request.width, request.height} {}

    // Moves the finished list out of the builder, so a Builder serves for one call.
    std::vector<DrawItem> Build() {
        std::vector<Entry> entries;
        if (request_.camera)
            CollectWorld(entries);
        CollectCanvases(entries);
        // Stable, so entries that compare equal keep the order they were collected in and the
        // picture does not change from one run to the next.
        std::stable_sort(entries.begin(), entries.end(), EntryBefore);
        for (const Entry& e : entries) {
            if (e.renderer)
                AddRenderer(*e.renderer);
            else
                AddCanvas(*e.canvas, e.overlay);
        }
        return std::move(items_);
    }

private:
    // Tests the bit of the object's layer: layer 5 is in a mask whose bit 5 (value 32) is set.
    bool InMask(const GameObject& o) const { return (request_.layerMask >> o.Layer()) & 1u; }

    void CollectWorld(std::vector<Entry>& entries) {
        // Guards against a scene that is listed twice, such as the persistent scene also being
        // among the loaded ones; its renderers would otherwise be drawn twice.
        std::set<const Engine::Scene*> seen;
        auto scenes = app_.Scenes().LoadedScenes();
        scenes.push_back(&app_.Scenes().PersistentScene());
        for (Engine::Scene* scene : scenes) {
            if (!scene || !seen.insert(scene).second)
                continue;
            for (GameObject* root : scene->RootObjects())
                CollectRenderers(*root, entries);
        }
    }

    void CollectRenderers(GameObject& o, std::vector<Entry>& entries) {
        // An inactive or dying object hides its whole subtree. The layer mask below is different:
        // it skips the object's own renderers, and the children are still visited.
        if (!o.ActiveInHierarchy() || o.IsDestroyPending())
            return;
        if (InMask(o))
            for (auto* r : o.GetComponents<Renderer>())
                if (r->IsEnabled() && Drawable(*r))
                    entries.push_back({false, DrawKeyOf(*r, SortingLayerIndex), r, nullptr});
        for (Transform* child : o.GetTransform().Children())
            CollectRenderers(child->GetGameObject(), entries);
    }

    // Decides by concrete type whether there is something to draw; a renderer type not listed here
    // is left out. AddRenderer relies on this, as it reads a sprite's value without testing for it
    // again.
    static bool Drawable(Renderer& r) {
        if (auto* s = dynamic_cast<SpriteRenderer*>(&r))
            return s->Sprite().has_value();
        if (auto* l = dynamic_cast<LineRenderer*>(&r))
            return l->PositionCount() >= 2;
        if (auto* p = dynamic_cast<ParticleSystem*>(&r))
            return p->IsPlaying();
        if (auto* k = dynamic_cast<Media::SkeletonAnimation*>(&r))
            return k->Skeleton().IsValid(); // a skeleton without data shows nothing
        return false;
    }

    void CollectCanvases(std::vector<Entry>& entries) {
        auto* events = UI::EventSystem::Find(app_);
        if (!events)
            return;
        for (UI::Canvas* c : events->SortedCanvases()) {
            // The render mode and camera are taken from the root canvas, while the sorting values
            // below come from the canvas itself, so a nested one can have its own place.
            UI::Canvas& root = c->RootCanvas();
            bool overlay = root.renderMode == UI::RenderMode::ScreenSpaceOverlay;
            // Overlay canvases need the request to ask for overlays; the others need a camera to
            // be seen through.
            if (overlay ? !request_.overlays : !request_.camera)
                continue;
            // A canvas tied to one camera is left out of requests for another camera.
            if (root.renderMode == UI::RenderMode::ScreenSpaceCamera && root.EventCamera() != request_.camera)
                continue;
            // The depth is fixed at 0 for overlays, so moving such a canvas along z does not
            // change its order.
            SortLevel level{SortingLayerIndex(c->SortingLayerName()), c->SortingOrder(),
                            overlay ? 0.0f : c->GetTransform().Position().z, c->Sequence()};
            entries.push_back({overlay, {level}, nullptr, c});
        }
    }

    // --- world renderers ---

    void AddRenderer(Renderer& r) {
        GameObject& o = r.GetGameObject();
        DrawItem item;
        item.object = &o;
        item.component = &r;
        item.clip = target_;
        item.map = mapper_.Of(o.GetTransform(), false);
        if (auto* s = dynamic_cast<SpriteRenderer*>(&r)) {
            const Sprite& sprite = *s->Sprite();
            Vector2 size = sprite.WorldSize();
            // The local origin is the pivot. A sprite 2 wide with its pivot at 0.25 starts at -0.5
            // and ends at 1.5.
            float left = -sprite.pivot.x * size.x, bottom = -sprite.pivot.y * size.y;
            Core::Rect rect{left, bottom, size.x, size.y};
            // Mirrors about the pivot by starting at the opposite side with a negative width: -0.5
            // to 1.5 becomes 0.5 down to -1.5.
            if (s->FlipX())
                rect.x = -left, rect.width = -size.x;
            if (s->FlipY())
                rect.y = -bottom, rect.height = -size.y;
            item.kind = DrawKind::Sprite;
            item.localRect = rect;
            const SpriteLook look = SpriteLook::Of(s->Material(), s->Color());
            item.color = look.tint;
            item.key = sprite.key;
            item.label = LastSegment(sprite.key);
            item.texture = sprite.pixels;
            // Pixels the sprite already holds win; the key is looked up only when there are none.
            if (!item.texture && !sprite.key.empty())
                item.texture = Sprite::FromKey(sprite.key).pixels;
            // The thickness counts texture pixels, so it is converted to local units: 4 pixels on
            // a 100 pixel texture drawn 2 units wide pad each side by 0.08.
            if (look.outlineThickness > 0 && item.texture && !item.texture->IsEmpty()) {
                // The outlined picture carries the tint; it grows by the outline on every side.
                const float padX = look.outlineThickness * std::abs(rect.width) / item.texture->Width();
                const float padY = look.outlineThickness * std::abs(rect.height) / item.texture->Height();
                // Replaces the texture after the padding was worked out, since that needs the size
                // of the plain picture.
                item.texture = OutlinedPicture(item.texture, look);
                // White keeps the tint from being applied twice. Zero alpha is carried over so
                // that a fully clear sprite is still dropped at the end.
                item.color = Core::Color::White().WithAlpha(look.tint.a > 0 ? 1.0f : 0.0f);
                // A flipped rectangle has to grow the other way: x 0.5 with width -2 and padding
                // 0.1 becomes x 0.6 with width -2.2.
                rect.x -= rect.width >= 0 ? padX : -padX;
                rect.width += rect.width >= 0 ? 2 * padX : -2 * padX;
                rect.y -= rect.height >= 0 ? padY : -padY;
                rect.height += rect.height >= 0 ? 2 * padY : -2 * padY;
                item.localRect = rect;
            }
            item.bounds = BoundsOf(item.map.QuadOf(rect));
        } else if (auto* l = dynamic_cast<LineRenderer*>(&r)) {
            item.kind = DrawKind::Line;
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (const Vector3& p : l->WorldPositions()) {
                Vector2 q = mapper_.Map(p, false);
                item.points.push_back(q);
                x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x),
                y1 = std::max(y1, q.y);
            }
            float scale = mapper_.WorldScale();
            item.startWidth = l->StartWidth() * scale;
            item.endWidth = l->EndWidth() * scale;
            item.startColor = l->StartColor();
            item.endColor = l->EndColor();
            item.color = l->StartColor();
            // Half of the wider end plus one spare pixel, so the line's thickness stays inside the
            // bounds and not just its centre points.
            float half = std::max(item.startWidth, item.endWidth) / 2 + 1;
            item.bounds = BoundsOf({{x0 - half, y0 - half}, {x1 + half, y1 + half}});
        } else if (auto* p = dynamic_cast<ParticleSystem*>(&r)) {
            item.kind = DrawKind::Particles;
            item.color = Core::Color::White();
            item.label = "particles";
            // One marker per whole unit of the shape's width, evenly along it (one at least).
            const float width = std::abs(p->ShapeScale().x);
            // A width of 3.4 gives 3 markers and one of 0.2 still gives 1.
            const int markers = std::clamp(static_cast<int>(std::lround(width)), 1, MaxParticleMarkers);
            const Vector2 c = item.map.origin;
            float h = ParticleMarkerSize / 2;
            Vector2 lo = c, hi = c;
            item.points.clear();
            for (int i = 0; i < markers; ++i) {
                // Three markers on a width of 3 land at -1.5, 0 and 1.5. The single marker is
                // handled apart because the division would be by zero.
                const float along = markers == 1 ? 0 : width * (static_cast<float>(i) / (markers - 1) - 0.5f);
                const Vector2 at = item.map({along, 0});
                item.points.push_back(at);
                lo = {std::min(lo.x, at.x), std::min(lo.y, at.y)};
                hi = {std::max(hi.x, at.x), std::max(hi.y, at.y)};
            }
            // The margin is half a marker in target pixels; markers do not grow with the camera's
            // zoom.
            item.bounds = BoundsOf({{lo.x - h, lo.y - h}, {hi.x + h, hi.y + h}});
        } else if (auto* k = dynamic_cast<Media::SkeletonAnimation*>(&r)) {
            const auto& skeleton = k->Skeleton();
            item.kind = DrawKind::Skeleton;
            // A world skeleton gets a square of one local unit around its origin as its rectangle.
            item.localRect = {-0.5f, -0.5f, 1, 1};
            item.color = skeleton.Color();
            item.key = skeleton.DataKey();
            item.label = SkeletonLabel(skeleton);
            // Needs the map, rectangle and colour set above, and has to run before the bounds,
            // which include the posed picture.
            ApplySkeletonLook(item, skeleton);
            item.bounds = ItemBounds(item);
        }
        // Tested last, because the pose's tint may have brought the alpha down to zero.
        if (item.color.a <= 0 || PixelRect::Intersect(item.bounds, item.clip).IsEmpty())
            return;
        items_.push_back(std::move(item));
    }

    // A skeleton with a picture draws it, posed by what plays, in `pictureQuad` (its rectangle and map
    // stay the element's, as the dump shows them).
    static void ApplySkeletonLook(DrawItem& item, const Media::SkeletonInstance& skeleton) {
        if (!skeleton.Data())
            return;
        // Without a picture the item keeps its plain colour and rectangle and gets no pictureQuad.
        item.texture = SkeletonPictureImage(skeleton.DataKey());
        if (!item.texture)
            return;
        const Core::Rect r = FitPicture(item.localRect, *item.texture);
        const SkeletonPose pose = PoseOf(skeleton);
        item.color = {item.color.r * pose.tint.r, item.color.g * pose.tint.g, item.color.b * pose.tint.b,
                      item.color.a * pose.tint.a};
        // Local p -> feet + R(tilt) S (p - feet) + lift, then the item's own map.
        const Vector2 feet{r.x + r.width / 2, r.y};
        const float c = std::cos(pose.tilt), s = std::sin(pose.tilt);
        const float a00 = c * pose.scale.x, a01 = -s * pose.scale.y, a10 = s * pose.scale.x,
                    a11 = c * pose.scale.y;
        // Folds the pose into one matrix and this offset. With no tilt, a y scale of 0.5, feet at
        // y -0.5, height 2 and lift 0.1, the offset is -0.5 + 0.25 + 0.2 = -0.05, and the feet
        // land at -0.3, which is 0.2 higher.
        const Vector2 b{feet.x - (a00 * feet.x + a01 * feet.y),
                        feet.y - (a10 * feet.x + a11 * feet.y) + pose.lift * std::abs(r.height)};
        const PixelMap m = item.map;
        // Chains the pose and the item's map: the offset gives the new origin, and each column of
        // the pose matrix is expressed in the map's axes.
        const PixelMap posed{m(b), m.axisX * a00 + m.axisY * a10, m.axisX * a01 + m.axisY * a11};
        item.pictureQuad = posed.QuadOf(r);
    }

    static bool IsPressable(const UI::Selectable* s) {
        // A null pointer fails both casts, so an image without an owner counts as not pressable.
        return dynamic_cast<const UI::Button*>(s) || dynamic_cast<const UI::Toggle*>(s);
    }

    static void RoundCorners(DrawItem& item, const UI::Image& image) {
        float radius = 0;
        const float shadow = image.shadowSize;
        // A radius set on the image wins, even a zero that keeps the corners square. The automatic
        // pill is for plain, small buttons and toggles, so the item's texture and key must be
        // filled in before this runs.
        if (image.cornerRadius) {
            radius = *image.cornerRadius;
        } else if (IsPressable(UI::Selectable::OwnerOf(image)) && !item.texture && item.key.empty() &&
                   image.type == UI::Image::Type::Simple &&
                   std::min(std::abs(item.localRect.width), std::abs(item.localRect.height)) <=
                       UI::Image::AutomaticPillMaxSide) {
            radius = UI::Image::Pill;
        }
        const float scale = item.map.Scale();
        // Converts to pixels, so a radius of 12 at scale 0.5 becomes 6. Zero, negative, infinite
        // or undefined values give square corners, and the cap keeps later arithmetic in range.
        item.cornerRadius = std::isfinite(radius) && radius > 0 ? std::min(radius * scale, 1e6f) : 0;
        item.shadowSize = std::isfinite(shadow) && shadow > 0 ? std::min(shadow * scale, 4096.0f) : 0;
    }

    // The element's rectangle and, for a posed picture or a shadow, where those go.
    static PixelRect ItemBounds(const DrawItem& item) {
        PixelRect b = BoundsOf(item.map.QuadOf(item.localRect));
        if (item.shadowSize > 0) {
            // A shadow of 10 pixels gives a margin of 11 on each side and 5 more below, as pixel
            // rows run down.
            int s = static_cast<int>(std::ceil(item.shadowSize)) + 1;
            return {b.x - s, b.y - s, b.width + 2 * s, b.height + 2 * s + s / 2};
        }
        if (!item.pictureQuad)
            return b;
        // Joins both rectangles, because a lifted or tilted picture can leave the element's own.
        PixelRect p = BoundsOf(*item.pictureQuad);
        int x0 = std::min(b.x, p.x), y0 = std::min(b.y, p.y);
        return {x0, y0, std::max(b.Right(), p.Right()) - x0, std::max(b.Bottom(), p.Bottom()) - y0};
    }

    // Names what is playing, or the data key's last part when nothing is, followed by the skin:
    // "walk, red" or just "Cat".
    static std::string SkeletonLabel(const Media::SkeletonInstance& skeleton) {
        std::string animation;
        if (auto entry = skeleton.AnimationState().GetCurrent(0))
            animation = entry->animation;
        std::string label = animation.empty() ? LastSegment(skeleton.DataKey()) : animation;
        if (!skeleton.SkinName().empty())
            label += ", " + skeleton.SkinName();
        return label;
    }

    // --- canvases ---

    void AddCanvas(UI::Canvas& canvas, bool overlay) {
        GameObject& o = canvas.GetGameObject();
        PixelRect clip = target_;
        // The walk starts at the canvas, so masks on objects above a nested canvas have to be
        // gathered here. One on the canvas object itself is applied by Walk.
        for (GameObject* a = o.Parent(); a; a = a->Parent())
            if (auto* mask = a->GetComponent<UI::RectMask2D>(); mask && mask->IsActiveAndEnabled())
                clip = PixelRect::Intersect(clip, MaskClip(*mask, mapper_, overlay));
        Walk(o, canvas, overlay, clip);
    }

    // Visits parents before children and siblings in order, so later elements are drawn over
    // earlier ones. The clip is passed by value: a mask narrows it for its own subtree and leaves
    // the siblings alone.
    void Walk(GameObject& o, const UI::Canvas& canvas, bool overlay, PixelRect clip) {
        if (!o.ActiveInHierarchy() || o.IsDestroyPending())
            return;
        // The starting canvas is exempt; otherwise one that overrides sorting would return here at
        // once and draw nothing.
        if (&o != &canvas.GetGameObject())
            if (auto* nested = o.GetComponent<UI::Canvas>();
                nested && nested->IsActiveAndEnabled() && nested->OverrideSorting())
                return; // drawn at its own place in the order
        if (auto* mask = o.GetComponent<UI::RectMask2D>(); mask && mask->IsActiveAndEnabled())
            clip = PixelRect::Intersect(clip, MaskClip(*mask, mapper_, overlay));
        // The request's layer mask applies to canvases seen through a camera, not to overlays. An
        // element it leaves out still has its children visited.
        if (!clip.IsEmpty() && (overlay || InMask(o)))
            AddElements(o, overlay, clip);
        if (clip.IsEmpty())
            return;
        for (Transform* child : o.GetTransform().Children())
            Walk(child->GetGameObject(), canvas, overlay, clip);
    }

    void AddElements(GameObject& o, bool overlay, PixelRect clip) {
        if (!o.GetComponent<UI::RectTransform>())
            return;
        for (auto& c : o.Components()) {
            if (!c->IsActiveAndEnabled() || c->IsDestroyPending())
                continue;
            DrawItem item;
            item.object = &o;
            item.component = c.get();
            item.clip = clip;
            item.overlay = overlay;
            item.map = mapper_.Of(o.GetTransform(), overlay);
            const auto& rt = *o.GetComponent<UI::RectTransform>();
            if (auto* image = dynamic_cast<UI::Image*>(c.get())) {
                item.kind = DrawKind::UIImage;
                item.localRect = image->DrawRect();
                item.color = image->DrawColor();
                item.key = image->spriteKey;
                item.label = LastSegment(image->spriteKey);
                // Pixels set on the image come before its key. With neither, the item has no
                // texture and is a plain panel in its colour.
                if (image->SpritePixels())
                    item.texture = image->SpritePixels();
                else if (!image->spriteKey.empty())
                    item.texture = Sprite::FromKey(image->spriteKey).pixels;
                RoundCorners(item, *image);
            } else if (auto* text = dynamic_cast<UI::Text*>(c.get())) {
                // A text that shows no characters, whether empty or not yet revealed, adds no
                // item.
                if (text->VisibleCharacterCount() == 0)
                    continue;
                item.kind = DrawKind::UIText;
                item.localRect = rt.LocalRect();
                item.color = text->DrawColor();
            } else if (auto* skeleton = dynamic_cast<Media::SkeletonGraphic*>(c.get());
                       skeleton && skeleton->Skeleton().IsValid()) {
                item.kind = DrawKind::UISkeleton;
                item.localRect = rt.LocalRect();
                item.color = skeleton->Skeleton().Color();
                // Fades the skeleton with the canvas groups that apply to it: a colour alpha of
                // 0.8 under a group alpha of 0.5 gives 0.4.
                item.color.a *= UI::CanvasGroup::EffectiveAlpha(o);
                item.key = skeleton->Skeleton().DataKey();
                item.label = SkeletonLabel(skeleton->Skeleton());
                ApplySkeletonLook(item, skeleton->Skeleton());
            } else {
                continue;
            }
            // Comes after corners, shadow and pose, all of which are settled by now and two of
            // which widen the bounds.
            item.bounds = ItemBounds(item);
            if (item.color.a <= 0 || PixelRect::Intersect(item.bounds, clip).IsEmpty())
                continue;
            items_.push_back(std::move(item));
        }
    }

    Engine::Application& app_;
    // Refers to the caller's request, which must outlive the builder.
    const DrawRequest& request_;
    Mapper mapper_;
    // The whole target in pixels; every item's clip starts from it and can only shrink.
    PixelRect target_;
    std::vector<DrawItem> items_;
};

} // namespace

std::vector<DrawItem> BuildDrawList(Engine::Application& app, const DrawRequest& request) {
    // A target without area gives an empty list before anything is collected, so the builder can
    // count on a positive width and height.
    if (request.width <= 0 || request.height <= 0)
        return {};
    return Builder(app, request).Build();
}

} // namespace Platform::Render
