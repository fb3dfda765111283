#pragma once
// Pointer events and their dispatch.
//   PointerEventData        one pointer (a touch, or the mouse as pointer -1) as an event sees it
//   IPointerDownHandler ... one interface per event; components implement those they answer
//   EventSystem             per application: the canvases, the pointers, the selected element;
//                           its dispatch runs each frame between Start and Update
//
// Hits: a pointer's hit is the top-most raycast-target graphic under it: canvases by sorting layer and
// order (overlay canvases above the others), later siblings above earlier ones; only active graphics,
// inside every RectMask2D above them, with no canvas group above that stops raycasts. A transparent
// graphic still takes hits. With no graphic hit, the 2D colliders under the point through the main
// camera give the hit, the one drawn on top first (renderer sorting, then the nearer z).
//
// Routing: an event goes to the first object from the hit upward that has an enabled handler for it,
// and to all of that object's enabled handlers, in component order. A tap (down and up, no drag) sends
// PointerClick to the first click handler above the down hit, when the pointer is released over it. A
// drag begins once the pointer has moved past 10 px x dpi / 160 from where it went down: it goes to
// the first drag handler above the down hit, and the tap is cancelled. A handler that throws is
// reported and the others still run; destroying or unsubscribing from inside a handler is safe.

#include "platform/Core/Event.h"
#include "platform/Core/Vector.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform::Engine::UI {

class Canvas;
class Selectable;

struct PointerEventData {
    int pointerId = 0; // touch finger id; -1 for the mouse
    Core::Vector2 position;
    Core::Vector2 delta; // since the previous event of this pointer
    Core::Vector2 pressPosition;
    Core::Vector2 scrollDelta;
    bool dragging = false;
    GameObject* pointerPressRaycast = nullptr; // the hit where the pointer went down
    GameObject* pointerCurrentRaycast = nullptr;
    bool used = false; // a handler may mark it
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};

// The selected object's typed text: UTF-8 as fed ("\b" deletes, "\n" is Enter).
class ITextInputHandler {
public:
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(const std::string& text) = 0;
};

class EventSystem {
public:
    explicit EventSystem(Application& app);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem& Of(Application& app);
    static EventSystem& Current();
    // Null when the application has none yet (nothing is made).
    static EventSystem* Find(const Application& app);

    // The top-most hit at a screen point (a graphic, else a 2D collider), or null.
    GameObject* Raycast(Core::Vector2 screen);
    // Only the interface: the top-most raycast-target graphic's object, or null.
    GameObject* RaycastGraphics(Core::Vector2 screen);
    // The 2D colliders' objects under the point through the main camera, top-most first.
    std::vector<GameObject*> RaycastColliders(Core::Vector2 screen);

    // The drag threshold in pixels for this screen.
    float DragThreshold() const;

    // --- selection (the focused input field) ---
    GameObject* SelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* object);

    // --- used by canvases ---
    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);
    // The enabled canvases that sort on their own, top first.
    std::vector<Canvas*> SortedCanvases() const;

    // The first object from `start` upward with an enabled component implementing T, or null.
    template <typename T>
    static GameObject* FindHandlerObject(GameObject* start);
    // Calls f(handler) for each enabled T on `object`, in component order; a throwing handler is
    // reported (naming `what`) and the others still run. Returns how many ran.
    template <typename T, typename F>
    static int Execute(GameObject* object, const char* what, F&& f);

    // One frame's layout and input dispatch (the application calls it).
    void Dispatch();
    // Raised after the frame's pointer events, with the back key (for the back-button stack).
    Event<> BackPressed;

private:
    struct Pointer;
    static std::vector<Component*> EnabledComponents(GameObject& object);
    static void Report(Component& c, const char* what);
    void Press(Pointer& p);
    void Move(Pointer& p);
    void Release(Pointer& p, bool cancelled);
    void DeliverText();

    Application& app_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<std::unique_ptr<Pointer>> pointers_;
    Ref<GameObject> selected_;
    Subscription dispatchHook_;
    Subscription endOfFrameHook_;
};

template <typename T>
GameObject* EventSystem::FindHandlerObject(GameObject* start) {
    for (GameObject* o = start; o; o = o->Parent())
        for (Component* c : EnabledComponents(*o))
            if (dynamic_cast<T*>(c))
                return o;
    return nullptr;
}

template <typename T, typename F>
int EventSystem::Execute(GameObject* object, const char* what, F&& f) {
    if (!object)
        return 0;
    std::vector<Ref<Component>> handlers;
    for (Component* c : EnabledComponents(*object))
        if (dynamic_cast<T*>(c))
            handlers.emplace_back(c);
    int ran = 0;
    for (auto& r : handlers) {
        Component* c = r.Get();
        if (!c || c->IsDestroyPending() || !c->IsActiveAndEnabled())
            continue;
        try {
            f(*dynamic_cast<T*>(c));
        } catch (...) {
            Report(*c, what);
        }
        ++ran;
    }
    return ran;
}

} // namespace Platform::Engine::UI
