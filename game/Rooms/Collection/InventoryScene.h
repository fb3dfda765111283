#pragma once
// The inventory screen ("Inventory"): the owned decorations and pots in two tabs, with a detail area
// for the chosen item, and a home button back to "RoomScene".
//   InventoryUIManager           the screen: the tabs (their pictures switch between active and
//                                inactive), the developer's pots
//   InventoryDisplayView         the list and the detail area
//   InventoryDisplayController   lists a kind of the inventory and shows an item's details
//
// A player-named item's cell shows its second child (and hides the third); otherwise an amount above
// 1 shows in the cell's text. Details: "Submitted by: " and the player's name, else "Artist: " and the
// artist, else nothing; an empty description keeps the previous text; the artist button opens the
// artist's link in the browser.

#include "game/Item/ItemType.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <memory>
#include <string>

class GameManager;
class Inventory;
class InventoryDisplayView;

namespace Platform::Device {
class IUrlOpener;
}
namespace Platform::Localization {
class StringTables;
}
namespace Platform::Engine {
class Application;
class GameObject;
namespace UI {
class Text;
class Toggle;
} // namespace UI
} // namespace Platform::Engine

class InventoryDisplayController {
public:
    InventoryDisplayController(std::shared_ptr<::Inventory> inventory, InventoryDisplayView& view)
        : currentInventory(std::move(inventory)), displayView(view) {}
    void DisplayInventoryItemImagesByType(ItemType type);
    void DisplayItemInfo(int32_t itemID, ItemType type);

private:
    std::shared_ptr<::Inventory> currentInventory;
    InventoryDisplayView& displayView;
};

class InventoryDisplayView final : public Platform::Engine::Component {
public:
    static constexpr const char* EmptyText = "Select an item to learn more about it.";

    Platform::Engine::Ref<Platform::Engine::GameObject> InventoryScrollableContent;
    Platform::Engine::Template ItemCellTemplate;
    Platform::Engine::Ref<Platform::Engine::UI::Text> ItemTitleText;
    Platform::Engine::Ref<Platform::Engine::UI::Text> PlayerNameText;
    Platform::Engine::Ref<Platform::Engine::UI::Text> ItemDescriptionText;
    Platform::Engine::Ref<Platform::Engine::GameObject> EmptyInventoryObject;
    Platform::Engine::Ref<Platform::Engine::GameObject> ActionButton;
    // The game manager's inventory when not set.
    std::shared_ptr<::Inventory> PlayerInventory;

    void InjectDependencies(Platform::DI::Optional<GameManager> gameManager,
                            Platform::DI::Optional<Platform::Device::IUrlOpener> urlOpener,
                            Platform::DI::Optional<Platform::Localization::StringTables> strings);

    void DisplayTabItems(int toggleIndex);
    void ClearAllItems();
    void DisplayItemImage(const std::string& picture, int32_t itemID, ItemType kind, int32_t amount,
                          const std::string& playerName, bool select);
    void DisplayEmptyObjectText();
    void DisplayItemTitle(const std::string& title);
    void DisplayItemPlayerName(const std::string& name);
    void DisplayArtistName(const std::string& name);
    void DisplayItemDescription(const std::string& description);
    void DisplayArtistInfoButton(const std::string& link);
    void SelectItem(Platform::Engine::GameObject& cell, int32_t itemID, ItemType kind);

protected:
    void Start() override;

private:
    std::string Localized(const char* key, const char* english) const;

    std::shared_ptr<GameManager> gameManager_;
    std::shared_ptr<Platform::Device::IUrlOpener> urlOpener_;
    std::shared_ptr<Platform::Localization::StringTables> strings_;
    std::unique_ptr<InventoryDisplayController> displayController;
    std::string artistLink_;
};

class InventoryUIManager final : public Platform::Engine::Component {
public:
    static constexpr const char* SceneName = "Inventory";
    static constexpr const char* _activeDecoItemTabSpritePath =
        "Sprites/Inventory/ui_inv_tab-Deco_activescroll.png";
    static constexpr const char* _inActiveDecoItemTabSpritePath =
        "Sprites/Inventory/ui_inv_tab-Deco_inactivescroll.png";
    static constexpr const char* _activePotsTabSpritePath =
        "Sprites/Inventory/ui_inv_tab-Pots_activescroll.png";
    static constexpr const char* _inActivePotsTabSpritePath =
        "Sprites/Inventory/ui_inv_tab-Pots_inactivescroll.png";

    Platform::Engine::Ref<Platform::Engine::GameObject> UICanvas;

    void InjectDependencies(Platform::DI::Optional<GameManager> gameManager);
    void InventoryToggleValueChanged(Platform::Engine::UI::Toggle& toggle);
#if TESSARY_DEV_TOOLS
    // Grants the eight pots 20097, 20108, 20098, 20091, 20086, 20099, 20095, 20101 (development builds only).
    void DEBUG_AddPots();
#endif

private:
    std::shared_ptr<GameManager> gameManager_;
};

namespace Orvane::Tessary::Rooms {
void RegisterInventoryScene(Platform::Engine::Application& app);
}
