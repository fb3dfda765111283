#pragma once
// ContextMenuButtons: the context menu's actions on the decoration screen's current item: confirm,
// mirror, information, remove (after 0.15 s) and the two exclusive depth steps; confirm and mirror are
// interactable exactly while the item is legal without overlap.

#include "game/Buildings/DecorationItemInfo.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <functional>

namespace Platform::Engine::UI {
class Button;
}
class IDecorationMenu;

class ContextMenuButtons final : public Platform::Engine::Component {
public:
    static constexpr double RemoveDelaySeconds = 0.15;

    Platform::Engine::Ref<Platform::Engine::UI::Button> ConfrimButton;
    Platform::Engine::Ref<Platform::Engine::UI::Button> FlipButton; // may be absent
    Platform::Engine::Ref<Platform::Engine::UI::Button> ForwardButton;
    Platform::Engine::Ref<Platform::Engine::UI::Button> BackwardButton;
    DecorationItemPtr ItemInfo;
    std::function<void()> ItemPlacementConfirmedCallback;
    // The menu's tutorial check after a confirmation (none: nothing).
    Platform::Engine::Ref<IDecorationMenu> DecorationMenu;

    void OKButtonPressed(bool confirmationCallback);
    void FlipButtonPressed();
    void InfoButtonPressed();
    void RemoveButtonPressed();
    void ForwardButtonPressed();
    void BackwardButtonPressed();
    void SetLayerButtonState(bool legalState, bool collisionState);
};
