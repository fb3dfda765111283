/*
 * Checks the choice of pot sprite and the controller's calls to its views. The table-driven half
 * feeds pots and statuses straight to ChoosePotDisplay, with no controller involved. The other
 * half runs a controller on a one-plant model, with a single recording object standing in as both
 * views. Because both views write to one list of strings, a test can compare the order of calls
 * across them as well as their content.
 */
#include "game/Plants/LSystemPlantDisplayController.h"

#include "game/LSystem/HangingLeaf.h"
#include "game/LSystem/LSystemPlant.h"
#include "game/LSystem/PlantDisplayTestSupport.h"
#include "game/LSystem/StraightBranch.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <vector>

using Platform::Assets::AssetReference;
using Platform::Core::Vector2;

namespace {

// Pot 3 has all three sprites; pot 4 was drawn without a thirsty one.
PlantPotItem FullPot() {
    return {3,
            {0.1f, 1.2f},
            AssetReference{"pots/three"},
            AssetReference{"pots/three_wet"},
            AssetReference{"pots/three_dry"}};
}
// Shares everything with pot 3 except the ID and the thirsty sprite, so its plant start is still
// {0.1, 1.2}. That lets the table tell a pot lacking one sprite from having no pot at all, whose
// start is {0, 0.7}.
PlantPotItem PotWithoutThirsty() {
    PlantPotItem pot = FullPot();
    pot.ID = 4;
    pot.ThirstySpriteReference.reset();
    return pot;
}

struct PotRow {
    const char* name;
    // Empty stands for a plant whose pot was not found; the test turns it into a null item
    // pointer.
    std::optional<PlantPotItem> pot;
    PlantStatus status;
    const char* reference; // null when loaded by key
    const char* key;
    Vector2 start;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PotRow. Without it, a failing row would be printed as raw bytes instead of its name.
void PrintTo(const PotRow& row, std::ostream* os) {
    *os << row.name;
}

class PotChoice : public ::testing::TestWithParam<PotRow> {};

TEST_P(PotChoice, PicksTheSpriteAndThePlantStart) {
    const PotRow& row = GetParam();
    PotDisplayChoice choice = ChoosePotDisplay(row.pot ? &*row.pot : nullptr, row.status);
    if (row.reference) {
        // An assertion that ends the test here, because the next line dereferences the reference.
        ASSERT_TRUE(choice.UsesReference());
        EXPECT_EQ(choice.Reference->RuntimeKey, row.reference);
    } else {
        EXPECT_FALSE(choice.UsesReference());
        EXPECT_EQ(choice.Key, row.key);
    }
    EXPECT_FLOAT_EQ(choice.PlantStart.x, row.start.x);
    EXPECT_FLOAT_EQ(choice.PlantStart.y, row.start.y);
}

// Three statuses without a pot, the same three with a complete pot, and one pot lacking the sprite
// asked for. The last row expects an empty key along with the item's own start, not the default
// pot. The row names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    ByPotAndStatus, PotChoice,
    ::testing::Values(
        PotRow{"DefaultContent", std::nullopt, PlantStatus::Content, nullptr, "Sprites/pot_happy", {0, 0.7f}},
        PotRow{"DefaultWatering",
               std::nullopt,
               PlantStatus::Watering,
               nullptr,
               "Sprites/Pot_Watering",
               {0, 0.7f}},
        PotRow{
            "DefaultThirsty", std::nullopt, PlantStatus::Thirsty, nullptr, "Sprites/Pot_Thirsty", {0, 0.7f}},
        PotRow{"ItemContent", FullPot(), PlantStatus::Content, "pots/three", "", {0.1f, 1.2f}},
        PotRow{"ItemWatering", FullPot(), PlantStatus::Watering, "pots/three_wet", "", {0.1f, 1.2f}},
        PotRow{"ItemThirsty", FullPot(), PlantStatus::Thirsty, "pots/three_dry", "", {0.1f, 1.2f}},
        PotRow{"ItemWithoutThatSpriteGivesAnEmptyKey",
               PotWithoutThirsty(),
               PlantStatus::Thirsty,
               nullptr,
               "",
               {0.1f, 1.2f}}),
    [](const ::testing::TestParamInfo<PotRow>& info) { return std::string(info.param.name); });

class Pots final : public IPlantPotItems {
public:
    const PlantPotItem* GetItemFromCollectionByID(int potID) const override {
        auto it = items.find(potID);
        return it == items.end() ? nullptr : &it->second;
    }
    std::map<int, PlantPotItem> items;
};

class RecordingView final : public IPlantDisplayView, public IPlantStatusView {
public:
    void DisplayPlantStem() override { throw std::logic_error("not drawn alone"); }
    void DisplayPlantLeave() override { throw std::logic_error("not drawn alone"); }
    void ShowSavedPot(const AssetReference& sprite, Vector2) override {
        calls.push_back("pot " + sprite.RuntimeKey);
    }
    void ShowSavedPotLegacy(const std::string& key, Vector2) override { calls.push_back("pot key " + key); }
    // The sorting order serves as a label here, letting a test tell one branch from another in the
    // list.
    void DrawBranch(LSystemStraightBranch& branch) override {
        calls.push_back("branch " + std::to_string(branch.SortingOrder));
    }
    void DrawLeaf(LSystemHangingLeaf& leaf) override {
        // The suffix appears only when the leaf already has its plant at the moment of drawing,
        // which is how the setup order becomes visible.
        calls.push_back("leaf " + std::to_string(leaf.RareLeafIndex) + (leaf.HasPlant() ? " set up" : ""));
    }
    void DisplayStatus(PlantStatus status) override {
        calls.push_back("status " + std::to_string(static_cast<int>(status)));
    }
    void DisplayName(const std::string& name) override { calls.push_back("name " + name); }
    std::vector<std::string> calls;
};

class DisplayController : public ::testing::Test {
protected:
    DisplayController() { pots_.items[4] = PotWithoutThirsty(); }
    LSystemPlant& Plant() { return *model_->CurrentPlant(); }

    // Declared before the controller because members are initialised in declaration order, and the
    // controller's initialiser takes pointers to the model, the view and the pots. It is also
    // destroyed after the controller.
    std::unique_ptr<PlantDisplayTestSupport::OnePlantModel> model_ =
        std::make_unique<PlantDisplayTestSupport::OnePlantModel>();
    Pots pots_;
    RecordingView view_;
    LSystemPlantDisplayController controller_{model_.get(), &view_, &view_, &pots_};
};

TEST_F(DisplayController, APotWithoutTheStatusSpriteStillAsksForAPotAndShowsTheStatus) {
    Plant().EquippedPotID = 4;
    controller_.DisplayPlantStatus(PlantStatus::Thirsty);
    // Thirsty has the value 0, hence "status 0". The pot call comes first, as the controller shows
    // the pot before the status.
    EXPECT_EQ(view_.calls, (std::vector<std::string>{"pot key ", "status 0"}))
        << "the empty key fails to load, the pot keeps its sprite and the plant is still redrawn";
}

TEST_F(DisplayController, AnUnknownPotIDShowsTheDefaultPot) {
    Plant().EquippedPotID = 99;
    Plant().Status = PlantStatus::Content;
    controller_.DisplayCurrentPlantStatus();
    // Only the first entry is compared; the status call follows it. The collection holds nothing
    // but pot 4, so ID 99 finds no item.
    EXPECT_EQ(view_.calls.front(), "pot key Sprites/pot_happy");
}

TEST_F(DisplayController, WateringIsShownButNeverWrittenIntoThePlant) {
    Plant().Status = PlantStatus::Thirsty;
    controller_.SetPlantStatus(PlantStatus::Watering);
    EXPECT_EQ(Plant().Status, PlantStatus::Thirsty);
    controller_.SetPlantStatus(PlantStatus::Content);
    EXPECT_EQ(Plant().Status, PlantStatus::Content);
    EXPECT_EQ(model_->saves, 2) << "saved in every case";
}

TEST_F(DisplayController, PartsAreDrawnInListOrderAndLeavesAreSetUpFirst) {
    auto stem = std::make_shared<LSystemStraightBranch>();
    stem->SortingOrder = 7;
    auto leaf = std::make_shared<LSystemHangingLeaf>();
    leaf->RareLeafIndex = 2;
    auto vine = std::make_shared<LSystemStraightBranch>();
    vine->SortingOrder = 1;
    // Four entries give three calls, since the null one is skipped. The sorting orders run 7 then
    // 1, so a controller that sorted the branches by them would fail here.
    Plant().PlantComponents = {stem, nullptr, leaf, vine};
    controller_.DisplayPlantParts();
    EXPECT_EQ(view_.calls, (std::vector<std::string>{"branch 7", "leaf 2 set up", "branch 1"}));
}

TEST_F(DisplayController, NameIsWrittenSavedAndShown) {
    controller_.SetPlantName("Fern Gully");
    controller_.DisplayPlantName();
    EXPECT_EQ(Plant().Name, "Fern Gully");
    // One save comes from setting the name; showing it adds none.
    EXPECT_EQ(model_->saves, 1);
    EXPECT_EQ(view_.calls, (std::vector<std::string>{"name Fern Gully"}));
}

} // namespace
