#include "game/Dialogue/DialogueScripts.h"

#include "game/Dialogue/DialogueScriptsTestSupport.h"
#include "game/Multiplayer/FriendshipGarden/GardenController.h"
#include "platform/Yarn/DialogueRunner.h"

#include <gtest/gtest.h>
#include <set>

namespace Orvane::Tessary::Dialogue {
namespace {

using namespace Platform::Yarn;
using namespace Testing;

// The commands a component registers itself, read from a runner it registered them on.
std::map<std::string, std::string> RegisteredCommands() {
    std::map<std::string, std::string> commands;
    DialogueRunner runner;
    FriendshipGarden::GardenController garden;
    const auto registrations = FriendshipGarden::GardenController::AddCommands(runner, garden);
    for (const auto& name : runner.CommandNames())
        commands[name] = runner.CommandParameterTypes(name).value_or("?");
    return commands;
}

// Every command the game registers on its dialogue runner, with its parameter types in order:
// s text, i integer, f float, b bool: the components that register their own, and the rest by hand.
const std::map<std::string, std::string>& GameCommands() {
    static std::map<std::string, std::string> commands = RegisteredCommands();
    static const bool added = [] {
        commands.insert({
            {"preloadAudio", "s"},
            {"playAudio", "bs"},
            {"stopAudio", ""},
            {"focusOnCamera", "s"},
            {"resetToPrimaryCamera", ""},
            {"preloadCg", "s"},
            {"showCg", "ss"},
            {"clearCg", ""},
            {"showExclusiveHighlight", "s"},
            {"showExclusiveHighlightForDuration", "sf"},
            {"hideCurrentHighlight", ""},
            {"spawnModal", "s"},
            {"hideModal", ""},
            {"markRiviviTutorialComplete", ""},
            {"triggerActions", "s"},
            {"getUserInput", "ssss"},
            {"show", "ssi"},
            {"hide", "sbi"},
            {"characterFadeIn", "si"},
            {"fadein", "f"},
            {"fadeout", "f"},
            {"seen", ""},
            {"waitForInput", ""},
            {"sendTutorialAnalytic", "s"},
            {"applyXYOffsetToDialogue", "ff"},
            {"resetDialoguePosition", ""},
            {"showHistory", ""},
            {"hideHistory", ""},
            {"continue", ""},
            {"clearHistory", ""},
            {"goodbyeRitualComplete", ""},
            {"tutorialObjectTapped", ""},
            {"hidePreviewImage", ""},
            {"deliverletter", ""},
            {"reportFtueStartAnalytic", ""},
            {"reportFtueStepAnalytic", "i"},
            {"reportFtueEndAnalytic", ""},
            {"setExperimentGroup", "s"},
            {"startWateringFtue", ""},
            {"endWateringFtue", ""},
            {"showWaterUiPlot", "i"},
            {"closeCurrentModal", ""},
            {"linearProgression_RewardCalathea", ""},
            {"wait", "f"},
        });
        return true;
    }();
    (void)added;
    return commands;
}

// Every function a script may call, with its parameter count: the runner's own and the game's.
const std::map<std::string, size_t>& ScriptFunctions() {
    static const std::map<std::string, size_t> functions = {
        {"visited", 1}, {"visited_count", 1}, {"round", 1}, {"floor", 1}, {"ceil", 1}, {"stringLength", 1},
    };
    return functions;
}

TEST(DialogueScripts, ShippedScriptsCompileAndCallOnlyCommandsTheGameRegisters) {
    auto program = DialogueScripts::Shipped();
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(DialogueScripts::Shipped(), program); // compiled once

    // The nodes other parts of the game start by name.
    std::vector<std::string> expected = {"VuzuGivesNPCLetter", "Greenhouse_Goodbye"};
    for (int i = 1; i <= 10; ++i)
        expected.push_back("FernsTent_StoryBeat_" + std::to_string(i));
    for (const char* prefix : {"FTUE_A_", "FTUE_B_", "FTUE_Control_"})
        for (const char* step : {"Step_2", "Step_6", "Step_10", "Step_11", "Step_13", "Step_16"})
            expected.push_back(std::string(prefix) + step);
    for (const auto& node : expected)
        EXPECT_NE(program->FindNode(node), nullptr) << node;

    size_t checked = 0;
    for (const auto& [title, node] : program->nodes) {
        std::vector<const Statement*> commands;
        std::vector<const Expression*> calls;
        Collect(node.body, commands, calls);
        for (const Statement* c : commands) {
            std::vector<std::string> words = Words(c->line.text);
            ASSERT_FALSE(words.empty()) << c->position.ToString();
            auto it = GameCommands().find(words.front());
            ASSERT_NE(it, GameCommands().end()) << c->position.ToString() << ": <<" << words.front() << ">>";
            EXPECT_EQ(ArgumentProblem(*c, words, it->second), "");
            ++checked;
        }
        for (const Expression* call : calls) {
            auto it = ScriptFunctions().find(call->name);
            ASSERT_NE(it, ScriptFunctions().end()) << call->position.ToString() << ": " << call->name << "()";
            EXPECT_EQ(call->operands.size(), it->second)
                << call->position.ToString() << ": " << call->name << "()";
            ++checked;
        }
    }
    EXPECT_GT(checked, 0u);
}

TEST(DialogueScripts, TheGoodbyeNodeEndsWithTheFarewellCommand) {
    // The past-plant close-up waits for this command to begin the plant's farewell.
    DialogueRunner runner;
    runner.SetProgram(DialogueScripts::Shipped());
    std::vector<std::string> order;
    std::vector<Platform::Yarn::Registration> held;
    for (const char* name : {"fadein", "fadeout"})
        held.push_back(runner.AddCommandHandler(name, [&order, name](float) { order.push_back(name); }));
    auto held2 =
        runner.AddCommandHandler("show", [&](std::string, std::string, int32_t) { order.push_back("show"); });
    auto held3 =
        runner.AddCommandHandler("hide", [&](std::string, bool, int32_t) { order.push_back("hide"); });
    auto held4 =
        runner.AddCommandHandler("goodbyeRitualComplete", [&] { order.push_back("goodbyeRitualComplete"); });
    for (int option : {0, 1}) {
        order.clear();
        runner.SetOptionsHandler([&](const std::vector<DialogueOption>&) { runner.SelectOption(option); });
        runner.StartDialogue("Greenhouse_Goodbye");
        while (runner.IsWaitingForLine())
            runner.Continue();
        EXPECT_FALSE(runner.IsDialogueRunning());
        ASSERT_FALSE(order.empty());
        EXPECT_EQ(order.back(), "goodbyeRitualComplete") << option;
    }
}

TEST(DialogueScripts, AStoryBeatPlaysThroughWithTheGamesCommands) {
    DialogueRunner runner;
    runner.SetProgram(DialogueScripts::Shipped());
    std::vector<std::string> calls;
    auto held5 = runner.AddCommandHandler("fadein", [&](float) { calls.push_back("fadein"); });
    auto held6 = runner.AddCommandHandler("fadeout", [&](float) { calls.push_back("fadeout"); });
    auto held7 = runner.AddCommandHandler("show", [&](std::string id, std::string, int32_t pos) {
        calls.push_back("show " + id + " " + std::to_string(pos));
    });
    auto held8 = runner.AddCommandHandler(
        "hide", [&](std::string id, bool, int32_t) { calls.push_back("hide " + id); });
    std::vector<std::string> lines;
    runner.SetLineHandler([&](const LocalizedLine& l) { lines.push_back(l.characterName + "|" + l.text); });
    runner.SetOptionsHandler([&](const std::vector<DialogueOption>& options) {
        lines.push_back("options " + std::to_string(options.size()));
    });

    runner.StartDialogue("FernsTent_StoryBeat_1");
    while (runner.IsWaitingForLine())
        runner.Continue();
    ASSERT_TRUE(runner.IsWaitingForOption());
    runner.SelectOption(1);
    while (runner.IsWaitingForLine())
        runner.Continue();
    EXPECT_FALSE(runner.IsDialogueRunning());
    EXPECT_EQ(calls, (std::vector<std::string>{"fadein", "show Fern -1", "hide Fern", "fadeout"}));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front(), "Fern|Oh, a visitor! Mind the guy ropes.");
    float heard = 0;
    ASSERT_TRUE(runner.VariableStorage().TryGetValue("$ferns_beats_heard", heard));
    EXPECT_EQ(heard, 1.0f);
}

} // namespace
} // namespace Orvane::Tessary::Dialogue
