/*
 * Builds and runs the inventory screen: two tabs, a grid of item cells and a details area for the
 * selected item. A tab that turns on makes the screen manager ask the view for that tab's items;
 * the view clears the grid and hands over to its controller, which reads the inventory and calls
 * back into the view once per item. Selecting a cell takes the same round trip to fill in the
 * details. The scene builder sets the view's references, which have to be in place when Start
 * runs, since Start creates the controller, wires the artist button and fills the first tab.
 * Callbacks hold engine references and check them before use, because objects can be destroyed
 * while a callback still exists.
 */
#include "game/Rooms/Collection/InventoryScene.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/GameManager.h"
#include "game/Item/Inventory.h"
#include "game/Letters/LetterTap.h"
#include "game/Letters/LetterTemplates.h"
#include "game/Rooms/Collection/CollectionPicture.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/BackButton/BackButtonManager.h"
#include "game/UI/OnButtonBase.h"
#include "game/UI/SceneCanvases.h"
#include "platform/Device/UrlOpener.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Localization/StringTables.h"

namespace Engine = Platform::Engine;
using Engine::GameObject;
using Engine::Template;
using namespace Engine::UI;
using Platform::Core::Vector2;
namespace Look = Orvane::Tessary::Letters::Look;

namespace {

// The string table shared by the fixed labels and by the texts that Localized looks up.
constexpr const char* InventoryStrings = "Collection";

} // namespace

// ------------------------------------------------------------------ controller

void InventoryDisplayController::DisplayInventoryItemImagesByType(ItemType type) {
    // No inventory, no list for the type and an empty list all end the same way, in the view's
    // empty state.
    const auto* items = currentInventory ? currentInventory->GetItemsByType(type) : nullptr;
    if (!items || items->empty()) {
        displayView.DisplayEmptyObjectText();
        return;
    }
    bool first = true;
    for (const auto& item : *items) {
        // Only the first item is passed as selected, so a filled tab opens with its details
        // already showing.
        displayView.DisplayItemImage(item->GetItemSpriteReference().RuntimeKey, item->GetID(), type,
                                     item->Amount, item->GetPlayerName(), first);
        first = false;
    }
}

// An unknown ID returns before anything is written, so the details on screen stay as they were.
// The player's and the artist's name share one text line: the player's name wins, the artist's
// comes next, and with neither the line is cleared by passing an empty player name.
void InventoryDisplayController::DisplayItemInfo(int32_t itemID, ItemType type) {
    auto item = currentInventory ? currentInventory->GetItemByID(itemID, type) : nullptr;
    if (!item)
        return;
    displayView.DisplayItemTitle(item->GetItemTitle());
    if (!item->GetPlayerName().empty())
        displayView.DisplayItemPlayerName(item->GetPlayerName());
    else if (!item->GetArtistName().empty())
        displayView.DisplayArtistName(item->GetArtistName());
    else
        displayView.DisplayItemPlayerName({});
    displayView.DisplayItemDescription(item->GetItemDescription());
    // The link is passed on even when empty, because that is what hides the button left over from
    // the item before.
    displayView.DisplayArtistInfoButton(item->GetArtistSocialLink());
}

// ------------------------------------------------------------------ view

void InventoryDisplayView::InjectDependencies(
    Platform::DI::Optional<GameManager> gameManager,
    Platform::DI::Optional<Platform::Device::IUrlOpener> urlOpener,
    Platform::DI::Optional<Platform::Localization::StringTables> strings) {
    // Each of the three can be absent, so the code that uses them checks for null first.
    gameManager_ = gameManager.Ptr();
    urlOpener_ = urlOpener.Ptr();
    strings_ = strings.Ptr();
}

// The English text is the fallback both when there are no string tables and when the key isn't
// found, so the caller gets a usable text either way.
std::string InventoryDisplayView::Localized(const char* key, const char* english) const {
    if (!strings_)
        return english;
    auto text = strings_->Find(InventoryStrings, key);
    return text ? *text : std::string(english);
}

// An inventory set beforehand is kept; the game manager's is taken only when there is none. The
// controller has to exist before the first tab is shown, as DisplayTabItems skips the listing
// without it.
void InventoryDisplayView::Start() {
    if (!PlayerInventory && gameManager_ && gameManager_->UIModel)
        PlayerInventory = gameManager_->UIModel->PlayerInventory();
    displayController = std::make_unique<InventoryDisplayController>(PlayerInventory, *this);
    if (auto* button = ActionButton.Get()) {
        Engine::Ref<InventoryDisplayView> self(this);
        // The action is attached once and reads the link at the moment of the tap, so it follows
        // whichever item is selected by then.
        button->AddComponent<Orvane::Tessary::Letters::LetterTap>().action = [self] {
            if (auto* view = self.Get(); view && view->urlOpener_ && !view->artistLink_.empty())
                view->urlOpener_->OpenUrl(view->artistLink_);
        };
    }
    // Tab 0 matches the decoration toggle, which the scene builder switches on without sending a
    // change event. Without this call the screen would open with an empty grid.
    DisplayTabItems(0);
}

// Index 0 lists decorations and any other index lists pots. The empty message is hidden first and
// comes back only if the controller finds nothing to list.
void InventoryDisplayView::DisplayTabItems(int toggleIndex) {
    ClearAllItems();
    if (auto* empty = EmptyInventoryObject.Get())
        empty->SetActive(false);
    if (displayController)
        displayController->DisplayInventoryItemImagesByType(toggleIndex == 0 ? ItemType::DecorationItem
                                                                             : ItemType::Pot);
}

void InventoryDisplayView::ClearAllItems() {
    auto* content = InventoryScrollableContent.Get();
    if (!content)
        return;
    for (size_t i = 0; i < content->GetTransform().ChildCount(); ++i)
        content->GetTransform().GetChild(i).GetGameObject().Destroy();
}

void InventoryDisplayView::DisplayItemImage(const std::string& picture, int32_t itemID, ItemType kind,
                                            int32_t amount, const std::string& playerName, bool select) {
    auto* content = InventoryScrollableContent.Get();
    if (!content || !ItemCellTemplate.IsValid())
        return;
    auto& cell = App().Instantiate(ItemCellTemplate, &content->GetTransform());
    cell.SetName("ItemCell" + std::to_string(content->GetTransform().ChildCount() - 1));
    auto& transform = cell.GetTransform();
    // The children are used by position: 0 is the picture, 1 the badge for a player-named item, 2
    // the amount. Badge and amount exclude each other, so a named item shows the badge whatever
    // its amount. For an unnamed one the number is written only above one: an amount of 2 gives
    // "2", while 1 leaves the text untouched.
    if (transform.ChildCount() >= 3) {
        const bool named = !playerName.empty();
        transform.GetChild(1).GetGameObject().SetActive(named);
        transform.GetChild(2).GetGameObject().SetActive(!named);
        if (!named && amount > 1)
            if (auto* text = transform.GetChild(2).GetGameObject().GetComponent<Text>())
                text->SetText(std::to_string(amount));
        if (auto* image = transform.GetChild(0).GetGameObject().GetComponent<Image>())
            CollectionPicture::Show(*image, picture);
    }
    // The tap action outlives this call, so it keeps references to the view and the cell instead
    // of the local ones, and does nothing once either is gone.
    Engine::Ref<InventoryDisplayView> self(this);
    Engine::Ref<GameObject> me(&cell);
    cell.AddComponent<Orvane::Tessary::Letters::LetterTap>().action = [self, me, itemID, kind] {
        if (auto* view = self.Get(); view && me)
            view->SelectItem(*me, itemID, kind);
    };
    // Selection comes last, when the cell has its picture and its tap action.
    if (select)
        SelectItem(cell, itemID, kind);
}

// Besides showing the message, this wipes what the other tab may have left in the details: title,
// name and artist link are cleared and the description becomes a hint to select an item.
void InventoryDisplayView::DisplayEmptyObjectText() {
    if (auto* empty = EmptyInventoryObject.Get())
        empty->SetActive(true);
    if (auto* description = ItemDescriptionText.Get())
        description->SetText(Localized("SelectItem", EmptyText));
    DisplayItemTitle({});
    DisplayItemPlayerName({});
    DisplayArtistInfoButton({});
}

void InventoryDisplayView::DisplayItemTitle(const std::string& title) {
    if (auto* text = ItemTitleText.Get())
        text->SetText(title);
}

void InventoryDisplayView::DisplayItemPlayerName(const std::string& name) {
    // An empty name clears the whole line, prefix included, so no lone "Submitted by: " stays
    // behind.
    if (auto* text = PlayerNameText.Get())
        text->SetText(name.empty() ? std::string() : Localized("SubmittedBy", "Submitted by: ") + name);
}

// Adds its prefix without checking for an empty name; the controller calls it only when there is
// one.
void InventoryDisplayView::DisplayArtistName(const std::string& name) {
    if (auto* text = PlayerNameText.Get())
        text->SetText(Localized("Artist", "Artist: ") + name);
}

void InventoryDisplayView::DisplayItemDescription(const std::string& description) {
    if (description.empty())
        return;
    if (auto* text = ItemDescriptionText.Get())
        text->SetText(description);
}

// The link is stored as well as shown through the button's visibility, because the tap action
// attached in Start reads it from here.
void InventoryDisplayView::DisplayArtistInfoButton(const std::string& link) {
    artistLink_ = link;
    if (auto* button = ActionButton.Get())
        button->SetActive(!link.empty());
}

// All cells go back to the normal tint before the chosen one is highlighted. The order matters:
// the chosen cell is one of the grid's children, so the loop would otherwise undo its highlight.
void InventoryDisplayView::SelectItem(GameObject& cell, int32_t itemID, ItemType kind) {
    auto* content = InventoryScrollableContent.Get();
    if (content)
        for (size_t i = 0; i < content->GetTransform().ChildCount(); ++i)
            if (auto* image = content->GetTransform().GetChild(i).GetGameObject().GetComponent<Image>())
                image->SetColor({1, 1, 1, 0.85f});
    if (auto* image = cell.GetComponent<Image>())
        image->SetColor({1.0f, 0.86f, 0.55f, 1});
    if (displayController)
        displayController->DisplayItemInfo(itemID, kind);
}

// ------------------------------------------------------------------ screen

void InventoryUIManager::InjectDependencies(Platform::DI::Optional<GameManager> gameManager) {
    gameManager_ = gameManager.Ptr();
}

// The toggle's position in the tab row decides which tab it is, so the order in which the scene
// builder creates the tabs must stay decorations, then pots. For example, the toggle at index 1
// turning off gets the inactive pots picture at 0.45 opacity.
void InventoryUIManager::InventoryToggleValueChanged(Toggle& toggle) {
    auto& transform = toggle.GetGameObject().GetTransform();
    const size_t index = transform.GetSiblingIndex();
    const bool on = toggle.IsOn();
    const char* picture = index == 0 ? (on ? _activeDecoItemTabSpritePath : _inActiveDecoItemTabSpritePath)
                                     : (on ? _activePotsTabSpritePath : _inActivePotsTabSpritePath);
    // The picture is taken to be the tab's last child, whatever comes before it.
    if (transform.ChildCount() > 0)
        if (auto* image =
                transform.GetChild(transform.ChildCount() - 1).GetGameObject().GetComponent<Image>()) {
            CollectionPicture::Show(*image, picture);
            image->SetColor({1, 1, 1, on ? 1.0f : 0.45f});
        }
    // A switch changes two toggles, one off and one on. Only the one turning on refills the grid,
    // so the list is built once, for the right tab.
    if (on)
        if (auto* view = GetGameObject().GetComponent<InventoryDisplayView>())
            view->DisplayTabItems(static_cast<int>(index));
}

#if TESSARY_DEV_TOOLS
// Hands out a fixed set of pots through the UI model, one by one. Nothing here refills the grid.
void InventoryUIManager::DEBUG_AddPots() {
    if (!gameManager_ || !gameManager_->UIModel)
        return;
    for (int id : {20097, 20108, 20098, 20091, 20086, 20099, 20095, 20101})
        gameManager_->UIModel->RewardPotItemToPlayerByID(id);
}
#endif

// ------------------------------------------------------------------ scene

namespace {

// Makes one grid cell. The order of the children is fixed by DisplayItemImage, which finds
// picture, badge and amount by index, so a new child belongs after these three. The background
// tint equals the one SelectItem restores on cells that aren't selected.
Template ItemCellTemplate() {
    return Template("ItemCell", [](GameObject& root) {
        root.AddComponent<RectTransform>().SetSizeDelta({220, 220});
        root.AddComponent<Image>().SetColor({1, 1, 1, 0.85f});
        root.GetComponent<Image>()->cornerRadius = 24;
        root.AddComponent<Button>();
        GameObject& picture = root.CreateChild("ItemPicture");
        Look::Place(picture, {0.5f, 0.5f}, {0, 10}, {170, 170});
        // The picture covers most of the cell, so it is kept out of hit testing to let taps reach
        // the cell itself.
        picture.AddComponent<Image>().raycastTarget = false;
        GameObject& named = root.CreateChild("PlayerNamedBadge");
        Look::Place(named, {1, 1}, {-30, -30}, {50, 50});
        CollectionPicture::Show(named.AddComponent<Image>(), "Sprites/Tutorial/EnvelopeClosed");
        named.GetComponent<Image>()->raycastTarget = false;
        named.SetActive(false);
        Text& amount =
            Look::Words(root, "ItemAmount", {60, -70}, {80, 60}, 40, Text::HorizontalAlignment::Right);
        amount.SetBold(true);
    });
}

// A tab: its label, then (last) its picture.
GameObject& Tab(GameObject& row, const std::string& name, const char* picture, const char* labelKey) {
    GameObject& tab = row.CreateChild(name);
    tab.AddComponent<RectTransform>().SetSizeDelta({440, 130});
    tab.AddComponent<Image>().SetColor({1, 1, 1, 0.9f});
    tab.GetComponent<Image>()->cornerRadius = 30;
    tab.AddComponent<Toggle>();
    Text& label = Look::Words(tab, name + "Label", {60, 0}, {300, 70}, 40);
    label.SetBold(true);
    label.SetAlignment(Text::HorizontalAlignment::Left, Text::VerticalAlignment::Middle);
    label.GetGameObject().AddComponent<LocalizedText>().SetReference(InventoryStrings, labelKey);
    // Created after the label so that it stays the last child, which is where
    // InventoryToggleValueChanged looks for the picture to swap.
    GameObject& image = tab.CreateChild(name + "Picture");
    Look::Place(image, {0, 0.5f}, {75, 0}, {100, 100});
    CollectionPicture::Show(image.AddComponent<Image>(), picture);
    image.GetComponent<Image>()->raycastTarget = false;
    return tab;
}

void BuildInventoryScene(Engine::Scene& scene) {
    scene.CreateGameObject("SceneContext").AddComponent<Engine::SceneContext>();
    scene.CreateGameObject("BackButtonManager").AddComponent<Orvane::Tessary::BackButtonManager>();
    const auto canvases = Orvane::Tessary::UI::AddSceneCanvases(scene);
    GameObject& canvas = canvases.sceneRoot->GetGameObject();
    GameObject& background = canvas.CreateChild("InventoryBackground");
    background.AddComponent<RectTransform>().Stretch();
    background.AddComponent<Image>().SetColor({0.94f, 0.9f, 0.82f, 1});

    GameObject& tabs = background.CreateChild("InventoryTabs");
    Look::Place(tabs, {0.5f, 1}, {0, -120}, {920, 140});
    auto& tabRow = tabs.AddComponent<HorizontalLayoutGroup>();
    tabRow.spacing = 40;
    auto& group = tabs.AddComponent<ToggleGroup>();
    // The starting pictures are chosen by hand, active for decorations and inactive for pots,
    // because no change event swaps them when the screen opens.
    Toggle& deco =
        *Tab(tabs, "DecorationTab", InventoryUIManager::_activeDecoItemTabSpritePath, "DecorationsTab")
             .GetComponent<Toggle>();
    Toggle& pots = *Tab(tabs, "PotsTab", InventoryUIManager::_inActivePotsTabSpritePath, "PotsTab")
                        .GetComponent<Toggle>();
    deco.SetGroup(&group);
    pots.SetGroup(&group);
    // Switched on silently: the listeners are added further down, and the view's Start lists the
    // decorations by itself.
    deco.SetIsOnWithoutNotify(true);

    GameObject& content = background.CreateChild("InventoryScrollableContent");
    Look::Place(content, {0.5f, 1}, {0, -620}, {920, 820});
    auto& grid = content.AddComponent<GridLayoutGroup>();
    // Four cells of 220 with three gaps of 12 take 916 units, which just fits the content's width
    // of 920. A wider cell or gap needs a wider area or fewer columns.
    grid.cellSize = {220, 220};
    grid.spacing = {12, 12};
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 4;
    Text& empty = Look::Words(background, "EmptyInventoryObject", {0, 550}, {800, 200}, 44,
                              Text::HorizontalAlignment::Center);
    empty.GetGameObject().AddComponent<LocalizedText>().SetReference(InventoryStrings, "NoItems");

    GameObject& details = background.CreateChild("ItemDetails");
    Look::Place(details, {0.5f, 0}, {0, 640}, {920, 680});
    details.AddComponent<Image>().SetColor(Look::Paper);
    details.GetComponent<Image>()->cornerRadius = 30;
    Text& title = Look::Words(details, "ItemTitleText", {0, 260}, {860, 80}, 50);
    title.SetBold(true);
    Text& name = Look::Words(details, "PlayerNameText", {0, 190}, {860, 56}, 32);
    Text& description = Look::Words(details, "ItemDescriptionText", {0, 20}, {860, 260}, 36);
    // Gets no action here; the view attaches it in Start and shows the button only for items with
    // a link.
    GameObject& artist =
        Look::LetterButton(details, "ArtistInfoButton", {0.5f, 0}, {0, 90}, {420, 110}, "ArtistLink");

    GameObject& home = Look::LetterButton(background, "HomeButton", {0.5f, 0}, {0, 140}, {420, 130}, "Home");
    home.AddComponent<SwitchToHomeSceneOnButton>();

    // View and screen manager share one object on purpose: the manager finds the view among its
    // own object's components when a tab turns on.
    GameObject& managerObject = scene.CreateGameObject("InventoryUIManager");
    auto& view = managerObject.AddComponent<InventoryDisplayView>();
    view.InventoryScrollableContent = &content;
    view.ItemCellTemplate = ItemCellTemplate();
    view.ItemTitleText = &title;
    view.PlayerNameText = &name;
    view.ItemDescriptionText = &description;
    view.EmptyInventoryObject = &empty.GetGameObject();
    view.ActionButton = &artist;
    auto& ui = managerObject.AddComponent<InventoryUIManager>();
    ui.UICanvas = &canvas;
    Engine::Ref<InventoryUIManager> screen(&ui);
    // Both toggles use the same handler, which learns from the toggle passed to it which tab
    // changed. The subscriptions are detached since nothing here keeps them, and the references
    // inside are checked on each call.
    for (Toggle* toggle : {&deco, &pots}) {
        Engine::Ref<Toggle> t(toggle);
        toggle->OnValueChanged
            .Add([screen, t](bool) {
                if (auto* s = screen.Get(); s && t)
                    s->InventoryToggleValueChanged(*t);
            })
            .Detach();
    }
#if TESSARY_DEV_TOOLS
    GameObject& addPots = Look::LetterButton(background, "DebugAddPotsButton", {1, 0}, {-150, 140}, {260, 90},
                                             "DebugAddPots", {0.75f, 0.5f, 0.4f, 1});
    addPots.AddComponent<Orvane::Tessary::Letters::LetterTap>().action = [screen] {
        if (auto* s = screen.Get())
            s->DEBUG_AddPots();
    };
#endif
}

} // namespace

namespace Orvane::Tessary::Rooms {
// Only hands the builder over under the scene's name; nothing is created by this call itself.
void RegisterInventoryScene(Engine::Application& app) {
    app.Scenes().Register(InventoryUIManager::SceneName, &BuildInventoryScene);
}
} // namespace Orvane::Tessary::Rooms
