/*
 * Checks the pot screen by pressing its buttons and letting time pass, then reading what the
 * cells, texts, plant model, stored files, metrics and backend calls show. The fixture sets up one
 * featured pot on an offline title and logs in before a case begins; a case then gives the player
 * pots and Vor Adivis, opens the screen and acts on it. Answers from the title and popups need an
 * Advance before they can be read, while equipping shows at once. The Vor Adivi balance and the
 * title are fixture members, so the screen and the case work on the same ones. Shelf counts and
 * date parsing are checked as plain functions without a scene.
 */
#include "game/Plants/LoadSelectPotScreen.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/IDogTreat.h"
#include "game/Network/AccountManager/TitleAccountsTestSupport.h"
#include "game/Plants/LoadPotInfo.h"
#include "game/Plants/LoadPotRewardPopup.h"
#include "game/Plants/NewPlant/NewPlantTestSupport.h"
#include "game/Plants/PotScreenTemplates.h"
#include "game/Shop/IPurchaseService.h"
#include "game/UI/MessageDialogues.h"
#include "game/Util/DateTimeExtensions.h"
#include "platform/Backend/LocalTitle.h"
#include "platform/Core/Console.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Localization/StringTables.h"
#include "platform/Render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace NewPlantTestSupport;
using Platform::Engine::GameObject;
namespace Backend = Platform::Backend;

namespace {

// Pots of the shipped collection the cases use: two to own, the free and the priced ones offered,
// and the featured one.
constexpr int SunPot = 20005;
constexpr int ClayPot = 20001;
constexpr int FreeOffered = 20097;
constexpr int PricedOffered = 20098;
constexpr int FeaturedPot = 20142;
// Used for both the catalogue price and the store price, and in the expected results, so a case
// that starts with 40 Vor Adivis must end with 40 - 15 = 25.
constexpr int FeaturedPrice = 15;

// A balance held in memory. Save and Load do nothing, so each case starts at zero and sets the
// amount it needs. It also counts the reductions, which lets a case tell one charge from two.
class PotScreenTreats final : public IDogTreat {
public:
    int GetDogTreatAmount() const override { return amount; }
    // The comma makes this return the amount added, not the new balance: adding 5 to 10 leaves 15
    // and returns 5.
    int AddDogTreatAmount(int add) override { return amount += add, add; }
    // Takes at most what is there and returns what it took: reducing 10 by 15 removes 10, returns
    // 10 and leaves 0. The call is counted even when nothing could be removed.
    int ReduceDogTreatAmount(int reduce) override {
        ++reductions;
        const int removed = std::min(reduce, amount);
        amount -= removed;
        return removed;
    }
    void Save() override {}
    void Load() override {}
    int amount = 0;
    int reductions = 0;
};

// The screen over the shipped pots and an offline title, logged in, that features FeaturedPot at
// FeaturedPrice Vor Adivis.
class PotScreen : public NewPlantScene {
protected:
    // The balance is handed to the base fixture in the constructor, so it is in place before SetUp
    // runs. The members declared at the end of the class are already initialised by then.
    PotScreen() { dogTreat = treats; }
    // Prepares the title before logging in, and everything before a case opens the screen. A case
    // may still replace title data in its own body, because the featured cell reads it only once
    // the screen opens.
    void SetUp() override {
        NewPlantScene::SetUp();
        RegisterScene("PotHost");
        // The same value as DefaultPotID, so the current plant starts in the default terracotta
        // pot unless a case makes it wear another.
        manager->CurrentPlant->EquippedPotID = -1;
        title->AddCatalogItem({LoadSelectPotScreen::FeaturedStoreItem,
                               "Pot",
                               "",
                               "Featured pot gift",
                               {{LoadSelectPotScreen::SoftCurrency, FeaturedPrice}},
                               std::nullopt,
                               1});
        title->SetStore(
            LoadSelectPotScreen::StoreID,
            {{LoadSelectPotScreen::FeaturedStoreItem, {{LoadSelectPotScreen::SoftCurrency, FeaturedPrice}}}});
        // Title data is text, so the ID is written as a string and the featured cell has to parse
        // it; the unusable-feature cases replace it with text that fails at that step or later.
        title->SetTitleData(LoadFeaturedPotInfo::PotIDKey, std::to_string(FeaturedPot));
        title->SetTitleData(LoadFeaturedPotInfo::EndDateKey, "2027-01-31T12:00:00");
        // The empty middle part is deliberate test data: splitting at the bars must give three
        // comments, \"One\", an empty one and \"Three\", not two.
        title->SetTitleData(LoadFeaturedPotInfo::CommentsKey, "One||Three");
        Backend::LoginWithCustomIDRequest login;
        login.CustomId = "pot-screen-device";
        // The title starts without accounts, so the login has to create the one it names.
        login.CreateAccount = true;
        title->LoginWithCustomID(
            login, [](const Backend::LoginResult&) {}, [](const Backend::Error&) {});
        // Both login callbacks are empty, so the outcome is read from the title once the answer
        // has had time to arrive. A failed assertion in SetUp keeps the case's body from running.
        Advance(0.1);
        ASSERT_TRUE(title->IsClientLoggedIn());
        // Drops the login from the call log, so later counts and lists hold what the screen and
        // the case caused.
        title->ClearCalls();
    }
    // The base installers go in first. The backend client and the account manager are both built
    // on the one title member, so the data a case sets there and the calls it counts there belong
    // to the title the screen talks to.
    void ComposeProject(Platform::Engine::ProjectContext& context) override {
        NewPlantScene::ComposeProject(context);
        context.PlainInstallers.push_back(std::make_shared<InstanceInstaller<Backend::IClient>>(title));
        context.PlainInstallers.push_back(
            std::make_shared<InstanceInstaller<Orvane::Tessary::Network::AccountManager::IManager>>(
                std::make_shared<Orvane::Tessary::Network::AccountManager::Testing::TitleAccounts>(*title)));
    }

    // The player owns `copies` of the pot (free until worn).
    void Own(int potID, int copies = 1) {
        // Each call rewards one copy, so Own(SunPot, 2) raises the owned number to 2 and leaves
        // both copies free.
        for (int i = 0; i < copies; ++i)
            manager->UIModel->RewardPotItemToPlayerByID(potID);
    }
    // The last argument picks the wearer: true for the current plant, false for the greenhouse
    // plant whose id is passed. The pot must be owned first, as the cases do with Own.
    void WearOnCurrentPlant(int potID) { manager->UIModel->EquipPot(potID, "", true); }
    // A greenhouse plant wearing the pot.
    void WearInGreenhouse(const std::string& name, int potID) {
        // The plant is put into the greenhouse first and then looked up by name over indices 0 to
        // 8, skipping empty places. Each plant with a matching name would be given the pot, so a
        // case needs a different name for each plant.
        Keep(name);
        for (int i = 0; i < 9; ++i)
            if (auto plant = collection->GetGreenhousePlantByIndex(i); plant && plant->Name == name)
                manager->UIModel->EquipPot(potID, plant->Id.value_or(""), false);
    }

    // Stands in for the opener: it creates the screen through the factory, sets the display model
    // and only then lets time pass, since the model must be there before the screen starts. The
    // 0.2 seconds also give the featured cell time to receive its title data. BackToSceneCallback
    // stays unset; a case that leaves the screen sets it itself.
    LoadSelectPotScreen& Open() {
        Load("PotHost");
        auto factory =
            app_->ProjectContainer()->Resolve<Orvane::Tessary::DependencyInjection::SceneObjectFactory>();
        GameObject& root = factory->Instantiate(PotScreenTemplates::Shipped().SelectPotScreen);
        auto* screen = root.GetComponent<LoadSelectPotScreen>();
        screen->plantDisplayModel = manager->LSystemModel.get();
        Advance(0.2);
        return *screen;
    }
    // Returns \"(hidden)\" for a missing text or one with an inactive parent, so a single
    // comparison checks both the words and that the player can see them.
    static std::string Shown(const Platform::Engine::Ref<Platform::Engine::UI::Text>& text) {
        return text && text->GetGameObject().ActiveInHierarchy() ? text->GetText() : std::string("(hidden)");
    }
    // Visible and pressable are separate conditions: a priced offered pot shows its button but
    // cannot be claimed, and the plant's own pot has no button showing.
    static bool ActionOffered(LoadSelectPotScreen& s) {
        return s.ActionButton->GetGameObject().ActiveInHierarchy() && s.ActionButton->IsInteractable();
    }
    // Unlike the overload without arguments, which opens the screen, this looks for a popup or
    // other component under the screen's canvas and gives null when there is none.
    template <typename T>
    T* Open(LoadSelectPotScreen& s) const {
        return s.UICanvas->GetComponentInChildren<T>(false);
    }
    // The operation names in the order they were called since the log was last cleared, so a case
    // can check the sequence as well as the number of calls.
    std::vector<std::string> BackendCalls() const {
        std::vector<std::string> calls;
        for (const auto& call : title->Calls())
            calls.push_back(call.Operation);
        return calls;
    }

    std::shared_ptr<PotScreenTreats> treats = std::make_shared<PotScreenTreats>();
    std::shared_ptr<Backend::LocalTitle> title = std::make_shared<Backend::LocalTitle>();
};

// The player owns a pot but the plant does not wear it, so the opening selection has to come from
// the plant's pot and not from the first owned one. Highlighted and equipped are tracked
// separately and coincide here because nothing has been pressed yet.
TEST_F(PotScreen, APlantWithoutAPotOpensOnTheDefaultCellAsItsCurrentPot) {
    Own(SunPot);
    LoadSelectPotScreen& screen = Open();
    EXPECT_EQ(screen.CurrentPotID(), -1);
    EXPECT_EQ(screen.PreviousHighlightedPot(), screen.DefaultCell());
    EXPECT_EQ(screen.PreviousEquippedPot(), screen.DefaultCell());
    EXPECT_TRUE(screen.DefaultCell()->Highlight->ActiveSelf());
    EXPECT_TRUE(screen.DefaultCell()->CurrentPlantMarker->ActiveSelf());
    EXPECT_EQ(Shown(screen.PotName), "Terracotta Pot");
    EXPECT_EQ(Shown(screen.StatusText), "Current pot");
    EXPECT_FALSE(screen.ActionButton->GetGameObject().ActiveSelf());
    // Amounts read as free copies over owned copies. One copy is owned and no plant wears it,
    // hence 1/1; wearing it would make 0/1.
    EXPECT_EQ(screen.CellOf(SunPot)->AmountShown(), "1/1");
    // The fixed order: featured, default, owned, offered (free, priced), shop.
    auto cells = screen.Cells();
    // Asserted rather than expected because the lines below index into the list. The count is one
    // featured, one default, one owned and two offered; the grid itself has six children, since
    // the shop cell is not in the list.
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_EQ(cells[0], screen.FeaturedCell());
    EXPECT_EQ(cells[2]->PotSave->ItemID, SunPot);
    EXPECT_EQ(cells[3]->PotItem->GetID(), FreeOffered);
    EXPECT_EQ(cells[4]->PotItem->GetID(), PricedOffered);
    EXPECT_EQ(screen.PotSelectionContainer->GetTransform().ChildCount(), 6u) << "and the shop cell";
    EXPECT_TRUE(cells[3]->Banner->ActiveSelf()) << "a free offered pot says so";
    EXPECT_FALSE(cells[4]->Banner->ActiveSelf());
}

// A pot owned twice whose copies are both worn.
struct WornRow {
    const char* name;
    bool currentPlantWearsIt;
    const char* status;
};

// GoogleTest finds this through the row's namespace and prints the row by its name when a case
// fails, instead of dumping the bytes of the struct. It therefore has to stay in the same
// namespace as the row type.
void PrintTo(const WornRow& row, std::ostream* os) {
    *os << row.name;
}

// PotScreen is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class PotScreenWornTwice : public PotScreen, public ::testing::WithParamInterface<WornRow> {};

// Both rows wear both copies of the sun pot, so the amount is 0/2 either way and only the status
// text can tell them apart. In the first row G1 and the current plant wear them; in the second G1
// and G2 do, while the current plant wears the clay pot.
TEST_P(PotScreenWornTwice, ShowsNoFreeCopyAndWhoseItIs) {
    Own(SunPot, 2);
    Own(ClayPot);
    WearInGreenhouse("G1", SunPot);
    if (GetParam().currentPlantWearsIt) {
        WearOnCurrentPlant(SunPot);
    } else {
        WearInGreenhouse("G2", SunPot);
        WearOnCurrentPlant(ClayPot);
    }
    LoadSelectPotScreen& screen = Open();
    LoadPotInfo* sun = screen.CellOf(SunPot);
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->AmountShown(), "0/2");
    sun->Button->Press();
    EXPECT_EQ(Shown(screen.StatusText), GetParam().status);
    EXPECT_FALSE(screen.ActionButton->GetGameObject().ActiveSelf());
    // The red text and the missing check mark belong to a pot worn only by other plants, so they
    // are checked in that row alone.
    if (!GetParam().currentPlantWearsIt) {
        EXPECT_EQ(screen.StatusText->Color(), (Platform::Core::Color{0.77f, 0.12f, 0.12f, 1}));
        EXPECT_FALSE(screen.CurrentPotCheck->ActiveSelf());
    }
}

// The last argument turns the row's name into the case's name. GoogleTest accepts only letters,
// digits and underscores there, and needs the names to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    Pots, PotScreenWornTwice,
    ::testing::Values(WornRow{"ByAGreenhousePlantAndThisOne", true, "Current pot"},
                      WornRow{"ByTwoGreenhousePlants", false,
                              "Used by another plant. Change the other plant's pot to free it up!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PotScreen, EquippingAnotherOwnedPotMovesTheCopiesAtOnceAndInTheFiles) {
    Own(SunPot);
    Own(ClayPot);
    WearOnCurrentPlant(SunPot);
    LoadSelectPotScreen& screen = Open();
    EXPECT_EQ(screen.CellOf(SunPot)->AmountShown(), "0/1");
    screen.CellOf(ClayPot)->Button->Press();
    // The current pot ID follows the selected cell, not what the plant wears: it is already the
    // clay pot here, although the change is made only by the action button pressed below.
    EXPECT_EQ(screen.CurrentPotID(), ClayPot);
    EXPECT_EQ(Shown(screen.ActionButtonText), "Change pot");
    ASSERT_TRUE(ActionOffered(screen));
    screen.ActionButton->Press();

    // No time passes between the press and these checks, so the move has to be complete within the
    // press itself: the old pot goes from 0/1 to 1/1 and the new one from 1/1 to 0/1.
    EXPECT_EQ(screen.CellOf(SunPot)->AmountShown(), "1/1");
    EXPECT_EQ(screen.CellOf(ClayPot)->AmountShown(), "0/1");
    EXPECT_EQ(Shown(screen.StatusText), "Current pot");
    EXPECT_TRUE(screen.CellOf(ClayPot)->CurrentPlantMarker->ActiveSelf());
    EXPECT_FALSE(screen.CellOf(SunPot)->CurrentPlantMarker->ActiveSelf());
    EXPECT_EQ(screen.PreviousEquippedPot(), screen.CellOf(ClayPot));
    EXPECT_EQ(manager->CurrentPlant->EquippedPotID, ClayPot);
    // The stored collection and inventory agree with what the cells show.
    PotCollection stored(definitions->ReadDataNow<PotCollectionSO>("Data/Items/Pots"));
    // A separate collection is loaded from storage, because the live one would show the change
    // even if it had never been saved.
    stored.Load();
    ASSERT_NE(stored.FindPot(ClayPot), nullptr);
    EXPECT_TRUE(stored.FindPot(ClayPot)->CurrentPlantEquipped);
    EXPECT_FALSE(stored.FindPot(SunPot)->CurrentPlantEquipped);
    EXPECT_EQ(FreeCopies(SunPot), 1);
    EXPECT_EQ(FreeCopies(ClayPot), 0);
    EXPECT_EQ(screen.ShownPotSprite(), "Sprites/Pots/Pot20001_Watering") << "the new pot waters happily";
}

TEST_F(PotScreen, AFreeOfferedPotIsClaimedIntoAnOwnedCellAndAPricedOneIsNot) {
    LoadSelectPotScreen& screen = Open();
    screen.CellOf(PricedOffered)->Button->Press();
    EXPECT_EQ(Shown(screen.ActionButtonText), "Claim");
    EXPECT_TRUE(screen.ActionButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(screen.ActionButton->IsInteractable()) << "a priced pot is bought in the shop";
    // The press is made on purpose on a button that is not interactable; it must have no effect,
    // which shows in the reward popup not appearing.
    screen.ActionButton->Press();
    EXPECT_EQ(Open<LoadPotRewardPopup>(screen), nullptr);

    LoadPotInfo* free = screen.CellOf(FreeOffered);
    free->Button->Press();
    ASSERT_TRUE(ActionOffered(screen));
    screen.ActionButton->Press();
    // The popup is not expected straight after the press, so time passes before it is looked up.
    // The pot counts as owned only once its OK button has been pressed.
    Advance(0.2);
    auto* popup = Open<LoadPotRewardPopup>(screen);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->PotImage->spriteKey, "Sprites/Pots/Pot20097");
    EXPECT_EQ(popup->Description->GetText(), "<b>Bowl pot</b>\n\nThe bowl pot.");
    popup->OKButton->Press();
    Advance(0.1);

    // The pointer taken before the claim is still used here: the offered cell itself becomes the
    // owned one, gaining its save and losing its banner, rather than being replaced by a new cell.
    ASSERT_NE(free->PotSave, nullptr);
    EXPECT_EQ(free->AmountShown(), "1/1");
    EXPECT_FALSE(free->Banner->ActiveSelf());
    EXPECT_EQ(Shown(screen.ActionButtonText), "Change pot");
    EXPECT_TRUE(ActionOffered(screen));
    EXPECT_EQ(FreeCopies(FreeOffered), 1);
    screen.ActionButton->Press();
    EXPECT_EQ(manager->CurrentPlant->EquippedPotID, FreeOffered);
    EXPECT_EQ(free->AmountShown(), "0/1");
}

TEST_F(PotScreen, TheBackButtonFadesOutAndHandsTheScreenAndPanelBack) {
    LoadSelectPotScreen& screen = Open();
    GameObject* gotScreen = nullptr;
    GameObject* gotPanel = nullptr;
    int calls = 0;
    screen.BackToSceneCallback = [&](GameObject& s, GameObject& p) {
        ++calls;
        gotScreen = &s;
        gotPanel = &p;
    };
    screen.BackButton->Press();
    screen.BackButton->Press();
    Advance(0.7);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(gotScreen, &screen.GetGameObject());
    ASSERT_NE(gotPanel, nullptr);
    EXPECT_TRUE(gotPanel->GetTransform().IsChildOf(screen.GetGameObject().GetTransform()));
}

// Builds the award popup directly instead of buying a pot, so its closing animation can be
// followed with an inventory icon placed at a known position. OK is pressed twice, yet the popup
// may close once.
TEST_F(PotScreen, TheAwardFliesToTheInventoryIconBeforeItCloses) {
    LoadSelectPotScreen& screen = Open();
    auto factory =
        app_->ProjectContainer()->Resolve<Orvane::Tessary::DependencyInjection::SceneObjectFactory>();
    GameObject& icon = screen.UICanvas->CreateChild("InventoryIcon");
    auto& iconRect = icon.AddComponent<Platform::Engine::UI::RectTransform>();
    iconRect.SetAnchoredPosition({300, -40});
    icon.AddComponent<Platform::Engine::UI::Image>();
    auto& popup = factory->Instantiate<LoadPotRewardPopup>(PotScreenTemplates::Shipped().AwardPopup,
                                                           screen.UICanvas->GetTransform());
    popup.InventoryIcon = &icon;
    popup.DisplayPotImage("Sprites/Pots/Pot20005");
    int closed = 0;
    popup.CloseCallback = [&] { ++closed; };
    Advance(0.5);
    popup.OKButton->Press();
    popup.OKButton->Press();
    EXPECT_FALSE(popup.OKButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(popup.RewardIcon->GetGameObject().ActiveSelf());
    EXPECT_EQ(popup.RewardIcon->spriteKey, "Sprites/Pots/Pot20005") << "the pot itself flies";
    Advance(0.4);
    // The icon rests at y = -40 and is expected near 140, a rise of 180, while the pot is still in
    // flight. The close callback must not have run at this point; it comes after the flight, when
    // the icon is back at -40.
    EXPECT_NEAR(iconRect.AnchoredPosition().y, 140, 1) << "the icon rose to meet it";
    EXPECT_EQ(closed, 0);
    Advance(2.0);
    EXPECT_EQ(closed, 1);
    EXPECT_NEAR(iconRect.AnchoredPosition().y, -40, 1) << "and went back to rest";
    EXPECT_EQ(Open<LoadPotRewardPopup>(screen), nullptr);
}

// Shelves for a number of cells in a bottom section; the shipped cell is 220 wide with 26 between.
struct ShelfRow {
    const char* name;
    size_t cells;
    float width;
    int shelves;
};

void PrintTo(const ShelfRow& row, std::ostream* os) {
    *os << row.name;
}

// ShelvesFor is static and takes plain numbers, so these rows need no scene or title.
class PotShelves : public ::testing::TestWithParam<ShelfRow> {};

// At width 1080 four cells fit, since 4 x 220 + 3 x 26 = 958, while a fifth would need 1204. So 12
// cells fill three rows and add no shelf, 16 make a fourth row and add one, and 17 start a fifth
// and add two. Widths of 150 and 0 still count as one column: 4 cells then make four rows and add
// one shelf, 3 make three and add none.
TEST_P(PotShelves, AddOneShelfForEachRowPastTheThird) {
    EXPECT_EQ(LoadSelectPotScreen::ShelvesFor(GetParam().cells, GetParam().width, 26, 220),
              GetParam().shelves);
}

INSTANTIATE_TEST_SUITE_P(Rows, PotShelves,
                         ::testing::Values(ShelfRow{"FourRows", 16, 1080, 1},
                                           ShelfRow{"ThreeRows", 12, 1080, 0},
                                           ShelfRow{"FiveRows", 17, 1080, 2},
                                           ShelfRow{"NarrowerThanACellIsOneColumn", 4, 150, 1},
                                           ShelfRow{"NoWidthAtAll", 3, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the featured pot

TEST_F(PotScreen, TheFeaturedPotShowsItsTitleDataAndPrice) {
    LoadSelectPotScreen& screen = Open();
    LoadFeaturedPotInfo* featured = screen.FeaturedCell();
    // Settled means the title's answer has been dealt with, whether or not it gave a usable pot,
    // so the pot is asserted separately before it is read.
    ASSERT_TRUE(featured->Settled());
    ASSERT_NE(featured->FeaturedPot(), nullptr);
    EXPECT_EQ(featured->FeaturedPot()->GetID(), FeaturedPot);
    EXPECT_EQ(featured->PotImage->spriteKey, "Sprites/Pots/Pot20142");
    // The stored end date is 2027-01-31T12:00:00. The line drops the time, writes month and day
    // without leading zeros and adds the zone label.
    EXPECT_EQ(featured->LastUntilText->GetText(), "Lasts until 1/31/2027 AEST");
    EXPECT_EQ(featured->FeaturedPotComments(), (std::vector<std::string>{"One", "", "Three"}));
    featured->Button->Press();
    // Selecting the cell asks the backend for the prices, so the price text and the buttons are
    // right only after the answer has arrived.
    Advance(0.2);
    EXPECT_TRUE(screen.BottomFeaturedPotActionPanel->ActiveSelf());
    EXPECT_FALSE(screen.NormalActionPanel->ActiveSelf());
    EXPECT_EQ(screen.CurrentPotID(), FeaturedPot);
    EXPECT_EQ(Shown(screen.FeaturedPotDogTreatPrice), std::to_string(FeaturedPrice));
    EXPECT_TRUE(screen.FeaturedPotDogTreatButton->IsInteractable());
    EXPECT_FALSE(screen.FeaturedPotRealCurrencyButton->GetGameObject().ActiveSelf())
        << "no platform store: no real-money button";
    ASSERT_TRUE(MetricsLog::ItemCatalogue.has_value());
    EXPECT_EQ(MetricsLog::ItemCatalogue->at(0).ItemId, LoadSelectPotScreen::FeaturedStoreItem);
    // The catalogue is static and outlives the case, so it is cleared for the cases that follow.
    // Cases that select a sellable featured pot do the same.
    MetricsLog::ItemCatalogue.reset();
}

TEST_F(PotScreen, TooFewVorAdivisShowTheInformationAndCallNoBackend) {
    treats->amount = 10;
    LoadSelectPotScreen& screen = Open();
    screen.FeaturedCell()->Button->Press();
    Advance(0.2);
    // Cleared after the cell was selected, because loading the prices makes calls of its own. With
    // 10 Vor Adivis against a price of 15, the purchase must stop before it reaches the backend,
    // the balance or the metrics.
    title->ClearCalls();
    screen.FeaturedPotDogTreatButton->Press();
    Advance(0.5);
    auto* info = Open<LoadInformationDialoguePopUp>(screen);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->DescriptionText->GetText(), "You don't have enough Vor Adivis!");
    EXPECT_EQ(info->PopupImage->spriteKey, "Sprites/DogTreat");
    EXPECT_TRUE(BackendCalls().empty());
    EXPECT_EQ(treats->amount, 10);
    EXPECT_TRUE(Sent("PurchasePot").empty());
    MetricsLog::ItemCatalogue.reset();
}

TEST_F(PotScreen, AVorAdiviPurchaseBuysConsumesAndGrantsThePotOnce) {
    treats->amount = 40;
    LoadSelectPotScreen& screen = Open();
    screen.FeaturedCell()->Button->Press();
    Advance(0.2);
    title->ClearCalls();
    screen.FeaturedPotDogTreatButton->Press();
    screen.FeaturedPotDogTreatButton->Press(); // a second tap while it runs buys nothing more
    Advance(0.5);

    // The Vor Adivis live on the player's side, so the backend is first credited with the price
    // and then charged it. The bought item is next found in the backend inventory and consumed.
    // The exact list also shows that the second tap started no purchase of its own.
    EXPECT_EQ(BackendCalls(), (std::vector<std::string>{"AddUserVirtualCurrency", "PurchaseItem",
                                                        "GetUserInventory", "ConsumeItem"}));
    EXPECT_EQ(treats->amount, 40 - FeaturedPrice);
    EXPECT_EQ(treats->reductions, 1);
    auto* pots = manager->UIModel->Pots().get();
    ASSERT_NE(pots->FindPot(FeaturedPot), nullptr);
    EXPECT_EQ(pots->FindPot(FeaturedPot)->Amount, 1);
    EXPECT_EQ(FreeCopies(FeaturedPot), 1);
    auto* popup = Open<LoadPotRewardPopup>(screen);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Description->GetText(), "<b>Milestone pot</b>\n\nThe milestone pot.");
    ASSERT_NE(screen.CellOf(FeaturedPot), nullptr) << "its owned cell joins the shelves";
    EXPECT_EQ(screen.CellOf(FeaturedPot)->AmountShown(), "1/1");
    const auto sent = Sent("PurchasePot");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (MetricsLog::Params{{"FeaturedPot", true},
                                           {"PotID", int32_t{FeaturedPot}},
                                           {"SoftCurrency", true},
                                           {"Source", std::string("PotSelection")},
                                           {"TotalNumberofSessions", int32_t{3}}}));
    // Closing the award leads to the gift step, which this build does not have yet.
    Platform::Core::Console::SetQuiet(true);
    // Recording starts just before the press, so the one message counted below comes from closing
    // the award and not from the purchase.
    Platform::Core::Console::StartRecording();
    popup->OKButton->Press();
    Advance(0.1);
    auto console = Platform::Core::Console::StopRecording();
    Platform::Core::Console::SetQuiet(false);
    EXPECT_EQ(
        std::count_if(console.begin(), console.end(),
                      [](const auto& l) { return l.text.find("gift step is skipped") != std::string::npos; }),
        1);
    MetricsLog::ItemCatalogue.reset();
}

TEST_F(PotScreen, EveryLeftoverInstanceIsGrantedAtTheNextAward) {
    // Two purchases whose pots never arrived wait in the backend inventory.
    for (int i = 0; i < 2; ++i) {
        // Each round credits the price of one pot and spends it at once, with time in between so
        // the credit is answered before the purchase needs it. The result is two unconsumed items
        // in the inventory before the screen exists.
        title->AddUserVirtualCurrency(
            {LoadSelectPotScreen::SoftCurrency, FeaturedPrice}, [](const auto&) {}, [](const auto&) {});
        Advance(0.05);
        Backend::PurchaseItemRequest buy;
        buy.ItemId = LoadSelectPotScreen::FeaturedStoreItem;
        buy.Price = FeaturedPrice;
        buy.VirtualCurrency = LoadSelectPotScreen::SoftCurrency;
        title->PurchaseItem(
            buy, [](const auto&) {}, [](const auto&) {});
        Advance(0.05);
    }
    LoadSelectPotScreen& screen = Open();
    title->ClearCalls();
    // Called directly, as the platform store does after a payment. Both waiting items are consumed
    // and give two copies, but the award counts as one purchase, so a single metric is recorded,
    // with real money making SoftCurrency false.
    screen.AwaredFeaturedPotItem(true);
    Advance(0.5);
    EXPECT_EQ(title->CallCount("ConsumeItem"), 2);
    EXPECT_EQ(manager->UIModel->Pots()->FindPot(FeaturedPot)->Amount, 2);
    EXPECT_EQ(FreeCopies(FeaturedPot), 2);
    ASSERT_EQ(Sent("PurchasePot").size(), 1u);
    EXPECT_EQ(*Sent("PurchasePot")[0].Find("SoftCurrency"), Platform::Analytics::Value(false));
    // Nothing is left to grant again.
    title->ClearCalls();
    // A second award finds an empty inventory. Consuming is what keeps an item from being granted
    // twice, so the amount has to stay at 2.
    screen.AwaredFeaturedPotItem(true);
    Advance(0.5);
    EXPECT_EQ(title->CallCount("ConsumeItem"), 0);
    EXPECT_EQ(manager->UIModel->Pots()->FindPot(FeaturedPot)->Amount, 2);
}

// The platform store, as the screen initialises it.
class PotScreenStore final : public Orvane::Tessary::Shop::IPurchaseService {
public:
    void Initialise(const std::vector<Backend::StoreItem>& items,
                    Orvane::Tessary::Shop::IFeaturedPotPurchaseOwner& initialisedBy) override {
        storeItems = items;
        owner = &initialisedBy;
    }
    void Forget(Orvane::Tessary::Shop::IFeaturedPotPurchaseOwner& gone) override {
        // The owner is cleared only by the screen that is registered, so a late call from an older
        // screen would not cut off a newer one.
        if (owner == &gone)
            owner = nullptr;
    }
    std::vector<Backend::StoreItem> storeItems;
    // A plain pointer that keeps nothing alive: it may be used from Initialise until that screen
    // calls Forget.
    Orvane::Tessary::Shop::IFeaturedPotPurchaseOwner* owner = nullptr;
};

// The send-gift panel: it only keeps the pot it was given.
class PotScreenGiftPanel final : public SendGiftPanelBase {
public:
    void DisplayPotImage(const std::shared_ptr<::Item>& pot) override { shown = pot ? pot->GetID() : 0; }
    // Static because the panel is created from a template inside the screen and the case holds no
    // pointer to it. The value survives from case to case, so it is reset before use.
    static inline int shown = 0;
};

class PotScreenWithStore : public PotScreen {
protected:
    // Adds the store on top of the normal setup. Its presence in the container is what makes the
    // real-money button appear.
    void ComposeProject(Platform::Engine::ProjectContext& context) override {
        PotScreen::ComposeProject(context);
        context.PlainInstallers.push_back(
            std::make_shared<InstanceInstaller<Orvane::Tessary::Shop::IPurchaseService>>(store));
    }
    std::shared_ptr<PotScreenStore> store = std::make_shared<PotScreenStore>();
};

TEST_F(PotScreenWithStore, TheStoreShowsTheRealMoneyButtonAndItsAnswersReachTheScreen) {
    LoadSelectPotScreen& screen = Open();
    // The template is set after the screen has opened, which is early enough because the gift step
    // needs it only when the award closes.
    screen.SendGiftPanelTemplate = Platform::Engine::Template("GiftPanel", [](GameObject& root) {
        root.AddComponent<Platform::Engine::UI::RectTransform>();
        root.AddComponent<PotScreenGiftPanel>();
    });
    PotScreenGiftPanel::shown = 0;
    screen.FeaturedCell()->Button->Press();
    Advance(0.2);
    EXPECT_TRUE(screen.FeaturedPotRealCurrencyButton->GetGameObject().ActiveSelf());
    ASSERT_EQ(store->owner, &screen);
    ASSERT_EQ(store->storeItems.size(), 1u);
    EXPECT_EQ(store->storeItems[0].ItemId, LoadSelectPotScreen::FeaturedStoreItem);

    store->owner->ShowPurchaseFailedPopUp();
    Advance(0.2);
    auto* info = Open<LoadInformationDialoguePopUp>(screen);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->DescriptionText->GetText(), "Purchase cancelled! Your account has not been charged.");
    // The screen's parts stop taking input while the popup is up and take it again once it has
    // closed.
    EXPECT_FALSE(screen.ScreenParts->interactable) << "the screen waits under its popup";
    info->CloseButtonPressed();
    Advance(0.1);
    EXPECT_TRUE(screen.ScreenParts->interactable);

    // A completed purchase in the store: nothing was bought through the backend, so nothing is granted,
    // but the award and the gift follow and one "PurchasePot" is recorded.
    store->owner->AwaredFeaturedPotItem(true);
    Advance(0.3);
    auto* award = Open<LoadPotRewardPopup>(screen);
    ASSERT_NE(award, nullptr);
    award->OKButton->Press();
    Advance(1.2);
    EXPECT_EQ(PotScreenGiftPanel::shown, FeaturedPot);
    ASSERT_EQ(Sent("PurchasePot").size(), 1u);
    EXPECT_EQ(*Sent("PurchasePot")[0].Find("SoftCurrency"), Platform::Analytics::Value(false));

    // The store holds a bare pointer to the screen, so destroying the screen has to unregister it;
    // otherwise a later answer would reach an object that is gone.
    screen.GetGameObject().Destroy();
    Advance(0.1);
    EXPECT_EQ(store->owner, nullptr) << "a screen that goes is forgotten";
    MetricsLog::ItemCatalogue.reset();
}

// Title data the featured cell cannot use.
struct UnusableRow {
    const char* name;
    const char* potID; // null: the title cannot be reached
};

void PrintTo(const UnusableRow& row, std::ostream* os) {
    *os << row.name;
}

class PotScreenUnusableFeature : public PotScreen, public ::testing::WithParamInterface<UnusableRow> {};

// The rows fail at different points: text that is no number, a negative ID, a number beyond the
// range of int, an ID the collection lacks, an item that is not a pot, and a title that cannot be
// reached. The player sees the same result for each.
TEST_P(PotScreenUnusableFeature, ShowsNoPotAndNothingToBuy) {
    if (GetParam().potID)
        title->SetTitleData(LoadFeaturedPotInfo::PotIDKey, GetParam().potID);
    else
        title->FailAlways("GetTitleData",
                          Backend::MakeError(Backend::ErrorCodes::ConnectionError, "offline"));
    Platform::Core::Console::SetQuiet(true);
    LoadSelectPotScreen& screen = Open();
    Platform::Core::Console::SetQuiet(false);
    LoadFeaturedPotInfo* featured = screen.FeaturedCell();
    EXPECT_TRUE(featured->Settled());
    EXPECT_EQ(featured->FeaturedPot(), nullptr);
    EXPECT_EQ(featured->PotImage->spriteKey, "Sprites/Pots/ErrorPot");
    featured->Button->Press();
    Advance(0.2);
    EXPECT_EQ(Shown(screen.FeaturedPotName), "Checking online...");
    EXPECT_EQ(Shown(screen.FeaturedPotDescriptionText), "Check your internet to see the pot!");
    EXPECT_FALSE(screen.FeaturedPotDogTreatButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(screen.FeaturedPotArtistName->GetGameObject().ActiveSelf());
    // This value differs from DefaultPotID (-1), so a feature without a pot is not mistaken for
    // the terracotta pot.
    EXPECT_EQ(screen.CurrentPotID(), LoadSelectPotScreen::FeaturedWithoutPotID);
    EXPECT_EQ(screen.ShownPotSprite(), "Sprites/Pots/ErrorPot");
    EXPECT_FALSE(screen.PlantObject->ActiveSelf());
    EXPECT_EQ(title->CallCount("GetStoreItems"), 0);
}

INSTANTIATE_TEST_SUITE_P(TitleData, PotScreenUnusableFeature,
                         ::testing::Values(UnusableRow{"NotANumber", "abc"},
                                           UnusableRow{"NotInTheCollection", "99999"},
                                           UnusableRow{"NotAPot", "30001"}, UnusableRow{"Negative", "-1"},
                                           UnusableRow{"TooLarge", "99999999999999"},
                                           UnusableRow{"Offline", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// Faces and comments each have three entries and advance together. The status starts at Content
// (2), so the first tap shows Thirsty (0), then Watering (1), then Content (2), and the fourth tap
// is back at the first face and comment. The second comment is empty and must still take its turn.
TEST_F(PotScreen, TapsOnTheFeaturedPotCycleItsFacesAndItsCommentsInOrder) {
    LoadSelectPotScreen& screen = Open();
    screen.FeaturedCell()->Button->Press();
    Advance(0.2);
    struct Tap {
        const char* face;
        const char* comment;
    };
    const Tap taps[] = {{"Sprites/Pots/Pot20142_Thirsty", "One"},
                        {"Sprites/Pots/Pot20142_Watering", ""},
                        {"Sprites/Pots/Pot20142", "Three"},
                        {"Sprites/Pots/Pot20142_Thirsty", "One"}};
    for (const Tap& tap : taps) {
        screen.FeaturedPotImageButton->Press();
        EXPECT_EQ(screen.ShownPotSprite(), tap.face) << tap.comment;
        EXPECT_TRUE(screen.FeaturedPotComment->ActiveSelf()) << tap.comment;
        EXPECT_EQ(screen.FeaturedPotCommentText->GetText(), tap.comment);
        EXPECT_FALSE(screen.SpeechBubbleEmote->ActiveSelf());
        screen.FeaturedPotImageButton->Press(); // while the comment shows, a tap does nothing
        EXPECT_EQ(screen.ShownPotSprite(), tap.face);
        // Longer than CommentSeconds (3), which leaves time for the comment to go and the speech
        // bubble to return before the next tap.
        Advance(3.6);
        EXPECT_FALSE(screen.FeaturedPotComment->ActiveSelf()) << tap.comment;
        EXPECT_TRUE(screen.SpeechBubbleEmote->ActiveSelf());
    }
    MetricsLog::ItemCatalogue.reset();
}

// The end date as the backend may write it.
struct DateRow {
    const char* name;
    const char* text;
    const char* shortDate; // null: unreadable
};

void PrintTo(const DateRow& row, std::ostream* os) {
    *os << row.name;
}

class PotScreenDates : public ::testing::TestWithParam<DateRow> {};

// Accepts ISO text with or without a zone and month/day/year with an optional time. Values that do
// not exist, such as 2/30 or hour 24, are refused rather than carried over into the next day, and
// text after a valid date makes the whole input unreadable. The short form leaves month and day
// unpadded but writes the year with four digits, so 0226 stays 0226.
TEST_P(PotScreenDates, ReadInTheInvariantForms) {
    auto date = Orvane::Tessary::DateTimeExtensions::TryParseInvariant(GetParam().text);
    if (!GetParam().shortDate) {
        EXPECT_FALSE(date.has_value());
        return;
    }
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(Orvane::Tessary::DateTimeExtensions::ToShortDateString(*date), GetParam().shortDate);
}

INSTANTIATE_TEST_SUITE_P(
    EndDates, PotScreenDates,
    ::testing::Values(DateRow{"Iso", "2027-01-31T12:00:00Z", "1/31/2027"},
                      DateRow{"IsoWithoutZone", "2027-02-03T08:30:00", "2/3/2027"},
                      DateRow{"MonthDayYear", "3/4/2027", "3/4/2027"},
                      DateRow{"WithHoursAndMinutes", "12/25/2026 9:05", "12/25/2026"},
                      DateRow{"WithSeconds", "12/25/2026 23:59:59", "12/25/2026"},
                      DateRow{"AnEarlyYearKeepsFourDigits", "12/25/0226 9:05", "12/25/0226"},
                      DateRow{"DayOutOfItsMonth", "2/30/2027", nullptr},
                      DateRow{"ThirteenthMonth", "13/1/2027", nullptr},
                      DateRow{"HourOfTheNextDay", "1/1/2027 24:00", nullptr},
                      DateRow{"TrailingText", "1/1/2027 x", nullptr},
                      DateRow{"Words", "next Tuesday", nullptr}, DateRow{"Empty", "", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The end date is only information, so failing to read it must not take the pot off sale. The
// label keeps its template text, and the backend's raw words and markup do not reach it.
TEST_F(PotScreen, AnUnreadableEndDateKeepsTheAuthoredLineAndTheSale) {
    title->SetTitleData(LoadFeaturedPotInfo::EndDateKey, "soon <b>!</b>");
    Platform::Core::Console::SetQuiet(true);
    LoadSelectPotScreen& screen = Open();
    Platform::Core::Console::SetQuiet(false);
    LoadFeaturedPotInfo* featured = screen.FeaturedCell();
    ASSERT_NE(featured->FeaturedPot(), nullptr) << "the sale goes on";
    EXPECT_EQ(featured->LastUntilText->GetText(), "");
}

TEST_F(PotScreen, TheArtistLineShowsWhetherOrNotAnArtistIsNamed) {
    Own(SunPot);
    Own(ClayPot);
    LoadSelectPotScreen& screen = Open();
    struct Row {
        const char* name;
        int pot;
        const char* line;
    };
    for (const Row& row : {Row{"an artist named", SunPot, "Artist: Noor Haddad"},
                           Row{"no artist named", ClayPot, "Artist: "}}) {
        // Adds the row's name to failures inside the loop, which would otherwise point at the same
        // line for both pots.
        SCOPED_TRACE(row.name);
        screen.CellOf(row.pot)->Button->Press();
        EXPECT_EQ(Shown(screen.ArtistName), row.line);
    }
    screen.DefaultCell()->Button->Press();
    EXPECT_EQ(Shown(screen.ArtistName), "(hidden)") << "the terracotta pot has no artist line";
    screen.FeaturedCell()->Button->Press();
    Advance(0.2);
    EXPECT_EQ(Shown(screen.FeaturedPotArtistName), "Artist: ") << "the featured pot names none";
}

// The screen's texts come from the "Pots" string table of the player's language.
class PotScreenInOtherWords : public PotScreen {
protected:
    void ComposeProject(Platform::Engine::ProjectContext& context) override {
        PotScreen::ComposeProject(context);
        // The spaces around the date and the artist belong to the table's texts. The screen joins
        // the pieces as they are, so a translation has to bring its own.
        for (const auto& [key, text] :
             std::vector<std::pair<std::string, std::string>>{{"LastsUntil", "On sale until "},
                                                              {"Zone", " (Sydney)"},
                                                              {"Artist", "Made by "},
                                                              {"Shop", "More pots"}})
            strings->Add("en", LoadSelectPotScreen::StringTable, key, text);
        strings->SetLocale("en");
        context.PlainInstallers.push_back(
            std::make_shared<InstanceInstaller<Platform::Localization::StringTables>>(strings));
    }
    std::shared_ptr<Platform::Localization::StringTables> strings =
        std::make_shared<Platform::Localization::StringTables>();
};

TEST_F(PotScreenInOtherWords, TheEndDateArtistAndShopCellReadTheStringTable) {
    Own(SunPot);
    LoadSelectPotScreen& screen = Open();
    EXPECT_EQ(screen.FeaturedCell()->LastUntilText->GetText(), "On sale until 1/31/2027 (Sydney)");
    screen.CellOf(SunPot)->Button->Press();
    EXPECT_EQ(Shown(screen.ArtistName), "Made by Noor Haddad");
    auto& grid = screen.PotSelectionContainer->GetTransform();
    // Cells() leaves the shop cell out, so it is reached as the grid's last child, which the fixed
    // order guarantees.
    GameObject& shop = grid.GetChild(grid.ChildCount() - 1).GetGameObject();
    std::string label;
    // The texts are joined so that the check does not depend on which child carries the label;
    // another text with words in the cell would make it fail.
    for (auto* text : shop.GetComponentsInChildren<Platform::Engine::UI::Text>())
        label += text->GetText();
    EXPECT_EQ(label, "More pots") << "the shop cell says where it leads";
}

} // namespace
