#include "game/Dialogue/DialogueManager.h"

#include "game/Dialogue/Commands/HighlightController.h"
#include "game/Dialogue/Commands/TriggerController.h"

#include "game/Dialogue/SaveDataV1.h"
#include "platform/Core/Console.h"
#include "platform/DI/Container.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Orvane::Tessary::Dialogue {

DialogueManager::DialogueManager(std::shared_ptr<IDialogueDisplay> displayRoot,
                                 std::shared_ptr<Platform::Yarn::DialogueRunner> runner,
                                 Platform::Event<const std::string&>* lineHistory)
    : displayRoot_(std::move(displayRoot)), runner_(std::move(runner)), lineHistorySource_(lineHistory) {
    if (!displayRoot_ || !runner_)
        throw std::invalid_argument("DialogueManager needs a display root and a runner");
    displayRoot_->SetActive(false);
    if (displayRoot_->HasCanvas()) {
        hasCanvas_ = true;
        initialSortingOrder_ = displayRoot_->SortingOrder();
    }
}

DialogueManager::~DialogueManager() = default;

void DialogueManager::InstallBindings(Platform::DI::Container& container) {
    container
        .Bind<SaveDataV1, ISaveData, SaveSystem::ISaveSystemData, SaveSystem::IMigratesFromClassicData,
              SaveSystem::Storage::ISyncedData>()
        .To<SaveDataV1>();
    container.Bind<IDialogueManager, DialogueManager>().FromInstance(shared_from_this());
    container.Bind<Platform::Yarn::DialogueRunner>().FromInstance(runner_);
    // The plain command objects, made at once so that their commands are there from the start.
    container.Bind<Commands::HighlightController>().AsSingle().NonLazy();
    container.Bind<Commands::TriggerController>().AsSingle().NonLazy();
}

void DialogueManager::InjectDependencies(std::shared_ptr<Platform::DI::Container> container) {
    std::weak_ptr<Platform::DI::Container> weak = container;
    saveDataResolver_ = [weak]() -> std::shared_ptr<ISaveData> {
        auto c = weak.lock();
        return c ? c->Resolve<ISaveData>() : nullptr;
    };
}

void DialogueManager::OnEnable() {
    if (enabled_)
        return;
    enabled_ = true;
    // Hide first, then tell the listeners.
    enabledSubscriptions_ += runner_->OnDialogueComplete.Add([this] { HideAndRelease(); });
    if (lineHistorySource_)
        enabledSubscriptions_ +=
            lineHistorySource_->Add([this](const std::string& text) { lineAddedToHistory_.Invoke(text); });
    enabledSubscriptions_ += runner_->OnDialogueComplete.Add([this] { currentDialogueComplete_.Invoke(); });
}

void DialogueManager::HideAndRelease() {
    ++dialogueEnds_;
    displayRoot_->SetActive(false);
    if (completionSource_)
        completionSource_->TrySetResult();
}

void DialogueManager::OnDisable() {
    enabledSubscriptions_.Clear();
    enabled_ = false;
}

ISaveData& DialogueManager::SaveData() {
    if (!saveData_) {
        if (saveDataResolver_)
            saveData_ = saveDataResolver_();
        if (!saveData_)
            throw std::logic_error("DialogueManager has no dialogue save data");
    }
    return *saveData_;
}

bool DialogueManager::SeenDialogue(const std::string& dialogueKey) {
    return SaveData().WasNodeSeen(dialogueKey);
}

void DialogueManager::StartDialogue(const std::string& dialogueKey) {
    if (runner_->IsDialogueRunning())
        return;
    if (SaveData().WasNodeSeen(dialogueKey))
        return;
    displayRoot_->SetActive(true);
    const uint64_t endsBefore = dialogueEnds_;
    try {
        runner_->StartDialogue(dialogueKey);
    } catch (const std::exception& e) {
        EndFailedStart(dialogueKey, e.what(), endsBefore);
    } catch (...) {
        EndFailedStart(dialogueKey, "an unknown failure", endsBefore);
    }
}

bool DialogueManager::TryStartDialogue(const std::string& dialogueKey) {
    if (runner_->IsDialogueRunning() || SaveData().WasNodeSeen(dialogueKey))
        return false;
    if (!runner_->NodeExists(dialogueKey)) {
        Platform::Core::Console::Error("Dialogue: there is no node \"" + dialogueKey + "\" to start");
        return false;
    }
    StartDialogue(dialogueKey);
    return runner_->IsDialogueRunning();
}

void DialogueManager::EndFailedStart(const std::string& dialogueKey, const std::string& reason,
                                     uint64_t endsBefore) {
    Platform::Core::Console::Error("Dialogue: \"" + dialogueKey + "\" could not run (" + reason +
                                   "); it ends here");
    if (runner_->IsDialogueRunning()) {
        runner_->Stop(); // its end reaches the listeners through the runner
        return;
    }
    if (dialogueEnds_ != endsBefore)
        return; // the runner ended it already
    // Nothing ran (an unknown node, say): it ends as every dialogue does, so that no one waits for it.
    if (!enabled_) {
        displayRoot_->SetActive(false);
        return;
    }
    HideAndRelease();
    currentDialogueComplete_.Invoke();
}

Platform::Async::Task<void> DialogueManager::StartDialogueAsync(const std::string& dialogueKey) {
    StartDialogue(dialogueKey);
    if (!runner_->IsDialogueRunning())
        return Platform::Async::Task<void>::CompletedTask();
    // A completion still pending belongs to the dialogue that runs now: share it, so that every
    // caller waiting for this dialogue resumes when it ends.
    if (!completionSource_ || completionSource_->IsCompleted())
        completionSource_.emplace();
    return completionSource_->Task();
}

void DialogueManager::StopDialogue() {
    if (!runner_->IsDialogueRunning())
        return;
    displayRoot_->SetActive(false);
    runner_->Stop();
}

Platform::Subscription
DialogueManager::OnLineAddedToHistory(std::function<void(const std::string&)> handler) {
    return lineAddedToHistory_.Add(std::move(handler));
}

Platform::Subscription DialogueManager::OnCurrentDialogueComplete(std::function<void()> handler) {
    return currentDialogueComplete_.Add(std::move(handler));
}

std::string DialogueManager::VariableKey(const std::string& key) {
    return !key.empty() && key.front() == '$' ? key : "$" + key;
}

void DialogueManager::SetVariable(const std::string& key, const std::string& value) {
    runner_->VariableStorage().SetValue(VariableKey(key), value);
}

void DialogueManager::SetVariable(const std::string& key, float value) {
    runner_->VariableStorage().SetValue(VariableKey(key), value);
}

void DialogueManager::SetVariable(const std::string& key, bool value) {
    runner_->VariableStorage().SetValue(VariableKey(key), value);
}

void DialogueManager::MoveToTop() {
    if (!hasCanvas_)
        throw std::logic_error("The dialogue display has no canvas to move");
    displayRoot_->SetSortingOrder(kTopSortingOrder);
}

void DialogueManager::Reset() {
    if (!hasCanvas_)
        throw std::logic_error("The dialogue display has no canvas to reset");
    displayRoot_->SetSortingOrder(initialSortingOrder_);
}

} // namespace Orvane::Tessary::Dialogue
