#include "game/Actions/ActionsTestSupport.h"
#include "game/Actions/TriggerActionsOnPressed.h"
#include "game/Actions/TriggerActionsOnStart.h"
#include "game/Actions/TriggerActionsOnYarn.h"
#include "game/Dialogue/Commands/TriggerController.h"
#include "game/Plants/IWateringCanController.h"
#include "game/Plants/TriggerActionsOnWatering.h"
#include "platform/Engine/UI/Gestures.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/UITestSupport.h"
#include "platform/Yarn/Compiler.h"
#include "platform/Yarn/DialogueRunner.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace Orvane::Tessary;
using namespace Orvane::Tessary::Actions::Testing;
using Actions::Triggers::TriggerActionsOnYarn;
using Platform::Engine::GameObject;
using Telemetry::LogLevel;

// --- keyed triggers and the dialogue command ---

TriggerActionsOnYarn& YarnTrigger(GameObject& object, const std::string& key) {
    object.SetActive(false); // the key is set before it first registers
    auto& trigger = object.AddComponent<TriggerActionsOnYarn>();
    trigger.key = key;
    object.SetActive(true);
    return trigger;
}

TEST_F(ActionScene, TheDialogueCommandFiresTheTriggerOfItsKey) {
    GameObject& door = Create("Door");
    YarnTrigger(door, "openDoor");
    door.AddComponent<LoggedAction>(&log, "door opens");
    GameObject& lamp = Create("Lamp");
    YarnTrigger(lamp, "lightLamp");
    lamp.AddComponent<LoggedAction>(&log, "lamp lights");

    auto runnerOwner = std::make_shared<Platform::Yarn::DialogueRunner>();
    Platform::Yarn::DialogueRunner& runner = *runnerOwner;
    Dialogue::Commands::TriggerController commands(runnerOwner); // finds the scene's registry
    runner.SetProgram(Platform::Yarn::Compile(Platform::Yarn::SourceFile{
        "Triggers.yarn",
        "title: Start\n---\n<<triggerActions lightLamp>>\nLine.\n<<triggerActions openDoor>>\n===\n"}));
    std::vector<std::string> lines;
    runner.SetLineHandler([&](const Platform::Yarn::LocalizedLine& l) {
        lines.push_back(l.text);
        runner.Continue();
    });
    runner.StartDialogue("Start");

    EXPECT_EQ(log, (std::vector<std::string>{"lamp lights", "door opens"}));
    EXPECT_EQ(lines, std::vector<std::string>{"Line."});
    EXPECT_TRUE(telemetry->messages.empty());
}

TEST_F(ActionScene, TwoTriggersOnOneKeyTheLastEnabledFiresAndDisablingEitherRemovesTheKey) {
    GameObject& first = Create("First");
    auto& firstTrigger = YarnTrigger(first, "shared");
    first.AddComponent<LoggedAction>(&log, "first");
    GameObject& second = Create("Second");
    YarnTrigger(second, "shared");
    second.AddComponent<LoggedAction>(&log, "second");

    manager->Trigger("shared");
    EXPECT_EQ(log, std::vector<std::string>{"second"});

    firstTrigger.SetEnabled(false); // the other one held the key: it goes all the same
    log.clear();
    manager->Trigger("shared");
    EXPECT_TRUE(log.empty());
    ASSERT_EQ(telemetry->breadCrumbs.size(), 1u);
    EXPECT_EQ(telemetry->breadCrumbs[0].message, "Key: shared");
    EXPECT_EQ(telemetry->breadCrumbs[0].category, std::nullopt);
    EXPECT_EQ(telemetry->breadCrumbs[0].level, LogLevel::Info);
    ASSERT_EQ(telemetry->messages.size(), 1u);
    EXPECT_EQ(telemetry->messages[0].message, "Attempted to show trigger for key that is not registered");
    EXPECT_EQ(telemetry->messages[0].level, LogLevel::Error);

    firstTrigger.SetEnabled(true); // enabled again: reachable again
    manager->Trigger("shared");
    EXPECT_EQ(log, std::vector<std::string>{"first"});
}

TEST_F(ActionScene, AKeyedTriggerGoneWithItsObjectIsNotFired) {
    GameObject& door = Create("Door");
    YarnTrigger(door, "openDoor");
    door.AddComponent<LoggedAction>(&log, "door opens");
    door.Destroy();
    Frame();
    manager->Trigger("openDoor");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(telemetry->messages.size(), 1u);
}

TEST_F(ActionScene, ASceneUnloadTakesTheRegistryAndItsTriggersQuietly) {
    // The scene's objects go in creation order: the registry before the triggers that deregister.
    YarnTrigger(Create("Door"), "openDoor");
    app_->Scenes().Register("Empty", [](Platform::Engine::Scene&) {});
    app_->Scenes().LoadScene("Empty");
    Frame();
    EXPECT_EQ(app_->Scenes().ActiveSceneName(), "Empty");
    EXPECT_TRUE(reported.empty());
}

// --- the start trigger ---

TEST_F(ActionScene, TheStartTriggerFiresOnceWhenItFirstRuns) {
    GameObject& panel = Create("Panel");
    panel.AddComponent<Actions::Triggers::TriggerActionsOnStart>();
    panel.AddComponent<LoggedAction>(&log, "shown");
    EXPECT_TRUE(log.empty());
    Frame();
    EXPECT_EQ(log, std::vector<std::string>{"shown"});
    panel.SetActive(false);
    panel.SetActive(true);
    Frame();
    EXPECT_EQ(log, std::vector<std::string>{"shown"});
}

// --- the watering triggers ---

class FakeWateringCan final : public IWateringCanController {
public:
    Platform::Event<bool>& WateringStarted() override { return started; }
    Platform::Event<bool>& WateringEnded() override { return ended; }
    Platform::Event<bool> started;
    Platform::Event<bool> ended;
};

struct WateringRow {
    const char* name;
    bool end; // TriggerActionsOnWateringEnd, else ...Start
    bool onlyIfEnriched;
    bool startedEnriched; // WateringStarted is raised with this
    bool endedEnriched;   // then WateringEnded with this
    bool fires;
};

void PrintTo(const WateringRow& row, std::ostream* os) {
    *os << row.name;
}

const WateringRow wateringRows[] = {
    {"StartAnyWater", false, false, false, false, true},
    {"StartOnlyEnrichedNormalWater", false, true, false, false, false},
    {"StartOnlyEnrichedEnrichedWater", false, true, true, true, true},
    {"EndAnyWater", true, false, false, false, true},
    {"EndOnlyEnrichedIgnoresNormalWatering", true, true, false, false, false},
    {"EndOnlyEnrichedAfterEnrichedWatering", true, true, true, true, true},
};

class Watering : public ActionScene, public ::testing::WithParamInterface<WateringRow> {
protected:
    void SetUp() override {
        ActionScene::SetUp();
        auto scene = app_->Scenes().ActiveScene()->Container();
        scene->Bind<IWateringCanController>().FromInstance(can);
    }
    Actions::Triggers::WateringTrigger& AddTrigger(GameObject& object, bool end) {
        if (end)
            return object.AddComponent<Actions::Triggers::TriggerActionsOnWateringEnd>();
        return object.AddComponent<Actions::Triggers::TriggerActionsOnWateringStart>();
    }
    std::shared_ptr<FakeWateringCan> can = std::make_shared<FakeWateringCan>();
};

TEST_P(Watering, FiresOnItsEventForTheWaterItWaitsFor) {
    const WateringRow& row = GetParam();
    GameObject& plant = Create("Plant");
    AddTrigger(plant, row.end).onlyIfEnriched = row.onlyIfEnriched;
    plant.AddComponent<LoggedAction>(&log, "fired");

    can->started.Invoke(row.startedEnriched);
    EXPECT_EQ(log.size(), !row.end && row.fires ? 1u : 0u) << "after WateringStarted";
    can->ended.Invoke(row.endedEnriched);
    EXPECT_EQ(log.size(), row.fires ? 1u : 0u) << "after WateringEnded";
}

INSTANTIATE_TEST_SUITE_P(Rows, Watering, ::testing::ValuesIn(wateringRows),
                         [](const ::testing::TestParamInfo<WateringRow>& info) { return info.param.name; });

TEST_F(Watering, ListensOnlyWhileEnabled) {
    GameObject& plant = Create("Plant");
    auto& trigger = AddTrigger(plant, false);
    plant.AddComponent<LoggedAction>(&log, "fired");
    trigger.SetEnabled(false);
    can->started.Invoke(false);
    EXPECT_TRUE(log.empty());
    trigger.SetEnabled(true);
    can->started.Invoke(false);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(ActionScene, AWateringTriggerWithoutACanReportsItOnceAndNeverListens) {
    GameObject& plant = Create("Plant");
    auto& trigger = plant.AddComponent<Actions::Triggers::TriggerActionsOnWateringEnd>();
    EXPECT_FALSE(trigger.DidInject());
    trigger.SetEnabled(false);
    trigger.SetEnabled(true);
    ASSERT_EQ(telemetry->messages.size(), 1u);
    EXPECT_EQ(telemetry->messages[0].message, "Tried to react to watering can but failed to inject.");
    EXPECT_EQ(telemetry->messages[0].level, LogLevel::Error);
}

// --- the tap trigger ---

enum class Control { None, Interactable, NotInteractable, Disabled, Destroyed };

struct PressedRow {
    const char* name;
    Control control;
    bool allowNonInteractable;
    bool fires;
};

void PrintTo(const PressedRow& row, std::ostream* os) {
    *os << row.name;
}

const PressedRow pressedRows[] = {
    {"NoControl", Control::None, false, true},
    {"InteractableButton", Control::Interactable, false, true},
    {"NonInteractableButton", Control::NotInteractable, false, false},
    {"NonInteractableButtonAllowed", Control::NotInteractable, true, true},
    {"DisabledButton", Control::Disabled, false, false},
    {"DisabledButtonEvenWhenAllowed", Control::Disabled, true, false},
    {"ButtonDestroyedSinceCreation", Control::Destroyed, false, true},
};

class Pressed : public Platform::Engine::UI::Testing::UiTest,
                public ::testing::WithParamInterface<PressedRow> {
protected:
    std::vector<std::string> log;
};

TEST_P(Pressed, ATapFiresAsItsControlAllows) {
    const PressedRow& row = GetParam();
    GameObject& o = ImageElement("Button", {10, 10, 100, 40});
    Platform::Engine::UI::Button* button = nullptr;
    if (row.control != Control::None)
        button = &o.AddComponent<Platform::Engine::UI::Button>();
    o.AddComponent<Actions::Triggers::TriggerActionsOnPressed>().allowNonInteractable =
        row.allowNonInteractable;
    o.AddComponent<LoggedAction>(&log, "pressed");
    if (row.control == Control::NotInteractable)
        button->SetInteractable(false);
    if (row.control == Control::Disabled)
        button->SetEnabled(false);
    if (row.control == Control::Destroyed)
        o.RemoveComponent<Platform::Engine::UI::Button>();
    Frame();

    Platform::Engine::UI::Gestures::Tap(*app_, {50, 30});
    EXPECT_EQ(log.size(), row.fires ? 1u : 0u);
    Platform::Engine::UI::Gestures::Tap(*app_, {300, 300}); // beside it
    EXPECT_EQ(log.size(), row.fires ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Rows, Pressed, ::testing::ValuesIn(pressedRows),
                         [](const ::testing::TestParamInfo<PressedRow>& info) { return info.param.name; });

TEST_F(Pressed, AnInactiveButtonNeverFires) {
    GameObject& o = ImageElement("Button", {10, 10, 100, 40});
    o.AddComponent<Platform::Engine::UI::Button>();
    o.AddComponent<Actions::Triggers::TriggerActionsOnPressed>().allowNonInteractable = true;
    o.AddComponent<LoggedAction>(&log, "pressed");
    o.SetActive(false);
    Frame();
    Platform::Engine::UI::Gestures::Tap(*app_, {50, 30});
    EXPECT_TRUE(log.empty());
}

} // namespace
