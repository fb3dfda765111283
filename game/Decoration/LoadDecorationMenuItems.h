#pragma once
// The decoration menu: a row of tabs over a scrolling row of cells, one per owned decoration that fits
// the chosen tab, each showing the item's picture and, when more than one copy is owned, the count.
//   TabGroupType             the nine tabs
//   DecorationUiTabData      one tab button: its kind, frame and picture, active or inactive
//   LoadDecorationMenuItems  builds the cells of a tab from the inventory and reacts to a cell dragged
//                            out, a placement confirmed and a wallpaper or flooring replaced
//
// The cells are rebuilt from the inventory at every tab switch and after every confirmed placement;
// between a drag-out and its confirmation a cell shows the provisional count. The first menu of a
// scene stores itself in the static `instance`.

#include "game/Buildings/DecorationItemInfo.h"
#include "game/Decoration/IDecorationScreen.h"
#include "platform/Async/Cancellation.h"
#include "platform/Core/Color.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <map>
#include <memory>
#include <string>

class GameManager;
namespace Platform::Assets {
class Loader;
}
namespace Platform::DI {
class Container;
}
namespace Platform::Engine {
class GameObject;
namespace UI {
class Image;
}
} // namespace Platform::Engine

// Whether the sprite of that catalogue key loads (a failure is logged); false without a loader or
// when the token is cancelled first.
Platform::Async::Task<bool> DecorationSpriteLoads(std::weak_ptr<Platform::Assets::Loader> loader,
                                                  std::string key, Platform::Async::CancellationToken token);

enum class TabGroupType : int {
    All = 0,
    Greenhouse = 1,
    Plant = 2,
    Petbed = 3,
    SurfaceItem = 4,
    WallItem = 5,
    Wallpaper = 6,
    Flooring = 7,
    PlayerRequestedItem = 8,
};

class DecorationUiTabData final : public Platform::Engine::Component {
public:
    static constexpr const char* ActiveFrame = "Sprites/Decoration/ui_decoration-tab_active";
    static constexpr const char* InactiveFrame = "Sprites/Decoration/ui_decoration-tab_inactive";
    static constexpr const char* PlayerRequestedActiveFrame =
        "Sprites/Decoration/ui_deco_tab-PlayerRequested-active-frame";
    static constexpr const char* PlayerRequestedInactiveFrame =
        "Sprites/Decoration/ui_deco_tab_PlayerRequested_inactive_frame";

    TabGroupType Type = TabGroupType::All;
    Platform::Engine::Ref<Platform::Engine::UI::Image> UiButtonFrame;
    Platform::Engine::Ref<Platform::Engine::UI::Image> UiButtonImage;
    std::string ActiveButtonSpritePath;
    std::string InactiveButtonSpritePath;

    // Frame and picture of the state, each loaded and set only when its load succeeds.
    void SetActiveButton();
    void SetInactiveButton();
    bool IsActive() const { return active_; }

private:
    void Show(bool active);
    bool active_ = false;
};

class LoadDecorationMenuItems final : public Platform::Engine::Component, public IDecorationMenu {
public:
    using GameObject = Platform::Engine::GameObject;
    static constexpr Platform::Core::Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    static constexpr double WallChangeConfirmSeconds = 0.4;

    static Platform::Engine::Ref<LoadDecorationMenuItems> instance;

    // --- scene references ---
    Platform::Engine::Ref<GameObject> TabGroup; // the tab buttons; the first is the default tab
    Platform::Engine::Ref<GameObject> MenuItemContent;
    Platform::Engine::Template MenuItemTemplate;
    Platform::Engine::Template PlayerMenuItemTemplate;
    Platform::Engine::Template PlayerRequestMenuItemTemplate;
    Platform::Engine::Ref<GameObject> GreenhouseButton;
    Platform::Engine::Ref<GameObject> GreenhouseEmptyPanel;

    void InjectDependencies(std::shared_ptr<Platform::DI::Container> container);

    void SwitchTab(DecorationUiTabData& pressedTabButton);
    void TabButtonPressed(DecorationUiTabData& pressedTabButton) { SwitchTab(pressedTabButton); }
    // The tab of that kind (nothing when the menu has none).
    void SwitchToTab(TabGroupType type);
    DecorationUiTabData* ActiveTabButton() const { return activeTabButton_.Get(); }
    // Every tab button but the first becomes interactable or not.
    void SetTabButtonToState(bool stateToSetTo);

    void LoadMenuItemForTab(DecorationUiTabData& tabData);
    void LoadMenuItems(DecorationItemType itemType, const DecorationItemList::ItemList* itemList,
                       bool isAllTab, bool isPlayerRequestedItemTab, bool isPlant);
    void DestroyMenuItems();
    void CreateMenuItem(size_t index, const DecorationItemPtr& currentItemInfo,
                        bool isPlayerRequestedItemTab);
    // The cell of an item id shown now (null when none).
    GameObject* CellOf(int32_t itemID) const;

    void MenuItemDraggedOut(GameObject* menuItem, const DecorationItemPtr& currentItemInfo);
    void MenuItemChange(GameObject* menuItem, const DecorationItemPtr& itemInfo);
    void SetMenuItemContentState(GameObject& menuItemContent, bool isOn);

    // IDecorationMenu
    void ItemPressed() override;
    void MenuItemDraggedOutConfirmed() override;
    void ReadyForPostDecorationTutorial() override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool InDecorationTutorial() const;
    bool GreenhouseUnlocked() const;
    const DecorationItemList::ItemList* InventoryDecorations() const;
    Platform::Async::Task<void> ShowCell(Platform::Engine::Ref<GameObject> cell, DecorationItemPtr record);

    std::shared_ptr<GameManager> gameManager_;
    std::shared_ptr<Platform::Assets::Loader> loader_;
    Platform::Engine::Ref<DecorationUiTabData> activeTabButton_;
    std::map<int32_t, Platform::Engine::Ref<GameObject>> itemIDLookupList_;
    bool calledPostDecoTutorial_ = false;
};
