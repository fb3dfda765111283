#include "game/Dialogue/DialogueScripts.h"
#include "game/Tutorial/TutorialBottomUIManager.h"
#include "game/Tutorial/TutorialSteps.h"
#include "platform/Yarn/Program.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Platform::Yarn::Block;
using Platform::Yarn::Statement;

// How many "tutorialObjectTapped" commands a node runs on its way through, branches included.
int Advances(const Block& block) {
    int count = 0;
    for (const auto& s : block) {
        if (s->kind == Statement::Kind::Command &&
            s->line.text.rfind(TutorialBottomUIManager::tutorialObjectTappedCommand, 0) == 0)
            ++count;
        for (const auto& option : s->options)
            count += Advances(option.body);
        for (const auto& branch : s->branches)
            count += Advances(branch.body);
    }
    return count;
}

// The shipped tutorial nodes against the step table: every node step has its node in each variant, a
// node moves the tutorial on at most once, and a node that moves it on never leads straight into a
// step that starts another node inside its own display (that start would be refused while the first
// node still runs).
TEST(TutorialDialogue, ShippedNodesAdvanceOnceAndNeverStraightIntoAnotherNode) {
    auto program = Orvane::Tessary::Dialogue::DialogueScripts::Shipped();
    ASSERT_NE(program, nullptr);
    for (uint32_t group : {0u, 1u, 2u}) {
        const std::string prefix = Tutorial::TutorialDialogueNodePrefix(group);
        for (int step = Tutorial::FirstStep; step <= Tutorial::LastStep; ++step) {
            const std::string title = Tutorial::TutorialDialogueNode(prefix, step);
            const auto* node = program->FindNode(title);
            if (!Tutorial::TutorialStepHasDialogueNode(step)) {
                EXPECT_EQ(node, nullptr) << title << " is never started";
                continue;
            }
            ASSERT_NE(node, nullptr) << title;
            const int advances = Advances(node->body);
            EXPECT_LE(advances, 1) << title;
            if (advances > 0) {
                EXPECT_FALSE(Tutorial::TutorialStepNodeStartsAtOnce(step + 1))
                    << title << " ends by advancing into step " << step + 1
                    << ", which starts a node at once";
            }
        }
    }
}

} // namespace
