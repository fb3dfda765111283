#pragma once
// Dialogue::IDialogueManager: the game's one entry point for scripted dialogue. Starts nodes by
// name (refused while a dialogue runs or for a node marked seen), reports the end of every
// dialogue and the lines that leave the screen, sets dialogue variables, and lifts the dialogue
// above modal screens and back.

#include "platform/Async/Task.h"
#include "platform/Core/Event.h"

#include <functional>
#include <string>

namespace Orvane::Tessary::Dialogue {

class IDialogueManager {
public:
    virtual ~IDialogueManager() = default;

    virtual bool SeenDialogue(const std::string& dialogueKey) = 0;
    virtual void StartDialogue(const std::string& dialogueKey) = 0;
    // Starts the node and answers whether it started: false while a dialogue runs, for a node marked
    // seen, and for a node the scripts lack (reported on the console; nothing shows). Node names from
    // the configuration come here, so it never throws for a name.
    virtual bool TryStartDialogue(const std::string& dialogueKey) = 0;
    // Completes when the dialogue that runs after the call ends; at once when nothing runs.
    virtual Platform::Async::Task<void> StartDialogueAsync(const std::string& dialogueKey) = 0;
    virtual void StopDialogue() = 0;
    [[nodiscard]] virtual Platform::Subscription
    OnLineAddedToHistory(std::function<void(const std::string&)> handler) = 0;
    virtual void SetVariable(const std::string& key, const std::string& value) = 0;
    virtual void SetVariable(const std::string& key, float value) = 0;
    virtual void SetVariable(const std::string& key, bool value) = 0;
    void SetVariable(const std::string& key, const char* value) { SetVariable(key, std::string(value)); }
    [[nodiscard]] virtual Platform::Subscription OnCurrentDialogueComplete(std::function<void()> handler) = 0;
    virtual void MoveToTop() = 0;
    virtual void Reset() = 0;
};

} // namespace Orvane::Tessary::Dialogue
