// Redeeming a pathword: grants once under the moment's claim key, what a first redemption saves, the
// record, the error path; the moment screen's close; the guest's link; the pictures.
#include "game/Woodlands/Moments/MomentScreens.h"
#include "game/Network/Moments/IManager.h"
#include "game/RewardService/IManager.h"
#include "game/RewardService/Moments/IRewardConverter.h"
#include "game/UI/Modal/DefaultInstaller.h"
#include "game/UI/Modal/ModalTestSupport.h"
#include "game/UI/UiSceneTestSupport.h"
#include "game/Woodlands/EventProgress.h"
#include "game/Woodlands/Installer.h"
#include "game/Woodlands/Moments/PlayerMoment.h"
#include "game/Woodlands/Moments/SpecialGuestMoment.h"
#include "game/Woodlands/SceneComponents.h"
#include "game/Woodlands/WoodlandsTestSupport.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/Text.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

namespace Woodlands = Orvane::Tessary::Woodlands;
namespace Moments = Orvane::Tessary::Woodlands::Moments;
namespace Engine = Platform::Engine;
namespace RewardService = Orvane::Tessary::RewardService;
using Orvane::Tessary::Network::Moments::PathwordSubmissionResult;
using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;

// Stands in for the reward manager and keeps the two traces the tests compare: the nonce of each
// grant made without a screen, and the length of each reward list shown without a grant. The
// GrantAndDisplay overloads and DisplayWithoutGranting finish at once and leave no trace, so code
// that switched to them would show up here only as an entry missing from grants or shown.
class RedeemRewards final : public RewardService::IManager {
public:
    std::vector<std::string> grants;
    std::vector<size_t> shown;
    Task GrantAndDisplay(const RewardService::RewardList&) override { return Task::CompletedTask(); }
    Task GrantAndDisplay(const Nonce&, const RewardService::RewardList&) override {
        return Task::CompletedTask();
    }
    Task GrantAndDisplayOn(const std::optional<Nonce>&, const RewardService::RewardList&,
                           const RewardService::AnyScreenTemplate&, RewardService::ScreenCallback) override {
        return Task::CompletedTask();
    }
    Task DisplayWithoutGranting(const RewardService::RewardList&) override { return Task::CompletedTask(); }
    Task DisplayWithoutGrantingOn(const RewardService::RewardList& rewards,
                                  const RewardService::AnyScreenTemplate&,
                                  RewardService::ScreenCallback) override {
        // Only the length is kept. The lists built by Guest hold null rewards, so looking into an
        // entry here would dereference null.
        shown.push_back(rewards.size());
        return Task::CompletedTask();
    }
    // A grant without a nonce is stored as an empty string, so it still breaks both the comparison
    // with "moment_Lantern" and the checks that grants is empty.
    void GrantWithoutDisplaying(const RewardService::RewardList&) override { grants.push_back(""); }
    void GrantWithoutDisplaying(const Nonce& nonce, const RewardService::RewardList&) override {
        grants.push_back(nonce.Value());
    }
};

// Replays whatever answer the test has set. The answer has to be assigned before Submit runs,
// because calling an empty std::function throws std::bad_function_call.
class RedeemBackend final : public Orvane::Tessary::Network::Moments::IManager {
public:
    std::vector<std::string> sent;
    std::function<PathwordSubmissionResult(const std::string&)> answer;
    Platform::Async::Task<PathwordSubmissionResult> SubmitPathword(std::string pathword, bool) override {
        // The word is noted before the answer is asked for, so sent holds it even when answer
        // throws.
        sent.push_back(pathword);
        co_return answer(pathword);
    }
};

// Hands out no progress of its own: GetProgress yields nullopt, so a count reaches handed only
// when the code under test pushes a reply's progress through UseNewProgress.
class RedeemProgress final : public Woodlands::IEventProgressSource {
public:
    std::vector<int32_t> handed;
    Platform::Event<const Woodlands::EventProgress&>& OnProgressChanged() override { return changed; }
    Platform::Async::Task<std::optional<Woodlands::EventProgress>> GetProgress(bool) override {
        co_return std::nullopt;
    }
    void UseNewProgress(const Woodlands::EventProgress& p) override { handed.push_back(p.GlobalCount()); }
    Platform::Event<const Woodlands::EventProgress&> changed;
};

// The guest card's own conversion is not used here: the test fills its members directly.
class UnusedRewardConverter final : public Moments::IRewardConverter {
public:
    std::shared_ptr<RewardService::IReward>
    ToGame(const Orvane::Tessary::Model::Shared::Rewards::IReward&) const override {
        return nullptr;
    }
    std::shared_ptr<Orvane::Tessary::Model::Shared::Rewards::IReward>
    ToShared(const RewardService::IReward&) const override {
        return nullptr;
    }
};

// Builds a guest's moment with the given number of null rewards; the tests only need their count.
// With rewards at 0 the Rewards member is left as constructed instead of being assigned an empty
// list. Image id 99 has no entry in the shipped pictures, so this card takes the fallback.
std::shared_ptr<Woodlands::IMoment> Guest(const std::string& pathword, int rewards) {
    auto moment = std::make_shared<Moments::SpecialGuestMoment>(std::make_shared<UnusedRewardConverter>());
    moment->Fields.Pathword = pathword;
    moment->Fields.Author = "<b>Ana</b>";
    moment->Fields.ImageId = 99;
    if (rewards > 0)
        moment->Rewards = Moments::SpecialGuestMoment::RewardList(static_cast<size_t>(rewards), nullptr);
    return moment;
}

// Runs the popup and the moment screen in a real scene with fakes behind them. The fakes are
// members of the fixture, so they outlive each OpenPopup call: a test that opens several popups
// must clear them or compare against earlier values.
class RedeemPathword : public Orvane::Tessary::UI::Testing::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        // Noon on 5 December lies within the expedition, so the sweep can appear; the table test
        // moves to 22 December to get past its end.
        clock->Set(DateTime(2026, 12, 5, 12, 0, 0, 0, DateTimeKind::Local));
        // Gives the resources a plain guest reward screen. The fake reward manager ignores the
        // template it is passed, so no such screen opens and the tests look at shown instead.
        resources->specialGuestRewardModal =
            Orvane::Tessary::UI::Modal::Testing::Plain("GuestRewards").Template;
    }
    void ComposeProject(Engine::ProjectContext& context) override {
        // Binds the fixture's own objects as instances, so what the screens write can be read
        // straight from the members. It holds a raw pointer to the fixture, which must therefore
        // be alive when the bindings are installed.
        struct Bindings final : Platform::DI::Installer {
            RedeemPathword* test;
            explicit Bindings(RedeemPathword* t) : test(t) {}
            void InstallBindings(Platform::DI::Container& c) override {
                c.Bind<Orvane::Tessary::Config::IContainer>().FromInstance(test->config);
                c.Bind<Platform::Core::IClock>().FromInstance(test->clock);
                c.Bind<Woodlands::ISaveData>().FromInstance(test->save);
                c.Bind<Orvane::Tessary::Analytics::IService>().FromInstance(test->analytics);
                c.Bind<Woodlands::IResources>().FromInstance(test->resources);
                c.Bind<Woodlands::IEventProgressSource>().FromInstance(test->progress);
                c.Bind<RewardService::IManager>().FromInstance(test->rewards);
                c.Bind<Orvane::Tessary::Network::Moments::IManager>().FromInstance(test->backend);
            }
        };
        context.PlainInstallers.push_back(std::make_shared<Bindings>(this));
        context.AddInstaller<Orvane::Tessary::UI::Modal::DefaultInstaller>();
    }
    // The popup on the map's modal stack with `typed` in its field; the moment screen has a controller
    // unless told otherwise.
    void OpenPopup(const std::string& typed, bool withController = true) {
        // The flag is captured by value because this builder runs later, when the popup pushes the
        // moment screen, and by then OpenPopup has returned.
        Engine::Template moment("MomentScreen", [withController](Engine::GameObject& root) {
            Orvane::Tessary::UI::DisplayableScreen::MakeScreenRoot(root);
            if (withController) {
                // The controller is an installer on the screen's own context, so MakeScreenRoot
                // has to come first: the context is fetched from the root and used without a null
                // check.
                auto& controller =
                    root.GetComponent<Engine::ObjectContext>()->AddInstaller<Moments::MomentsController>();
                controller.eventModalTemplate = Engine::Template("EventScreen", [](Engine::GameObject& r) {
                    Orvane::Tessary::UI::DisplayableScreen::MakeScreenRoot(r);
                    r.AddComponent<Woodlands::EventModalController>();
                });
                auto& icon = root.CreateChild("RewardIcon");
                controller.rewardIcons.emplace_back(&icon);
            }
        });
        // Takes a copy of the moment template, since the local one is gone by the time the popup
        // uses it.
        Engine::Template popupTemplate("RedeemPopup", [moment](Engine::GameObject& root) {
            Orvane::Tessary::UI::DisplayableScreen::MakeScreenRoot(root);
            auto& field = root.CreateChild("Field");
            auto& input = field.AddComponent<Engine::UI::InputField>();
            input.textComponent = &field.CreateChild("Typed").AddComponent<Engine::UI::Text>();
            auto& popup = root.AddComponent<Moments::RedeemPathwordPopup>();
            popup.pathwordInput = &input;
            popup.momentsModalTemplate = moment;
        });
        RegisterScene("RedeemMap");
        Load("RedeemMap");
        auto modals = app_->ProjectContainer()->Resolve<Orvane::Tessary::UI::Modal::IManager>();
        auto shown =
            modals->PushModal(Orvane::Tessary::UI::Modal::ScreenTemplate<
                              Orvane::Tessary::UI::DisplayableScreen::IDisplayableScreen>(popupTemplate));
        // The popup is fetched from the result of the push after a frame has run, and only then is
        // the word typed into its field.
        Frame();
        popup = shown.Get()->RootObject().GetComponent<Moments::RedeemPathwordPopup>();
        popup.Get()->pathwordInput.Get()->SetText(typed);
    }
    // Sets a reply that is the same for any word sent. The moment and both flags are copied into
    // the lambda, while the progress is built at each call from the fixture's config with a global
    // count of 35000.
    void Answer(std::shared_ptr<Woodlands::IMoment> moment, bool first, bool counted) {
        backend->answer = [=, this](const std::string&) {
            return PathwordSubmissionResult{
                moment, first, {counted, Woodlands::EventProgress(config->root.Woodlands, 35000)}};
        };
    }
    // Searches the active scene's roots depth first and returns the first match, or null when
    // there is none.
    Engine::GameObject* Find(const std::string& name) {
        for (auto* root : app_->Scenes().ActiveScene()->RootObjects())
            if (auto* found = Search(root->GetTransform(), name))
                return found;
        return nullptr;
    }
    static Engine::GameObject* Search(Engine::Transform& t, const std::string& name) {
        // Matches by prefix, since rfind with position 0 can only succeed at the start of the
        // name. "MomentScreen" thus also finds an object with something appended to that name, so
        // test objects shouldn't share a prefix.
        if (t.GetGameObject().Name().rfind(name, 0) == 0)
            return &t.GetGameObject();
        for (auto* child : t.Children())
            if (auto* found = Search(*child, name))
                return found;
        return nullptr;
    }
    // Null has two meanings here: no moment screen is found, or the one found has no controller.
    Moments::MomentsController* Controller() {
        auto* screen = Find("MomentScreen");
        return screen ? screen->GetComponent<Moments::MomentsController>() : nullptr;
    }
    // Returns the first matching event, as a pointer into the analytics list, so read it before
    // that list is changed.
    const Woodlands::Testing::WoodsAnalytics::Sent* Explored() const {
        for (const auto& e : analytics->events)
            if (e.name == "PlayerMomentExplored")
                return &e;
        return nullptr;
    }

    std::shared_ptr<Woodlands::Testing::WoodsConfig> config =
        std::make_shared<Woodlands::Testing::WoodsConfig>();
    std::shared_ptr<Platform::Core::ManualClock> clock = std::make_shared<Platform::Core::ManualClock>();
    // Must stay declared after config and clock: members are initialised in declaration order, and
    // this one is built from both.
    std::shared_ptr<Woodlands::Testing::WoodsSave> save =
        std::make_shared<Woodlands::Testing::WoodsSave>(nullptr, config, clock);
    std::shared_ptr<Woodlands::Testing::WoodsAnalytics> analytics =
        std::make_shared<Woodlands::Testing::WoodsAnalytics>();
    std::shared_ptr<Woodlands::Installer> resources = std::make_shared<Woodlands::Installer>();
    std::shared_ptr<RedeemProgress> progress = std::make_shared<RedeemProgress>();
    std::shared_ptr<RedeemRewards> rewards = std::make_shared<RedeemRewards>();
    std::shared_ptr<RedeemBackend> backend = std::make_shared<RedeemBackend>();
    Engine::Ref<Moments::RedeemPathwordPopup> popup;
};

TEST_F(RedeemPathword, AFirstCountedGuestMomentGrantsOnceSavesShowsAndSweepsTheBar) {
    save->SetLongTutorialVisited(true);
    // The spaces are deliberate. They must reach the backend untouched, yet the claim key and the
    // saved word are expected as the moment spells them, "Lantern" and not " Lantern ".
    OpenPopup(" Lantern ");
    Answer(Guest("Lantern", 2), true, true);
    popup.Get()->Submit();
    // Submit returns before the redemption is through, so frames are run to let it reach the
    // moment screen.
    Frame();
    Frame();
    EXPECT_EQ(backend->sent, std::vector<std::string>{" Lantern "}) << "sent as typed";
    EXPECT_EQ(rewards->grants, std::vector<std::string>{"moment_Lantern"});
    EXPECT_EQ(save->SeenPathWords(), std::vector<std::string>{"Lantern"});
    EXPECT_EQ(save->ZuzidOzavirodorContributions(), 1);
    EXPECT_EQ(progress->handed, std::vector<int32_t>{35000}) << "the bar shows the reply's total";
    auto* controller = Controller();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->HasReward());
    EXPECT_TRUE(Find("RewardIcon")->ActiveSelf());
    const auto* explored = Explored();
    ASSERT_NE(explored, nullptr);
    EXPECT_TRUE(std::get<bool>(*explored->data.Find("MomentContributedToGlobalBar")));
    // False because no clue was stored for this word; the clue test below covers the other case.
    EXPECT_FALSE(std::get<bool>(*explored->data.Find("InGameClue")));
    Advance(0.5);
    // The reference reads null once its object is destroyed, which happens some time after the
    // moment is shown, hence the half second before it.
    EXPECT_EQ(popup.Get(), nullptr) << "the popup closed";
    controller->Close().Forget();
    Frame();
    // One entry of 2: a single list holding both of the guest's rewards was displayed.
    EXPECT_EQ(rewards->shown, std::vector<size_t>{2u}) << "the rewards shown, not granted again";
    auto* event = Find("EventScreen");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetComponent<Woodlands::EventModalController>()->AnimMode(),
              Woodlands::CommunityProgress::IAnimationModeSource::AnimationMode::Dramatic);
}

TEST_F(RedeemPathword, RepeatsLateRedemptionsAndGuestsWithoutRewardsGrantNothing) {
    // One redemption and what it may change. The last two fields are increases over the values
    // before the row, not totals, because the save is shared by all rows.
    struct Case {
        const char* name;
        int rewards;
        bool first;
        bool afterTheEnd;
        size_t seen;
        int32_t contributions;
    };
    // Each row blocks the grant for a different reason: the word was redeemed before, the
    // expedition is over, or the guest brings no rewards. A late first redemption still adds to
    // the seen words but not to the contributions, even though the reply calls it counted.
    const Case rows[] = {
        {"known, not first", 2, false, false, 0, 0},
        {"after the end (the reply says counted)", 0, true, true, 1, 0},
        {"a guest without rewards", 0, true, false, 1, 1},
    };
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        rewards->grants.clear();
        const size_t seenBefore = save->SeenPathWords().size();
        const int32_t contributionsBefore = save->ZuzidOzavirodorContributions();
        // Set anew in each row, because the second row moves past the end and the third has to be
        // back inside the expedition.
        clock->Set(row.afterTheEnd ? DateTime(2026, 12, 22, 12, 0, 0, 0, DateTimeKind::Local)
                                   : DateTime(2026, 12, 5, 12, 0, 0, 0, DateTimeKind::Local));
        // A fresh word per row, Driftwood1 to Driftwood3, keeps a word saved by one row from
        // counting as already seen in the next.
        const std::string word = "Driftwood" + std::to_string(++n);
        OpenPopup(word);
        Answer(Guest(word, row.rewards), row.first, true);
        popup.Get()->Submit();
        Frame();
        Frame();
        EXPECT_TRUE(rewards->grants.empty());
        EXPECT_EQ(save->SeenPathWords().size() - seenBefore, row.seen);
        EXPECT_EQ(save->ZuzidOzavirodorContributions() - contributionsBefore, row.contributions);
        ASSERT_NE(Controller(), nullptr);
        EXPECT_FALSE(Controller()->HasReward());
        Controller()->Close().Forget();
        Frame();
        // The first row expects the sweep too: a repeat grants and saves nothing, but its reply is
        // counted and the date is inside the expedition.
        EXPECT_EQ(Find("EventScreen") != nullptr, !row.afterTheEnd) << "the sweep only in the expedition";
        // Gives the screens time to finish closing before the next row opens its own.
        Advance(1.0);
    }
}

TEST_F(RedeemPathword, APathwordFromAClueIsRecordedWithItsClue) {
    // Stored before the redemption under the same word the moment carries; that link is what turns
    // InGameClue true and supplies the ClueID.
    save->AddFoundPathword("Sunrise", "hollow_oak");
    OpenPopup("Sunrise");
    auto moment = std::make_shared<Moments::PlayerMoment>();
    moment->Fields.Pathword = "Sunrise";
    Answer(moment, true, false);
    popup.Get()->Submit();
    Frame();
    Frame();
    const auto* explored = Explored();
    ASSERT_NE(explored, nullptr);
    EXPECT_TRUE(std::get<bool>(*explored->data.Find("InGameClue")));
    EXPECT_EQ(std::get<std::string>(*explored->data.Find("ClueID")), "hollow_oak");
}

TEST_F(RedeemPathword, AFailureShowsTheErrorAndKeepsThePopupWithItsWord) {
    // The two rows fail at different points: in the first the backend throws and there is no
    // moment at all, in the second the reply is good but the screen meant to show it has no
    // controller.
    struct Case {
        const char* name;
        bool unknown;
        bool withController;
    };
    for (const auto& row :
         {Case{"an unknown pathword", true, true}, Case{"a screen without its controller", false, false}}) {
        SCOPED_TRACE(row.name);
        OpenPopup("Nowhere", row.withController);
        if (row.unknown)
            backend->answer = [](const std::string&) -> PathwordSubmissionResult {
                // The lambda only throws, so its return type is spelled out; otherwise it would be
                // void and could not be stored in answer.
                throw Orvane::Tessary::Network::Moments::Error::PathwordNotFoundException();
            };
        else
            Answer(Guest("Lantern", 2), true, false);
        popup.Get()->Submit();
        Frame();
        Frame();
        ASSERT_NE(popup.Get(), nullptr) << "the popup stays";
        EXPECT_EQ(popup.Get()->pathwordInput.Get()->GetText(), "Nowhere");
        EXPECT_NE(Find("ErrorDisplay"), nullptr);
        // The moment screen is allowed a second to go away, so its absence is checked only after
        // this.
        Advance(1.0);
        EXPECT_EQ(Find("MomentScreen"), nullptr) << "the moment screen went";
        EXPECT_FALSE(popup.Get()->Submitting()) << "it can be sent again";
    }
    // Checked after the loop, as only the second row gets as far as a screen without its
    // controller.
    EXPECT_TRUE(Platform::Core::Console::Contains(Moments::RedeemPathwordPopup::MissingControllerMessage));
}

TEST(MomentLinks, OnlyAnAbsoluteHttpsAddressIsOffered) {
    struct Case {
        const char* url;
        bool offered;
    };
    const Case rows[] = {{"https://example.org/guest", true},
                         {"HTTPS://example.org", true},
                         {"http://example.org", false},
                         {"javascript:alert(1)", false},
                         {"file:///etc/passwd", false},
                         {"", false},
                         {"example.org", false},
                         {"https://", false},
                         {"https:///path", false},
                         {"https://exa mple.org", false}};
    for (const auto& row : rows)
        EXPECT_EQ(Moments::SpecialGuestRewardModalController::IsOfferableLink(row.url), row.offered)
            << row.url;
}

TEST(MomentPictures, AnUnknownIdShowsTheFallback) {
    const auto& shipped = Moments::MomentImages::Shipped();
    EXPECT_EQ(shipped.GetImage(3), "Sprites/Woodlands/Moment3");
    EXPECT_EQ(shipped.GetImage(99), "Sprites/Woodlands/MomentFallback");
    EXPECT_TRUE(shipped.Validate().empty());
    auto twice = Moments::MomentImages::Parse(
        R"({"images": [{"id": 1, "sprite": "a"}, {"id": 1, "sprite": "a"}], "fallback": "f"})");
    // Both entries share id 1 and sprite "a", which gives one message for the repeated id and one
    // for the repeated picture. Parse accepts such duplicates; only Validate reports them.
    EXPECT_EQ(twice.Validate().size(), 2u);
    // Here the id is text and the sprite is absent, so Parse has to throw instead of returning a
    // half-filled entry.
    EXPECT_THROW(Moments::MomentImages::Parse(R"({"images": [{"id": "x"}], "fallback": "f"})"),
                 std::runtime_error);
}

} // namespace
