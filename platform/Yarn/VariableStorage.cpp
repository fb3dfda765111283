#include "platform/Yarn/VariableStorage.h"

namespace Platform::Yarn {

void IVariableStorage::SetValue(const std::string& name, const Value& value) {
    switch (value.GetType()) {
    case Value::Type::Number:
        SetValue(name, value.AsNumber());
        break;
    case Value::Type::String:
        SetValue(name, value.AsString());
        break;
    case Value::Type::Bool:
        SetValue(name, value.AsBool());
        break;
    }
}

bool InMemoryVariableStorage::TryGetValue(const std::string& name, ValueRequest request, Value& out) const {
    auto it = values_.find(name);
    if (it == values_.end())
        return false;
    const Value& v = it->second;
    bool fits = request == ValueRequest::Any || (request == ValueRequest::Number && v.IsNumber()) ||
                (request == ValueRequest::String && v.IsString()) ||
                (request == ValueRequest::Bool && v.IsBool());
    if (!fits)
        throw DialogueError("Variable " + name + " exists, but is the wrong type");
    out = v;
    return true;
}

void InMemoryVariableStorage::SetAllVariables(const std::map<std::string, float>& floats,
                                              const std::map<std::string, std::string>& strings,
                                              const std::map<std::string, bool>& bools, bool clear) {
    if (clear)
        Clear();
    for (const auto& [k, v] : floats)
        values_[k] = v;
    for (const auto& [k, v] : strings)
        values_[k] = v;
    for (const auto& [k, v] : bools)
        values_[k] = v;
}

AllVariables InMemoryVariableStorage::GetAllVariables() const {
    AllVariables all;
    for (const auto& [k, v] : values_) {
        if (v.IsNumber())
            all.floats[k] = v.AsNumber();
        else if (v.IsString())
            all.strings[k] = v.AsString();
        else
            all.bools[k] = v.AsBool();
    }
    return all;
}

} // namespace Platform::Yarn
