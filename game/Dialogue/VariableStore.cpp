#include "game/Dialogue/VariableStore.h"

#include "game/Dialogue/Errors.h"
#include "platform/Core/JsonInput.h"

#include <cctype>

namespace Orvane::Tessary::Dialogue {

using Platform::Yarn::Value;
using Platform::Yarn::ValueRequest;

namespace {
std::string Lower(std::string s) {
    for (auto& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

VariableStore::VariableStore(std::vector<DiskVariable> diskVariables, std::shared_ptr<ISaveData> saveData,
                             std::shared_ptr<SaveSystem::ISaveSystem> saveSystem,
                             std::shared_ptr<IDialogueManager> dialogueManager,
                             std::shared_ptr<Telemetry::IBackend> telemetry)
    : diskVariables_(std::move(diskVariables)), saveData_(std::move(saveData)),
      dialogueManager_(std::move(dialogueManager)), telemetry_(std::move(telemetry)),
      alive_(std::make_shared<VariableStore*>(this)) {
    Clear();
    for (const auto& v : diskVariables_)
        diskVariablesHash_.insert(Lower(v.variableName));
    if (saveSystem) {
        std::weak_ptr<VariableStore*> weak = alive_;
        saveSystem->OnLocalLoadReadyOrNow([weak] {
            if (auto self = weak.lock())
                (*self)->LoadSavedVariables();
        });
    }
}

VariableStore::~VariableStore() = default;

void VariableStore::OnEnable() {
    auto manager = dialogueManager_.lock();
    if (!manager || dialogueComplete_.IsActive())
        return;
    dialogueComplete_ = manager->OnCurrentDialogueComplete([this] { PersistModified(); });
}

void VariableStore::OnDisable() {
    dialogueComplete_.Reset();
}

std::string VariableStore::ConvertName(const std::string& varName) {
    if (varName.empty() || varName.front() != '$')
        throw ArgumentException(
            varName +
            " is not a valid variable name: Variable names must start with a '$'. (Did you mean "
            "to use '$" +
            varName + "'?)");
    return Lower(varName.substr(1));
}

void VariableStore::NoteSet(const std::string& name) {
    variableNames_.insert(name);
    if (diskVariablesHash_.count(name))
        modifiedDiskVariables_.insert(name);
}

void VariableStore::SetValue(const std::string& varName, const std::string& value) {
    std::string name = ConvertName(varName);
    NoteSet(name);
    stringsInMemory_[name] = value;
}

void VariableStore::SetValue(const std::string& varName, float value) {
    std::string name = ConvertName(varName);
    NoteSet(name);
    floatsInMemory_[name] = value;
}

void VariableStore::SetValue(const std::string& varName, bool value) {
    std::string name = ConvertName(varName);
    NoteSet(name);
    boolsInMemory_[name] = value;
}

bool VariableStore::TryGetValue(const std::string& varName, ValueRequest request, Value& out) const {
    std::string name = ConvertName(varName);
    if (!variableNames_.count(name))
        return false;
    bool any = request == ValueRequest::Any;
    if (any || request == ValueRequest::Bool) {
        if (auto it = boolsInMemory_.find(name); it != boolsInMemory_.end()) {
            out = it->second;
            return true;
        }
    }
    if (any || request == ValueRequest::Number) {
        if (auto it = floatsInMemory_.find(name); it != floatsInMemory_.end()) {
            out = it->second;
            return true;
        }
    }
    if (any || request == ValueRequest::String) {
        if (auto it = stringsInMemory_.find(name); it != stringsInMemory_.end()) {
            out = it->second;
            return true;
        }
    }
    throw InvalidCastException("Variable " + varName + " exists, but is the wrong type");
}

void VariableStore::Clear() {
    variableNames_.clear();
    floatsInMemory_.clear();
    boolsInMemory_.clear();
    stringsInMemory_.clear();
}

bool VariableStore::Contains(const std::string& variableName) const {
    return variableNames_.count(ConvertName(variableName)) != 0;
}

void VariableStore::SetAllVariables(const std::map<std::string, float>& floats,
                                    const std::map<std::string, std::string>& strings,
                                    const std::map<std::string, bool>& bools, bool clear) {
    if (clear)
        Clear();
    for (const auto& [varName, value] : floats) {
        std::string name = ConvertName(varName);
        variableNames_.insert(name);
        floatsInMemory_[name] = value;
    }
    for (const auto& [varName, value] : strings) {
        std::string name = ConvertName(varName);
        variableNames_.insert(name);
        stringsInMemory_[name] = value;
    }
    for (const auto& [varName, value] : bools) {
        std::string name = ConvertName(varName);
        variableNames_.insert(name);
        boolsInMemory_[name] = value;
    }
}

Platform::Yarn::AllVariables VariableStore::GetAllVariables() const {
    Platform::Yarn::AllVariables all;
    for (const auto& [name, value] : floatsInMemory_)
        all.floats["$" + name] = value;
    for (const auto& [name, value] : stringsInMemory_)
        all.strings["$" + name] = value;
    for (const auto& [name, value] : boolsInMemory_)
        all.bools["$" + name] = value;
    return all;
}

void VariableStore::LoadSavedVariables() {
    if (!saveData_)
        return;
    for (const auto& [name, value] : saveData_->Variables()) {
        if (!diskVariablesHash_.count(name)) {
            if (telemetry_)
                telemetry_->LogMessage("Save data contains variable " + name + " that's not in list...",
                                       Telemetry::LogLevel::Info);
            continue;
        }
        // Loading adds; a value set before the load was ready is newer and stays. Either way the
        // rest of the saved variables still load.
        bool known = true;
        if (value.is_boolean())
            boolsInMemory_.emplace(name, value.get<bool>());
        else if (value.is_string())
            stringsInMemory_.emplace(name, value.get<std::string>());
        else if (auto number = value.is_number() ? Platform::JsonInput::FloatNumber(value) : std::nullopt)
            floatsInMemory_.emplace(name, *number); // a number beyond the float range is not a float
        else
            known = false;
        if (!known) {
            if (telemetry_)
                telemetry_->LogMessage("Unknown type for variable " + name, Telemetry::LogLevel::Error);
            continue;
        }
        variableNames_.insert(name);
    }
}

void VariableStore::PersistModified() {
    if (!saveData_)
        return;
    for (const auto& name : modifiedDiskVariables_) {
        try {
            if (auto b = boolsInMemory_.find(name); b != boolsInMemory_.end())
                saveData_->UpdateVariable(name, b->second);
            else if (auto s = stringsInMemory_.find(name); s != stringsInMemory_.end())
                saveData_->UpdateVariable(name, s->second);
            else if (auto f = floatsInMemory_.find(name); f != floatsInMemory_.end())
                saveData_->UpdateVariable(name, f->second);
        } catch (const InvalidCastException&) {
            // One variable saved under another type must not keep the others from being saved.
            if (telemetry_)
                telemetry_->LogException(std::current_exception());
        }
    }
}

} // namespace Orvane::Tessary::Dialogue
