/*
 * Checks the reader from both sides: one test reads good content and compares the values, and a
 * table of bad contents must each be refused with a fitting message. A new refusal needs only a
 * new row, as the one parameterised test body serves the whole table.
 */
#include "game/Dialogue/NPCDialogueReader.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

TEST(NPCDialogueReader, ReadsTextsAndChoicePoints) {
    const auto dialogue = ReadNPCDialogue(nlohmann::json::parse(R"({
        "DialogueTexts": ["<b>Hi</b>", "How are you?", "Bye"],
        "Branch": [{"DialogueIndex": 1, "BranchData": [
            {"QuestionText": "Good", "AnswerText": "Great."},
            {"QuestionText": "Tired", "AnswerText": ""}]}]})"));
    EXPECT_EQ(dialogue.DialogueTexts, (std::vector<std::string>{"<b>Hi</b>", "How are you?", "Bye"}));
    ASSERT_EQ(dialogue.Branch.size(), 1u);
    EXPECT_EQ(dialogue.Branch[0].DialogueIndex, 1);
    ASSERT_EQ(dialogue.Branch[0].BranchData.size(), 2u);
    EXPECT_EQ(dialogue.Branch[0].BranchData[1].QuestionText, "Tired");
    // An empty reply is kept as it is, while the table below has an empty question refused.
    EXPECT_EQ(dialogue.Branch[0].BranchData[1].AnswerText, "");
    EXPECT_TRUE(
        ReadNPCDialogue(nlohmann::json::parse(R"({"DialogueTexts": ["a"], "Branch": null})")).Branch.empty())
        << "no Branch means no choices";
}

// One bad content. `name` becomes part of the test's name, so it must be unique and made of
// letters and digits; `says` is a piece the message must contain.
struct NPCDialogueRefusal {
    const char* name;
    const char* json;
    const char* says;
};

class NPCDialogueRefusals : public ::testing::TestWithParam<NPCDialogueRefusal> {};

TEST_P(NPCDialogueRefusals, AreRefusedSayingWhy) {
    const auto& row = GetParam();
    // Only the reader's own exception counts as a refusal. A slip in a row's JSON makes parse
    // throw another type, which is not caught here and fails the test instead of passing as a
    // refusal.
    try {
        ReadNPCDialogue(nlohmann::json::parse(row.json));
        ADD_FAILURE() << "accepted";
    } catch (const NPCDialogueReadError& e) {
        // A search for a part, so a row can pin the full wording or just the word that matters; a
        // mismatch prints the whole message.
        EXPECT_NE(std::string(e.what()).find(row.says), std::string::npos) << e.what();
    }
}

// 4294967296 is 2 to the power 32: cut down to 32 bits it would become 0, a real step of the
// single text, so that row shows the index is not wrapped into range. In the first row, three
// texts allow 0 to 2, and the message must name both the branch and that count.
INSTANTIATE_TEST_SUITE_P(
    Content, NPCDialogueRefusals,
    ::testing::Values(NPCDialogueRefusal{"IndexNinePastThreeTexts",
                                         R"({"DialogueTexts": ["a", "b", "c"], "Branch": [{"DialogueIndex": 9,
                              "BranchData": [{"QuestionText": "q", "AnswerText": "r"}]}]})",
                                         "Branch 0: DialogueIndex is not a step of the 3 DialogueTexts"},
                      NPCDialogueRefusal{"NegativeIndex",
                                         R"({"DialogueTexts": ["a"], "Branch": [{"DialogueIndex": -1,
                              "BranchData": [{"QuestionText": "q", "AnswerText": "r"}]}]})",
                                         "DialogueIndex"},
                      NPCDialogueRefusal{"IndexBeyondTheIntegers",
                                         R"({"DialogueTexts": ["a"], "Branch": [{"DialogueIndex": 4294967296,
                              "BranchData": [{"QuestionText": "q", "AnswerText": "r"}]}]})",
                                         "DialogueIndex"},
                      NPCDialogueRefusal{"AChoiceWithoutItsQuestion",
                                         R"({"DialogueTexts": ["a"], "Branch": [{"DialogueIndex": 0,
                              "BranchData": [{"AnswerText": "r"}]}]})",
                                         "QuestionText"},
                      NPCDialogueRefusal{"AChoiceWithAnEmptyQuestion",
                                         R"({"DialogueTexts": ["a"], "Branch": [{"DialogueIndex": 0,
                              "BranchData": [{"QuestionText": "", "AnswerText": "r"}]}]})",
                                         "no QuestionText"},
                      NPCDialogueRefusal{
                          "AChoicePointWithoutChoices",
                          R"({"DialogueTexts": ["a"], "Branch": [{"DialogueIndex": 0, "BranchData": []}]})",
                          "offers no choices"},
                      NPCDialogueRefusal{"ATextThatIsNotText", R"({"DialogueTexts": ["a", 3]})", "not text"},
                      NPCDialogueRefusal{"BranchNotAList", R"({"DialogueTexts": ["a"], "Branch": {}})",
                                         "Branch is not a list"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
