#pragma once
// RecordingDialogueManager (tests): an IDialogueManager that runs nothing and records the nodes it was
// asked to start; the node named `seen` reports itself seen, and starting the node named `failing`
// ends that dialogue at once, as a start that cannot run does.

#include "game/Dialogue/IDialogueManager.h"
#include "platform/Core/Event.h"

#include <string>
#include <vector>

namespace Orvane::Tessary::Dialogue::Testing {

class RecordingDialogueManager final : public IDialogueManager {
public:
    bool SeenDialogue(const std::string& key) override { return !seen.empty() && key == seen; }
    void StartDialogue(const std::string& key) override {
        started.push_back(key);
        if (!failing.empty() && key == failing)
            ended.Invoke();
    }
    // Refused while `running` is set, for the seen node and for a name in `missing`.
    bool TryStartDialogue(const std::string& key) override {
        if (running || SeenDialogue(key) || (!missing.empty() && key == missing))
            return false;
        StartDialogue(key);
        return true;
    }
    Platform::Async::Task<void> StartDialogueAsync(const std::string& key) override {
        StartDialogue(key);
        co_return;
    }
    void StopDialogue() override {}
    Platform::Subscription OnLineAddedToHistory(std::function<void(const std::string&)>) override {
        return {};
    }
    using IDialogueManager::SetVariable;
    void SetVariable(const std::string&, const std::string&) override {}
    void SetVariable(const std::string&, float) override {}
    void SetVariable(const std::string&, bool) override {}
    Platform::Subscription OnCurrentDialogueComplete(std::function<void()> handler) override {
        return ended.Add(std::move(handler));
    }
    void MoveToTop() override {}
    void Reset() override {}

    std::string seen;
    std::string failing;
    std::string missing;
    bool running = false;
    std::vector<std::string> started;
    Platform::Event<> ended;
};

} // namespace Orvane::Tessary::Dialogue::Testing
