#include "game/UI/Animation/AnimationHelper.h"

#include "game/Telemetry/RecordingBackend.h"
#include "game/UI/UiSceneTestSupport.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Text.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace Orvane::Tessary;
namespace Engine = Platform::Engine;
namespace DI = Platform::DI;
using Platform::Core::Color;

// An older scene's opening: it reads whether a fade-out brought it here and fades its own panel out.
class SceneOpening final : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> panel;
    bool sawNeedSceneFadeIn = false;

protected:
    void Start() override {
        sawNeedSceneFadeIn = AnimationHelper::instance->NeedSceneFadeIn;
        if (sawNeedSceneFadeIn && panel)
            AnimationHelper::instance->SceneFadeIn(*panel);
    }
};

class AnimationHelperTest : public UI::Testing::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        for (const char* name : {"Old", "New"})
            RegisterScene(name, [this](Engine::Scene& scene, const UI::SceneCanvases& canvases) {
                canvas_ = &canvases.sceneRoot->GetGameObject();
                if (scene.Name() == "New") {
                    auto& opening = scene.CreateGameObject("Opening").AddComponent<SceneOpening>();
                    opening.panel = Panel("OwnBlackPanel", Color::Black());
                    opening_ = opening;
                }
            });
        app_->EnsureProjectContext();
        helper_ = AnimationHelper::instance;
        Load("Old");
    }
    void ComposeProject(Engine::ProjectContext& context) override {
        context.GetGameObject().AddComponent<AnimationHelper>();
    }
    // A full-screen image on the current scene's canvas.
    Engine::GameObject& Panel(const std::string& name, Color colour) {
        Engine::GameObject& o = canvas_->CreateChild(name);
        o.AddComponent<Engine::UI::RectTransform>().Stretch();
        o.AddComponent<Engine::UI::Image>().SetColor(colour);
        return o;
    }
    static float AlphaOf(const Engine::Ref<Engine::GameObject>& o) {
        return o->GetComponent<Engine::UI::Graphic>()->Alpha();
    }

    Engine::Ref<AnimationHelper> helper_;
    Engine::GameObject* canvas_ = nullptr;
    Engine::Ref<SceneOpening> opening_;
};

TEST_F(AnimationHelperTest, TheFirstHelperStaysInUseAndALaterOneRemovesItsOwnObject) {
    ASSERT_TRUE(helper_);
    EXPECT_EQ(&helper_->GetGameObject(), app_->ProjectContextObject());
    Engine::Ref<Engine::GameObject> later(app_->Scenes().ActiveScene()->CreateGameObject("LaterHelper"));
    later->AddComponent<AnimationHelper>();
    Frame();
    EXPECT_FALSE(later);
    EXPECT_EQ(AnimationHelper::instance, helper_);
    EXPECT_TRUE(app_->ProjectContextObject());
}

TEST_F(AnimationHelperTest, ASceneFadeoutCarriesTheFadeIntoTheNextScene) {
    Engine::Ref<Engine::GameObject> panel(Panel("BlackPanel", Color::White()));
    helper_->SceneFadeout(*panel, "New");
    EXPECT_EQ(AlphaOf(panel), 0);
    EXPECT_EQ(panel->GetComponent<Engine::UI::Graphic>()->Color().r, 0) << "the panel is black";
    EXPECT_EQ(helper_->SceneNameToLoad, "New");
    Advance(0.25);
    EXPECT_GT(AlphaOf(panel), 0.5f) << "out circ: most of the way early";
    EXPECT_EQ(app_->Scenes().ActiveSceneName(), "Old");
    Advance(0.25);
    EXPECT_TRUE(helper_->NeedSceneFadeIn);
    EXPECT_EQ(app_->Scenes().ActiveSceneName(), "New") << "loaded at the end of the frame the panel is black";
    Frame(); // the new scene starts
    ASSERT_TRUE(opening_);
    EXPECT_TRUE(opening_->sawNeedSceneFadeIn);
    Engine::Ref<Engine::GameObject> ownPanel = opening_->panel;
    EXPECT_LT(AlphaOf(ownPanel), 1);
    EXPECT_GT(AlphaOf(ownPanel), 0.5f) << "its fade-in has only begun";
    Advance(0.45);
    EXPECT_TRUE(helper_->NeedSceneFadeIn);
    Advance(0.05);
    EXPECT_FALSE(helper_->NeedSceneFadeIn) << "false after the 0.5-second fade";
    Frame();
    EXPECT_FALSE(ownPanel) << "the panel goes once the scene is in view";
}

TEST_F(AnimationHelperTest, ASceneFadeoutToAnUnregisteredSceneIsRefusedBeforeThePanelMoves) {
    Engine::Ref<Engine::GameObject> panel(Panel("BlackPanel", Color(0, 0, 0, 0.25f)));
    helper_->SceneFadeout(*panel, "Nowhere");
    Advance(1);
    EXPECT_FLOAT_EQ(AlphaOf(panel), 0.25f);
    EXPECT_FALSE(helper_->NeedSceneFadeIn);
    EXPECT_EQ(app_->Scenes().ActiveSceneName(), "Old");
    ASSERT_EQ(telemetry_->messages.size(), 1u);
    EXPECT_EQ(telemetry_->messages[0].level, Telemetry::LogLevel::Error);
}

TEST_F(AnimationHelperTest, FadeSceneInAndOutCallsBackWhenBlackAndClearsAfter) {
    Engine::Ref<Engine::GameObject> panel(Panel("BlackPanel", Color::Black()));
    int called = 0;
    float alphaAtCallback = 0;
    helper_->FadeSceneInAndOut(*panel, [&] {
        ++called;
        alphaAtCallback = AlphaOf(panel);
    });
    Advance(0.5);
    EXPECT_EQ(called, 1);
    EXPECT_FLOAT_EQ(alphaAtCallback, 1);
    Advance(0.25);
    EXPECT_LT(AlphaOf(panel), 0.5f);
    Advance(0.25 - FrameSeconds);
    EXPECT_GT(AlphaOf(panel), 0);
    Frame();
    EXPECT_FALSE(panel) << "clear after a second, and gone";

    Engine::Ref<Engine::GameObject> other(Panel("Other", Color::Black()));
    helper_->ObjectFadeout(*other, [&] { ++called; });
    Advance(0.5);
    EXPECT_EQ(called, 2);
    EXPECT_FLOAT_EQ(AlphaOf(other), 1);
    Advance(0.5);
    EXPECT_TRUE(other) << "ObjectFadeout leaves its panel";
}

TEST_F(AnimationHelperTest, ADialogueGrowsInOverAGreyPanelAtItsAuthoredAlpha) {
    Engine::Ref<Engine::GameObject> panel(Panel("Grey", Color(0.3f, 0.3f, 0.3f, 0.7f)));
    Engine::Ref<Engine::GameObject> dialogue(Panel("Dialogue", Color::White()));
    helper_->ObjectScaleAndGreyBackgroundFadeIn(*dialogue, *panel);
    EXPECT_EQ(AlphaOf(panel), 0);
    EXPECT_FLOAT_EQ(dialogue->GetTransform().LocalScale().x, 0.8f);
    Advance(0.3);
    EXPECT_FLOAT_EQ(dialogue->GetTransform().LocalScale().x, 1);
    EXPECT_LT(AlphaOf(panel), 0.35f) << "in circ: slow at first";
    Advance(0.2);
    EXPECT_FLOAT_EQ(AlphaOf(panel), 0.7f);
    EXPECT_EQ(panel->GetComponent<Engine::UI::Graphic>()->Color().r, 0) << "the panel turns black";
}

// A popup opened again while its entrance runs (the player closes and reopens it at once): the grey
// panel starts clear again, its old fade stops, and it ends at the alpha it was authored with.
TEST_F(AnimationHelperTest, ADialogueOpenedAgainInMidFadeDimsAsMuchAsTheFirstTime) {
    struct Row {
        const char* name;
        double reopenAfter;
    };
    for (const Row& row : {Row{"AtOnce", 0}, Row{"InMidFade", 0.25}, Row{"AfterTheFade", 0.6}}) {
        SCOPED_TRACE(row.name);
        Engine::Ref<Engine::GameObject> panel(Panel("Grey", Color(0, 0, 0, 0.6f)));
        Engine::Ref<Engine::GameObject> dialogue(Panel("Dialogue", Color::White()));
        helper_->ObjectScaleAndGreyBackgroundFadeIn(*dialogue, *panel);
        Advance(row.reopenAfter);
        helper_->ObjectScaleAndGreyBackgroundFadeIn(*dialogue, *panel);
        EXPECT_EQ(AlphaOf(panel), 0);
        Frame();
        EXPECT_LT(AlphaOf(panel), 0.05f) << "the first fade no longer writes";
        EXPECT_LT(dialogue->GetTransform().LocalScale().x, 0.85f) << "the first growth no longer writes";
        Advance(0.5);
        EXPECT_FLOAT_EQ(AlphaOf(panel), 0.6f);
        EXPECT_FLOAT_EQ(dialogue->GetTransform().LocalScale().x, 1);
        panel->Destroy();
        dialogue->Destroy();
        Frame();
    }
}

TEST_F(AnimationHelperTest, AnObjectGrowsInBehindAWhiteFlashThatGoes) {
    struct Row {
        const char* name;
        bool rectVariant;
        Color flashAtStart;
    };
    for (const Row& row :
         {Row{"White", false, Color(1, 1, 1, 0.6f)}, Row{"Authored", true, Color(1, 0, 0, 0.9f)}}) {
        Engine::Ref<Engine::GameObject> flash(Panel("Flash", Color(1, 0, 0, 0.9f)));
        Engine::Ref<Engine::GameObject> object(Panel("Object", Color::White()));
        if (row.rectVariant)
            helper_->RectTransformObjectFadeInAndScale(*object, *flash);
        else
            helper_->ObjectFadeInAndScale(*object, *flash);
        EXPECT_EQ(flash->GetComponent<Engine::UI::Graphic>()->Color(), row.flashAtStart) << row.name;
        EXPECT_EQ(helper_->WhitePanelObject, flash) << row.name;
        Advance(0.5);
        EXPECT_FLOAT_EQ(object->GetTransform().LocalScale().y, 1) << row.name;
        EXPECT_GT(AlphaOf(flash), 0) << row.name;
        Advance(0.3);
        Frame();
        EXPECT_FALSE(flash) << row.name;
    }
}

struct RoundingRow {
    const char* name;
    double value;
    int shown;
};
void PrintTo(const RoundingRow& row, std::ostream* os) {
    *os << row.name;
}

class TypingRounding : public ::testing::TestWithParam<RoundingRow> {};

TEST_P(TypingRounding, RoundsToNearestWithHalvesToEven) {
    EXPECT_EQ(AnimationHelper::TypedCharacterCount(GetParam().value), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Rows, TypingRounding,
                         ::testing::Values(RoundingRow{"Zero", 0, 0}, RoundingRow{"HalfToZero", 0.5, 0},
                                           RoundingRow{"OneAndAHalfToTwo", 1.5, 2},
                                           RoundingRow{"TwoAndAHalfToTwo", 2.5, 2},
                                           RoundingRow{"ThreeAndAHalfToFour", 3.5, 4},
                                           RoundingRow{"BelowHalfDown", 2.49, 2},
                                           RoundingRow{"AboveHalfUp", 2.51, 3}, RoundingRow{"Whole", 9, 9},
                                           RoundingRow{"Negative", -0.2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimationHelperTest, TypingRevealsWholeCharactersAfterAPause) {
    // Nine characters as shown: bold markup and two-byte letters count as what they show.
    const std::string written = "<b>Grüße</b> an!";
    Engine::GameObject& o = Panel("Line", Color::White());
    o.RemoveComponent<Engine::UI::Image>();
    Frame();
    auto& text = o.AddComponent<Engine::UI::Text>();
    text.SetText(written);
    text.SetAlignment(Engine::UI::Text::HorizontalAlignment::Center,
                      Engine::UI::Text::VerticalAlignment::Upper);
    ASSERT_EQ(text.CharacterCount(), 9);
    int done = 0;
    helper_->PlayTypingTextAnimation(text, [&] { ++done; });
    EXPECT_EQ(text.Horizontal(), Engine::UI::Text::HorizontalAlignment::Left);
    EXPECT_EQ(text.Vertical(), Engine::UI::Text::VerticalAlignment::Upper);

    double t = 0;
    int last = 0;
    while (t < 4.9) {
        Frame();
        t += FrameSeconds;
        const int shown = text.VisibleCharacterCount();
        if (t < 0.3 - 1e-9) {
            EXPECT_EQ(shown, 0) << "at " << t;
        }
        // The count follows the linear value, give or take the frame it lands in.
        const double value = std::clamp((t - 0.3) / 4.5, 0.0, 1.0) * 9;
        EXPECT_NEAR(shown, value, 0.5 + 9 * FrameSeconds / 4.5 + 1e-6) << "at " << t;
        EXPECT_GE(shown, last) << "never back";
        last = shown;
        if (t >= 4.8 - 1e-9) {
            EXPECT_EQ(shown, 9);
            EXPECT_EQ(done, 1);
        }
    }
    EXPECT_EQ(text.GetText(), written) << "the text itself is never cut";
}

TEST_F(AnimationHelperTest, ATextDestroyedWhileTypingCallsNobodyBack) {
    Engine::GameObject& o = canvas_->CreateChild("Line");
    o.AddComponent<Engine::UI::RectTransform>().Stretch();
    auto& text = o.AddComponent<Engine::UI::Text>();
    text.SetText("Hello there");
    int done = 0;
    helper_->PlayTypingTextAnimation(text, [&] { ++done; });
    Advance(1);
    o.Destroy();
    Advance(5);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(reported_.empty());
    EXPECT_EQ(app_->Tweens().ActiveCount(), 0u);
}

} // namespace
