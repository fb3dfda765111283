/*
 * Exercises the value objects, which hold a run-time value that starts from a default and announce
 * a change through two events, ValueChangedTo with the new value and ValueChanged without one. The
 * Watch helper subscribes to both and writes what it hears into a text log, so a test can check
 * values, number of announcements and their order in one comparison. Equal writes, reset and load
 * come first, then integer clamping and wrapping, then object references and groups of boolean
 * comparers.
 */
#include "game/ValueObjects/ValueObject.h"

#include "game/ValueObjects/BoolObjectComparer.h"
#include "platform/Engine/Application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Orvane::Tessary::ValueObjects {
namespace {

// Records what a value object announces, in order.
template <typename T>
struct Watch {
    // Both handlers capture this, so a Watch has to stay where it was built: handlers of a copied
    // or moved one would still write to the first one's log.
    explicit Watch(ValueObject<T>& v)
        : to(v.ValueChangedTo.Add([this](const T& x) { log.push_back("to:" + Detail::ValueText(x)); })),
          changed(v.ValueChanged.Add([this] { log.push_back("changed"); })) {}
    // Declared before the subscriptions, so it is built before a handler can write to it and
    // destroyed after them.
    std::vector<std::string> log;
    Platform::Subscription to, changed;
};

TEST(ValueObject, WritingAnEqualValueAnnouncesNothing) {
    BoolObject flag(false);
    Watch<bool> w(flag);
    flag.RuntimeValue(true);
    flag.RuntimeValue(true);
    EXPECT_EQ(w.log, (std::vector<std::string>{"to:True", "changed"}));
    // Invert is a real change from true to false and adds a second pair of lines: 2 + 2 = 4.
    flag.Invert();
    EXPECT_FALSE(flag.RuntimeValue());
    EXPECT_EQ(w.log.size(), 4u);
    EXPECT_EQ(flag.ToString(), "False");
}

TEST(ValueObject, ResetAndLoadStartFromTheDefault) {
    StringObject version("1.0.0", "shown in the announcement panel");
    Watch<std::string> w(version);
    EXPECT_EQ(version.RuntimeValue(), "1.0.0");
    version.OnAfterLoad(); // same as default: nothing announced
    EXPECT_TRUE(w.log.empty());
    version.SetTo("2.1.0");
    EXPECT_EQ(version.ToString(), "2.1.0");
    version.OnBeforeSave(); // keeps nothing, changes nothing
    EXPECT_EQ(version.RuntimeValue(), "2.1.0");
    version.OnAfterLoad();
    EXPECT_EQ(version.RuntimeValue(), "1.0.0");
    // Only SetTo and the second load changed the value, so the log holds two pairs; the first load
    // and OnBeforeSave left no line.
    EXPECT_EQ(w.log, (std::vector<std::string>{"to:2.1.0", "changed", "to:1.0.0", "changed"}));
    version.Clear();
    EXPECT_EQ(version.RuntimeValue(), "");
    version.ResetToDefault();
    EXPECT_EQ(version.RuntimeValue(), "1.0.0");
    EXPECT_EQ(version.DefaultValue(), "1.0.0");
}

TEST(IntObject, MinimumClampsAfterTheEqualityTest) {
    IntObject count(2, true, 0);
    Watch<int32_t> w(count);
    // 2 - 5 = -3 differs from 2, so it is written, raised to the minimum 0 and announced as 0.
    count.Subtract(5);
    EXPECT_EQ(count.RuntimeValue(), 0);
    // -5 is compared with 0 before clamping, so both events come again.
    count.Subtract(5);
    EXPECT_EQ(count.RuntimeValue(), 0);
    EXPECT_EQ(w.log, (std::vector<std::string>{"to:0", "changed", "to:0", "changed"}));
    // Writing the stored minimum itself is equal: nothing.
    count.RuntimeValue(0);
    EXPECT_EQ(w.log.size(), 4u);

    IntObject step(3);
    // Continues from the clamped 0: 0 + 3 + 4 = 7, then 7 - 3 = 4.
    count.Add(step);
    count.Add(4);
    EXPECT_EQ(count.RuntimeValue(), 7);
    count.Subtract(step);
    EXPECT_EQ(count.RuntimeValue(), 4);
    EXPECT_EQ(count.ToString(), "4");

    IntObject free(0); // no minimum
    free.Subtract(5);
    EXPECT_EQ(free.RuntimeValue(), -5);
}

TEST(IntObject, AddAndSubtractWrapAtTheEndsOfTheRange) {
    constexpr int32_t max = std::numeric_limits<int32_t>::max();
    constexpr int32_t min = std::numeric_limits<int32_t>::min();
    IntObject value(max);
    value.Add(1);
    EXPECT_EQ(value.RuntimeValue(), min);
    value.Subtract(1);
    EXPECT_EQ(value.RuntimeValue(), max);
    // max + max is 2^32 - 2, which wraps to -2 in 32 bits.
    value.Add(IntObject(max));
    EXPECT_EQ(value.RuntimeValue(), -2);
    value.RuntimeValue(min);
    // min - max is -(2^32 - 1), which wraps to 1.
    value.Subtract(IntObject(max));
    EXPECT_EQ(value.RuntimeValue(), 1);

    // A wrapped result below the minimum is raised to it, as any other write.
    IntObject floored(max, true, 0);
    // max + 1 wraps to the lowest integer, and the minimum then lifts that to 0.
    floored.Add(1);
    EXPECT_EQ(floored.RuntimeValue(), 0);
}

TEST(FloatObject, SetAndText) {
    FloatObject chance(0.25f);
    Watch<float> w(chance);
    // 0.25 and 0.5 are exact in binary, so the equality test and the text do not depend on
    // rounding.
    chance.Set(0.25f);
    EXPECT_TRUE(w.log.empty());
    chance.Set(0.5f);
    EXPECT_EQ(w.log, (std::vector<std::string>{"to:0.5", "changed"}));
    EXPECT_EQ(chance.ToString(), "0.5");
}

TEST(EventObject, CallAnnouncesEachTime) {
    EventObject e;
    e.Call(); // no subscribers: harmless
    int calls = 0;
    // Subscribed after the first Call, which is therefore not counted.
    auto s = e.ValueChanged.Add([&] { ++calls; });
    e.Call();
    e.Call();
    EXPECT_EQ(calls, 2);
}

TEST(SceneObjectObject, HoldsAWeakReference) {
    auto dir = std::filesystem::temp_directory_path() / "tessary-scene-object-test";
    {
        // The inner block ends the application before its directory is removed below.
        Platform::Engine::Application app(Platform::Engine::ApplicationOptions{dir, 1});
        auto& panel = app.CreateGameObject("Panel");
        SceneObjectObject ref;
        Watch<Platform::Engine::Ref<Platform::Engine::GameObject>> w(ref);
        EXPECT_EQ(ref.ToString(), "null");
        ref.SetTo(&panel);
        ref.SetTo(&panel); // same object: nothing
        EXPECT_EQ(w.log.size(), 2u);
        EXPECT_EQ(ref.ToString(), "Panel");
        panel.Destroy();
        // A frame runs between Destroy and the checks, so the test does not promise that the
        // reference empties at once.
        app.Tick(0.016);
        EXPECT_FALSE(ref.RuntimeValue());
        EXPECT_EQ(ref.ToString(), "null");
    }
    std::filesystem::remove_all(dir);
}

TEST(BoolObjectComparerGroup, AnyAllNone) {
    auto on = std::make_shared<BoolObject>(true);
    auto off = std::make_shared<BoolObject>(false);
    struct Case {
        std::vector<BoolObjectComparer> objects;
        bool any, all, none;
    };
    // The three flags are the expected Any, All and None. An empty group has neither hit nor miss,
    // so All and None both hold. In the fourth row on is compared with false and off with true:
    // both miss, and only None holds.
    const Case cases[] = {
        {{}, false, true, true},
        {{{on, "=", true}}, true, true, false},
        {{{on, "=", true}, {off, "=", true}}, true, false, false},
        {{{on, "=", false}, {off, "=", true}}, false, false, true},
        {{{nullptr, "=", false}}, false, false, true}, // no value object never hits
        {{{off, "=", false}, {on, "=", true}}, true, true, false},
    };
    for (const auto& c : cases) {
        BoolObjectComparerGroup g{c.objects};
        EXPECT_EQ(g.Any(), c.any);
        EXPECT_EQ(g.All(), c.all);
        EXPECT_EQ(g.None(), c.none);
    }
    BoolObjectComparer c{on, "=", true};
    EXPECT_TRUE(c.HitTarget());
    // The comparer reads the shared object at each call, so inverting it turns the same comparer
    // from hit to miss.
    on->Invert();
    EXPECT_FALSE(c.HitTarget());
    EXPECT_EQ(BoolObjectComparer{}.displayHelper, "=");
}

} // namespace
} // namespace Orvane::Tessary::ValueObjects
