/*
 * Drives toggles, sliders and buttons through gestures, raw touches and direct calls, then checks
 * both the resulting state and the notifications that came out. Toggle tests share the fixture's
 * group of three and its `log`, so a test clears the log when it wants to see just the next step.
 * Slider value rules sit in a table with one row per rule, while dragging, tinting and sprite
 * swapping have tests of their own. Handlers are added after the starting state is set, which
 * keeps setup out of the recorded events.
 */
#include "platform/Engine/UI/Selectable.h"

#include "platform/Engine/UI/Gestures.h"
#include "platform/Engine/UI/Input.h"
#include "platform/Engine/UI/UITestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Color;
using Platform::Core::Vector2;

namespace {

class SelectableTest : public Testing::UiTest {
protected:
    // Three toggles A, B, C side by side in one group, B on; each change logged as "A:on" / "A:off".
    void BuildGroup(bool allowSwitchOff) {
        GameObject& g = Element("Group", {0, 0, 1080, 300});
        group = &g.AddComponent<ToggleGroup>();
        group->allowSwitchOff = allowSwitchOff;
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            GameObject& o = ImageElement(names[i], {i * 300.0f, 0, 300, 300}, &g);
            Toggle& t = o.AddComponent<Toggle>();
            // The starting state is set quietly and before this toggle has a group or a listener,
            // so building the group leaves `log` empty. Only index 1, B, starts on.
            t.SetIsOnWithoutNotify(i == 1);
            t.SetGroup(group);
            std::string name = names[i];
            // The handler outlives this pass of the loop, so it holds its own copy of the name.
            // `subs` is declared after `log` and is therefore destroyed before it.
            subs +=
                t.OnValueChanged.Add([this, name](bool on) { log.push_back(name + (on ? ":on" : ":off")); });
            toggles.push_back(&t);
        }
        Frame();
    }
    // Toggle i covers x from i * 300 to i * 300 + 300, so adding 150 hits its middle: index 2 is
    // tapped at (750, 150).
    void TapToggle(int i) { Gestures::Tap(*app_, {i * 300.0f + 150, 150}); }

    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;
    Platform::SubscriptionBag subs;
};

TEST_F(SelectableTest, ToggleGroupKeepsOneOn) {
    BuildGroup(false);
    TapToggle(0);
    // The order matters too: the toggle losing its place reports before the one taking it.
    EXPECT_EQ(log, (std::vector<std::string>{"B:off", "A:on"}));
    EXPECT_TRUE(toggles[0]->IsOn());
    EXPECT_FALSE(toggles[1]->IsOn());
    log.clear();
    TapToggle(0); // the one on stays on
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(toggles[0]->IsOn());
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[0]}));
}

TEST_F(SelectableTest, ToggleGroupMaySwitchOffWhenAllowed) {
    BuildGroup(true);
    TapToggle(1);
    // B is the one that starts on, so this tap turns it off and no other toggle takes over.
    EXPECT_EQ(log, (std::vector<std::string>{"B:off"}));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(SelectableTest, WithoutNotifyChangesQuietlyAndTheCheckmarkFollows) {
    BuildGroup(false);
    GameObject& mark = ImageElement("Check", {0, 0, 10, 10}, &toggles[2]->GetGameObject());
    // Linked while C is off. The quiet switch below must still enable this image, because the
    // checkmark shows state and is not a notification.
    toggles[2]->graphic = mark.GetComponent<Image>();
    toggles[2]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(log.empty());
    // B was pushed off by the group, and the empty log shows that this side effect was quiet as
    // well.
    EXPECT_FALSE(toggles[1]->IsOn());
    EXPECT_TRUE(mark.GetComponent<Image>()->IsEnabled());
    toggles[2]->SetIsOn(false); // the last one on: stays on
    EXPECT_TRUE(toggles[2]->IsOn());
    // This gets past the rule that just kept C on, even though `allowSwitchOff` is false. Unlike
    // the quiet setter it notifies, which gives the single "C:off" below.
    group->SetAllTogglesOff();
    EXPECT_FALSE(mark.GetComponent<Image>()->IsEnabled());
    EXPECT_EQ(log, (std::vector<std::string>{"C:off"}));
}

// --- slider ---

struct SliderCase {
    // Also used as the suffix of the generated test name, so it must be unique and hold only
    // letters, digits and underscores.
    const char* name;
    float min, max;
    bool whole;
    float start;
    // `start` is applied quietly before listening begins; `set` is the one change under test.
    float set;
    bool withoutNotify;
    // The value expected after clamping and rounding, followed by the expected notifications in
    // order. An empty list means that none may arrive.
    float value;
    std::vector<float> notified;
};

// A failing row prints its name.
void PrintTo(const SliderCase& c, std::ostream* os) {
    *os << c.name;
}

// Whether a value counts as changed is decided after clamping and rounding. With whole numbers,
// 2.4 from a start of 5 becomes 2 and notifies with 2, while 2.3 from a start of 2 also becomes 2
// and stays silent. Likewise 42 in the range 0 to 10 notifies with 10, not with 42.
const SliderCase SliderCases[] = {
    {"ChangeNotifies", 0, 1, false, 0.2f, 0.7f, false, 0.7f, {0.7f}},
    {"SameValueIsNoChange", 0, 1, false, 0.5f, 0.5f, false, 0.5f, {}},
    {"WithoutNotifyIsQuiet", 0, 1, false, 0.2f, 0.9f, true, 0.9f, {}},
    {"ClampedToTheRange", 0, 10, false, 5, 42, false, 10, {10}},
    {"WholeNumbersRound", 0, 10, true, 5, 2.4f, false, 2, {2}},
    {"RoundingToTheSameWholeNumberIsNoChange", 0, 10, true, 2, 2.3f, false, 2, {}},
};

class SliderTable : public Testing::UiTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderTable, NotifiesOnlyOnChange) {
    const auto& c = GetParam();
    Slider& s = ImageElement("Slider", {0, 0, 100, 20}).AddComponent<Slider>();
    // Range and rounding come first so that the start value is taken under the row's own limits.
    s.SetRange(c.min, c.max);
    s.SetWholeNumbers(c.whole);
    s.SetValueWithoutNotify(c.start);
    std::vector<float> notified;
    auto sub = s.OnValueChanged.Add([&](float v) { notified.push_back(v); });
    if (c.withoutNotify)
        s.SetValueWithoutNotify(c.set);
    else
        s.SetValue(c.set);
    EXPECT_FLOAT_EQ(s.Value(), c.value);
    // Comparing vectors compares floats exactly, unlike EXPECT_FLOAT_EQ above, so the handler must
    // receive the very float written in the row.
    EXPECT_EQ(notified, c.notified);
}

INSTANTIATE_TEST_SUITE_P(Sliders, SliderTable, ::testing::ValuesIn(SliderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectableTest, SliderFollowsTheDragAndReportsTheRelease) {
    // The slider spans x from 100 to 900. A touch at 300 is (300 - 100) / 800 = 0.25 of the way,
    // so 25 on the 0 to 100 range, and one at 700 gives 75.
    GameObject& o = ImageElement("Slider", {100, 1000, 800, 100});
    Slider& s = o.AddComponent<Slider>();
    s.SetRange(0, 100);
    s.SetWholeNumbers(true);
    GameObject& fill = o.CreateChild("Fill");
    auto& fillRect = fill.AddComponent<RectTransform>();
    s.fillRect = &fillRect;
    std::vector<float> released;
    int changes = 0;
    auto a = s.OnReleased.Add([&](float v) { released.push_back(v); });
    auto b = s.OnValueChanged.Add([&](float) { ++changes; });
    Frame();
    // The change count below needs each move to land on a new whole number. Evenly spaced moves
    // are 100 pixels apart, which is 12.5 units, so rounding cannot merge two of them.
    Gestures::Drag(*app_, {300, 1050}, {700, 1050}, 4);
    EXPECT_FLOAT_EQ(s.Value(), 75);
    // The whole drag gives one release, carrying the final value.
    EXPECT_EQ(released, (std::vector<float>{75}));
    EXPECT_EQ(changes, 5); // the press at 25, then four moves
    // The fill's right anchor is the value's fraction of the range: 75 / 100.
    EXPECT_FLOAT_EQ(fillRect.AnchorMax().x, 0.75f);
    s.SetInteractable(false);
    // On a working slider this point would give (150 - 100) / 800, about 6, so an unchanged 75
    // proves that the tap was ignored. The release list must not grow either.
    Gestures::Tap(*app_, {150, 1050});
    EXPECT_FLOAT_EQ(s.Value(), 75);
    EXPECT_EQ(released.size(), 1u);
}

// --- interactability and the disabled tint ---

TEST_F(SelectableTest, InteractableNeedsEveryGroupAbove) {
    GameObject& outer = Element("Outer", {0, 0, 500, 500});
    GameObject& inner = Element("Inner", {0, 0, 500, 500}, &outer);
    Button& b = ImageElement("Button", {0, 0, 100, 100}, &inner).AddComponent<Button>();
    auto& outerGroup = outer.AddComponent<CanvasGroup>();
    auto& innerGroup = inner.AddComponent<CanvasGroup>();
    EXPECT_TRUE(b.IsInteractable());
    outerGroup.interactable = false;
    EXPECT_FALSE(b.IsInteractable());
    // Stops the upward search at the inner group, so the outer group's false no longer counts. The
    // inner group's own flag is still true.
    innerGroup.ignoreParentGroups = true;
    EXPECT_TRUE(b.IsInteractable());
    // The button's own flag is needed as well, whatever the groups say.
    b.SetInteractable(false);
    EXPECT_FALSE(b.IsInteractable());
}

TEST_F(SelectableTest, DisabledTintAppliesOnlyWhenDrawn) {
    GameObject& panel = Element("Panel", {0, 0, 500, 500});
    panel.AddComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& o = ImageElement("Button", {0, 0, 100, 100}, &panel);
    Image& image = *o.GetComponent<Image>();
    image.SetColor({1, 0.5f, 0, 1});
    Button& b = o.AddComponent<Button>();
    // The panel's alpha scales only the drawn alpha, 1 * 0.5, and leaves red, green and blue
    // alone.
    EXPECT_EQ(image.DrawColor(), (Color{1, 0.5f, 0, 0.5f}));
    b.SetInteractable(false);
    // The stored colour must stay as set; otherwise enabling the button again could not bring it
    // back.
    EXPECT_EQ(image.Color(), (Color{1, 0.5f, 0, 1}));
    Color drawn = image.DrawColor();
    // The disabled tint multiplies the colour: red 1 * 0.78, green 0.5 * 0.78 = 0.39, blue stays
    // 0. Alpha is 1 * 0.5 from the panel and * 0.5 again from the tint, which makes 0.25.
    EXPECT_FLOAT_EQ(drawn.r, 0.78f);
    EXPECT_FLOAT_EQ(drawn.g, 0.39f);
    EXPECT_FLOAT_EQ(drawn.b, 0);
    EXPECT_FLOAT_EQ(drawn.a, 0.25f);
}

TEST_F(SelectableTest, PressFromCodeFollowsTheSameRules) {
    Button& b = ImageElement("Button", {0, 0, 100, 100}).AddComponent<Button>();
    int clicks = 0;
    auto sub = b.OnClick.Add([&] { ++clicks; });
    b.Press();
    b.SetInteractable(false);
    b.Press();
    // Made interactable again first, so that the last press can fail only because the object is
    // inactive. Of the three presses just the first one counts.
    b.SetInteractable(true);
    b.GetGameObject().SetActive(false);
    b.Press();
    EXPECT_EQ(clicks, 1);
}

} // namespace

TEST_F(SelectableTest, SpriteSwapShowsThePressedSpriteOnlyWhileHeld) {
    GameObject& o = ImageElement("Button", {0, 0, 100, 100});
    Image& image = *o.GetComponent<Image>();
    image.SetSprite("Icons/ZoomIn", {64, 64});
    Button& b = o.AddComponent<Button>();
    b.transition = Button::Transition::SpriteSwap;
    b.spriteState.pressedSprite = "Icons/ZoomInPressed";
    std::vector<std::string> seenAtClick;
    // Records the sprite at the moment of the click, which proves that the swap is undone before
    // the handlers run and not merely by the end of the frame.
    auto sub = b.OnClick.Add([&] { seenAtClick.push_back(image.spriteKey); });
    Frame();
    Input::Of(*app_).FeedTouch({0, {50, 50}, {}, TouchPhase::Began});
    Frame();
    EXPECT_EQ(image.spriteKey, "Icons/ZoomInPressed") << "held";
    EXPECT_TRUE(b.IsShowingPressedSprite());
    Input::Of(*app_).FeedTouch({0, {50, 50}, {}, TouchPhase::Ended});
    Frame();
    EXPECT_EQ(image.spriteKey, "Icons/ZoomIn") << "released";
    EXPECT_EQ(seenAtClick, (std::vector<std::string>{"Icons/ZoomIn"})) << "the click sees the own sprite";

    // Without the swap, or while not interactable, the sprite stays.
    b.transition = Button::Transition::None;
    Input::Of(*app_).FeedTouch({0, {50, 50}, {}, TouchPhase::Began});
    Frame();
    EXPECT_EQ(image.spriteKey, "Icons/ZoomIn");
    // The touch ends before the transition is switched back, so no press is in progress when the
    // next case begins.
    Input::Of(*app_).FeedTouch({0, {50, 50}, {}, TouchPhase::Ended});
    Frame();
    b.transition = Button::Transition::SpriteSwap;
    b.SetInteractable(false);
    Gestures::Tap(*app_, {50, 50});
    EXPECT_EQ(image.spriteKey, "Icons/ZoomIn");

    // Hidden while held, it shows its own sprite when it comes back.
    b.SetInteractable(true);
    Input::Of(*app_).FeedTouch({0, {50, 50}, {}, TouchPhase::Began});
    Frame();
    // No frame runs between hiding and the check, so deactivation itself must restore the sprite.
    o.SetActive(false);
    EXPECT_EQ(image.spriteKey, "Icons/ZoomIn");
}
