#pragma once
// IVariableStorage: where a DialogueRunner keeps dialogue variables; replaceable by the game.
// InMemoryVariableStorage: the plain default, names kept exactly as given.
//
// Names carry their leading "$" in every call. TryGetValue asks for one type, or for any
// (ValueRequest::Any); the typed helpers read into a float, a std::string, a bool or a Value.

#include "platform/Yarn/Value.h"

#include <map>
#include <string>
#include <type_traits>

namespace Platform::Yarn {

enum class ValueRequest { Any, Number, String, Bool };

struct AllVariables {
    std::map<std::string, float> floats;
    std::map<std::string, std::string> strings;
    std::map<std::string, bool> bools;
};

class IVariableStorage {
public:
    virtual ~IVariableStorage() = default;

    virtual void SetValue(const std::string& name, const std::string& value) = 0;
    virtual void SetValue(const std::string& name, float value) = 0;
    virtual void SetValue(const std::string& name, bool value) = 0;
    void SetValue(const std::string& name, const char* value) { SetValue(name, std::string(value)); }
    void SetValue(const std::string& name, const Value& value);

    // False when the variable is not set. May throw when it is set with a value of another type.
    virtual bool TryGetValue(const std::string& name, ValueRequest request, Value& out) const = 0;

    template <typename T>
    bool TryGetValue(const std::string& name, T& out) const {
        Value v;
        if constexpr (std::is_same_v<T, Value>) {
            return TryGetValue(name, ValueRequest::Any, out);
        } else if constexpr (std::is_same_v<T, float>) {
            if (!TryGetValue(name, ValueRequest::Number, v))
                return false;
            out = v.AsNumber();
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!TryGetValue(name, ValueRequest::String, v))
                return false;
            out = v.AsString();
        } else {
            static_assert(std::is_same_v<T, bool>, "variables are floats, texts or bools");
            if (!TryGetValue(name, ValueRequest::Bool, v))
                return false;
            out = v.AsBool();
        }
        return true;
    }

    virtual void Clear() = 0;
    virtual bool Contains(const std::string& name) const = 0;
    virtual void SetAllVariables(const std::map<std::string, float>& floats,
                                 const std::map<std::string, std::string>& strings,
                                 const std::map<std::string, bool>& bools, bool clear = true) = 0;
    virtual AllVariables GetAllVariables() const = 0;
};

class InMemoryVariableStorage : public IVariableStorage {
public:
    using IVariableStorage::SetValue;
    using IVariableStorage::TryGetValue;

    void SetValue(const std::string& name, const std::string& value) override { values_[name] = value; }
    void SetValue(const std::string& name, float value) override { values_[name] = value; }
    void SetValue(const std::string& name, bool value) override { values_[name] = value; }
    bool TryGetValue(const std::string& name, ValueRequest request, Value& out) const override;
    void Clear() override { values_.clear(); }
    bool Contains(const std::string& name) const override { return values_.count(name) != 0; }
    void SetAllVariables(const std::map<std::string, float>& floats,
                         const std::map<std::string, std::string>& strings,
                         const std::map<std::string, bool>& bools, bool clear = true) override;
    AllVariables GetAllVariables() const override;

private:
    std::map<std::string, Value> values_;
};

} // namespace Platform::Yarn
