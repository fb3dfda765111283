#include "game/Dialogue/DialogueScripts.h"

#include "platform/Yarn/DialogueRunner.h"

#include <gtest/gtest.h>
#include <set>

namespace Orvane::Tessary::Dialogue {
namespace {

using namespace Platform::Yarn;

// Every command the game registers on its dialogue runner, with its parameter count.
const std::map<std::string, size_t>& GameCommands() {
    static const std::map<std::string, size_t> commands = {{"preloadAudio", 1},
                                                           {"playAudio", 2},
                                                           {"stopAudio", 0},
                                                           {"focusOnCamera", 1},
                                                           {"resetToPrimaryCamera", 0},
                                                           {"preloadCg", 1},
                                                           {"showCg", 2},
                                                           {"clearCg", 0},
                                                           {"showExclusiveHighlight", 1},
                                                           {"showExclusiveHighlightForDuration", 2},
                                                           {"hideCurrentHighlight", 0},
                                                           {"spawnModal", 1},
                                                           {"hideModal", 0},
                                                           {"markRiviviTutorialComplete", 0},
                                                           {"triggerActions", 1},
                                                           {"getUserInput", 4},
                                                           {"show", 3},
                                                           {"hide", 3},
                                                           {"characterFadeIn", 2},
                                                           {"fadein", 1},
                                                           {"fadeout", 1},
                                                           {"seen", 0},
                                                           {"waitForInput", 0},
                                                           {"sendTutorialAnalytic", 1},
                                                           {"applyXYOffsetToDialogue", 2},
                                                           {"resetDialoguePosition", 0},
                                                           {"showHistory", 0},
                                                           {"hideHistory", 0},
                                                           {"continue", 0},
                                                           {"clearHistory", 0},
                                                           {"goodbyeRitualComplete", 0},
                                                           {"tutorialObjectTapped", 0},
                                                           {"hidePreviewImage", 0},
                                                           {"deliverletter", 0},
                                                           {"runSocialFirstTimeSetup", 2},
                                                           {"setSignboard", 1},
                                                           {"showDevLetter", 0},
                                                           {"friendshipGardenCinematicMode", 1},
                                                           {"reportFtueStartAnalytic", 0},
                                                           {"reportFtueStepAnalytic", 1},
                                                           {"reportFtueEndAnalytic", 0},
                                                           {"setExperimentGroup", 1},
                                                           {"startWateringFtue", 0},
                                                           {"endWateringFtue", 0},
                                                           {"showWaterUiPlot", 1},
                                                           {"closeCurrentModal", 0},
                                                           {"linearProgression_RewardCalathea", 0},
                                                           {"wait", 1}};
    return commands;
}

void CollectCommands(const Block& block, std::vector<const Statement*>& out) {
    for (const auto& s : block) {
        if (s->kind == Statement::Kind::Command)
            out.push_back(s.get());
        for (const auto& o : s->options)
            CollectCommands(o.body, out);
        for (const auto& b : s->branches)
            CollectCommands(b.body, out);
    }
}

TEST(DialogueScripts, ShippedScriptsCompileAndCallOnlyCommandsTheGameRegisters) {
    auto program = DialogueScripts::Shipped();
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(DialogueScripts::Shipped(), program); // compiled once

    // The nodes other parts of the game start by name.
    std::vector<std::string> expected = {"VuzuGivesNPCLetter"};
    for (int i = 1; i <= 10; ++i)
        expected.push_back("FernsTent_StoryBeat_" + std::to_string(i));
    for (const char* prefix : {"FTUE_A_", "FTUE_B_", "FTUE_Control_"})
        for (const char* step : {"Step_2", "Step_6", "Step_10", "Step_11", "Step_13", "Step_16"})
            expected.push_back(std::string(prefix) + step);
    for (const auto& node : expected)
        EXPECT_NE(program->FindNode(node), nullptr) << node;

    for (const auto& [title, node] : program->nodes) {
        std::vector<const Statement*> commands;
        CollectCommands(node.body, commands);
        for (const Statement* c : commands) {
            std::string text = c->line.text;
            std::string name = text.substr(0, text.find(' '));
            auto it = GameCommands().find(name);
            ASSERT_NE(it, GameCommands().end()) << c->position.ToString() << ": <<" << name << ">>";
            // Arguments, with double quotes keeping spaces together (a substitution is one word).
            size_t count = 0;
            bool quoted = false, inWord = false;
            for (char ch : text.substr(name.size())) {
                if (ch == '"')
                    quoted = !quoted;
                bool space = (ch == ' ') && !quoted;
                if (!space && !inWord)
                    ++count;
                inWord = !space;
            }
            EXPECT_EQ(count, it->second) << c->position.ToString() << ": <<" << text << ">>";
        }
    }
}

TEST(DialogueScripts, AStoryBeatPlaysThroughWithTheGamesCommands) {
    DialogueRunner runner;
    runner.SetProgram(DialogueScripts::Shipped());
    std::vector<std::string> calls;
    runner.AddCommandHandler("fadein", [&](float) { calls.push_back("fadein"); });
    runner.AddCommandHandler("fadeout", [&](float) { calls.push_back("fadeout"); });
    runner.AddCommandHandler("show", [&](std::string id, std::string, int32_t pos) {
        calls.push_back("show " + id + " " + std::to_string(pos));
    });
    runner.AddCommandHandler("hide", [&](std::string id, bool, int32_t) { calls.push_back("hide " + id); });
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
