// The referral event's display pieces, its alert, its code panel and its visitors.
#include "game/SpecialEvents/KindClippings/EventWidgets.h"
#include "game/SpecialEvents/KindClippings/KindClippingVisitorController.h"
#include "game/SpecialEvents/KindClippings/KindClippingsAlertChecker.h"
#include "game/SpecialEvents/KindClippings/KindClippingsRewardButton.h"
#include "game/SpecialEvents/KindClippings/KindClippingsTestSupport.h"
#include "game/SpecialEvents/KindClippings/ViralityUIController.h"
#include "game/ValueObjects/ValueObjectAssets.h"
#include "platform/Core/Random.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Files/Files.h"
#include "platform/Render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <set>

namespace Orvane::Tessary::SpecialEvents::KindClippings {
namespace {

namespace Engine = Platform::Engine;
namespace EngineUI = Platform::Engine::UI;

// A claimer whose state the test sets.
class ScriptedClaimer final : public Engine::Component, public IRewardClaimer {
public:
    RewardState state = RewardState::Locked;
    RewardState State() const override { return state; }
    Platform::Event<RewardState>& StateChanged() override { return changed; }
    void Set(RewardState s) {
        // The state is stored before the event goes out, so a listener that calls State() from its
        // handler reads the same value it was handed.
        state = s;
        changed.Invoke(s);
    }
    Platform::Event<RewardState> changed;
};

// One component stands behind three interfaces, so the same object can be given to a text as its
// generator and to a bar as its goalProvider. The counts answer 0 and the code starts empty; tests
// push values by invoking the public events directly, so a share such as 30 of 120 reaches a
// widget through the event's arguments and not through the getters.
class ScriptedGoals final : public Engine::Component,
                            public ICommunityEventGoal,
                            public IPersonalEventGoal,
                            public IVoucherGenerator {
public:
    uint32_t CommunityCurrent() const override { return 0; }
    uint32_t CommunityGoal() const override { return 0; }
    Platform::Event<uint32_t, uint32_t>& CommunityGoalUpdated() override { return community; }
    int32_t PersonalCurrent() const override { return 0; }
    int32_t PersonalGoal() const override { return 0; }
    Platform::Event<int32_t, int32_t>& PersonalGoalUpdated() override { return personal; }
    const std::string& VoucherCode() const override { return code; }
    Platform::Event<const std::string&>& VoucherGenerated() override { return generated; }
    Platform::Event<uint32_t, uint32_t> community;
    Platform::Event<int32_t, int32_t> personal;
    Platform::Event<const std::string&> generated;
    std::string code;
};

TEST(KindClippingsWidgetTexts, ProgressTextsFollowTheirCounts) {
    struct Row {
        const char* name;
        std::string text;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"three of five", SetTextToPersonalEventProgress::Progress(3, 5),
         "Next reward: Invite 2 more friends!"},
        {"four of five", SetTextToPersonalEventProgress::Progress(4, 5),
         "Next reward: Invite 1 more friend!"},
        {"reached", SetTextToPersonalEventProgress::Progress(5, 5), " "},
        {"beyond", SetTextToPersonalEventProgress::Progress(6, 5), " "},
        {"community", SetTextToCommunityEventProgress::Progress(120, 400), "120/400"},
        {"community without a goal", SetTextToCommunityEventProgress::Progress(120, 0), "120/???"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.text, row.expected) << row.name;
}

// Fixture for widgets that live on a small scene: a reward button carrying the claimer, a gift
// picture as the button's child, and a separate text. Save data and voucher answers that a widget
// reads while starting have to be set before Build; afterwards a test drives the claimer, the
// goals or the static claim event and reads the result through the refs.
class KindClippingsWidgets : public Testing::EventScene {
protected:
    // Calling this again registers and loads the scene anew and points the refs at the new
    // objects, which is how the alert test runs its rows within one test.
    void Build(std::function<void(Engine::GameObject& canvas)> extras) {
        RegisterScene("Widgets", [this, extras](Engine::Scene& scene, const UI::SceneCanvases& canvases) {
            goals = &scene.CreateGameObject("Goals").AddComponent<ScriptedGoals>();
            Engine::GameObject& canvas = canvases.sceneRoot->GetGameObject();
            Engine::GameObject& button = canvas.CreateChild("Reward");
            button.AddComponent<EngineUI::RectTransform>().SetSizeDelta({100, 100});
            claimer = &button.AddComponent<ScriptedClaimer>();
            Engine::GameObject& piece = button.CreateChild("Piece");
            piece.AddComponent<EngineUI::RectTransform>().SetSizeDelta({100, 100});
            auto& image = piece.AddComponent<EngineUI::Image>();
            image.SetSprite("Sprites/KindClippings/Gift", {100, 100});
            // Grey on purpose, so that a later reset to white shows as a change.
            image.SetColor({0.5f, 0.5f, 0.5f, 1});
            this->piece = &piece;
            Engine::GameObject& text = canvas.CreateChild("Text");
            text.AddComponent<EngineUI::RectTransform>();
            // The placeholder tells a text that was left alone from one that a widget wrote.
            text.AddComponent<EngineUI::Text>().SetText("authored");
            this->text = &text;
            // The extras come last, when goals, claimer, piece and text already refer to this
            // scene's objects, so a test's callback can add components to them.
            if (extras)
                extras(canvas);
        });
        Load("Widgets");
        Frame();
    }
    // The scene with a bar hidden and the text shown once the community ladder is complete.
    Engine::Ref<Engine::GameObject> BuildCompletionWidgets() {
        Engine::Ref<Engine::GameObject> bar;
        // The callback writes to the local bar by reference, so the scene has to be built before
        // this method returns. Build loads it and runs a frame, which keeps that order.
        Build([&](Engine::GameObject& canvas) {
            Engine::GameObject& b = canvas.CreateChild("Bar");
            b.AddComponent<EngineUI::RectTransform>();
            b.AddComponent<HideIfCommunityEventCompleted>();
            bar = &b;
            text->AddComponent<ShowTextIfCommunityEventCompleted>();
        });
        return bar;
    }
    std::string Text() const { return text->GetComponent<EngineUI::Text>()->GetText(); }
    EngineUI::Image& PieceImage() const { return *piece->GetComponent<EngineUI::Image>(); }

    Engine::Ref<ScriptedGoals> goals;
    Engine::Ref<ScriptedClaimer> claimer;
    Engine::Ref<Engine::GameObject> piece;
    Engine::Ref<Engine::GameObject> text;
};

// The four widgets sit on the piece, a child of the claimer's button, and the test gives them no
// explicit reference to the claimer. Redeemed is sent last because it deactivates the piece, which
// would get in the way of the colour and scale checks.
TEST_F(KindClippingsWidgets, RewardPiecesFollowTheButtonsState) {
    Build([this](Engine::GameObject&) {
        auto& change = piece->AddComponent<ChangeImageOnRewardState>();
        change.state = RewardState::Redeemed;
        change.sprite = "Sprites/KindClippings/Claimed";
        piece->AddComponent<ResetImageColorOnRewardUnlock>();
        piece->AddComponent<AnimateScaleOnRewardUnlock>();
        piece->AddComponent<DeactivateOnRewardRedeemed>();
    });
    claimer->Set(RewardState::Unlocked);
    EXPECT_EQ(PieceImage().spriteKey, "Sprites/KindClippings/Gift") << "only Redeemed changes the picture";
    EXPECT_EQ(PieceImage().Color(), (Platform::Core::Color{1, 1, 1, 1}));
    Advance(0.4);
    EXPECT_GT(piece->GetTransform().LocalScale().x, 1.01f) << "the pulse grows";
    // Locked arrives while the scale is above 1, so the next check sees a return from a running
    // pulse and not a scale that never moved.
    claimer->Set(RewardState::Locked);
    Advance(0.2);
    EXPECT_FLOAT_EQ(piece->GetTransform().LocalScale().x, 1.0f) << "any other state settles back";
    EXPECT_TRUE(piece->ActiveSelf());
    claimer->Set(RewardState::Redeemed);
    EXPECT_EQ(PieceImage().spriteKey, "Sprites/KindClippings/Claimed");
    EXPECT_FALSE(piece->ActiveSelf());
}

TEST_F(KindClippingsWidgets, ProgressAndCodeReachTheirTexts) {
    Engine::Ref<Engine::GameObject> bar;
    Build([&](Engine::GameObject& canvas) {
        text->AddComponent<SetTextToVoucher>().generator = goals.Get();
        Engine::GameObject& b = canvas.CreateChild("Bar");
        b.AddComponent<EngineUI::RectTransform>();
        // The bar starts full, so the 0 read right after Build must come from the fill widget and
        // not from the image's own setting.
        b.AddComponent<EngineUI::Image>().SetFillAmount(1);
        b.AddComponent<FillImageOnCommunityProgress>().goalProvider = goals.Get();
        bar = &b;
    });
    EXPECT_FLOAT_EQ(bar->GetComponent<EngineUI::Image>()->FillAmount(), 0.0f) << "empty when enabled";
    goals->generated.Invoke("");
    EXPECT_EQ(Text(), "authored") << "an empty code keeps the authored text";
    goals->generated.Invoke("KIND7");
    EXPECT_EQ(Text(), "KIND7");
    // The share is current over goal: 30 / 120 = 0.25, while 300 / 120 = 2.5 is held to 1. Each
    // Advance gives the bar time to reach its new share before it is read.
    goals->community.Invoke(30, 120);
    Advance(0.6);
    EXPECT_FLOAT_EQ(bar->GetComponent<EngineUI::Image>()->FillAmount(), 0.25f);
    goals->community.Invoke(300, 120);
    Advance(0.6);
    EXPECT_FLOAT_EQ(bar->GetComponent<EngineUI::Image>()->FillAmount(), 1.0f) << "held to full";
    // The bar is full at this point, so falling to 0 shows that a goal of 0 is handled as an empty
    // share and not ignored.
    goals->community.Invoke(120, 0);
    Advance(0.6);
    EXPECT_FLOAT_EQ(bar->GetComponent<EngineUI::Image>()->FillAmount(), 0.0f) << "no goal, no share";
}

TEST_F(KindClippingsWidgets, TheCompletedLadderHidesTheBarAndShowsItsTextOnlyForCommunityClaims) {
    // The first entry counts personal claims and the second community claims. The personal ladder
    // is complete at 5 while the community one stands at 4, so a widget that read the wrong entry
    // would hide the bar here.
    manager->EventSaveData->kindClippingsUnlocks = {5, 4, 0};
    Engine::Ref<Engine::GameObject> bar = BuildCompletionWidgets();
    EXPECT_TRUE(bar->ActiveSelf());
    EXPECT_FALSE(text->GetComponent<EngineUI::Text>()->IsEnabled());
    // The community entry is completed before the personal claim is announced. If the widgets
    // checked the save data on any claim, the bar would vanish at the next line; that it stays
    // shows they look at the claim's mode first.
    manager->EventSaveData->kindClippingsUnlocks = {5, 5, 0};
    KindClippingsRewardButton::RewardClaimed().Invoke(RewardMode::Personal);
    EXPECT_TRUE(bar->ActiveSelf()) << "a personal claim is not looked at";
    KindClippingsRewardButton::RewardClaimed().Invoke(RewardMode::Community);
    EXPECT_FALSE(bar->ActiveSelf());
    EXPECT_TRUE(text->GetComponent<EngineUI::Text>()->IsEnabled());
}

TEST_F(KindClippingsWidgets, AFinishedLadderShowsAsSoonAsTheSceneOpens) {
    // No claim is announced in this test, so the widgets have to read the save data by themselves
    // when the scene opens. The personal entry of 0 shows that it has no say.
    manager->EventSaveData->kindClippingsUnlocks = {0, 5, 0};
    Engine::Ref<Engine::GameObject> bar = BuildCompletionWidgets();
    EXPECT_FALSE(bar->ActiveSelf());
    EXPECT_TRUE(text->GetComponent<EngineUI::Text>()->IsEnabled());
}

// --- the alert ---

struct AlertRow {
    const char* name;
    // Saved claim counts, with the personal ladder first, the community ladder second and the
    // redeemed code third.
    std::vector<int32_t> unlocks;
    // The number of redemptions the voucher double reports for the player's own code.
    uint32_t own;
    bool found;
    // How many times the client should be asked; 0 means the checker stopped before the request.
    int requests;
};

// A reward waits when fewer are claimed than referrals were redeemed: 0 < 3 is found, while 3 < 3
// and 0 < 0 are not. With 5 claimed the ladder is at its end, so even 9 redemptions lead to no
// request and no alert.
TEST_F(KindClippingsWidgets, TheAlertFadesInOnlyForAWaitingPersonalReward) {
    const std::vector<AlertRow> rows = {
        {"three referrals, none claimed", {0, 0, 0}, 3, true, 1},
        {"all claimed that were earned", {3, 0, 0}, 3, false, 1},
        {"a redeemed code is not counted", {0, 0, 1}, 0, false, 1},
        {"the ladder done: no request", {5, 0, 0}, 9, false, 0},
    };
    for (const AlertRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The checker looks once, when it starts, so the row's data must be in place before Build.
        // The request counter lives on in the fixture from row to row and is set back to 0 here.
        manager->EventSaveData->kindClippingsUnlocks = row.unlocks;
        vouchers->own = row.own;
        vouchers->countRequests = 0;
        Engine::Ref<Platform::Render::SpriteRenderer> sprite;
        Build([&](Engine::GameObject& canvas) {
            Engine::GameObject& alert = canvas.CreateChild("Alert");
            sprite = &alert.AddComponent<Platform::Render::SpriteRenderer>();
            alert.AddComponent<FadeSpriteRendererInIfRewardsAvailable>();
            alert.AddComponent<KindClippingsAlertChecker>();
        });
        // Long enough for the fade to finish, so alpha can be compared with exactly 1 or 0.
        Advance(0.6);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->IsEnabled(), row.found);
        EXPECT_FLOAT_EQ(sprite->Color().a, row.found ? 1.0f : 0.0f);
        EXPECT_EQ(vouchers->countRequests, row.requests);
    }
}

// The panel is run twice: once with a working voucher client while the scene loads, then with a
// failing one after being switched off and on. Both runs must end with the busy indicator
// inactive.
TEST_F(KindClippingsWidgets, TheCodePanelShowsTheCodeAndHidesItsIndicatorAfterAFailure) {
    Engine::Ref<ViralityUIController> panel;
    int made = 0;
    Build([&](Engine::GameObject& canvas) {
        Engine::GameObject& p = canvas.CreateChild("CodePanel");
        p.AddComponent<EngineUI::RectTransform>();
        auto& controller = p.AddComponent<ViralityUIController>();
        controller.voucherCodeField = text->GetComponent<EngineUI::Text>();
        // The template's builder counts its runs, which lets the last check tell a reused
        // indicator from one built anew on each activation.
        controller.taskDelayTemplate = Engine::Template("Busy", [&made](Engine::GameObject& root) {
            ++made;
            root.AddComponent<EngineUI::RectTransform>();
        });
        panel = &controller;
    });
    EXPECT_EQ(Text(), "KIND7");
    ASSERT_NE(panel->TaskDelayInstance(), nullptr);
    EXPECT_FALSE(panel->TaskDelayInstance()->ActiveSelf());
    EXPECT_TRUE(Logged("User has had 0 redemptions"));
    // The code is changed along with the failure. If the panel wrote a code despite the error, the
    // text would become OTHER; without that change, an unwanted write of KIND7 would go unnoticed.
    vouchers->failure = std::make_exception_ptr(Network::Voucher::Error::ServerError("down"));
    vouchers->code = "OTHER";
    // Switching the object off and on makes the same controller ask again without a new scene, so
    // its indicator from the first run is still there to be reused.
    panel->GetGameObject().SetActive(false);
    panel->GetGameObject().SetActive(true);
    Frame();
    EXPECT_EQ(Text(), "KIND7") << "the code text keeps what it held";
    EXPECT_FALSE(panel->TaskDelayInstance()->ActiveSelf());
    EXPECT_TRUE(Logged("Error getting voucher info! down"));
    EXPECT_EQ(made, 1) << "the indicator is made once";
}

// --- visitors ---

class KindClippingsVisitorsTest : public Testing::EventScene {
protected:
    // Builds the controller with its four areas as children and then lets the test override
    // fields. That happens inside the scene builder, so maxSpawns and the ratio are set by the
    // time Start draws its visitors.
    void Build(std::function<void(KindClippingVisitorController&)> configure, bool coverGround = false) {
        RegisterScene("Visitors", [this, configure, coverGround](Engine::Scene&,
                                                                 const UI::SceneCanvases& canvases) {
            Engine::GameObject& root = canvases.sceneRoot->GetGameObject().CreateChild("Visitors");
            root.AddComponent<EngineUI::RectTransform>().SetSizeDelta({1000, 600});
            auto area = [&root](const char* name, Platform::Core::Vector2 at, Platform::Core::Vector2 size) {
                Engine::GameObject& o = root.CreateChild(name);
                auto& rect = o.AddComponent<EngineUI::RectTransform>();
                rect.SetAnchoredPosition(at);
                rect.SetSizeDelta(size);
                return &rect;
            };
            auto& c = root.AddComponent<KindClippingVisitorController>();
            // Ground positions fall between y = -250 and -150, air positions between 0 and 300, so
            // the two kinds can be told apart by height alone.
            c.groundSpawnArea = area("Ground", {0, -200}, {1000, 100});
            // The large rectangle, 1200 by 300 about the same centre, contains the whole 1000 by
            // 100 ground area and leaves no valid position. The small one is as tall as the ground
            // area, so it shuts out the strip from x = -50 to 50.
            c.groundOffLimitsArea = coverGround ? area("GroundOff", {0, -200}, {1200, 300})
                                                : area("GroundOff", {0, -200}, {100, 100});
            c.airSpawnArea = area("Air", {0, 150}, {1000, 300});
            c.airOffLimitsArea = area("AirOff", {0, 150}, {100, 100});
            c.kindClippingVisitors.groundSprites = {"visitors_spritesheet_0", "visitors_spritesheet_1",
                                                    "visitors_spritesheet_2"};
            c.kindClippingVisitors.airSprites = {"visitors_spritesheet_4"};
            configure(c);
            controller = &c;
        });
        Load("Visitors");
        Frame();
    }
    std::vector<Engine::GameObject*> Visitors() const {
        std::vector<Engine::GameObject*> out;
        // The four areas are children of the same object, so visitors are picked out by name. They
        // come in child order, which puts the newest at the back.
        for (auto* child : controller->GetGameObject().GetTransform().Children())
            if (child->GetGameObject().Name() == KindClippingVisitorController::VisitorName)
                out.push_back(&child->GetGameObject());
        return out;
    }
    Engine::Ref<KindClippingVisitorController> controller;
};

TEST_F(KindClippingsVisitorsTest, TheCountAndKindFollowTheMaximumAndTheRatio) {
    struct Row {
        const char* name;
        int32_t maxSpawns;
        float ratio;
        bool expectGround;
        bool expectAir;
    };
    const std::vector<Row> rows = {
        {"no visitors at a maximum of 0", 0, 1.0f, false, false},
        {"ratio 1 gives ground visitors only", 6, 1.0f, true, false},
        {"ratio 0 gives air visitors only", 6, 0.0f, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (uint64_t seed = 1; seed <= 5; ++seed) {
            // Seeding comes before Build because Start makes its draws while the scene loads;
            // fixed seeds make each run repeatable.
            Platform::Core::Random::InitState(seed);
            Build([&](KindClippingVisitorController& c) {
                c.maxSpawns = row.maxSpawns;
                c.groundToAirRatio = row.ratio;
            });
            bool ground = false, air = false;
            for (auto* v : Visitors()) {
                // A height of -100 lies between the two spawn areas, so a visitor below it is a
                // ground one.
                const float y = v->GetComponent<EngineUI::RectTransform>()->AnchoredPosition().y;
                (y < -100 ? ground : air) = true;
            }
            EXPECT_LE(Visitors().size(), static_cast<size_t>(row.maxSpawns));
            // A draw may give no visitors at all even with a maximum of 6, so the checks refuse
            // the unwanted kind and do not demand the wanted one.
            EXPECT_TRUE(row.expectGround || !ground);
            EXPECT_TRUE(row.expectAir || !air);
        }
    }
}

TEST_F(KindClippingsVisitorsTest, PicturesRepeatOnlyOnceEachIsUsedAndLeftOnesAreMirrored) {
    Platform::Core::Random::InitState(7);
    // With a maximum of 0 nothing is spawned at the start, so the list of used pictures is empty
    // when the test makes its own draws.
    Build([](KindClippingVisitorController& c) { c.maxSpawns = 0; });
    // Draws that find a new picture take it; three draws of used ones give the last, not recorded again.
    std::vector<std::string> draws = {"a", "a", "b", "a", "b", "a"};
    size_t next = 0;
    auto picker = [&] { return draws[next++ % draws.size()]; };
    // The first call takes draw 1, the second takes draws 2 and 3, and the third uses up draws 4
    // to 6 (a, b, a) and falls back to the last.
    EXPECT_EQ(controller->GetRandomSprite(picker, 3), "a");
    EXPECT_EQ(controller->GetRandomSprite(picker, 3), "b") << "the second draw repeated, the third was new";
    EXPECT_EQ(controller->GetRandomSprite(picker, 3), "a") << "all used: the last drawn";
    EXPECT_EQ(controller->UsedSprites(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(controller->GetRandomSprite(picker, 0), std::nullopt);

    // Five visitors share three ground pictures, so some must repeat, and running out of new
    // pictures must not stop a visitor from being placed.
    for (int i = 0; i < 5; ++i)
        controller->SpawnGroundVisitor();
    const auto visitors = Visitors();
    ASSERT_EQ(visitors.size(), 5u);
    for (auto* v : visitors) {
        const auto* rect = v->GetComponent<EngineUI::RectTransform>();
        // Comparing the two conditions checks both directions: a visitor left of centre is
        // mirrored, and one right of it is not.
        EXPECT_EQ(v->GetTransform().LocalScale().x < 0, rect->AnchoredPosition().x < 0)
            << "left of centre mirrored";
        EXPECT_FALSE(rect->AnchoredPosition().x > -50 && rect->AnchoredPosition().x < 50)
            << "kept out of the off-limits rectangle";
    }
    // At the centre exactly: not mirrored.
    controller->CreateVisitor(0, 0, Platform::Render::Sprite::FromKey("visitors_spritesheet_0"));
    EXPECT_GT(Visitors().back()->GetTransform().LocalScale().x, 0);
}

TEST_F(KindClippingsVisitorsTest, AnEmptyListOrAFullyOffLimitsAreaPlacesNothingAndNeverHangs) {
    Build(
        [](KindClippingVisitorController& c) {
            c.maxSpawns = 0;
            c.kindClippingVisitors.airSprites.clear();
        },
        true);
    // With an empty list the number of tries is 0, so no key comes back and the spawn ends before
    // an area is looked at.
    controller->SpawnAirVisitor();
    EXPECT_TRUE(Visitors().empty()) << "an empty list places none";
    // Recording starts just before the ground spawn. Its position draws are all rejected, yet a
    // single warning is expected for the visitor and not one for each draw.
    Platform::Core::Console::StartRecording();
    controller->SpawnGroundVisitor();
    EXPECT_TRUE(Visitors().empty()) << "no room outside the off-limits rectangle";
    size_t warnings = 0;
    for (const auto& line : Platform::Core::Console::Recorded())
        warnings += line.text.find("No room for a visitor") != std::string::npos ? 1 : 0;
    EXPECT_EQ(warnings, 1u);
}

// --- the value objects' assets ---

TEST(KindClippingsRareLeafAssets, TheShippedObjectsAreSharedAndStartFromTheirDefaults) {
    auto chance = ValueObjects::SharedFloatObject("KindClippings/RareLeafChance");
    auto variants = ValueObjects::SharedIntObject("KindClippings/RareLeafVariants");
    EXPECT_EQ(chance, ValueObjects::SharedFloatObject("KindClippings/RareLeafChance"))
        << "one object per key";
    // Both values are moved away from their defaults first, so the later checks prove that the
    // reset restored them.
    chance->SetTo(0.0f);
    variants->SetTo(2);
    ValueObjects::ResetSharedValueObjects();
    EXPECT_FLOAT_EQ(chance->RuntimeValue(), 0.15f);
    EXPECT_EQ(variants->RuntimeValue(), 5);
    // The key belongs to a float object, so asking for it as an int must throw and not convert.
    EXPECT_THROW(ValueObjects::SharedIntObject("KindClippings/RareLeafChance"), std::exception)
        << "a key of another type";
}

TEST(KindClippingsRareLeafAssets, TheReadersGiveAnObjectAndRefuseAFileWithoutAValue) {
    // The loader is given a catalogue rooted at this temporary folder, so the test reads its own
    // files and not the shipped ones. Creating the directories also succeeds when they already
    // exist.
    const auto folder = std::filesystem::temp_directory_path() / "kind-clippings-value-objects";
    std::filesystem::create_directories(folder);
    Platform::Files::WriteAllText(folder / "good.json", R"({"defaultValue": 3, "minValue": 0})");
    // The file is valid JSON with a minimum but no defaultValue, so the failure expected below
    // comes from the reader and not from parsing.
    Platform::Files::WriteAllText(folder / "bad.json", R"({"minValue": 0})");
    Platform::Async::Scheduler scheduler;
    Platform::Assets::Loader loader(
        Platform::Assets::Catalogue::FromJson(folder, nlohmann::json::parse(R"({"Assets":[
        {"Key":"Good","Kind":"Data","Type":"IntObject","File":"good.json"},
        {"Key":"Bad","Kind":"Data","Type":"IntObject","File":"bad.json"}]})")),
        nullptr, &scheduler);
    ValueObjects::RegisterValueObjectReaders(loader);
    auto good = loader.ReadDataNow<ValueObjects::ValueObjectAsset<ValueObjects::IntObject>>("Good");
    ASSERT_TRUE(good->object);
    // -4 lies below the file's minValue of 0, which shows that the limit was read along with the
    // default and applies to later writes.
    good->object->SetTo(-4);
    EXPECT_EQ(good->object->RuntimeValue(), 0) << "the minimum holds";
    EXPECT_THROW(loader.ReadDataNow("Bad"), Platform::Assets::AssetLoadError);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace Orvane::Tessary::SpecialEvents::KindClippings
