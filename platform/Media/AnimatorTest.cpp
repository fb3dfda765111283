/*
 * Checks the animator through whole application ticks: first parameters and triggers without a
 * controller, then states, events and jumps from a small catalogue table, and last an unknown key
 * and broken tables. The tests that play states put their own catalogue in place of the default
 * before SetController looks the key up, and take it out again afterwards. A log component on the
 * same object records the events, so both their order and their number can be compared.
 */
#include "platform/Media/Animator.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Media/MediaCatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace Platform;
using Media::Animator;

namespace {

// Reads a trigger in its own LateUpdate, the way a scene component would in the same frame.
class TriggerReader : public Engine::Component {
public:
    // LateUpdate is asked for once and kept, so frames without the trigger are looked at too.
    explicit TriggerReader(Animator& a) : animator(a) { SetFrameCalls(Engine::FrameCall::LateUpdate); }
    Animator& animator;
    int seen = 0;

protected:
    // Adds 1 for a frame in which the trigger is set and 0 otherwise, so a trigger that outlived
    // its frame would bring the count to 2.
    void LateUpdate() override { seen += animator.IsTriggerSet("Open"); }
};

} // namespace

TEST(AnimatorTest, ParametersKeepTheirTypeAndATriggerLastsUntilTheEndOfItsFrame) {
    Engine::Application app(
        Engine::ApplicationOptions{std::filesystem::temp_directory_path() / "tessary-anim", 1});
    auto& o = app.CreateGameObject("door");
    auto& animator = o.AddComponent<Animator>();
    auto& reader = o.AddComponent<TriggerReader>(animator);

    animator.SetBool("IsOpen", true);
    animator.SetInteger("Stage", 3);
    animator.SetFloat("Speed", 0.5f);
    EXPECT_TRUE(animator.GetBool("IsOpen"));
    EXPECT_EQ(animator.GetInteger("Stage"), 3);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.5f);
    EXPECT_EQ(animator.GetInteger("IsOpen"), 0) << "a bool read as an int is the zero value";
    EXPECT_FALSE(animator.GetBool("Missing"));

    animator.SetTrigger("Open");
    app.Tick(0.1);
    EXPECT_EQ(reader.seen, 1) << "seen during the frame";
    EXPECT_FALSE(animator.IsTriggerSet("Open")) << "consumed at its end";
    // A second frame without a new trigger must leave the count at 1.
    app.Tick(0.1);
    EXPECT_EQ(reader.seen, 1);

    // Set and reset before the tick, so no frame sees it.
    animator.SetTrigger("Open");
    animator.ResetTrigger("Open");
    app.Tick(0.1);
    EXPECT_EQ(reader.seen, 1);

    // No controller is set, so the name is taken as it is. Playing the same state again still
    // counts, which makes two.
    animator.Play("Closed");
    animator.Play("Closed");
    EXPECT_EQ(animator.CurrentState(), "Closed");
    EXPECT_EQ(animator.PlayCount(), 2);
}

namespace {

constexpr const char* SlidingPanelTable = R"({
  "animators": {
    "Panel": {
      "start": "Hidden",
      "states": {
        "Hidden": { "length": 0 },
        "In": { "length": 0.4, "events": { "Sliding": 0.1, "Shown": 0.4 }, "next": "Shown" },
        "Shown": { "length": 0 },
        "Out": { "length": 0.4, "events": { "Gone": 0.4 }, "next": "Hidden" }
      },
      "transitions": [
        { "from": "Hidden", "bool": "visible", "value": true, "to": "In" },
        { "from": "Shown", "bool": "visible", "value": false, "to": "Out" }
      ],
      "jumps": [
        { "trigger": "instant", "bool": "visible", "value": true, "to": "In" },
        { "trigger": "instant", "bool": "visible", "value": false, "to": "Out" }
      ]
    }
  }
})";

// Hears the animator's events, in order.
class PanelEventLog : public Engine::Component, public Media::IAnimationEventListener {
public:
    std::vector<std::string> heard;
    void OnAnimationEvent(const std::string& name) override { heard.push_back(name); }
};

// The pointers refer to the components added to the panel object in SetUp and are not owned here.
struct PanelAnimatorFixture : ::testing::Test {
    Engine::Application app{
        Engine::ApplicationOptions{std::filesystem::temp_directory_path() / "tessary-anim-states", 1}};
    Animator* animator = nullptr;
    PanelEventLog* log = nullptr;

    void SetUp() override {
        // The catalogue has to be in place before SetController, which looks its key up at once.
        Media::MediaCatalogue::SetDefaultForTesting(Media::MediaCatalogue::Parse(SlidingPanelTable));
        auto& o = app.CreateGameObject("panel");
        animator = &o.AddComponent<Animator>();
        // The log sits on the animator's own object, because events go to the listeners there.
        log = &o.AddComponent<PanelEventLog>();
        animator->SetController("Panel");
    }
    // Takes the panel table out again, so a later test does not find it as the default.
    void TearDown() override { Media::MediaCatalogue::SetDefaultForTesting(std::nullopt); }
};

} // namespace

TEST_F(PanelAnimatorFixture, ABoolStartsTheStateWhoseEventsFireOnceEachAtTheirTimes) {
    EXPECT_EQ(animator->CurrentState(), "Hidden");
    animator->SetBool("visible", true);
    // This tick enters In by the transition and leaves its clock at 0, so the ticks after it count
    // from there.
    app.Tick(0.05);
    EXPECT_EQ(animator->CurrentState(), "In");
    EXPECT_TRUE(log->heard.empty());
    app.Tick(0.06); // 0.06 into In
    EXPECT_TRUE(log->heard.empty());
    app.Tick(0.06); // 0.12: passes Sliding
    EXPECT_EQ(log->heard, std::vector<std::string>{"Sliding"});
    // From 0.12 the sixth tick reaches 0.42, past the end at 0.4; the remaining ones show that
    // nothing fires twice.
    for (int i = 0; i < 10; ++i)
        app.Tick(0.05);
    EXPECT_EQ(log->heard, (std::vector<std::string>{"Sliding", "Shown"}));
    EXPECT_EQ(animator->CurrentState(), "Shown") << "rests in the state after In";

    animator->SetBool("visible", false);
    // One tick enters Out and about eight more run its 0.4 seconds, so twelve leave room for
    // rounding.
    for (int i = 0; i < 12; ++i)
        app.Tick(0.05);
    EXPECT_EQ(log->heard, (std::vector<std::string>{"Sliding", "Shown", "Gone"}));
    EXPECT_EQ(animator->CurrentState(), "Hidden");
}

TEST_F(PanelAnimatorFixture, AJumpFiresOnlyTheTargetStatesEndEventsAndRestsAfterIt) {
    // The bool comes first, as the trigger picks its row by the value it finds.
    animator->SetBool("visible", true);
    animator->SetTrigger("instant");
    // A tick of 0.01 is much shorter than In, so Shown can be heard this early through the jump
    // alone. Jumps are handled before transitions, so the panel has already left Hidden when
    // visible is tested, and In does not start over.
    app.Tick(0.01);
    EXPECT_EQ(log->heard, std::vector<std::string>{"Shown"}) << "Sliding lies on the way and is skipped";
    EXPECT_EQ(animator->CurrentState(), "Shown");
    // Half a second is long enough for In to play through, had it been started as well.
    for (int i = 0; i < 10; ++i)
        app.Tick(0.05);
    EXPECT_EQ(log->heard.size(), 1u) << "nothing more plays after the jump";

    // Now the false row matches: Out is put on its end at 0.4, fires Gone and leads on to Hidden.
    animator->SetBool("visible", false);
    animator->SetTrigger("instant");
    app.Tick(0.01);
    EXPECT_EQ(log->heard, (std::vector<std::string>{"Shown", "Gone"}));
    EXPECT_EQ(animator->CurrentState(), "Hidden");
}

TEST(AnimatorStatesTest, AnUnknownControllerPlaysNothingAndAFaultyTableIsRefused) {
    Media::MediaCatalogue::SetDefaultForTesting(Media::MediaCatalogue::Parse(SlidingPanelTable));
    Engine::Application app(
        Engine::ApplicationOptions{std::filesystem::temp_directory_path() / "tessary-anim-unknown", 1});
    auto& animator = app.CreateGameObject("door").AddComponent<Animator>();
    // The lookup fails and no state is played, so the current state stays empty even after a bool
    // is set.
    animator.SetController("NoSuchAnimator");
    animator.SetBool("visible", true);
    app.Tick(0.5);
    EXPECT_EQ(animator.CurrentState(), "");
    // Parse builds a catalogue of its own, so the rows below do not need the default one.
    Media::MediaCatalogue::SetDefaultForTesting(std::nullopt);

    struct Row {
        const char* name;
        const char* json;
    };
    // Each row breaks the rule in its name and leaves the rest valid: a missing start falls back
    // to the first state and a missing length to 0. The second row has an event at 2 in a state of
    // length 1, which is above the limit for its time.
    const Row rows[] = {
        {"next names no state", R"({"animators":{"a":{"states":{"s":{"next":"t"}}}}})"},
        {"event after the end", R"({"animators":{"a":{"states":{"s":{"length":1,"events":{"e":2}}}}}})"},
        {"negative length", R"({"animators":{"a":{"states":{"s":{"length":-1}}}}})"},
        {"transition to nowhere",
         R"({"animators":{"a":{"states":{"s":{}},"transitions":[{"bool":"b","value":true,"to":"x"}]}}})"},
        {"value not a bool",
         R"({"animators":{"a":{"states":{"s":{}},"jumps":[{"trigger":"t","bool":"b","value":1,"to":"s"}]}}})"},
        {"no states", R"({"animators":{"a":{}}})"},
    };
    for (const auto& row : rows)
        EXPECT_THROW(Media::MediaCatalogue::Parse(row.json), Media::CatalogueError) << row.name;
}
