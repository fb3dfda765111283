#pragma once
// Dialogue::VariableStore: the dialogue runner's variable storage. Every variable lives in memory
// for the scene; the disk variables (a list set with the scene) are restored from the saved
// dialogue data once the save system's local load is done, and written back to it at the end of
// every dialogue once they were set.
//
// Names are given with their leading "$" and kept lower-cased without it; one name may hold a
// number, a text and a bool at once. A typed read prefers the bool, then the number, then the text.

#include "game/Dialogue/IDialogueManager.h"
#include "game/Dialogue/ISaveData.h"
#include "game/SaveSystem/ISaveSystem.h"
#include "game/Telemetry/IBackend.h"
#include "platform/Yarn/VariableStorage.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Orvane::Tessary::Dialogue {

struct DiskVariable {
    std::string variableName; // without the leading "$"
    std::string notes;        // an editor remark
};

class VariableStore : public Platform::Yarn::IVariableStorage {
public:
    VariableStore(std::vector<DiskVariable> diskVariables, std::shared_ptr<ISaveData> saveData,
                  std::shared_ptr<SaveSystem::ISaveSystem> saveSystem,
                  std::shared_ptr<IDialogueManager> dialogueManager,
                  std::shared_ptr<Telemetry::IBackend> telemetry);
    ~VariableStore() override;

    // While enabled, the disk variables set since creation are offered to the save data at the end
    // of every dialogue.
    void OnEnable();
    void OnDisable();

    using Platform::Yarn::IVariableStorage::SetValue;
    using Platform::Yarn::IVariableStorage::TryGetValue;
    void SetValue(const std::string& varName, const std::string& value) override;
    void SetValue(const std::string& varName, float value) override;
    void SetValue(const std::string& varName, bool value) override;
    bool TryGetValue(const std::string& varName, Platform::Yarn::ValueRequest request,
                     Platform::Yarn::Value& out) const override;
    void Clear() override;
    bool Contains(const std::string& variableName) const override;
    void SetAllVariables(const std::map<std::string, float>& floats,
                         const std::map<std::string, std::string>& strings,
                         const std::map<std::string, bool>& bools, bool clear = true) override;
    Platform::Yarn::AllVariables GetAllVariables() const override;

    // "$Name" -> "name"; any other name throws ArgumentException.
    static std::string ConvertName(const std::string& varName);

    const std::set<std::string>& ModifiedDiskVariables() const { return modifiedDiskVariables_; }

private:
    void LoadSavedVariables();
    void PersistModified();
    void NoteSet(const std::string& name);

    std::vector<DiskVariable> diskVariables_;
    std::set<std::string> diskVariablesHash_;
    std::set<std::string> modifiedDiskVariables_;
    std::set<std::string> variableNames_;
    std::map<std::string, float> floatsInMemory_;
    std::map<std::string, bool> boolsInMemory_;
    std::map<std::string, std::string> stringsInMemory_;

    std::shared_ptr<ISaveData> saveData_;
    // Not owned: the manager owns the runner, which owns this store.
    std::weak_ptr<IDialogueManager> dialogueManager_;
    std::shared_ptr<Telemetry::IBackend> telemetry_;
    Platform::Subscription dialogueComplete_;
    std::shared_ptr<VariableStore*> alive_;
};

} // namespace Orvane::Tessary::Dialogue
