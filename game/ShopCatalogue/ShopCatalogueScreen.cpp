/*
 * Builds the shop's tabs, pages and purchase popup in code, and fills the tabs from the catalogue.
 * The element and header templates are generic; wrappers around them add the entry or tab when an
 * object is made. AddShopTabs lays out the bar and the page area and hands them to the view, and
 * AddPurchasePopup can give that view its destination icon. The view's Start then reads the
 * catalogue, makes a header for each tab and a page for each tab but the pots, and activates the
 * initial tab last. The references and injected services must therefore be in place before Start.
 */
#include "game/ShopCatalogue/ShopCatalogueScreen.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/GameManager.h"
#include "game/Item/ItemSO.h"
#include "game/RewardService/Packs/RewardPackSO.h"
#include "game/ShopCatalogue/PurchasePopup.h"
#include "game/ShopCatalogue/ShopItemElement.h"
#include "game/ShopCatalogue/ShopItemViews.h"
#include "game/ShopCatalogue/ShopLook.h"
#include "game/ShopCatalogue/ShopTabs.h"
#include "game/UI/ButtonEffects.h"
#include "game/Util/Log.h"
#include "game/Voucher/IManager.h"
#include "platform/Assets/Loader.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/ScrollRect.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Localization/StringTables.h"

namespace Orvane::Tessary::Shop {

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Color;
using Platform::Core::Vector2;

using namespace Look;

constexpr Vector2 ElementSize{960, 300};
constexpr float TabBarHeight = 130;

// Describes one shop element without its entry. ShopItemElement sits on the root, above the parts
// that show its picture, texts and button, and ElementFor fills it in later.
Template BuildElementTemplate() {
    return Template("ShopElement", [](GameObject& root) {
        root.AddComponent<RectTransform>().SetSizeDelta(ElementSize);
        auto& back = root.AddComponent<Image>();
        back.SetColor(ShopPanel);
        back.cornerRadius = 32;
        // The panel takes no pointer hits, so it does not stand between a drag and the scrolling
        // view behind the page.
        back.raycastTarget = false;
        root.AddComponent<ShopItemElement>();
        Image& portrait = ShopBox(root, "Portrait", {0, 0.5f}, {150, 0}, {220, 220}, Color::White(), 0);
        portrait.preserveAspect = true;
        portrait.GetGameObject().AddComponent<SetShopItemImage>();
        Image& kind = ShopBox(root, "KindIcon", {0, 1}, {60, -55}, {64, 64}, Color::White(), 0);
        kind.preserveAspect = true;
        kind.GetGameObject().AddComponent<SetShopItemDecorationTypeIcon>();
        Image& room = ShopBox(root, "RoomIcon", {0, 0}, {60, 55}, {64, 64}, Color::White(), 0);
        room.preserveAspect = true;
        room.GetGameObject().AddComponent<SetShopItemRecommendedRoomIcon>();
        Text& name = ShopLabel(root, "Name", {0, 1}, {530, -65}, {460, 70}, 38, ShopInk);
        name.SetBold(true);
        name.SetAlignment(Text::HorizontalAlignment::Left, Text::VerticalAlignment::Middle);
        name.GetGameObject().AddComponent<SetShopItemName>();
        // Taken as centres, the name (530, 460 wide) and the description (490, 380 wide) both
        // start at 300, right of the portrait, which ends at 260. The description ends at 680,
        // before the buy button that begins at 960 - 150 - 110 = 700. Widening one of them means
        // moving its centre as well.
        Text& description = ShopLabel(root, "Description", {0, 1}, {490, -145}, {380, 90}, 30, ShopSoftInk);
        description.SetAlignment(Text::HorizontalAlignment::Left, Text::VerticalAlignment::Upper);
        description.GetGameObject().AddComponent<SetShopItemDescription>();
        Image& badge = ShopBox(root, "NewBadge", {1, 1}, {-100, -50}, {140, 56}, ShopGold, Image::Pill);
        ShopLabel(badge.GetGameObject(), "NewBadgeText", {0.5f, 0.5f}, {0, 0}, {140, 56}, 30, Color::White(),
                  "NewBadge")
            .SetBold(true);
        badge.GetGameObject().AddComponent<ShowIfStoreImageNew>();
        Button& buy = ShopButton(root, "BuyButton", {1, 0}, {-150, 75}, {220, 100}, ShopBlue, 38, nullptr);
        auto& setter = buy.GetGameObject().AddComponent<SetShopItemBuyButton>();
        // ElementFor reaches the label through this reference to write the price text; without it
        // the button keeps the text it was built with.
        setter.text = buy.GetGameObject().GetComponentInChildren<Text>(true);
    });
}

// The header has no tab object yet: Start wraps this template and sets one for each tab.
Template BuildHeaderTemplate() {
    return Template("ShopTabHeader", [](GameObject& root) {
        root.AddComponent<RectTransform>().SetSizeDelta({196, 100});
        auto& back = root.AddComponent<Image>();
        ShowShopSprite(back, ShopCatalogueView::IdleTabSprite);
        root.AddComponent<Button>();
        root.AddComponent<UI::ButtonEffects>();
        root.AddComponent<ShopTab>();
        root.AddComponent<ActivateShopTabButton>();
        root.AddComponent<ChangeShopTabHeightOnActive>();
        root.AddComponent<ChangeShopTabBackgroundOnActive>().activeSprite =
            ShopCatalogueView::ActiveTabSprite;
        Image& icon = ShopBox(root, "TabIcon", {0.5f, 1}, {0, -34}, {50, 50}, Color::White(), 0);
        icon.preserveAspect = true;
        icon.GetGameObject().AddComponent<SetShopTabIcon>();
        Text& title = ShopLabel(root, "TabTitle", {0.5f, 0}, {0, 26}, {190, 40}, 26, ShopInk);
        title.SetBold(true);
        title.GetGameObject().AddComponent<SetShopTabText>();
    });
}

// The element template with the entry set before it wakes, and the hide component its kind needs.
Template ElementFor(const Template& base, const CatalogueElement& entry, std::string buyLabel) {
    // The arguments are captured by value because the function runs later, in Instantiate, when
    // the caller's references may no longer hold.
    return Template(base.Name(), [base, entry, buyLabel](GameObject& root) {
        base.Build(root);
        auto* element = root.GetComponent<ShopItemElement>();
        element->isNew = entry.isNew;
        // A pack takes precedence: when it is set, the entry's item is not read and no hide
        // component is added here.
        if (entry.pack) {
            element->mode = ShopItemElement::Mode::Mixed;
            element->rewardObject = entry.pack;
        } else {
            element->mode = ShopItemElement::Mode::Item;
            element->itemObject = entry.item;
            // The special kinds are tried first, so that a pet or a room is hidden by its own
            // bought rule and only the remaining items reach the general owned rule.
            if (auto pet = std::dynamic_pointer_cast<const PetItemSO>(entry.item))
                root.AddComponent<HideIfBoughtPet>().petObject = pet;
            else if (auto room = std::dynamic_pointer_cast<const RoomSO>(entry.item))
                root.AddComponent<HideIfBoughtRoom>().roomObject = room;
            else
                root.AddComponent<HideIfOwnedItem>().item = entry.item;
        }
        if (auto* buy = root.GetComponentInChildren<SetShopItemBuyButton>(true))
            if (auto* label = buy->text.Get())
                label->SetText(buyLabel);
    });
}

// "ShopElement_<product>" and its button "BuyButton_<product>", for play scripts to find.
void NameElement(GameObject& element, const IStoreItem& entry) {
    element.SetName("ShopElement_" + entry.StoreId());
    if (auto* buy = element.GetComponentInChildren<SetShopItemBuyButton>(true))
        buy->GetGameObject().SetName("BuyButton_" + entry.StoreId());
}

} // namespace

// ---------------------------------------------------------------- the view

void ShopCatalogueView::InjectDependencies(
    Platform::DI::Optional<Platform::Assets::Loader> loader,
    Platform::DI::Optional<DependencyInjection::SceneObjectFactory> factory,
    Platform::DI::Optional<Platform::Localization::StringTables> strings) {
    // Each service may be missing. Without strings the fallback texts are shown, the loader
    // matters only when no catalogue was set beforehand, and without the factory Start makes no
    // tabs.
    loader_ = loader;
    factory_ = factory;
    strings_ = strings;
}

// The fallback is returned both when there are no string tables and when the table lacks the key,
// so a tab without a translated title shows its key.
std::string ShopCatalogueView::Localized(const std::string& key, const std::string& fallback) const {
    if (strings_)
        if (auto text = strings_->Find(StringTable, key))
            return *text;
    return fallback;
}

// keys_ and tabs_ are parallel lists that Start fills together, so one index serves both. The
// first match wins, and the pointer returned is still owned by tabs_.
const ShopTabObject* ShopCatalogueView::TabNamed(const std::string& key) const {
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key)
            return tabs_[i].get();
    return nullptr;
}

void ShopCatalogueView::Start() {
    // A catalogue set before Start is used as it is, which lets a caller supply its own instead of
    // the shipped one.
    if (!catalogue) {
        if (!loader_) {
            Log::Error("The shop's catalogue has no loader to read its entries with");
        } else {
            try {
                catalogue = std::make_shared<const Catalogue>(Catalogue::LoadShipped(*loader_));
            } catch (const std::exception& e) {
                // A failed load is logged and goes no further: catalogue stays null, and the shop
                // still opens on the fallback below.
                Log::Error(e.what());
            }
        }
    }
    // Refused: the pots alone.
    Catalogue shown;
    if (catalogue)
        shown = *catalogue;
    else
        shown.tabs.push_back({PotsTab, "TabPots", "Sprites/Shop/TabPots", {}, {}});
    if (!factory_ || !tabBar || !pages) {
        Log::Error("The shop's tabs have no place or factory to be made in");
        return;
    }
    for (const auto& tab : shown.tabs) {
        // This one object is shared by the header, the page and tabs_. Header and page belong
        // together because they hold the same pointer, not because their names match.
        auto tabObject = std::make_shared<ShopTabObject>();
        tabObject->title = Localized(tab.title, tab.key);
        tabObject->icon = tab.icon;
        tabs_.push_back(tabObject);
        keys_.push_back(tab.key);
        const Template header(headerTemplate.Name(), [base = headerTemplate, tabObject](GameObject& root) {
            base.Build(root);
            root.GetComponent<ShopTab>()->tabObject = tabObject;
        });
        factory_->Instantiate(header, tabBar->GetTransform()).SetName("ShopTab" + tab.key);
        // The pots page already exists in the layout, so it only receives its tab object. Elements
        // or decorations listed under this tab are not built, because MakePage is skipped.
        if (tab.key == PotsTab) {
            if (auto* page = potsPage.Get())
                page->tabObject = tabObject;
            continue;
        }
        MakePage(tab, tabObject);
    }
    // Only destinations with an icon replace the existing ones; for an empty icon the xPosition is
    // ignored as well. The inventory goes through SetDefaultDestination because it stands in for
    // the default the component made from its own icon.
    if (auto* icon = destination.Get()) {
        if (!shown.house.icon.empty())
            icon->house = {shown.house.icon, shown.house.xPosition};
        if (!shown.collection.icon.empty())
            icon->collection = {shown.collection.icon, shown.collection.xPosition};
        if (!shown.inventory.icon.empty())
            icon->SetDefaultDestination({shown.inventory.icon, shown.inventory.xPosition});
    }
    // An empty initial tab means the pots, and an unknown key falls back to the first tab.
    // Activation waits until the headers and pages have been made, so that they are there to react
    // to it.
    const ShopTabObject* initial = TabNamed(shown.initialTab.empty() ? PotsTab : shown.initialTab);
    if (!initial && !tabs_.empty())
        initial = tabs_.front().get();
    if (initial)
        initial->Activate();
}

void ShopCatalogueView::MakePage(const CatalogueTab& tab,
                                 const std::shared_ptr<const ShopTabObject>& tabObject) {
    // Copied to a local so that the build function holds its own template and does not capture the
    // view.
    const Template element = elementTemplate;
    const Template page("ShopPage", [tabObject, tab, element](GameObject& root) {
        auto& rect = root.AddComponent<RectTransform>();
        rect.SetAnchors({0, 1}, {1, 1});
        rect.SetPivot({0.5f, 1});
        // The height starts at zero because the ContentSizeFitter below sets it from the column.
        // With three elements at their height of 300 it comes to 30 + 3 * 300 + 2 * 30 + 200 =
        // 1190.
        rect.SetSizeDelta({0, 0});
        root.AddComponent<CanvasGroup>();
        root.AddComponent<TabContent>().tabObject = tabObject;
        auto& column = root.AddComponent<VerticalLayoutGroup>();
        column.padding = {0, 0, 30, 200};
        column.spacing = 30;
        column.childAlignment = TextAnchor::UpperCenter;
        root.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        if (!tab.decorations.empty()) {
            Template decoration(element.Name(), [element](GameObject& r) {
                element.Build(r);
                // The hide component is added without an item, unlike in ElementFor, because one
                // template serves the whole list of decorations and no single item is known here.
                r.AddComponent<HideIfOwnedItem>();
            });
            auto& spawner = root.AddComponent<SpawnDecorationShopItems>();
            spawner.elementTemplate = decoration;
            spawner.items = tab.decorations;
        }
    });
    GameObject& made = factory_->Instantiate(page, pages->GetTransform());
    made.SetName("ShopPage" + tab.key);
    // Names the elements already under the page when Instantiate returns. Children without a valid
    // element are passed over, since Item() is dereferenced for the name. The catalogue's own
    // entries are added and named below, and so come after these in the column.
    for (auto* child : made.GetTransform().Children())
        if (auto* shown = child->GetGameObject().GetComponent<ShopItemElement>(); shown && shown->IsValid())
            NameElement(child->GetGameObject(), *shown->Item());
    for (const auto& entry : tab.elements) {
        // An entry without a pack is never free here, so a plain item gets the "Buy" label, while
        // a free voucher pack gets "Free" or its translation.
        const bool free = entry.pack && entry.pack->IsFreeVoucher();
        const std::string label =
            free ? Localized("ClaimFree", "Free") : Localized("BuyWithRealMoney", "Buy");
        NameElement(factory_->Instantiate(ElementFor(element, entry, label), made.GetTransform()),
                    entry.Entry());
    }
}

// ---------------------------------------------------------------- building

ShopTabsParts AddShopTabs(GameObject& parts, float top) {
    GameObject& bar = parts.CreateChild("ShopTabBar");
    auto& barRect = bar.AddComponent<RectTransform>();
    barRect.SetAnchors({0.5f, 1}, {0.5f, 1});
    barRect.SetPivot({0.5f, 1});
    barRect.SetAnchoredPosition({0, -top});
    // Five headers of 196 with four gaps of 10 fill the width exactly: 980 + 40 = 1020. A sixth
    // tab needs narrower headers or a wider bar.
    barRect.SetSizeDelta({1020, TabBarHeight});
    auto& row = bar.AddComponent<HorizontalLayoutGroup>();
    row.spacing = 10;
    // Headers are lined up along the bottom, so a tab whose height changes when active grows
    // upwards and keeps its foot on the pages.
    row.childAlignment = TextAnchor::LowerCenter;

    GameObject& view = parts.CreateChild("ShopPages");
    auto& viewRect = view.AddComponent<RectTransform>();
    viewRect.SetAnchors({0, 0}, {1, 1});
    viewRect.SetOffsetMin({0, 0});
    // The pages begin 10 below the bar: with top at 100 the bar covers 100 to 230 and the pages
    // start at 240. The offset is negative because y runs upwards from the top anchor.
    viewRect.SetOffsetMax({0, -(top + TabBarHeight + 10)});
    // The image is fully transparent and is there to be hit, so that a drag between the elements
    // still scrolls the view. The mask next to it clips pages longer than the view.
    view.AddComponent<Image>().SetColor({1, 1, 1, 0});
    view.AddComponent<RectMask2D>();
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.horizontal = false;

    GameObject& pots = view.CreateChild("ShopPagePots");
    pots.AddComponent<RectTransform>().Stretch();
    pots.AddComponent<CanvasGroup>();
    auto& potsContent = pots.AddComponent<TabContent>();
    // Scrolling starts out on the pots page, the only page that exists before the view's Start.
    scroll.content = pots.GetComponent<RectTransform>();

    GameObject& holder = parts.CreateChild("ShopCatalogueView");
    auto& catalogueView = holder.AddComponent<ShopCatalogueView>();
    // Start gives up with an error if the bar or the pages are unset. The destination is left
    // empty here, and AddPurchasePopup fills it when it is given this view; that has to happen
    // before Start, which reads it once.
    catalogueView.tabBar = &bar;
    catalogueView.pages = &view;
    catalogueView.potsPage = &potsContent;
    catalogueView.headerTemplate = ShopTabHeaderTemplate();
    catalogueView.elementTemplate = ShopElementTemplate();
    return {&pots, &catalogueView};
}

void AddPurchasePopup(GameObject& canvas, ShopCatalogueView* view) {
    GameObject& root = canvas.CreateChild("PurchasePopup");
    root.AddComponent<RectTransform>().Stretch();
    // The popup component sits on the root and switches the container below it. The root stays
    // active while the popup is closed, so the component remains enabled and can hear the next
    // Open.
    auto& popup = root.AddComponent<PurchasePopup>();
    GameObject& container = root.CreateChild("PurchasePopupContainer");
    container.AddComponent<RectTransform>().Stretch();
    popup.container = &container;

    // Created before the panel, so it is drawn beneath it. It stretches over the whole container
    // and dims what lies behind.
    GameObject& dim = container.CreateChild("PurchasePopupDim");
    dim.AddComponent<RectTransform>().Stretch();
    dim.AddComponent<Image>().SetColor({0, 0, 0, 0.6f});
    dim.AddComponent<FadeInPurchasePopupBackground>();

    Image& panel =
        ShopBox(container, "PurchasePopupPanel", {0.5f, 0.5f}, {0, 80}, {900, 1200}, ShopPanel, 40);
    GameObject& p = panel.GetGameObject();
    // The scale animation acts on the panel and so carries its texts, picture and button along.
    // The destination and the mini icon are children of the container instead, which keeps their
    // positions free of that scale.
    p.AddComponent<AnimatePopupBackground>();
    Text& title = ShopLabel(p, "PurchasePopupTitle", {0.5f, 1}, {0, -100}, {820, 100}, 64, ShopGold);
    title.SetBold(true);
    title.GetGameObject().AddComponent<SetPopupPurchaseTitle>();
    Image& picture = ShopBox(p, "PurchasePopupImage", {0.5f, 1}, {0, -420}, {420, 420}, Color::White(), 0);
    picture.preserveAspect = true;
    picture.GetGameObject().AddComponent<SetPopupPurchaseImage>();
    Text& name = ShopLabel(p, "PurchasePopupName", {0.5f, 1}, {0, -710}, {820, 80}, 50, ShopInk);
    name.SetBold(true);
    name.GetGameObject().AddComponent<SetPopupPurchaseName>();
    ShopLabel(p, "PurchasePopupDescription", {0.5f, 1}, {0, -840}, {780, 150}, 36, ShopSoftInk)
        .GetGameObject()
        .AddComponent<SetPopupPurchaseDescription>();

    // The destination icon waits below the screen; the mini icon flies to it from the picture.
    Image& destinationImage =
        ShopBox(container, "PurchasePopupDestination", {0.5f, 0}, {300, 200}, {180, 180}, Color::White(), 0);
    destinationImage.preserveAspect = true;
    // The sprite must be shown before the destination component is added, because that component
    // makes its default destination from the icon as it finds it. This and the x of 300 above are
    // what inventory items fly to unless the catalogue says otherwise.
    ShowShopSprite(destinationImage, "Sprites/Shop/DestinationInventory");
    auto& destination = destinationImage.GetGameObject().AddComponent<PopupPurchaseDestination>();
    Image& mini =
        ShopBox(container, "PurchasePopupMiniIcon", {0.5f, 0}, {0, 1400}, {160, 160}, Color::White(), 0);
    mini.preserveAspect = true;
    // The same component as on the large picture, so both follow the current item and the icon
    // that flies matches the one on show.
    mini.GetGameObject().AddComponent<SetPopupPurchaseImage>();

    Button& advance =
        ShopButton(p, "PurchasePopupButton", {0.5f, 0}, {0, 130}, {460, 130}, ShopGreen, 50, "PopupContinue");
    auto& advancer = advance.GetGameObject().AddComponent<SetPurchasePopupAdvanceButton>();
    advancer.miniIcon = mini.GetGameObject().GetComponent<RectTransform>();
    advancer.destinationIcon = &destination;
    // The view may be null, as for a popup without a shop; the destination then keeps the icons it
    // already has.
    if (view)
        view->destination = &destination;
}

// Built on the first call and kept until the program ends, so the reference stays valid and later
// calls share the one template.
const Template& ShopElementTemplate() {
    static const Template element = BuildElementTemplate();
    return element;
}

const Template& ShopTabHeaderTemplate() {
    static const Template header = BuildHeaderTemplate();
    return header;
}

} // namespace Orvane::Tessary::Shop
