#pragma once
// The templates of the decorations a room shows, registered under the keys their records are saved
// with ("Prefabs/Decoration/Items/BenchItem", ...): a sprite renderer, a kinematic body, the kind's
// placement rule, the dragged-item component and the pointer bindings that press and drag a placed item.
//   DecorationItemInput  pointer bindings of a placed item: a tap presses it, a drag moves it

#include "platform/Engine/Component.h"
#include "platform/Engine/UI/EventSystem.h"

namespace Platform::Engine {
class TemplateRegistry;
}

class DecorationItemInput final : public Platform::Engine::Component,
                                  public Platform::Engine::UI::IPointerClickHandler,
                                  public Platform::Engine::UI::IBeginDragHandler,
                                  public Platform::Engine::UI::IDragHandler,
                                  public Platform::Engine::UI::IEndDragHandler {
public:
    void OnPointerClick(Platform::Engine::UI::PointerEventData& data) override;
    void OnBeginDrag(Platform::Engine::UI::PointerEventData& data) override;
    void OnDrag(Platform::Engine::UI::PointerEventData& data) override;
    void OnEndDrag(Platform::Engine::UI::PointerEventData& data) override;
};

// A grown plant in its pot stands at this size among the room's other things, on the bench and while it
// waits below the room.
inline constexpr float GreenhousePlantItemScale = 0.4f;

void RegisterDecorationItemTemplates(Platform::Engine::TemplateRegistry& templates);
