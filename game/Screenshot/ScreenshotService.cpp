/*
 * Queues capture requests and runs them together at the end of the frame. Capture checks the sizes
 * and stores the request, RunPending empties the queue, and Take renders each request from the
 * main camera through Captures. What a render changes in the scene (parent canvas, layers, culling
 * mask, post-processing) is held by scope objects whose destructors put it back even when
 * something throws, so their nesting order matters. An object capture with a known layout is
 * handed to an instance of that layout, which is then rendered in a second pass.
 */
#include "game/Screenshot/ScreenshotService.h"

#include "game/Screenshot/ShareLayoutCoordinator.h"
#include "game/Telemetry/IBackend.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Layers.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Screen.h"
#include "platform/Render/Image.h"
#include "platform/Render/PostProcessing.h"
#include "platform/Render/ScreenRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

namespace Orvane::Tessary::Screenshot {

namespace Engine = Platform::Engine;
namespace Render = Platform::Render;
namespace UI = Platform::Engine::UI;
using Platform::Core::Vector2;
using Platform::Core::Vector3;

namespace {

constexpr const char* Category = "Screenshot.Service";

// Looks up the layer that isolates a target. A negative index has to stop here, because callers
// shift 1u by the result and a negative shift is undefined.
int HiddenLayer() {
    int layer = Engine::Layers::NameToLayer(ScreenshotService::TransparentCaptureLayer);
    if (layer < 0)
        throw std::runtime_error(std::string("The object layer \"") +
                                 ScreenshotService::TransparentCaptureLayer +
                                 "\" is not in the project's layers");
    return layer;
}

// A size the capture uses: whole pixels, one to the largest image a side.
void CheckSize(Vector2 size, const char* what) {
    // The finite test comes first because comparisons with NaN are false and would let it pass.
    // The lower bound looks at whole pixels, so 0.9 is refused and 1.9 counts as 1; the upper
    // bound looks at the unrounded value.
    auto bad = [](float v) { return !std::isfinite(v) || std::floor(v) < 1 || v > Render::Image::MaxSide; };
    if (bad(size.x) || bad(size.y))
        throw std::invalid_argument(std::string("The capture's ") + what + " (" + std::to_string(size.x) +
                                    " x " + std::to_string(size.y) + ") must be 1 to " +
                                    std::to_string(Render::Image::MaxSide) + " pixels a side");
}

// Drops the fraction toward zero, so 2.7 gives 2 and -2.7 gives -2, where floor would give -3.
int Whole(float v) {
    return static_cast<int>(std::trunc(v));
}

// Says once per capture that a read reaches past the render.
class CutWarning {
public:
    explicit CutWarning(Telemetry::IBackend& telemetry) : telemetry_(telemetry) {}
    void Check(int x, int bottom, int width, int height, const ScreenshotService::Resolution& base) {
        // Touching the edge still counts as inside: in a render 1000 wide, x 800 with width 200
        // ends at 1000 and passes, while x 801 warns.
        if (warned_ || (x >= 0 && bottom >= 0 && x + width <= base.width && bottom + height <= base.height))
            return;
        warned_ = true;
        telemetry_.LogMessage("A capture of " + std::to_string(width) + " x " + std::to_string(height) +
                                  " at (" + std::to_string(x) + ", " + std::to_string(bottom) +
                                  ") reaches past the " + std::to_string(base.width) + " x " +
                                  std::to_string(base.height) + " render; the part outside it is transparent",
                              Telemetry::LogLevel::Warning);
    }

private:
    Telemetry::IBackend& telemetry_;
    bool warned_ = false;
};

// The camera limited to one layer mask until the scope ends.
class MaskScope {
public:
    // The old mask is saved in the initializer list, before the body overwrites it.
    MaskScope(Engine::Camera& camera, uint32_t mask) : camera_(camera), previous_(camera.cullingMask) {
        camera.cullingMask = mask;
    }
    ~MaskScope() { camera_.cullingMask = previous_; }
    // A copy would restore the mask a second time, at the wrong moment; the other scopes forbid
    // copying for the same reason.
    MaskScope(const MaskScope&) = delete;
    MaskScope& operator=(const MaskScope&) = delete;

private:
    Engine::Camera& camera_;
    uint32_t previous_;
};

// The camera's post-processing off until the scope ends.
class PostProcessingOff {
public:
    // A camera without the component leaves settings_ empty, and both constructor and destructor
    // then do nothing.
    explicit PostProcessingOff(Engine::Camera& camera)
        : settings_(camera.GetComponent<Render::CameraPostProcessing>()) {
        if (auto* s = settings_.Get()) {
            previous_ = s->RenderPostProcessing();
            s->SetRenderPostProcessing(false);
        }
    }
    ~PostProcessingOff() {
        if (auto* s = settings_.Get())
            s->SetRenderPostProcessing(previous_);
    }
    PostProcessingOff(const PostProcessingOff&) = delete;
    PostProcessingOff& operator=(const PostProcessingOff&) = delete;

private:
    Engine::Ref<Render::CameraPostProcessing> settings_;
    bool previous_ = true;
};

// Every object of a tree on one layer until the scope ends.
class LayerScope {
public:
    // Collects the whole tree before changing any layer. Each object's own layer is kept, since a
    // tree may mix several and one shared value could not restore them.
    LayerScope(Engine::GameObject& root, int layer) {
        Collect(root);
        for (auto& [object, previous] : layers_)
            object->SetLayer(layer);
    }
    ~LayerScope() {
        // Objects whose reference has become empty in the meantime are skipped.
        for (auto& [object, previous] : layers_)
            if (object)
                object->SetLayer(previous);
    }
    LayerScope(const LayerScope&) = delete;
    LayerScope& operator=(const LayerScope&) = delete;

private:
    // Goes depth first, a parent before its children, with one level of recursion per level of the
    // tree.
    void Collect(Engine::GameObject& o) {
        layers_.emplace_back(Engine::Ref<Engine::GameObject>(&o), o.Layer());
        for (Engine::Transform* child : o.GetTransform().Children())
            Collect(child->GetGameObject());
    }
    std::vector<std::pair<Engine::Ref<Engine::GameObject>, int>> layers_;
};

// An object destroyed (at the end of the frame) when the scope ends.
class DestroyAtEnd {
public:
    // Holding the object in a scope also covers the exits by exception, such as a layout without a
    // coordinator.
    explicit DestroyAtEnd(Engine::GameObject& o) : object_(&o) {}
    ~DestroyAtEnd() {
        if (auto* o = object_.Get())
            o->Destroy();
    }
    DestroyAtEnd(const DestroyAtEnd&) = delete;
    DestroyAtEnd& operator=(const DestroyAtEnd&) = delete;

private:
    Engine::Ref<Engine::GameObject> object_;
};

// Where an object sits: its parent, its index among its siblings and its rectangle.
struct Placement {
    // Empty for a root object, so Restore passes null and makes it a root again.
    Engine::Ref<Engine::GameObject> parent;
    size_t siblingIndex = 0;
    // False when the object has no RectTransform; Apply then uses the plain local position.
    bool hasRect = false;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vector3 localPosition;
    Platform::Core::Quaternion localRotation;
    Vector3 localScale;

    static Placement Of(Engine::GameObject& o) {
        Placement p;
        p.parent = o.Parent();
        p.siblingIndex = o.GetTransform().GetSiblingIndex();
        const Engine::Transform& t = o.GetTransform();
        p.localPosition = t.LocalPosition();
        p.localRotation = t.LocalRotation();
        p.localScale = t.LocalScale();
        if (auto* rt = o.GetComponent<UI::RectTransform>()) {
            p.hasRect = true;
            p.anchorMin = rt->AnchorMin();
            p.anchorMax = rt->AnchorMax();
            p.pivot = rt->Pivot();
            p.anchoredPosition = rt->AnchoredPosition();
            p.sizeDelta = rt->SizeDelta();
        }
        return p;
    }

    // Puts `o` under `newParent` (null: a root) with the remembered rectangle.
    void Apply(Engine::GameObject& o, Engine::GameObject* newParent) const {
        auto* rt = o.GetComponent<UI::RectTransform>();
        auto* parentRect = newParent ? newParent->GetComponent<UI::RectTransform>() : nullptr;
        // The rectangle's own SetParent is used only when both sides have a RectTransform. Local
        // values that reparenting changes do not matter, as the lines below set them again.
        if (rt && parentRect)
            rt->SetParent(parentRect);
        else
            o.GetTransform().SetParent(newParent ? &newParent->GetTransform() : nullptr, false);
        Engine::Transform& t = o.GetTransform();
        if (rt && hasRect) {
            rt->SetAnchors(anchorMin, anchorMax);
            rt->SetPivot(pivot);
            rt->SetSizeDelta(sizeDelta);
            rt->SetAnchoredPosition(anchoredPosition);
            rt->Apply();
            // Only z comes from the remembered position. x and y stay as the rectangle left them,
            // because they depend on the new parent and the old ones may not fit it.
            t.SetLocalPosition({t.LocalPosition().x, t.LocalPosition().y, localPosition.z});
        } else {
            t.SetLocalPosition(localPosition);
        }
        t.SetLocalRotation(localRotation);
        t.SetLocalScale(localScale);
    }
    void Restore(Engine::GameObject& o) const {
        Apply(o, parent.Get());
        // The index counts among the siblings of the original parent, so it can be set only after
        // the object is back there.
        o.GetTransform().SetSiblingIndex(siblingIndex);
    }
};

// The target moved under a camera-space copy of its canvas until the scope ends.
class TemporaryCanvas {
public:
    // The placement is recorded in the initializer list, before the body moves the target. Member
    // order matters here: target_, then placement_.
    TemporaryCanvas(Engine::GameObject& target, const UI::Canvas& source, Engine::Camera& camera, int layer)
        : target_(&target), placement_(Placement::Of(target)) {
        Engine::GameObject& o = target.GetScene().CreateGameObject(ScreenshotService::TemporaryCanvasName);
        object_ = &o;
        o.SetLayer(layer);
        auto& canvas = o.AddComponent<UI::Canvas>();
        // The source may be a nested canvas, so the settings are taken from its root. The
        // const_cast serves only the RootCanvas call; the result is held as const.
        const UI::Canvas& root = const_cast<UI::Canvas&>(source).RootCanvas();
        canvas.renderMode = UI::RenderMode::ScreenSpaceCamera;
        canvas.worldCamera = &camera;
        canvas.planeDistance = root.planeDistance;
        canvas.SetSortingLayerName(root.SortingLayerName());
        canvas.SetSortingOrder(root.SortingOrder());
        canvas.SetOverrideSorting(root.OverrideSorting());
        if (auto* scaler = root.GetComponent<UI::CanvasScaler>()) {
            auto& copy = o.AddComponent<UI::CanvasScaler>();
            copy.uiScaleMode = scaler->uiScaleMode;
            copy.scaleFactor = scaler->scaleFactor;
            copy.referenceResolution = scaler->referenceResolution;
            copy.matchWidthOrHeight = scaler->matchWidthOrHeight;
        }
        // Refreshed before the target goes in, because the target's rectangle is then applied
        // against this canvas.
        canvas.Refresh();
        placement_.Apply(target, &o);
    }
    // The target returns to its old parent first, so it is no longer a child of the temporary
    // canvas when that is destroyed.
    ~TemporaryCanvas() {
        if (auto* t = target_.Get())
            placement_.Restore(*t);
        if (auto* o = object_.Get())
            o->Destroy();
    }
    TemporaryCanvas(const TemporaryCanvas&) = delete;
    TemporaryCanvas& operator=(const TemporaryCanvas&) = delete;

private:
    Engine::Ref<Engine::GameObject> target_;
    Placement placement_;
    Engine::Ref<Engine::GameObject> object_;
};

// The captures themselves, on one main camera.
class Captures {
public:
    Captures(Engine::Camera& camera, ScreenshotService::Resolution base, Telemetry::IBackend& telemetry)
        : camera_(camera), base_(base), cut_(telemetry) {}

    // The render of the camera as it stands, post-processing off.
    Render::Image RenderOnce(bool transparent) {
        PostProcessingOff off(camera_);
        Platform::Core::Color clear = transparent ? Platform::Core::Color::Clear() : camera_.backgroundColor;
        // An opaque capture must not inherit a partly transparent background colour, so its alpha
        // is forced to 1.
        if (!transparent)
            clear.a = 1;
        // Passes the camera's current mask, which is how an enclosing MaskScope limits what is
        // drawn.
        return Render::RenderCamera(camera_, base_.width, base_.height, camera_.cullingMask, clear);
    }

    // The rectangle with its lower-left corner at `position` (y up from the bottom).
    IScreenshotService::Image Screen(Vector2 position, Vector2 size, bool transparent) {
        Render::Image render = RenderOnce(transparent);
        // Position and size are cut to whole pixels separately: x 10.9 with width 100.9 reads 100
        // pixels from 10.
        return Read(render, Whole(position.x), Whole(position.y), Whole(size.x), Whole(size.y));
    }

    // Renders one layer, centred, on a transparent background. An empty name leaves the mask alone
    // and gives an opaque render.
    IScreenshotService::Image Layer(const std::string& layerName, Vector2 size) {
        std::optional<MaskScope> mask;
        if (!layerName.empty()) {
            int layer = Engine::Layers::NameToLayer(layerName);
            // An unknown layer gives mask 0, so nothing is drawn rather than everything.
            mask.emplace(camera_, layer < 0 ? 0u : 1u << layer);
        }
        // A 1080 x 1080 size in a 1920 x 1080 render starts at (420, 0). A size larger than the
        // render gives a negative start, which CutWarning reports.
        Vector2 position{(base_.width - size.x) / 2, (base_.height - size.y) / 2};
        return Screen(position, size, !layerName.empty());
    }

    // The rectangle of `size` round the target's place in the view, moved by `offset`; x and y
    // count from the render's upper-left corner and are kept inside it where the size allows.
    IScreenshotService::Image Object(Engine::GameObject& target, Vector2 offset, Vector2 size,
                                     bool transparent) {
        // The view and its camera-space canvases as the render will have them.
        Engine::CameraTargetScope scope(camera_,
                                        {static_cast<float>(base_.width), static_cast<float>(base_.height)});
        Vector3 v = camera_.WorldToViewportPoint(target.GetTransform().Position());
        float x = offset.x + std::trunc(v.x * base_.width) - size.x / 2;
        // Viewport y grows upward, so it is flipped to count from the top. In a 1000 x 800 render,
        // a target at (0.5, 0.25) with size 200 x 100 and no offset gets x 500 - 100 = 400 and y
        // 600 - 50 = 550.
        float yFromTop = offset.y + std::trunc((1 - v.y) * base_.height) - size.y / 2;
        // An extent as large as the render starts at 0; this also keeps std::clamp from getting an
        // upper bound below its lower one, which is undefined. Otherwise 950 with extent 200 and
        // limit 1000 becomes 800.
        auto keepInside = [](float value, float extent, int limit) {
            return extent >= limit ? 0.0f : std::clamp(value, 0.0f, limit - extent);
        };
        x = keepInside(x, size.x, base_.width);
        yFromTop = keepInside(yFromTop, size.y, base_.height);
        int w = static_cast<int>(std::floor(size.x)), h = static_cast<int>(std::floor(size.y));
        int left = static_cast<int>(std::floor(x)), top = static_cast<int>(std::floor(yFromTop));
        Render::Image render = RenderOnce(transparent);
        // Turns the top edge back into a bottom edge for reading: with height 800, top 550 and h
        // 100 the bottom is 150. A taller h than the render makes it negative.
        return Read(render, left, base_.height - top - h, w, h);
    }

private:
    // Every capture reads its pixels here, so the bounds check sees each rectangle; the warning is
    // given once per Captures object.
    IScreenshotService::Image Read(const Render::Image& render, int x, int bottom, int w, int h) {
        cut_.Check(x, bottom, w, h, base_);
        return std::make_shared<const Render::Image>(
            Render::ReadPixels(render, {static_cast<float>(x), static_cast<float>(bottom),
                                        static_cast<float>(w), static_cast<float>(h)}));
    }

    Engine::Camera& camera_;
    ScreenshotService::Resolution base_;
    CutWarning cut_;
};

} // namespace

void ScreenshotService::InjectDependencies(std::shared_ptr<Telemetry::IBackend> telemetry) {
    telemetry_ = std::move(telemetry);
}

void ScreenshotService::InstallBindings(Platform::DI::Container& container) {
    container.Bind<IScreenshotService>().FromInstance(Engine::NonOwning<IScreenshotService>(*this));
}

// Returns the first layout of that name, or null for an empty or unknown one. The pointer refers
// into availableLayouts and holds only while that list is unchanged.
const ShareLayout* ScreenshotService::FindLayout(const std::string& name) const {
    if (name.empty())
        return nullptr;
    for (const ShareLayout& layout : availableLayouts)
        if (layout.layoutName == name)
            return &layout;
    return nullptr;
}

// All size checks come before the request is queued, so a throw leaves the queue as it was. The
// output size is fixed here, and a later change of screen size does not affect it.
void ScreenshotService::Capture(std::any context, CaptureData data, Callback callback) {
    const auto& screen = UI::Screen::Of(App());
    Vector2 output = data.OutputSize.value_or(Vector2{screen.Width(), screen.Height()});
    // Remembered now because a target destroyed before the end of the frame could look like no
    // target, turning the request into a screen capture.
    bool hadTarget = static_cast<bool>(data.TargetCapture);
    if (!hadTarget) {
        CheckSize(output, "OutputSize");
    } else {
        CheckSize(data.TargetCaptureSize, "TargetCaptureSize");
        // An object capture uses the output size only for its layout, so without a known layout it
        // goes unchecked.
        if (FindLayout(data.Layout))
            CheckSize(output, "OutputSize");
    }
    pending_.push_back({std::move(context), std::move(data), std::move(callback), hadTarget, output});
    // One hook serves all requests made until it runs.
    if (!waiting_) {
        waiting_ = true;
        endOfFrame_ = App().AddEndOfFrameHook([this] { RunPending(); });
    }
}

void ScreenshotService::RunPending() {
    // The queue is taken and the flag and hook are reset before any callback runs. A callback may
    // call Capture again: that request goes into the emptied queue with a new hook, which a reset
    // after the loop would drop.
    std::vector<Request> requests = std::move(pending_);
    pending_.clear();
    waiting_ = false;
    endOfFrame_.Reset();
    for (Request& request : requests) {
        Image image;
        try {
            telemetry_->AddBreadCrumb("Capturing " +
                                          std::string(request.hadTarget ? "an object" : "the screen"),
                                      std::string(Category));
            image = Take(request);
        } catch (...) {
            telemetry_->LogException(std::current_exception());
            // One failed capture is logged and the remaining requests still run.
            continue;
        }
        // The image is null when the target was destroyed, and then the callback is skipped.
        if (image && request.callback)
            request.callback(request.context, image);
    }
}

IScreenshotService::Image ScreenshotService::Take(const Request& request) {
    const CaptureData& data = request.data;
    Engine::Camera* camera = Engine::Camera::MainOf(App());
    if (!camera)
        throw std::runtime_error("A capture needs a main camera, and there is none");
    Captures captures(*camera, baseResolution, *telemetry_);
    // A screen capture is opaque whatever TransparentBackground says, and it returns before any
    // layout is considered.
    if (!request.hadTarget)
        return captures.Screen(data.TargetCaptureOffset, request.outputSize, false);

    Engine::GameObject* target = data.TargetCapture.Get();
    if (!target || target->IsDestroyPending()) {
        telemetry_->LogMessage(
            "The capture's target was destroyed before the end of the frame; nothing is captured",
            Telemetry::LogLevel::Warning);
        return nullptr;
    }
    const int hidden = HiddenLayer();
    Image objectCapture;
    {
        // Declared outside the layer and mask scopes so that it ends after them: layers are
        // restored first, then the target moves back. The block closes before the layout pass,
        // which draws the same layer and would otherwise include the target.
        std::optional<TemporaryCanvas> temporary;
        // Only a target below a canvas needs the temporary one; others are rendered where they
        // stand.
        if (Engine::GameObject* parent = target->Parent())
            if (auto* source = parent->GetComponentInParent<UI::Canvas>())
                temporary.emplace(*target, *source, *camera, hidden);
        if (data.TransparentBackground) {
            LayerScope layers(*target, hidden);
            // The mask has a single bit, so only objects on the hidden layer, where the target's
            // tree now is, are drawn.
            MaskScope mask(*camera, 1u << hidden);
            objectCapture = captures.Object(*target, data.TargetCaptureOffset, data.TargetCaptureSize, true);
        } else {
            objectCapture = captures.Object(*target, data.TargetCaptureOffset, data.TargetCaptureSize, false);
        }
    }
    const ShareLayout* layout = FindLayout(data.Layout);
    if (!layout)
        return objectCapture;

    Engine::GameObject& root = App().Instantiate(layout->layoutCoordinator);
    // Set up before the coordinator is looked for, so the instance is removed even when the lookup
    // below throws.
    DestroyAtEnd destroy(root);
    auto* coordinator = root.GetComponentInChildren<ShareLayoutCoordinator>();
    if (!coordinator)
        throw std::runtime_error("The share layout \"" + layout->layoutName +
                                 "\" has no ShareLayoutCoordinator");
    if (auto* canvas = coordinator->canvas.Get()) {
        canvas->renderMode = UI::RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = camera;
        canvas->Refresh();
    }
    // The skin and the picture must be in place before Layer renders the layout.
    coordinator->InitializeSkin(data.Skin);
    coordinator->SetScreenshot(objectCapture);
    // Draws only TransparentCaptureLayer, so parts of the layout on other layers do not appear.
    return captures.Layer(TransparentCaptureLayer, request.outputSize);
}

} // namespace Orvane::Tessary::Screenshot
