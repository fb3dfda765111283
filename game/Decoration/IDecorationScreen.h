#pragma once
// What the decoration scene asks of its screen (the mode, the context menu, the sparkles on allowed
// surfaces, the bottom buttons and the information dialogue) and of the decoration menu.
//   IDecorationModeChangeObserver  hears each change of decoration mode
//   IDecorationScreen              the screen over the decoration scene
//   IDecorationMenu                the decoration menu's hooks the placed items call
//   ICameraZoom                    the room camera: handed the model, started at the reveal, zoomed out
//   IUnlockDisplay                 the sub-scene unlock display: handed the model, started at the reveal

#include "game/Buildings/DecorationItemInfo.h"

#include <functional>
#include <memory>

namespace Platform::Engine {
class GameObject;
class Transform;
} // namespace Platform::Engine

class DecorationItem;
class DecorationDisplayModel;

class IDecorationModeChangeObserver {
public:
    virtual ~IDecorationModeChangeObserver() = default;
    virtual void OnNotifyDecorationModeChange(bool decorationMode) = 0;
};

class IDecorationScreen {
public:
    virtual ~IDecorationScreen() = default;

    virtual bool IsDecorationMode() const = 0;
    // Registers an observer (told the current mode at once) and removes it.
    virtual void AddDecorationModeObserver(IDecorationModeChangeObserver& observer) = 0;
    virtual void RemoveDecorationModeObserver(IDecorationModeChangeObserver& observer) = 0;

    // The parent of items made from the menu.
    virtual Platform::Engine::Transform* SceneElements() = 0;

    // Closes a context menu that is open: another item is first confirmed when legal without overlap,
    // else removed; a menu of this same item is just closed.
    virtual void CheckAndCloseCurrentDecorMenuItem(DecorationItem& item) = 0;
    virtual void HighlightAllowableSurfacesForCurrentItem(DecorationItem& item) = 0;
    virtual void ClearSparkles() = 0;

    // Opens the context menu for an item (depth buttons only with the overlap state, confirm and flip
    // then disabled).
    virtual void CreateContextMenuForObject(Platform::Engine::GameObject& object,
                                            const DecorationItemPtr& info, bool collisionState,
                                            std::function<void()> placementConfirmed) = 0;
    // The item the open context menu acts on (null when none is open).
    virtual DecorationItem* CurrentDecorItemForContextMenu() = 0;
    // Refreshes the open menu's buttons for the item's state.
    virtual void SetLayerButtonState(bool legalState, bool collisionState) = 0;
    virtual void ClearCurrentContextMenu() = 0;

    virtual void HideBottomMenuButtons() = 0;
    // Shows them again (refreshing the unlock alert).
    virtual void ShowBottomMenuButtons() = 0;
    virtual void ShowInformationDialogue(const DecorationItemPtr& info) = 0;
};

class IDecorationMenu {
public:
    virtual ~IDecorationMenu() = default;
    virtual void ItemPressed() = 0;
    virtual void MenuItemDraggedOutConfirmed() = 0;
    virtual void ReadyForPostDecorationTutorial() = 0;
};

class ICameraZoom {
public:
    virtual ~ICameraZoom() = default;
    virtual void SetDecorationModel(std::shared_ptr<DecorationDisplayModel> model) = 0;
    virtual void StartDisplay() = 0;
    virtual void ZoomOut() = 0;
};

class IUnlockDisplay {
public:
    virtual ~IUnlockDisplay() = default;
    virtual void SetDecorationModel(std::shared_ptr<DecorationDisplayModel> model) = 0;
    virtual void StartDisplay() = 0;
};
