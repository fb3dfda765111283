/*
 * Carries out the context menu's buttons on whichever item the screen currently has the menu open
 * for. Each handler asks for that item afresh through the display manager's static instance, so
 * nothing is cached here and a missing manager, screen or item is tolerated. Confirm and flip save
 * the item and close the menu at once, remove closes it after a delay, and information and the
 * depth steps leave it open.
 */
#include "game/Decoration/ContextMenuButtons.h"

#include "game/Decoration/DecorationDisplayManager.h"
#include "game/Decoration/DecorationItem.h"
#include "game/Decoration/IDecorationScreen.h"
#include "game/Decoration/ItemTypes/IDecorationItemType.h"
#include "platform/Async/Scheduler.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Render/SpriteRenderer.h"

namespace {

IDecorationScreen* ContextMenuScreen() {
    auto* manager = DecorationDisplayManager::instance.Get();
    return manager ? manager->DecorationScreen.Get() : nullptr;
}

DecorationItem* ContextMenuItem() {
    IDecorationScreen* screen = ContextMenuScreen();
    return screen ? screen->CurrentDecorItemForContextMenu() : nullptr;
}

void CloseContextMenu() {
    if (IDecorationScreen* screen = ContextMenuScreen())
        screen->ClearCurrentContextMenu();
}

// The menu may be destroyed during the delay, so it is taken as a Ref and looked up again
// afterwards. The callback is then skipped, but the screen's context menu is still closed.
Platform::Async::Task<void> ConfirmRemovalLater(Platform::Engine::Ref<ContextMenuButtons> menu) {
    co_await Platform::Async::Delay(ContextMenuButtons::RemoveDelaySeconds);
    if (ContextMenuButtons* self = menu.Get())
        if (self->ItemPlacementConfirmedCallback)
            self->ItemPlacementConfirmedCallback();
    CloseContextMenu();
}

void SetInteractable(const Platform::Engine::Ref<Platform::Engine::UI::Button>& button, bool value) {
    if (auto* b = button.Get())
        b->SetInteractable(value);
}

} // namespace

// Passing false saves and closes without running the placement callback. Closing comes last
// because the item is found through the open menu.
void ContextMenuButtons::OKButtonPressed(bool confirmationCallback) {
    if (DecorationItem* item = ContextMenuItem()) {
        item->SetNormalState();
        item->SaveToRoom();
        if (IDecorationMenu* menu = DecorationMenu.Get())
            menu->ReadyForPostDecorationTutorial();
        if (confirmationCallback && ItemPlacementConfirmedCallback)
            ItemPlacementConfirmedCallback();
    }
    CloseContextMenu();
}

void ContextMenuButtons::FlipButtonPressed() {
    if (DecorationItem* item = ContextMenuItem()) {
        item->SetNormalState();
        // Mirrored before SaveToRoom, so the save runs on the item as it now looks.
        if (auto* sprite = item->GetGameObject().GetComponent<Platform::Render::SpriteRenderer>())
            sprite->SetFlipX(!sprite->FlipX());
        item->SaveToRoom();
        if (ItemPlacementConfirmedCallback)
            ItemPlacementConfirmedCallback();
    }
    if (IDecorationMenu* menu = DecorationMenu.Get())
        menu->ReadyForPostDecorationTutorial();
    CloseContextMenu();
}

void ContextMenuButtons::InfoButtonPressed() {
    if (IDecorationScreen* screen = ContextMenuScreen())
        screen->ShowInformationDialogue(ItemInfo);
}

void ContextMenuButtons::RemoveButtonPressed() {
    DecorationItem* item = ContextMenuItem();
    auto* manager = DecorationDisplayManager::instance.Get();
    // The item's own removal runs only after the manager has agreed to remove its object. The
    // delayed confirmation starts in either case, so the menu closes even when nothing was
    // removed.
    if (item && manager && manager->RemoveItem(item->GetGameObject()))
        item->RemoveItem();
    ConfirmRemovalLater(this).Forget();
}

void ContextMenuButtons::ForwardButtonPressed() {
    if (DecorationItem* item = ContextMenuItem())
        if (IDecorationItemType* rule = item->CurrentTypeOfItem())
            rule->MoveForward();
    // The two buttons swap whether or not an item was there to move, which keeps exactly one depth
    // step available.
    SetInteractable(BackwardButton, true);
    SetInteractable(ForwardButton, false);
}

void ContextMenuButtons::BackwardButtonPressed() {
    if (DecorationItem* item = ContextMenuItem())
        if (IDecorationItemType* rule = item->CurrentTypeOfItem())
            rule->MoveBackward();
    SetInteractable(ForwardButton, true);
    SetInteractable(BackwardButton, false);
}

void ContextMenuButtons::SetLayerButtonState(bool, bool) {
    // The item's own state decides, as it stands now.
    DecorationItem* item = ContextMenuItem();
    // Without an item this is false, so both buttons are disabled.
    const bool settled = item && item->LegalState() && !item->CollisionState();
    SetInteractable(ConfrimButton, settled);
    SetInteractable(FlipButton, settled);
}
