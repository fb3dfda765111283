/*
 * Turns a frame's touches, mouse state, wheel and keys into calls on the handler interfaces that
 * components implement. Dispatch brings layout and camera canvases up to date, then reads the
 * input; each contact gets a Pointer that lives from Press through Move to Release and remembers
 * the objects chosen at the press. Raycast supplies the hit for a press, a release or a wheel
 * turn, asking the graphics first and the 2D colliders only when no graphic answers. The selection
 * is set at a press and read by DeliverText, which therefore runs after the pointers.
 */
#include "platform/Engine/UI/EventSystem.h"

#include "platform/DI/TypeName.h"
#include "platform/Engine/AppState.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/Layers.h"
#include "platform/Engine/Physics2D.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Input.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Screen.h"
#include "platform/Engine/UI/Selectable.h"

#include <algorithm>

namespace Platform::Engine::UI {

using Core::Vector2;
using Core::Vector3;

// One contact from its press until Dispatch drops it. The objects are held by Ref because handlers
// may destroy them between the press and a later event.
struct EventSystem::Pointer {
    PointerEventData data;
    Ref<GameObject> pressHit;
    Ref<GameObject> downHandler;
    Ref<GameObject> clickHandler;
    Ref<GameObject> dragHandler;
    // Set at the press and cleared when a drag begins, so a pointer that has dragged cannot click,
    // even if it comes back to where it started.
    bool eligibleForClick = false;
};

namespace {

// The point a parent-space point is at in `t`'s own space.
Vector3 IntoLocal(const Transform& t, Vector3 p) {
    // Undoes position, then rotation, then scale. With position (100, 0), no rotation and scale 2,
    // the parent-space point (140, 0) becomes (20, 0).
    return Vector3::InverseScale(t.LocalRotation().Inverse() * (p - t.LocalPosition()), t.LocalScale());
}

// What stays the same along one hit test's walk: the canvas, and the point in world space (masks).
struct HitWalk {
    // Compared with each canvas met on the way, so that the walk does not stop at the canvas it
    // started from.
    const Canvas& canvas;
    Vector3 world;
};

// The top-most raycast-target graphic in the subtree of `t`, drawn last first. The point and the
// rectangle sizes are carried down the tree, and one pass over each object's components finds what
// the hit test needs of them, so each object costs the same however deep it is.
GameObject* HitIn(const HitWalk& walk, Transform& t, Vector3 local, Vector2 parentSize, bool blocked) {
    GameObject& o = t.GetGameObject();
    // Children are reached only through their parent, so returning here rules out the whole
    // subtree.
    if (!o.ActiveInHierarchy() || o.IsDestroyPending())
        return nullptr;
    Graphic* target = nullptr;
    RectTransform* rect = nullptr;
    for (auto& owned : o.Components()) {
        Component* c = owned.get();
        // A disabled component has no say: a disabled mask does not clip and a disabled group does
        // not block.
        if (!c->IsEnabled() || c->IsDestroyPending())
            continue;
        if (auto* r = dynamic_cast<RectTransform*>(c)) {
            if (!rect)
                rect = r;
        } else if (auto* g = dynamic_cast<Graphic*>(c)) {
            if (!target && g->raycastTarget)
                target = g;
        } else if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
            // The flag is passed by value, so a group affects its own object and what lies below
            // it, but no siblings. A group that ignores its parents drops the inherited value:
            // inherited true with blocksRaycasts true gives false.
            blocked =
                group->ignoreParentGroups ? !group->blocksRaycasts : (blocked || !group->blocksRaycasts);
        } else if (auto* mask = dynamic_cast<RectMask2D*>(c)) {
            // Outside the mask, neither this object's own graphic nor anything below it can be
            // hit.
            if (!mask->IsInside(walk.world))
                return nullptr;
        } else if (auto* nested = dynamic_cast<Canvas*>(c)) {
            if (nested != &walk.canvas && nested->OverrideSorting())
                return nullptr; // sorted, and hit, on its own
        }
    }
    Vector2 size = rect ? rect->SizeIn(parentSize) : Vector2{};
    const auto& children = t.Children();
    // Children are drawn over their parent, so they are tried before its own graphic. The walk
    // goes down even when blocked, because a deeper group that ignores its parents can open its
    // subtree again.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (GameObject* hit = HitIn(walk, **it, IntoLocal(**it, local), size, blocked))
            return hit;
    if (blocked || !target || !rect)
        return nullptr;
    return rect->LocalRectIn(parentSize).Contains(local.XY()) ? &o : nullptr;
}

// The loop returns on its first pass: only the first sorted renderer counts. An object without one
// sorts as if it were on the "Default" layer.
int SortKeyLayer(const GameObject& o) {
    for (auto* r : o.GetComponents<ISortedRenderer>())
        return Layers::SortingLayerOrder(r->SortingLayerName());
    return Layers::SortingLayerOrder("Default");
}

// Picks the same renderer as SortKeyLayer, so both keys of an object come from one component.
int SortKeyOrder(const GameObject& o) {
    for (auto* r : o.GetComponents<ISortedRenderer>())
        return r->SortingOrder();
    return 0;
}

} // namespace

// The end-of-frame hook lays out what became dirty after Dispatch had done its own rebuild. Both
// lambdas capture this, so the hooks must not outlive the object; their subscriptions are members
// for that reason.
EventSystem::EventSystem(Application& app) : app_(app) {
    dispatchHook_ = app.AddDispatchHook([this] { Dispatch(); });
    endOfFrameHook_ = app.AddEndOfFrameHook([this] { LayoutRebuilder::RebuildDirty(app_); });
}

// Defined here because destroying the unique_ptr elements needs the complete Pointer type, which
// the header only declares.
EventSystem::~EventSystem() = default;

EventSystem& EventSystem::Of(Application& app) {
    return AppState<EventSystem>(app);
}

EventSystem& EventSystem::Current() {
    return Of(Application::Current());
}

EventSystem* EventSystem::Find(const Application& app) {
    return FindAppState<EventSystem>(app);
}

// Returns a copy of the list, so a handler may add or remove components while Execute goes through
// it. An inactive object gives an empty list, which makes FindHandlerObject climb past it.
std::vector<Component*> EventSystem::EnabledComponents(GameObject& object) {
    std::vector<Component*> out;
    if (!object.ActiveInHierarchy() || object.IsDestroyPending())
        return out;
    for (auto& c : object.Components())
        if (c->IsActiveAndEnabled() && !c->IsDestroyPending())
            out.push_back(c.get());
    return out;
}

// Call this only inside a catch block: std::current_exception is null anywhere else.
void EventSystem::Report(Component& c, const char* what) {
    std::string where = DI::DemangledName(typeid(c)) + "." + what + " on '" + c.GetGameObject().Name() + "'";
    c.App().ReportException(std::current_exception(), where);
}

// Keeps the physical distance about equal across screens: 10 pixels at 160 dpi, 27.5 at 440 dpi.
float EventSystem::DragThreshold() const {
    return 10.0f * Screen::Of(app_).Dpi() / 160.0f;
}

// ---------------------------------------------------------------- canvases and hits

void EventSystem::RegisterCanvas(Canvas& canvas) {
    // Registering a canvas twice changes nothing, so it is walked once per hit test.
    for (auto& c : canvases_)
        if (c.Get() == &canvas)
            return;
    canvases_.emplace_back(&canvas);
}

void EventSystem::UnregisterCanvas(Canvas& canvas) {
    // Also sweeps out entries whose canvas no longer exists.
    std::erase_if(canvases_, [&canvas](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
}

// A nested canvas that takes its sorting from above is left out, since HitIn reaches it from that
// canvas. One that overrides is listed here and skipped by HitIn, so its graphics are not tested
// twice.
std::vector<Canvas*> EventSystem::SortedCanvases() const {
    std::vector<Canvas*> out;
    for (auto& r : canvases_)
        if (Canvas* c = r.Get();
            c && c->IsActiveAndEnabled() && !c->IsDestroyPending() && &c->SortingCanvas() == c)
            out.push_back(c);
    auto key = [](Canvas* c) {
        // The tuple compares from left to right, so an overlay canvas of order 0 still comes
        // before a camera canvas of order 50. On equal layer and order the higher sequence number
        // comes first.
        bool overlay = c->RootCanvas().renderMode == RenderMode::ScreenSpaceOverlay;
        return std::tuple(overlay, Layers::SortingLayerOrder(c->SortingLayerName()), c->SortingOrder(),
                          c->Sequence());
    };
    std::stable_sort(out.begin(), out.end(), [&](Canvas* a, Canvas* b) { return key(a) > key(b); });
    return out;
}

GameObject* EventSystem::RaycastGraphics(Vector2 screen) {
    for (Canvas* canvas : SortedCanvases()) {
        GameObject& o = canvas->GetGameObject();
        bool blocked = false;
        // Worked out anew for each canvas, because the same screen pixel falls on a different
        // point of each canvas's plane.
        Vector3 world = canvas->RootCanvas().ScreenToCanvasWorld(screen);
        bool outside = false;
        // HitIn starts at the canvas's own object and knows nothing of what is above it. The
        // groups and masks of the ancestors are applied here, so a nested canvas with its own
        // sorting still obeys them.
        if (GameObject* parent = o.Parent()) {
            blocked = !CanvasGroup::BlocksRaycasts(*parent);
            for (GameObject* a = parent; a && !outside; a = a->Parent())
                if (auto* mask = a->GetComponent<RectMask2D>(); mask && mask->IsActiveAndEnabled())
                    outside = !mask->IsInside(world);
        }
        if (outside)
            continue;
        Transform& t = o.GetTransform();
        auto* rect = o.GetComponent<RectTransform>();
        RectTransform* parentRect = rect ? rect->ParentRect() : nullptr;
        Vector2 parentSize = parentRect ? parentRect->Size() : Vector2{};
        HitWalk walk{*canvas, world};
        // IntoLocal expects a point in the parent's space; for an object without a parent that is
        // world space itself.
        Vector3 inParent = t.Parent() ? t.Parent()->InverseTransformPoint(world) : world;
        if (GameObject* hit = HitIn(walk, t, IntoLocal(t, inParent), parentSize, blocked))
            return hit;
    }
    return nullptr;
}

std::vector<GameObject*> EventSystem::RaycastColliders(Vector2 screen) {
    std::vector<GameObject*> out;
    Camera* cam = Camera::MainOf(app_);
    if (!cam)
        return out;
    Vector3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    auto colliders = Physics2D::OverlapPointAll(app_, world.XY(), cam->cullingMask);
    Vector3 camPos = cam->GetTransform().Position();
    // Depth is measured along the view direction and not in a straight line, so an object off to
    // the side does not count as farther away.
    Vector3 forward = cam->GetTransform().Rotation() * Vector3{0, 0, 1};
    struct Hit {
        GameObject* object;
        int layer, order;
        float distance;
    };
    std::vector<Hit> hits;
    for (Collider2D* c : colliders) {
        GameObject& o = c->GetGameObject();
        hits.push_back({&o, SortKeyLayer(o), SortKeyOrder(o),
                        Vector3::Dot(o.GetTransform().Position() - camPos, forward)});
    }
    // Stable, so objects that tie on all three keys stay in the order the physics query gave.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.layer != b.layer)
            return a.layer > b.layer;
        if (a.order != b.order)
            return a.order > b.order;
        return a.distance < b.distance;
    });
    for (auto& h : hits)
        out.push_back(h.object);
    return out;
}

GameObject* EventSystem::Raycast(Vector2 screen) {
    // A graphic ends the search even if nothing on or above it handles the event, so the interface
    // shields the world behind it.
    if (GameObject* hit = RaycastGraphics(screen))
        return hit;
    auto colliders = RaycastColliders(screen);
    return colliders.empty() ? nullptr : colliders.front();
}

// ---------------------------------------------------------------- selection

void EventSystem::SetSelectedGameObject(GameObject* object) {
    GameObject* old = selected_.Get();
    if (old == object)
        return;
    // Stored before the callbacks run, so an OnDeselect that reads the selection already sees the
    // new object.
    selected_ = Ref<GameObject>(object);
    if (old)
        for (auto* s : old->GetComponents<Selectable>()) {
            try {
                s->OnDeselect();
            } catch (...) {
                Report(*s, "OnDeselect");
            }
        }
    // OnDeselect may itself have changed the selection; in that case this object is no longer
    // selected and gets no OnSelect.
    if (object && selected_.Get() == object)
        for (auto* s : object->GetComponents<Selectable>()) {
            try {
                s->OnSelect();
            } catch (...) {
                Report(*s, "OnSelect");
            }
        }
}

// ---------------------------------------------------------------- pointers

void EventSystem::Press(Pointer& p) {
    GameObject* hit = Raycast(p.data.position);
    p.pressHit = Ref<GameObject>(hit);
    p.data.pressPosition = p.data.position;
    p.data.pointerPressRaycast = hit;
    p.data.pointerCurrentRaycast = hit;
    p.data.delta = {};
    p.data.dragging = false;

    // Pressing where no Selectable lies on or above the hit passes null and so clears the
    // selection.
    GameObject* selectable = FindHandlerObject<Selectable>(hit);
    SetSelectedGameObject(selectable);

    // The three handlers are looked up separately and may be different objects: for an item in a
    // scrolling list, the item can take the click while the list takes the drag.
    GameObject* down = FindHandlerObject<IPointerDownHandler>(hit);
    p.downHandler = Ref<GameObject>(down);
    p.clickHandler = Ref<GameObject>(FindHandlerObject<IPointerClickHandler>(hit));
    p.dragHandler = Ref<GameObject>(FindHandlerObject<IDragHandler>(hit));
    p.eligibleForClick = true;
    Execute<IPointerDownHandler>(down, "OnPointerDown",
                                 [&](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
}

void EventSystem::Move(Pointer& p) {
    if (!p.data.dragging && p.dragHandler &&
        Vector2::Distance(p.data.position, p.data.pressPosition) > DragThreshold()) {
        // Both flags change before OnBeginDrag, so the handler sees dragging as true. The first
        // OnDrag follows within the same call, at the same position.
        p.data.dragging = true;
        p.eligibleForClick = false;
        Execute<IBeginDragHandler>(p.dragHandler.Get(), "OnBeginDrag",
                                   [&](IBeginDragHandler& h) { h.OnBeginDrag(p.data); });
    }
    if (p.data.dragging)
        Execute<IDragHandler>(p.dragHandler.Get(), "OnDrag", [&](IDragHandler& h) { h.OnDrag(p.data); });
}

void EventSystem::Release(Pointer& p, bool cancelled) {
    GameObject* hit = Raycast(p.data.position);
    p.data.pointerCurrentRaycast = hit;
    // Goes to the object that took the press, wherever the pointer is released.
    Execute<IPointerUpHandler>(p.downHandler.Get(), "OnPointerUp",
                               [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    if (p.eligibleForClick && !cancelled && p.clickHandler) {
        // Looked up again from the release point, so a release on another child of the same click
        // handler still counts as a click.
        GameObject* under = FindHandlerObject<IPointerClickHandler>(hit);
        if (under == p.clickHandler.Get())
            Execute<IPointerClickHandler>(under, "OnPointerClick",
                                          [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
    }
    // Not tied to cancelled: a drag that has begun also gets its end when the touch is cancelled.
    if (p.data.dragging)
        Execute<IEndDragHandler>(p.dragHandler.Get(), "OnEndDrag",
                                 [&](IEndDragHandler& h) { h.OnEndDrag(p.data); });
    p.data.dragging = false;
}

void EventSystem::DeliverText() {
    Input& input = Input::Of(app_);
    // Backspace and Return are added after the typed characters, so "ab" with Backspace in one
    // frame arrives as "ab\b".
    std::string text = input.InputString();
    if (input.GetKeyDown(Key::Backspace))
        text += "\b";
    if (input.GetKeyDown(Key::Return))
        text += "\n";
    if (text.empty())
        return;
    Execute<ITextInputHandler>(selected_.Get(), "OnTextInput",
                               [&](ITextInputHandler& h) { h.OnTextInput(text); });
}

void EventSystem::Dispatch() {
    // Comes before any hit test, so that pointers meet this frame's rectangles and not the last
    // ones.
    LayoutRebuilder::RebuildDirty(app_);
    Input& input = Input::Of(app_);
    input.BeginFrame();

    for (auto& r : canvases_)
        if (Canvas* c = r.Get();
            c && c->renderMode == RenderMode::ScreenSpaceCamera && c->IsActiveAndEnabled())
            c->Refresh(); // follows its camera

    // The result stays valid while pointers_ grows, since the vector holds unique_ptrs, but not
    // after drop for that id.
    auto find = [this](int id) -> Pointer* {
        for (auto& p : pointers_)
            if (p->data.pointerId == id)
                return p.get();
        return nullptr;
    };
    auto drop = [this](int id) {
        std::erase_if(pointers_, [id](const std::unique_ptr<Pointer>& p) { return p->data.pointerId == id; });
    };
    auto moveTo = [this](Pointer& p, Vector2 position) {
        p.data.delta = position - p.data.position;
        p.data.position = position;
        // A pointer that has not moved sends no OnDrag.
        if (p.data.delta != Vector2{})
            Move(p);
    };

    for (const Touch& t : input.Touches()) {
        Pointer* p = find(t.fingerId);
        if (t.phase == TouchPhase::Began) {
            // A second Began for a finger still being tracked closes the earlier contact as
            // cancelled: it gets its up and end of drag, but no click.
            if (p) {
                Release(*p, true);
                drop(t.fingerId);
            }
            auto made = std::make_unique<Pointer>();
            made->data.pointerId = t.fingerId;
            made->data.position = t.position;
            pointers_.push_back(std::move(made));
            Press(*pointers_.back());
            continue;
        }
        if (!p)
            continue;
        // Runs before the release, so the last stretch of movement can still start or continue a
        // drag, and Release tests the final position.
        moveTo(*p, t.position);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            Release(*p, t.phase == TouchPhase::Canceled);
            drop(t.fingerId);
        }
    }

    constexpr int Mouse = -1;
    if (input.GetMouseButtonDown(0)) {
        drop(Mouse);
        auto made = std::make_unique<Pointer>();
        made->data.pointerId = Mouse;
        made->data.position = input.MousePosition();
        pointers_.push_back(std::move(made));
        Press(*pointers_.back());
    } else if (Pointer* p = find(Mouse)) {
        moveTo(*p, input.MousePosition());
    }
    // Tested apart from the press, so a button that goes down and up within one frame gives both a
    // Press and a Release.
    if (input.GetMouseButtonUp(0))
        if (Pointer* p = find(Mouse)) {
            Release(*p, false);
            drop(Mouse);
        }
    // The wheel works without a pressed button, so it has no Pointer and its event is built on the
    // spot.
    if (Vector2 wheel = input.MouseScrollDelta(); wheel != Vector2{}) {
        PointerEventData e;
        e.pointerId = Mouse;
        e.position = input.MousePosition();
        e.scrollDelta = wheel;
        GameObject* hit = Raycast(e.position);
        e.pointerCurrentRaycast = hit;
        Execute<IScrollHandler>(FindHandlerObject<IScrollHandler>(hit), "OnScroll",
                                [&](IScrollHandler& h) { h.OnScroll(e); });
    }

    // Follows the pointers, so text typed in the frame of a press goes to the object just
    // selected.
    DeliverText();
    if (input.GetKeyDown(Key::Back))
        BackPressed.Invoke();
}

} // namespace Platform::Engine::UI
