/*
 * Builds the shop scene and the pot choice screen in code: the objects, their layout, their texts
 * and the links between widgets and components. The scene builder creates the controller with its
 * two components before the widgets, so each widget they work with can be handed over as a pointer
 * as soon as it exists; the templates for later popups follow at the end. Taps reach LoadShopScene
 * and LoadPurchasePotSelection through one helper. The real-money buttons get no handler here and
 * are only passed to AndroidIAP. The pot choice template is built once and shared.
 */
#include "game/ClassicShop/ShopScene.h"

// What the scene's components are injected with.
#include "game/Backend/AccountManager/IManager.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Dialogue/NPCDialogueTemplates.h"
#include "game/Hub/GameManager.h"
#include "game/PotGifts/PotGiftTemplates.h"
#include "game/Voucher/VoucherInstaller.h"
#include "platform/Backend/IClient.h"
#include "platform/Localization/StringTables.h"

#include "game/ClassicShop/LoadPurchasePotSelection.h"
#include "game/ClassicShop/LoadShopScene.h"
#include "game/Plants/PotScreenTemplates.h"
#include "game/Shop/Classic/AndroidIAP.h"
#include "game/ShopCatalogue/ShopCatalogueScreen.h"
#include "game/ShopCatalogue/ShopLook.h"
#include "game/UI/BackButton/BackButtonManager.h"
#include "game/UI/ButtonEffects.h"
#include "game/UI/ClassicTemplates.h"
#include "game/UI/SceneCanvases.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/Template.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Render/Sprite.h"

#include <functional>
#include <string>

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Color;
using Platform::Core::Vector2;

using namespace Orvane::Tessary::Shop::Look;

// Binds a tap to a method of a component. The handler keeps a Ref instead of the raw pointer and
// asks it again at every tap, so a tap after the target is gone does nothing. T is deduced from
// both the target and the method, so the two must name the same class: a method inherited from a
// base class would not compile here.
template <typename T>
void OnShopTap(Button& button, T* target, void (T::*method)()) {
    Ref<T> self(target);
    button.OnClick
        .Add([self, method] {
            if (auto* t = self.Get())
                (t->*method)();
        })
        .Detach();
}

// ---------------------------------------------------------------- the pot choice

Template PurchasePotCellTemplate() {
    // One pot in the choice grid. The code that creates a cell has to supply the picture and the
    // tap handler, since the template sets neither.
    return Template("PurchasePotCell", [](GameObject& root) {
        root.AddComponent<RectTransform>().SetSizeDelta({240, 240});
        auto& back = root.AddComponent<Image>();
        back.SetColor(ShopCell);
        back.cornerRadius = 28;
        // Child 0: the marker (hidden in show-only mode); child 1: where the pot's picture goes.
        GameObject& marker =
            ShopBox(root, "PotCellMarker", {1, 1}, {-30, -30}, {36, 36}, ShopGreen, Image::Pill)
                .GetGameObject();
        (void)marker;
        // A bare holder that fills the cell. It has no graphic of its own, so the cell shows only
        // its background and marker until a picture is put in.
        GameObject& holder = root.CreateChild("PotCellPicture");
        holder.AddComponent<RectTransform>().Stretch();
        root.AddComponent<Button>();
    });
}

// One place in the row of chosen pots. Both looks fill the same area and exactly one is active at
// the start, the empty one; code that switches a slot has to turn one on and the other off, or
// they overlap.
Template PurchasePotSlotTemplate() {
    return Template("PurchasePotSlot", [](GameObject& root) {
        root.AddComponent<RectTransform>().SetSizeDelta({180, 180});
        // Child 0: the filled look; child 1: the empty look.
        GameObject& filled = root.CreateChild("SlotFilled");
        filled.AddComponent<RectTransform>().Stretch();
        auto& frame = filled.AddComponent<Image>();
        frame.SetColor(ShopGreen.WithAlpha(0.35f));
        frame.cornerRadius = 24;
        // The looks ignore the pointer, so switching between them does not change what a press on
        // the slot hits.
        frame.raycastTarget = false;
        filled.SetActive(false);
        GameObject& empty = root.CreateChild("SlotEmpty");
        empty.AddComponent<RectTransform>().Stretch();
        auto& blank = empty.AddComponent<Image>();
        blank.SetColor(ShopCell);
        blank.cornerRadius = 24;
        blank.raycastTarget = false;
        auto& hit = root.AddComponent<Image>();
        // Fully transparent, so it adds nothing to the picture, but it gives the root a graphic of
        // its own whichever look is active.
        hit.SetColor({1, 1, 1, 0});
    });
}

// Assembles the pot choice screen and fills in the widget pointers of its
// LoadPurchasePotSelection. The cell and slot templates are captured by value because the lambda
// outlives this function's local variables.
Template BuildPurchasePotSelectionTemplate() {
    const Template cell = PurchasePotCellTemplate();
    const Template slot = PurchasePotSlotTemplate();
    return Template("PurchasePotSelection", [cell, slot](GameObject& root) {
        root.AddComponent<RectTransform>().Stretch();
        auto& screen = root.AddComponent<LoadPurchasePotSelection>();
        screen.PotCell = cell;
        screen.PotConfirmationCell = slot;
        // Created before the dialogue, because later siblings are drawn on top: the dimming covers
        // what lies behind the screen but not the dialogue itself.
        GameObject& black = root.CreateChild("BlackPanel");
        black.AddComponent<RectTransform>().Stretch();
        black.AddComponent<Image>().SetColor({0, 0, 0, 0.6f});
        screen.BlackPanel = &black;
        Image& dialogue =
            ShopBox(root, "PotSelectionDialogue", {0.5f, 0.5f}, {0, 0}, {960, 1500}, ShopPanel, 40);
        // The panel takes pointer hits itself, so a press between its buttons ends here and not on
        // what lies behind.
        dialogue.raycastTarget = true;
        GameObject& d = dialogue.GetGameObject();
        screen.Dialogue = &d;
        screen.Heading = &ShopLabel(d, "PotSelectionTitle", {0.5f, 1}, {0, -90}, {860, 100}, 60, ShopInk,
                                    "ChoosePotsTitle");
        screen.Heading->SetBold(true);
        screen.PotName = &ShopLabel(d, "PotSelectionName", {0.5f, 1}, {0, -200}, {860, 80}, 50, ShopInk);
        screen.PotArtistName =
            &ShopLabel(d, "PotSelectionArtist", {0.5f, 1}, {0, -270}, {860, 60}, 38, ShopSoftInk);
        GameObject& grid = d.CreateChild("PotSelectionContainer");
        ShopPlace(grid, {0.5f, 1}, {0, -520}, {860, 400});
        auto& layout = grid.AddComponent<GridLayoutGroup>();
        // Three cells fit in a row: 3 x 240 plus 2 gaps of 30 is 780 of the 860 available, while a
        // fourth would need 1050.
        layout.cellSize = {240, 240};
        layout.spacing = {30, 30};
        layout.childAlignment = TextAnchor::MiddleCenter;
        screen.PotSelectionContainer = &grid;

        GameObject& bottom = d.CreateChild("BottomConfirmationPanel");
        ShopPlace(bottom, {0.5f, 0}, {0, 330}, {900, 600});
        screen.BottomConfirmationPanel = &bottom;
        GameObject& slots = bottom.CreateChild("BottomPotConfirmationContainer");
        ShopPlace(slots, {0.5f, 1}, {0, -150}, {880, 200});
        auto& slotLayout = slots.AddComponent<GridLayoutGroup>();
        // The grid's cell size replaces the 180 the slot template sets for itself. At 150 with
        // gaps of 20, five slots take 5 x 150 + 4 x 20 = 830 of the 880 available, so the largest
        // offer, five pots, stays in one row.
        slotLayout.cellSize = {150, 150};
        slotLayout.spacing = {20, 20};
        slotLayout.childAlignment = TextAnchor::MiddleCenter;
        screen.BottomPotConfirmationContainer = &slots;
        screen.SelectedPotText = &ShopLabel(bottom, "SelectedPotText", {0.5f, 0}, {0, 250}, {860, 70}, 40,
                                            ShopInk, "SelectedNone");
        Button& confirm = ShopButton(bottom, "PotSelectionConfirmButton", {0.5f, 0}, {0, 110}, {420, 120},
                                     ShopGreen, 46, "Confirm");
        // Nothing is chosen when the screen is built, so confirming starts disabled, in step with
        // the "SelectedNone" text above it.
        confirm.SetInteractable(false);
        screen.ConfirmButton = &confirm;
        OnShopTap(confirm, &screen, &LoadPurchasePotSelection::ConfirmButtonPressed);

        Button& close =
            ShopButton(d, "PotSelectionCloseButton", {0.5f, 0}, {0, 140}, {420, 120}, ShopBlue, 46, "Close");
        // The screen is built in its choosing form, with Confirm shown and Close hidden.
        // CloseButton refers to the whole object and not to the Button component, so that showing
        // it brings back its background and label too.
        close.GetGameObject().SetActive(false);
        screen.CloseButton = &close.GetGameObject();
        OnShopTap(close, &screen, &LoadPurchasePotSelection::CloseButtonPressed);
    });
}

// ---------------------------------------------------------------- the scene

Button& PotOffer(GameObject& parent, const std::string& name, float x, const char* titleKey,
                 const char* picture) {
    // Makes one real-money offer card and returns its buy button, with no handler attached. The
    // button carries the plain name, while the card, title and picture add a suffix to it;
    // "PotOneButton" is therefore the button and "PotOneButtonCard" its panel. Cards are 290 wide
    // and placed 310 apart, which leaves gaps of 20.
    Image& card = ShopBox(parent, name + "Card", {0.5f, 0.5f}, {x, -20}, {290, 460}, ShopCell, 32);
    GameObject& c = card.GetGameObject();
    ShopLabel(c, name + "Title", {0.5f, 1}, {0, -50}, {270, 70}, 42, ShopInk, titleKey).SetBold(true);
    ShopPicture(c, name + "Picture", {0.5f, 0.5f}, {0, 30}, {180, 180}, picture);
    Button& buy = ShopButton(c, name, {0.5f, 0}, {0, 70}, {240, 100}, ShopBlue, 40, "BuyWithRealMoney");
    return buy;
}

// Fills an empty scene with the shop. Order matters in two ways: the controller has to exist
// before the widgets assigned to it, and siblings made later on a canvas are drawn over earlier
// ones.
void BuildShopScene(Scene& scene) {
    // The shop's free packs are claimed with a code.
    scene.CreateGameObject("SceneContext")
        .AddComponent<SceneContext>()
        .PlainInstallers.push_back(std::make_shared<VoucherInstaller>());
    scene.CreateGameObject("BackButtonManager").AddComponent<Orvane::Tessary::BackButtonManager>();
    Orvane::Tessary::UI::AddSceneCanvases(scene);
    GameObject& root = scene.CreateGameObject("ShopCanvas");
    // Below the scene's own canvas, where the voucher service shows its dialogs.
    Orvane::Tessary::UI::ScreenCanvas(root, -1);
    GameObject& background = root.CreateChild("ShopBackground");
    background.AddComponent<RectTransform>().Stretch();
    background.AddComponent<Image>().SetColor(ShopBackground);
    // Everything but the popups, which go on the canvas after it.
    GameObject& parts = root.CreateChild("ShopParts");
    parts.AddComponent<RectTransform>().Stretch();
    // The group acts on everything beneath "ShopParts" at once. The popups hang from the canvas
    // root instead, so fading or blocking the parts through ScreenParts leaves them untouched.
    auto& partsGroup = parts.AddComponent<CanvasGroup>();

    // The controller stands outside the canvas, so hiding or changing parts of the screen does not
    // switch off the components that run it.
    GameObject& controller = scene.CreateGameObject("ShopController");
    auto& shop = controller.AddComponent<LoadShopScene>();
    auto& iap = controller.AddComponent<AndroidIAP>();
    shop.UICanvas = &root;
    shop.ScreenParts = &partsGroup;

    // The top bar: back, title, balance.
    Button& back =
        ShopButton(parts, "ShopBackButton", {0, 1}, {160, -150}, {240, 110}, ShopGreen, 42, "Back");
    OnShopTap(back, &shop, &LoadShopScene::BackButtonPressed);
    ShopLabel(parts, "ShopTitle", {0.5f, 1}, {0, -150}, {480, 110}, 64, ShopInk, "Title").SetBold(true);
    Image& balance =
        ShopBox(parts, "DogTreatCounter", {1, 1}, {-180, -150}, {280, 110}, ShopPanel, Image::Pill);
    ShopPicture(balance.GetGameObject(), "DogTreatIcon", {0, 0.5f}, {60, 0}, {80, 80}, "Sprites/DogTreat");
    shop.DogTreatText =
        &ShopLabel(balance.GetGameObject(), "DogTreatText", {0.5f, 0.5f}, {30, 0}, {170, 90}, 46, ShopInk);
    shop.DogTreatText->SetBold(true);

    // The tabs: the pots on the first page, the catalogue's wares on the others.
    const auto tabs = Orvane::Tessary::Shop::AddShopTabs(parts, 220);
    GameObject& pots = *tabs.potsPage;

    // The featured pot.
    Image& featured = ShopBox(pots, "FeaturedPotPanel", {0.5f, 1}, {0, -480}, {960, 920}, ShopPanel, 40);
    GameObject& f = featured.GetGameObject();
    ShopLabel(f, "FeaturedTitle", {0.5f, 1}, {0, -60}, {800, 80}, 46, ShopGold, "FeaturedTitle")
        .SetBold(true);
    // Starts with alpha 0 because no pot is known yet; an image without a sprite would otherwise
    // show as a white square. The pointer setting and the Button make the picture itself something
    // to tap.
    Image& potImage = ShopBox(f, "FeaturedPotImage", {0.5f, 0.5f}, {0, 90}, {380, 380}, {1, 1, 1, 0}, 0);
    potImage.raycastTarget = true;
    potImage.preserveAspect = true;
    shop.FeaturedPotImage = &potImage;
    Button& potButton = potImage.GetGameObject().AddComponent<Button>();
    OnShopTap(potButton, &shop, &LoadShopScene::FeaturedPotImagePressed);
    GameObject& emote =
        ShopPicture(f, "SpeechEmote", {0.5f, 0.5f}, {230, 250}, {110, 110}, "Sprites/Pots/SpeechBubble")
            .GetGameObject();
    // The emote and the comment bubble below both start hidden, and LoadShopScene gets their
    // objects so that it can show them.
    emote.SetActive(false);
    shop.SpeechEmote = &emote;
    Image& bubble = ShopBox(f, "FeaturedPotComment", {0.5f, 0.5f}, {0, 300}, {700, 160}, Color::White(), 40);
    GameObject& group = bubble.GetGameObject().CreateChild("CommentGroup");
    group.AddComponent<RectTransform>().Stretch();
    // A group inside the bubble lets the comment's text fade on its own while the bubble's
    // background stays.
    group.AddComponent<CanvasGroup>();
    ShopLabel(group, "FeaturedPotCommentText", {0.5f, 0.5f}, {0, 0}, {660, 140}, 38, ShopInk);
    bubble.GetGameObject().SetActive(false);
    shop.FeaturedPotComment = &bubble.GetGameObject();
    // The loading text stands in for the name until LoadShopScene sets the real one.
    shop.FeaturedPotName = &ShopLabel(f, "FeaturedPotName", {0.5f, 0.5f}, {0, -160}, {880, 80}, 54, ShopInk,
                                      "FeaturedPotLoading");
    shop.FeaturedPotName->SetBold(true);
    shop.ArtistNameText =
        &ShopLabel(f, "FeaturedPotArtist", {0.5f, 0.5f}, {0, -225}, {880, 60}, 38, ShopSoftInk);
    shop.LastUntilText =
        &ShopLabel(f, "LastUntilText", {0.5f, 0.5f}, {0, -285}, {880, 60}, 38, ShopSoftInk, "LastUntil");
    // The two ways to pay belong to different components: this button goes to LoadShopScene, the
    // real-money one to AndroidIAP. It has no string key, unlike its neighbour, because a price is
    // not a fixed text from the table.
    Button& dogTreats = ShopButton(f, "FeaturedPotDogTreatButton", {0.5f, 0.5f}, {-210, -385}, {360, 110},
                                   ShopGold, 44, nullptr);
    ShopPicture(dogTreats.GetGameObject(), "FeaturedPotDogTreatIcon", {0, 0.5f}, {60, 0}, {70, 70},
                "Sprites/DogTreat");
    shop.FeaturedPotCurrencyButton = &dogTreats;
    Button& realMoney = ShopButton(f, "FeaturedPotRealMoneyButton", {0.5f, 0.5f}, {210, -385}, {360, 110},
                                   ShopBlue, 44, "BuyWithRealMoney");
    iap.FeaturedPotButton = &realMoney;

    // The pots to choose, for real money.
    Image& offers = ShopBox(pots, "PotOffersPanel", {0.5f, 1}, {0, -1350}, {960, 620}, ShopPanel, 40);
    GameObject& o = offers.GetGameObject();
    ShopLabel(o, "PotOffersTitle", {0.5f, 1}, {0, -55}, {800, 70}, 46, ShopInk, "PotOffers").SetBold(true);
    iap.PotOneButton = &PotOffer(o, "PotOneButton", -310, "PotOne", "Sprites/pot_happy");
    iap.PotTwoButton = &PotOffer(o, "PotTwoButton", 0, "PotBundleThree", "Sprites/pot_happy");
    iap.PotThreeButton = &PotOffer(o, "PotThreeButton", 310, "PotBundleFive", "Sprites/pot_happy");
    // The label is aligned right and the price beside it left, so the two meet in the middle and
    // read as one line however long the translation or the price is.
    ShopLabel(o, "OriginalPriceLabel", {0.5f, 0}, {-130, 32}, {400, 50}, 32, ShopSoftInk, "EachPotAlone")
        .SetAlignment(Text::HorizontalAlignment::Right, Text::VerticalAlignment::Middle);
    iap.OriginalPriceText =
        &ShopLabel(o, "OriginalPriceText", {0.5f, 0}, {180, 32}, {200, 50}, 32, ShopSoftInk);
    iap.OriginalPriceText->SetAlignment(Text::HorizontalAlignment::Left, Text::VerticalAlignment::Middle);

    Button& all =
        ShopButton(pots, "ViewAllPotsButton", {0.5f, 0}, {0, 170}, {480, 120}, ShopGreen, 46, "ViewAllPots");
    OnShopTap(all, &shop, &LoadShopScene::ViewAllPotsButtonPressed);
#ifdef TESSARY_DEV_TOOLS
    // Exists only in builds that define TESSARY_DEV_TOOLS, so nothing outside such a block may
    // rely on this object.
    Button& debug = ShopButton(pots, "DebugGiveDogTreatButton", {1, 0}, {-150, 170}, {220, 100}, ShopSoftInk,
                               38, "DebugGiveDogTreats");
    OnShopTap(debug, &shop, &LoadShopScene::DEBUG_GiveDogTreatButtonPressed);
#endif

    // Over the shop's parts: what a purchase of the catalogue granted, item by item.
    Orvane::Tessary::Shop::AddPurchasePopup(root, tabs.view);

    // From here on only templates and data are assigned; no popup is created while the scene is
    // built. A new popup of LoadShopScene needs its template set here as well.
    const auto& classic = Orvane::Tessary::UI::ClassicTemplates::Shipped();
    shop.BlackPanelTemplate = classic.BlackPanel;
    shop.InformationPopupTemplate = classic.InformationDialogue;
    shop.ErrorDialogueTemplate = classic.DetailedErrorDialogue;
    shop.ConnectionErrorDialogueTemplate = classic.ErrorDialogue;
    shop.PotAwardPopupTemplate = PotScreenTemplates::Shipped().AwardPopup;
    shop.PotSelectionScreenTemplate = PurchasePotSelectionTemplate();
    const auto& gifts = PotGiftTemplates::Shipped();
    shop.SendGiftPanelTemplate = gifts.SendGiftPanel;
    shop.ReceivingGiftPanelTemplate = gifts.ReceivingGiftPanel;
    shop.ReceivingLetterTemplate = gifts.ReceivingLetter;
    shop.VuzuDialogueTemplate = NPCDialogueTemplate();
    shop.QuilliamDialogueTemplate = QuilliamDialogueTemplate();
    shop.QuilliamDialogueData = QuilliamDialogueData();
    shop.DogTreatSprite = "Sprites/DogTreat";
}

} // namespace

// The local static is built on the first call and then kept until the program ends, so the
// returned reference stays valid and every caller shares one template.
const Template& PurchasePotSelectionTemplate() {
    static const Template selection = BuildPurchasePotSelectionTemplate();
    return selection;
}

// Hands over the builder function without running it: the scene's objects are made when the scene
// is loaded under LoadShopScene::SceneName, not at registration.
void RegisterShopScene(Application& app) {
    RegisterPotGiftTemplates(app);
    app.Scenes().Register(LoadShopScene::SceneName, &BuildShopScene);
}
