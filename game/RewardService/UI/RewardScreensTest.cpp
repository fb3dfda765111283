/*
 * Tests the reward screens end to end: each test pushes a screen built from a template, fills it
 * through ResetAndPopulateFrom, lets frames pass and then reads the texts, colours and active
 * flags of the lines. LinesReward supplies ready entries, or holds its answer until released,
 * which lets a test refill in the middle of a fill. Covered are cancelling, reuse of lines,
 * optional fields, pictures, the single screen's warning, a reduced line template and a failing
 * reward. Frames has to run before lines are checked, because the fill goes on in the background.
 */
#include "game/RewardService/RewardTestSupport.h"

#include <gtest/gtest.h>

namespace Orvane::Tessary::RewardService::Testing {
namespace {

using UI::RegularRewardRender;
using UI::RegularRewardScreenMultiple;
using UI::RegularRewardScreenSingle;
namespace EngineUI = Platform::Engine::UI;

class RewardScreensTest : public RewardScreenTest {
protected:
    // Opens the template as a modal of the screen type T, so that a test can use that type's own
    // members.
    template <typename T>
    T& Push(const Platform::Engine::Template& t) {
        auto pushed = manager_->PushModal(::Orvane::Tessary::UI::Modal::ScreenTemplate<T>(t));
        EXPECT_NE(pushed.Get(), nullptr);
        return *pushed.Get();
    }
    // Copies the pointers into the list type the screens take, since a list of LinesReward
    // pointers does not convert by itself.
    static DisplayableRewardList List(std::initializer_list<std::shared_ptr<LinesReward>> rewards) {
        return DisplayableRewardList(rewards.begin(), rewards.end());
    }
    // The defaults give the barest entry: no picture, no description or source, and a count of 1,
    // which the line does not show.
    static Entry Line(std::string title, int32_t count = 1,
                      std::optional<std::string> description = std::nullopt,
                      std::optional<std::string> source = std::nullopt) {
        return Entry{std::move(title), std::nullopt, count, std::move(description), std::move(source)};
    }
};

TEST_F(RewardScreensTest, ARefillCancelsTheFillUnderWayAndShowsOnlyTheSecondList) {
    auto& screen = Push<RegularRewardScreenMultiple>(screens_.RegularRewardScreenMultiple);
    // The second argument makes the reward hold its answer until Release, so the first fill is
    // still waiting when the refill comes.
    auto slow = LinesReward::Titled({"Old lamp"}, true);
    screen.ResetAndPopulateFrom(List({slow}));
    screen.ResetAndPopulateFrom(List({LinesReward::Titled({"Rug", "Vase"})}));
    slow->Release(); // the first fill's reward answers late
    Frames(2);
    EXPECT_EQ(ShownTitles(screen.RootObject()), (std::vector<std::string>{"Rug", "Vase"}));
}

TEST_F(RewardScreensTest, ARefillReusesTheLinesAndHidesTheOnesItDoesNotUse) {
    auto& screen = Push<RegularRewardScreenMultiple>(screens_.RegularRewardScreenMultiple);
    screen.ResetAndPopulateFrom(List({LinesReward::Titled({"A", "B"}), LinesReward::Titled({"C"})}));
    Frames(1);
    // Two rewards with two and one entries give three lines: the lines follow entries, not
    // rewards. ASSERT stops the test here, as the next line indexes the third one.
    ASSERT_EQ(screen.RewardRenderers().size(), 3u);
    // Kept from before the refill, to show that the spare line is hidden and not destroyed.
    auto* third = screen.RewardRenderers()[2].Get();
    screen.ResetAndPopulateFrom(List({LinesReward::Titled({"D", "E"})}));
    Frames(1);
    EXPECT_EQ(screen.RewardRenderers().size(), 3u) << "no new line made";
    EXPECT_EQ(ShownTitles(screen.RootObject()), (std::vector<std::string>{"D", "E"}));
    EXPECT_EQ(screen.RewardRenderers()[0].Get()->title.Get()->GetText(), "D");
    EXPECT_FALSE(third->GetGameObject().ActiveSelf());
    EXPECT_EQ(screen.NumActiveRenderers(), 2);
}

TEST_F(RewardScreensTest, ALineShowsOnlyTheFieldsItsEntryFills) {
    auto& screen = Push<RegularRewardScreenMultiple>(screens_.RegularRewardScreenMultiple);
    // The third entry has a count of 0, a description of spaces and an empty source: present but
    // blank texts must be hidden just like absent ones.
    screen.ResetAndPopulateFrom(DisplayableRewardList{std::make_shared<LinesReward>(std::vector<Entry>{
        Line("One"), Line("Five", 5, "A tall fern", "Mira"), Line("Blank", 0, "   ", "")})});
    Frames(1);
    ASSERT_EQ(screen.RewardRenderers().size(), 3u);
    // What one line should show; countText is compared only where the count is expected to be
    // visible.
    struct Row {
        const char* name;
        size_t line;
        bool count;
        std::string countText;
        bool description;
        bool source;
    };
    const Row rows[] = {
        {"CountOneHidden", 0, false, "", false, false},
        {"CountFiveShown", 1, true, "X 5", true, true},
        {"BlankTextsHidden", 2, false, "", false, false},
    };
    for (const auto& row : rows) {
        auto* line = screen.RewardRenderers()[row.line].Get();
        EXPECT_EQ(line->count.Get()->GetGameObject().ActiveSelf(), row.count) << row.name;
        if (row.count) {
            EXPECT_EQ(line->count.Get()->GetText(), row.countText) << row.name;
        }
        EXPECT_EQ(line->description.Get()->GetGameObject().ActiveSelf(), row.description) << row.name;
        EXPECT_EQ(line->sourceOrArtist.Get()->GetGameObject().ActiveSelf(), row.source) << row.name;
    }
    EXPECT_EQ(screen.RewardRenderers()[1].Get()->description.Get()->GetText(), "A tall fern");
    // Without a picture the image is fully transparent; with one it is opaque white.
    auto* image = screen.RewardRenderers()[0].Get()->image.Get();
    EXPECT_EQ(image->Color(), (Platform::Core::Color{0, 0, 0, 0}));
    // Awake sets this flag through the image reference, so it also shows that the builder had
    // wired the image before Awake ran.
    EXPECT_TRUE(image->preserveAspect);
}

TEST_F(RewardScreensTest, AnEntryWithAPictureShowsItOpaque) {
    auto& screen = Push<RegularRewardScreenSingle>(screens_.RegularRewardScreenSingle);
    Entry entry = Line("Pot");
    entry.Image = Platform::Render::Sprite::FromKey("Sprites/Pots/Pot20002");
    screen.ResetAndPopulateFrom(
        DisplayableRewardList{std::make_shared<LinesReward>(std::vector<Entry>{entry})});
    Frames(1);
    auto* image = screen.rewardRenderer.Get()->image.Get();
    EXPECT_EQ(image->Color(), (Platform::Core::Color{1, 1, 1, 1}));
    EXPECT_EQ(image->spriteKey, "Sprites/Pots/Pot20002");
    // A reset clears it again.
    screen.ResetAndPopulateFrom({});
    EXPECT_EQ(image->Color(), (Platform::Core::Color{0, 0, 0, 0}));
    EXPECT_EQ(screen.rewardRenderer.Get()->title.Get()->GetText(), "");
}

TEST_F(RewardScreensTest, TheSingleScreenWarnsOncePerFill) {
    auto& screen = Push<RegularRewardScreenSingle>(screens_.RegularRewardScreenSingle);
    screen.ResetAndPopulateFrom(List({LinesReward::Titled({"A", "B", "C"})}));
    Frames(1);
    // A is shown, B logs the warning and C adds none.
    EXPECT_EQ(Warnings(RegularRewardScreenSingle::MultipleWarning), 1);
    screen.ResetAndPopulateFrom(List({LinesReward::Titled({"D"}), LinesReward::Titled({"E"})}));
    Frames(1);
    // The total covers both fills: one warning from the first and one from E in the second. E
    // comes from a separate reward, so the limit of one line holds across rewards.
    EXPECT_EQ(Warnings(RegularRewardScreenSingle::MultipleWarning), 2);
    EXPECT_EQ(ShownTitles(screen.RootObject()), std::vector<std::string>{"D"});
}

TEST_F(RewardScreensTest, ALineTemplateWithoutACountFieldStillShowsItsTexts) {
    // This line has only a title and a picture; count, description and source stay unset, and the
    // line must skip them.
    const Platform::Engine::Template noCount("NoCountLine", [](Platform::Engine::GameObject& root) {
        root.AddComponent<EngineUI::RectTransform>();
        auto& render = root.AddComponent<RegularRewardRender>();
        auto& title = root.CreateChild("Title");
        title.AddComponent<EngineUI::RectTransform>();
        render.title = &title.AddComponent<EngineUI::Text>();
        auto& picture = root.CreateChild("Image");
        picture.AddComponent<EngineUI::RectTransform>();
        render.image = &picture.AddComponent<EngineUI::Image>();
    });
    auto& screen = Push<RegularRewardScreenMultiple>(screens_.RegularRewardScreenMultiple);
    // Replaced before the first fill, since lines are made from the template as entries arrive and
    // existing ones would be reused.
    screen.entryTemplate = noCount;
    screen.ResetAndPopulateFrom(DisplayableRewardList{
        std::make_shared<LinesReward>(std::vector<Entry>{Line("Vase", 4, "Blue glass", "Ilo")})});
    Frames(1);
    ASSERT_EQ(screen.RewardRenderers().size(), 1u);
    EXPECT_EQ(screen.RewardRenderers()[0].Get()->title.Get()->GetText(), "Vase");
}

TEST_F(RewardScreensTest, AFailingRewardEndsTheFillAndKeepsWhatIsShown) {
    // Fails through its task rather than by throwing from the call; the exception comes out at the
    // co_await in the fill.
    struct Broken final : IRegularDisplayableReward {
        void Grant() override {}
        Platform::Async::Task<Entries> GetRegularDisplayDetails() override {
            return Platform::Async::Task<Entries>::FromException(
                std::make_exception_ptr(std::runtime_error("details failed")));
        }
    };
    auto& screen = Push<RegularRewardScreenMultiple>(screens_.RegularRewardScreenMultiple);
    screen.ResetAndPopulateFrom(DisplayableRewardList{LinesReward::Titled({"A"}), std::make_shared<Broken>(),
                                                      LinesReward::Titled({"B"})});
    Frames(1);
    // B could have been shown, but the fill ended at the failing reward before it.
    EXPECT_EQ(ShownTitles(screen.RootObject()), std::vector<std::string>{"A"});
    EXPECT_EQ(telemetry_->exceptions.size(), 1u);
}

} // namespace
} // namespace Orvane::Tessary::RewardService::Testing
