/*
 * Turns a parsed JSON object into dialogue content and throws at the first value it cannot accept.
 * The texts are read first, because a choice point's step is checked against the number of texts
 * already read. A caller gets either a complete dialogue or an exception, so half-read content
 * never leaves here.
 */
#include "game/Dialogue/NPCDialogueReader.h"

#include "platform/Core/JsonInput.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

[[noreturn]] void Refuse(const std::string& what) {
    throw NPCDialogueReadError(what);
}

// An absent member and a null one both give nullptr, so either reads as no list; another kind of
// value throws. The pointer leads into `object` and is good only while that lives.
const Json* ListMember(const Json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    if (!it->is_array())
        Refuse(where + key + " is not a list");
    return &*it;
}

std::string TextMember(const Json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        Refuse(where + key + " is missing or not text");
    return it->get<std::string>();
}

} // namespace

NPCDialogueSO ReadNPCDialogue(const Json& object) {
    if (!object.is_object())
        Refuse("the dialogue is not an object");
    NPCDialogueSO dialogue;
    if (const Json* texts = ListMember(object, "DialogueTexts", ""))
        for (const Json& text : *texts) {
            if (!text.is_string())
                Refuse("a DialogueTexts entry is not text");
            dialogue.DialogueTexts.push_back(text.get<std::string>());
        }
    const Json* branch = ListMember(object, "Branch", "");
    if (!branch)
        return dialogue;
    for (size_t i = 0; i < branch->size(); ++i) {
        const Json& point = (*branch)[i];
        const std::string where = "Branch " + std::to_string(i) + ": ";
        if (!point.is_object())
            Refuse(where + "is not an object");
        const auto index = Platform::JsonInput::WholeNumberField<int>(point, "DialogueIndex");
        // With three texts, steps 0 to 2 pass and 3 is refused; without texts, no step passes.
        if (!index || *index < 0 || static_cast<size_t>(*index) >= dialogue.DialogueTexts.size())
            Refuse(where + "DialogueIndex is not a step of the " +
                   std::to_string(dialogue.DialogueTexts.size()) + " DialogueTexts");
        NPCDialogueBranchSO read{*index, {}};
        if (const Json* choices = ListMember(point, "BranchData", where))
            for (const Json& choice : *choices) {
                if (!choice.is_object())
                    Refuse(where + "a choice is not an object");
                NPCDialogueNodeSO node{TextMember(choice, "QuestionText", where),
                                       TextMember(choice, "AnswerText", where)};
                // Only the question must have words; an empty AnswerText is accepted.
                if (node.QuestionText.empty())
                    Refuse(where + "a choice has no QuestionText");
                read.BranchData.push_back(std::move(node));
            }
        // A missing, null or empty BranchData ends here alike, since the loop then adds nothing.
        if (read.BranchData.empty())
            Refuse(where + "offers no choices");
        dialogue.Branch.push_back(std::move(read));
    }
    return dialogue;
}
