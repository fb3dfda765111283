#pragma once
// UI::BlockInputBeneath: a popup drawn over a screen keeps that screen from taking input while it is
// up, as a modal does. While the component is enabled and active, every earlier sibling of `Over` (its
// own object when not set), which is what is drawn beneath the popup, carries a canvas group of this
// component's that is not interactable; the groups go when the component is disabled or destroyed.
// Each popup has groups of its own, so popups may open and close in any order. The popup's backdrop
// still takes the taps; this keeps the controls beneath from counting as live.

#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <vector>

namespace Platform::Engine::UI {
class CanvasGroup;
}

namespace Orvane::Tessary::UI {

class BlockInputBeneath final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::GameObject> Over;

    // The objects whose input this component holds now.
    std::vector<Platform::Engine::GameObject*> Blocked() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Platform::Engine::Ref<Platform::Engine::UI::CanvasGroup>> groups_;
};

} // namespace Orvane::Tessary::UI
