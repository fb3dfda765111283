#pragma once
// Dialogue::DialogueManager: IDialogueManager over the scene's dialogue runner and display.
//
// A start is refused, silently, while the runner reports a running dialogue or when the node is
// marked seen in the saved dialogue data (resolved when first needed). A start that fails (a node the
// scripts lack, a script that breaks before its first line) is logged as an error and ends that
// dialogue as any other ends: the display hides, waiters resume and OnCurrentDialogueComplete is
// raised; nothing is thrown to the caller. StartDialogueAsync's task
// completes when the dialogue running after the call ends: every caller waiting for one dialogue
// shares one pending completion, so all of them resume.

#include "game/Dialogue/IDialogueDisplay.h"
#include "game/Dialogue/IDialogueManager.h"
#include "game/Dialogue/ISaveData.h"
#include "platform/DI/Interfaces.h"
#include "platform/Yarn/DialogueRunner.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Orvane::Tessary::Dialogue {

class DialogueManager : public IDialogueManager,
                        public Platform::DI::Installer,
                        public std::enable_shared_from_this<DialogueManager> {
public:
    static constexpr int32_t kTopSortingOrder = 3000;
    using SaveDataResolver = std::function<std::shared_ptr<ISaveData>()>;

    // `lineHistory` is the runner's line-history event when the runner records one.
    DialogueManager(std::shared_ptr<IDialogueDisplay> displayRoot,
                    std::shared_ptr<Platform::Yarn::DialogueRunner> runner,
                    Platform::Event<const std::string&>* lineHistory = nullptr);
    ~DialogueManager() override;

    // Bindings of the project-wide context, in this order: the dialogue save data by all its
    // interfaces (single), this manager by its interfaces (from this instance), the runner (from its
    // instance), then the highlight and trigger commands' owners (single, made at once). The manager
    // must be owned by a shared_ptr.
    void InstallBindings(Platform::DI::Container& container) override;
    // Injection: the save data is resolved from the container on the first start or seen check.
    void InjectDependencies(std::shared_ptr<Platform::DI::Container> container);
    void SetSaveDataResolver(SaveDataResolver saveData) { saveDataResolver_ = std::move(saveData); }

    void OnEnable();
    void OnDisable();

    bool SeenDialogue(const std::string& dialogueKey) override;
    void StartDialogue(const std::string& dialogueKey) override;
    bool TryStartDialogue(const std::string& dialogueKey) override;
    Platform::Async::Task<void> StartDialogueAsync(const std::string& dialogueKey) override;
    void StopDialogue() override;
    Platform::Subscription OnLineAddedToHistory(std::function<void(const std::string&)> handler) override;
    using IDialogueManager::SetVariable;
    void SetVariable(const std::string& key, const std::string& value) override;
    void SetVariable(const std::string& key, float value) override;
    void SetVariable(const std::string& key, bool value) override;
    Platform::Subscription OnCurrentDialogueComplete(std::function<void()> handler) override;
    void MoveToTop() override;
    void Reset() override;

    Platform::Yarn::DialogueRunner& Runner() { return *runner_; }

private:
    ISaveData& SaveData();
    static std::string VariableKey(const std::string& key);
    // The end of a dialogue, before its listeners hear of it: hide the display, release the waiters.
    void HideAndRelease();
    void EndFailedStart(const std::string& dialogueKey, const std::string& reason, uint64_t endsBefore);

    std::shared_ptr<IDialogueDisplay> displayRoot_;
    std::shared_ptr<Platform::Yarn::DialogueRunner> runner_;
    Platform::Event<const std::string&>* lineHistorySource_;
    bool hasCanvas_ = false;
    int32_t initialSortingOrder_ = 0;
    SaveDataResolver saveDataResolver_;
    std::shared_ptr<ISaveData> saveData_;
    std::optional<Platform::Async::CompletionSource<void>> completionSource_;

    Platform::Event<const std::string&> lineAddedToHistory_;
    Platform::Event<> currentDialogueComplete_;
    Platform::SubscriptionBag enabledSubscriptions_;
    bool enabled_ = false;
    uint64_t dialogueEnds_ = 0; // ends seen, so that a failed start is ended once
};

} // namespace Orvane::Tessary::Dialogue
