/*
 * Fills the decoration menu with one cell for each item of the chosen tab and reacts when the
 * player drags a cell out. Choosing a tab clears the old cells, builds a filtered list from the
 * inventory and creates the new cells at once; pictures, counts and drag callbacks follow when
 * each sprite has loaded. A confirmed placement loads the active tab again, so the cells follow
 * the inventory. Work that outlasts a call holds Refs and a destroy token, because the menu or a
 * cell may go in the meantime.
 */
#include "game/Decoration/LoadDecorationMenuItems.h"

#include "game/Decoration/CreateItemFromMenu.h"
#include "game/Decoration/DecorationUIManager.h"
#include "game/Hub/GameManager.h"
#include "game/Hub/UIManagementModel.h"
#include "game/Item/Inventory.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "platform/Assets/Loader.h"
#include "platform/Async/Scheduler.h"
#include "platform/Core/Console.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

#include <vector>

using Platform::Core::Color;
using Platform::Engine::GameObject;
using Platform::Engine::Ref;
namespace EngineUI = Platform::Engine::UI;

Ref<LoadDecorationMenuItems> LoadDecorationMenuItems::instance;

// Waits for one sprite and tells whether it loaded. An empty key, a loader that is gone or an
// invalid handle gives false at once. A failed load gives false with a warning, and a cancelled
// wait gives false silently.
Platform::Async::Task<bool> DecorationSpriteLoads(std::weak_ptr<Platform::Assets::Loader> loader,
                                                  std::string key, Platform::Async::CancellationToken token) {
    Platform::Assets::Handle handle;
    // The wait keeps no hold on the loader, and ends with its token (or the game).
    if (auto running = loader.lock(); running && !key.empty())
        handle = running->LoadAssetAsync(key, Platform::Assets::AssetKind::Sprite);
    if (!handle.IsValid())
        co_return false;
    bool loaded = false;
    try {
        // The lambda may keep a pointer to handle because handle lives in the coroutine's frame,
        // which lasts through the wait.
        co_await Platform::Async::WaitUntil([h = &handle] { return h->IsDone(); }, token);
        loaded = handle.GetStatus() == Platform::Assets::Handle::Status::Succeeded;
        if (!loaded)
            Platform::Core::Console::Warning("Decoration: the sprite '" + key + "' is not shown");
    } catch (const Platform::Async::OperationCanceledException&) {
    }
    // Reached after success, failure and cancellation alike, so the handle is given back on each
    // of these paths.
    handle.Release();
    co_return loaded;
}

namespace {

GameObject* MenuChildAt(GameObject& parent, size_t index) {
    auto& t = parent.GetTransform();
    return index < t.ChildCount() ? &t.GetChild(index).GetGameObject() : nullptr;
}

EngineUI::Image* MenuImageOf(GameObject* object) {
    return object ? object->GetComponent<EngineUI::Image>() : nullptr;
}

// A cell template must keep its children in order: the picture at index 0, the count text at index
// 1. A missing child or component gives null, which the callers skip.
EngineUI::Text* MenuCountOf(GameObject& cell) {
    GameObject* count = MenuChildAt(cell, 1);
    return count ? count->GetComponent<EngineUI::Text>() : nullptr;
}

// The image is looked up again after the wait, so one destroyed while its sprite loads is left
// alone. The key is passed on as a copy because it is needed again for SetSprite.
Platform::Async::Task<void> SetSpriteWhenLoaded(std::weak_ptr<Platform::Assets::Loader> loader,
                                                std::string key, Ref<EngineUI::Image> image,
                                                Platform::Async::CancellationToken token) {
    if (co_await DecorationSpriteLoads(std::move(loader), key, token))
        if (EngineUI::Image* target = image.Get())
            target->SetSprite(key, target->Rect().Size());
}

std::shared_ptr<Platform::Assets::Loader> ProjectLoader(const Platform::Engine::Component& c) {
    auto container = c.App().ProjectContainer();
    return container ? container->TryResolve<Platform::Assets::Loader>() : nullptr;
}

} // namespace

// --- DecorationUiTabData ---

void DecorationUiTabData::SetActiveButton() {
    Show(true);
}

void DecorationUiTabData::SetInactiveButton() {
    Show(false);
}

void DecorationUiTabData::Show(bool active) {
    // The state changes at once, while the frame and the button picture each appear when their own
    // load ends.
    active_ = active;
    const bool requested = Type == TabGroupType::PlayerRequestedItem;
    const char* frame = requested ? (active ? PlayerRequestedActiveFrame : PlayerRequestedInactiveFrame)
                                  : (active ? ActiveFrame : InactiveFrame);
    auto loader = ProjectLoader(*this);
    SetSpriteWhenLoaded(loader, frame, UiButtonFrame, DestroyToken()).Forget();
    SetSpriteWhenLoaded(loader, active ? ActiveButtonSpritePath : InactiveButtonSpritePath, UiButtonImage,
                        DestroyToken())
        .Forget();
}

// --- LoadDecorationMenuItems ---

void LoadDecorationMenuItems::InjectDependencies(std::shared_ptr<Platform::DI::Container> container) {
    gameManager_ = container->TryResolve<GameManager>();
    loader_ = container->TryResolve<Platform::Assets::Loader>();
}

void LoadDecorationMenuItems::Awake() {
    // The first living menu keeps the place; a later one does not replace it, and OnDestroy clears
    // it only for the menu that holds it.
    if (!instance)
        instance = this;
}

void LoadDecorationMenuItems::OnDestroy() {
    if (instance.Get() == this)
        instance = nullptr;
}

bool LoadDecorationMenuItems::InDecorationTutorial() const {
    return gameManager_ && gameManager_->GameStateData &&
           gameManager_->GameStateData->OtherTutorialElementState.DisplayDecorationRoomTutorial;
}

bool LoadDecorationMenuItems::GreenhouseUnlocked() const {
    return gameManager_ && gameManager_->GameStateData && gameManager_->GameStateData->GreenhouseUnlocked;
}

// Null when the game manager, its UI model or the inventory is absent; the null is passed on to
// DecorationItemList as it is.
const DecorationItemList::ItemList* LoadDecorationMenuItems::InventoryDecorations() const {
    if (!gameManager_ || !gameManager_->UIModel || !gameManager_->UIModel->PlayerInventory())
        return nullptr;
    return gameManager_->UIModel->PlayerInventory()->GetItemsByType(ItemType::DecorationItem);
}

void LoadDecorationMenuItems::Start() {
    if (!instance)
        instance = this;
    // The screen's return from the greenhouse may have chosen a tab already.
    if (TabGroup)
        for (auto* tab : TabGroup->GetComponentsInChildren<DecorationUiTabData>(true))
            if (tab != activeTabButton_.Get())
                tab->SetInactiveButton();
    // The first tab is opened only if nothing has been chosen yet, so an earlier SwitchToTab is
    // kept.
    if (!activeTabButton_ && TabGroup && TabGroup->GetTransform().ChildCount() > 0)
        if (auto* first =
                TabGroup->GetTransform().GetChild(0).GetGameObject().GetComponent<DecorationUiTabData>())
            SwitchTab(*first);
    if (InDecorationTutorial())
        SetTabButtonToState(false);
}

// Pressing the active tab again reloads its items. The comparison with the previous tab keeps that
// press from marking the same button inactive straight after it was made active.
void LoadDecorationMenuItems::SwitchTab(DecorationUiTabData& pressedTabButton) {
    LoadMenuItemForTab(pressedTabButton);
    pressedTabButton.SetActiveButton();
    if (DecorationUiTabData* previous = activeTabButton_.Get(); previous && previous != &pressedTabButton)
        previous->SetInactiveButton();
    activeTabButton_ = &pressedTabButton;
}

void LoadDecorationMenuItems::SwitchToTab(TabGroupType type) {
    if (!TabGroup)
        return;
    for (auto* tab : TabGroup->GetComponentsInChildren<DecorationUiTabData>(true))
        if (tab->Type == type) {
            SwitchTab(*tab);
            return;
        }
}

void LoadDecorationMenuItems::SetTabButtonToState(bool stateToSetTo) {
    if (!TabGroup)
        return;
    auto& tabs = TabGroup->GetTransform();
    // Counting starts at 1, so the first tab keeps its state; in the tutorial it is the one left
    // usable.
    for (size_t i = 1; i < tabs.ChildCount(); ++i)
        if (auto* button = tabs.GetChild(i).GetGameObject().GetComponent<EngineUI::Button>())
            button->SetInteractable(stateToSetTo);
}

void LoadDecorationMenuItems::LoadMenuItemForTab(DecorationUiTabData& tabData) {
    // The table is emptied for each tab, including the greenhouse, which adds no cells. CellOf
    // then finds no cell of an earlier tab.
    itemIDLookupList_.clear();
    const auto* items = InventoryDecorations();
    using Kind = DecorationItemType;
    // The All, Plant and PlayerRequestedItem tabs pass the same kind, SceneItem, and differ only
    // in which flag is true. The other item tabs pass their own kind with all three flags false.
    switch (tabData.Type) {
    case TabGroupType::All:
        LoadMenuItems(Kind::SceneItem, items, true, false, false);
        break;
    case TabGroupType::Greenhouse:
        // DestroyMenuItems hides both the greenhouse button and the empty panel, so it must run
        // before one of them is shown below.
        DestroyMenuItems();
        // The screen's list is emptied as well, so that it does not keep the items of the tab
        // before.
        if (auto* screen = DecorationUIManager::instance.Get())
            screen->CurrentMenuItemList = {};
        if (GreenhouseUnlocked()) {
            if (GreenhouseButton)
                GreenhouseButton->SetActive(true);
        } else if (GreenhouseEmptyPanel) {
            GreenhouseEmptyPanel->SetActive(true);
        }
        break;
    case TabGroupType::Plant:
        LoadMenuItems(Kind::SceneItem, items, false, false, true);
        break;
    case TabGroupType::Petbed:
        LoadMenuItems(Kind::PetBed, items, false, false, false);
        break;
    case TabGroupType::SurfaceItem:
        LoadMenuItems(Kind::BenchItem, items, false, false, false);
        break;
    case TabGroupType::WallItem:
        LoadMenuItems(Kind::WallItem, items, false, false, false);
        break;
    case TabGroupType::Wallpaper:
        LoadMenuItems(Kind::Wallpaper, items, false, false, false);
        break;
    case TabGroupType::Flooring:
        LoadMenuItems(Kind::Flooring, items, false, false, false);
        break;
    case TabGroupType::PlayerRequestedItem:
        LoadMenuItems(Kind::SceneItem, items, false, true, false);
        break;
    }
}

void LoadDecorationMenuItems::LoadMenuItems(DecorationItemType itemType,
                                            const DecorationItemList::ItemList* itemList, bool isAllTab,
                                            bool isPlayerRequestedItemTab, bool isPlant) {
    DestroyMenuItems();
    DecorationItemList list(itemType, itemList, isAllTab, isPlayerRequestedItemTab, isPlant, false);
    // The cells are copied out before the list is moved to the screen; reading list afterwards
    // would not be reliable.
    const std::vector<DecorationItemPtr> cells = list.MenuItems;
    if (auto* screen = DecorationUIManager::instance.Get())
        screen->CurrentMenuItemList = std::move(list);
    for (size_t i = 0; i < cells.size(); ++i)
        CreateMenuItem(i, cells[i], isPlayerRequestedItemTab);
}

void LoadDecorationMenuItems::DestroyMenuItems() {
    if (GreenhouseButton)
        GreenhouseButton->SetActive(false);
    if (GreenhouseEmptyPanel)
        GreenhouseEmptyPanel->SetActive(false);
    if (!MenuItemContent)
        return;
    // The children are gathered before any is detached, since detaching changes the content's
    // child list and would upset a loop by index.
    std::vector<GameObject*> children;
    auto& content = MenuItemContent->GetTransform();
    for (size_t i = 0; i < content.ChildCount(); ++i)
        children.push_back(&content.GetChild(i).GetGameObject());
    // Detached first, so that the new cells are laid out alone in this same frame.
    for (GameObject* child : children)
        child->GetTransform().SetParent(nullptr, false);
    for (GameObject* child : children)
        child->Destroy();
}

// Creates the cell at once, so the order in the menu follows the list and not the order in which
// sprites finish loading. A null record or missing content creates nothing.
void LoadDecorationMenuItems::CreateMenuItem(size_t index, const DecorationItemPtr& currentItemInfo,
                                             bool isPlayerRequestedItemTab) {
    if (!currentItemInfo || !MenuItemContent)
        return;
    Platform::Engine::Transform& content = MenuItemContent->GetTransform();
    const Platform::Engine::Template* original = &MenuItemTemplate;
    // On the player request tab an extra object goes in ahead of the first cell. It is not in the
    // lookup table, but as a child of the content it is cleared with the cells. Elsewhere the
    // player template is used only for a record with a player name.
    if (isPlayerRequestedItemTab) {
        if (index == 0 && PlayerRequestMenuItemTemplate.IsValid())
            App().Instantiate(PlayerRequestMenuItemTemplate, &content);
        original = &PlayerMenuItemTemplate;
    } else if (!currentItemInfo->PlayerName.empty()) {
        original = &PlayerMenuItemTemplate;
    }
    if (!original->IsValid())
        return;
    GameObject& cell = App().Instantiate(*original, &content);
    cell.SetName("MenuItem" + std::to_string(currentItemInfo->ItemID));
    // If an ID occurs twice, the later cell takes the entry.
    itemIDLookupList_[currentItemInfo->ItemID] = &cell;
    // Greyed with its drag off until the first confirmed placement of the tutorial.
    if (InDecorationTutorial() && !calledPostDecoTutorial_ && index > 0)
        SetMenuItemContentState(cell, false);
    ShowCell(&cell, currentItemInfo).Forget();
}

// Completes a cell after its sprite has loaded. Until then, or if the load fails, the cell keeps
// its template's picture and gets no record or callbacks from here.
Platform::Async::Task<void> LoadDecorationMenuItems::ShowCell(Ref<GameObject> cell,
                                                              DecorationItemPtr record) {
    Ref<LoadDecorationMenuItems> self(this);
    const bool loaded = co_await DecorationSpriteLoads(loader_, record->SpritePath, DestroyToken());
    GameObject* c = cell.Get();
    // A tab change during the wait can leave the cell destroyed or about to be, so both states are
    // tested.
    if (!self || !loaded || !c || c->IsDestroyPending())
        co_return;
    if (EngineUI::Image* picture = MenuImageOf(MenuChildAt(*c, 0)))
        picture->SetSprite(record->SpritePath, picture->Rect().Size());
    // The count is written only from two upwards; a single item keeps whatever text the template
    // has.
    if (record->Amount > 1)
        if (EngineUI::Text* count = MenuCountOf(*c))
            count->SetText(std::to_string(record->Amount));
    if (auto* drag = c->GetComponent<CreateItemFromMenu>()) {
        drag->CurrentItemInfo = record;
        // The callbacks hold Refs, not plain pointers: a call after the menu has gone does
        // nothing, and a cell that has gone arrives as null and is turned away in
        // MenuItemDraggedOut.
        drag->ItemDraggedoutCallback = [self, cell, record] {
            if (self)
                self->MenuItemDraggedOut(cell.Get(), record);
        };
        drag->ItemPlacementConfirmedCallback = [self] {
            if (self)
                self->MenuItemDraggedOutConfirmed();
        };
        drag->ItemChangeCallback = [self, cell, record] {
            if (self)
                self->MenuItemChange(cell.Get(), record);
        };
        drag->ItemPressedCallback = [self] {
            if (self)
                self->ItemPressed();
        };
    }
}

GameObject* LoadDecorationMenuItems::CellOf(int32_t itemID) const {
    auto it = itemIDLookupList_.find(itemID);
    return it == itemIDLookupList_.end() ? nullptr : it->second.Get();
}

void LoadDecorationMenuItems::MenuItemDraggedOut(GameObject* menuItem,
                                                 const DecorationItemPtr& currentItemInfo) {
    if (!menuItem || menuItem->IsDestroyPending())
        return;
    auto* screen = DecorationUIManager::instance.Get();
    if (screen)
        screen->DestroyDraggingIndicator();
    // The whole cell is greyed, including images in its children, to mark the item as taken.
    for (auto* image : menuItem->GetComponentsInChildren<EngineUI::Image>(true))
        image->SetColor(disabledColor);
    if (currentItemInfo && currentItemInfo->Amount > 1)
        if (EngineUI::Text* count = MenuCountOf(*menuItem))
            count->SetText(std::to_string(currentItemInfo->Amount - 1));
    if (screen)
        screen->MoveItemPanelDown();
}

void LoadDecorationMenuItems::MenuItemDraggedOutConfirmed() {
    // Loading the tab again replaces all cells, so Refs to the old ones must not be relied on
    // after this.
    if (DecorationUiTabData* tab = activeTabButton_.Get())
        LoadMenuItemForTab(*tab);
    if (auto* screen = DecorationUIManager::instance.Get())
        screen->MoveItemPanelUp();
}

// A change with no separate confirmation: the cell is shown as taken, and after
// WallChangeConfirmSeconds the confirmed step runs by itself.
void LoadDecorationMenuItems::MenuItemChange(GameObject* menuItem, const DecorationItemPtr& itemInfo) {
    MenuItemDraggedOut(menuItem, itemInfo);
    Ref<LoadDecorationMenuItems> self(this);
    // The lambda captures nothing and takes its values as parameters, which are copied into the
    // coroutine's frame. Captures would belong to the temporary lambda object, which is gone
    // before the delay ends.
    [](Ref<LoadDecorationMenuItems> menu,
       Platform::Async::CancellationToken token) -> Platform::Async::Task<void> {
        co_await Platform::Async::Delay(WallChangeConfirmSeconds, false, token);
        if (LoadDecorationMenuItems* m = menu.Get())
            m->MenuItemDraggedOutConfirmed();
    }(self, DestroyToken())
                                                        .Forget();
}

void LoadDecorationMenuItems::ItemPressed() {
    if (auto* screen = DecorationUIManager::instance.Get())
        screen->MoveItemPanelDown();
}

// Sets the colour of the cell and its picture together with the drag component, so a greyed cell
// also cannot be dragged.
void LoadDecorationMenuItems::SetMenuItemContentState(GameObject& menuItemContent, bool isOn) {
    const Color colour = isOn ? Color::White() : disabledColor;
    if (EngineUI::Image* image = MenuImageOf(&menuItemContent))
        image->SetColor(colour);
    if (EngineUI::Image* picture = MenuImageOf(MenuChildAt(menuItemContent, 0)))
        picture->SetColor(colour);
    if (auto* drag = menuItemContent.GetComponent<CreateItemFromMenu>())
        drag->SetEnabled(isOn);
}

void LoadDecorationMenuItems::ReadyForPostDecorationTutorial() {
    // Acts once for this menu, and only in the tutorial; later calls return here.
    if (!InDecorationTutorial() || calledPostDecoTutorial_)
        return;
    if (MenuItemContent) {
        auto& content = MenuItemContent->GetTransform();
        for (size_t i = 0; i < content.ChildCount(); ++i)
            SetMenuItemContentState(content.GetChild(i).GetGameObject(), true);
    }
    // Once this is set, CreateMenuItem no longer greys new cells, so the next reload of a tab does
    // not undo the loop above.
    calledPostDecoTutorial_ = true;
    if (auto* screen = DecorationUIManager::instance.Get())
        screen->DisplayPostDecorationTutorial();
}
