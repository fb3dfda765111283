#pragma once
// Value objects: named variables kept as data assets. Each has a default set by the designer and a
// run-time value that code and scene bindings read and change; every change is announced. The run-time
// value goes back to the default whenever the asset is loaded and is never saved.
//
//   ValueObjectBase   ValueChanged (no arguments)
//   ValueObject<T>    DefaultValue, RuntimeValue, SetTo, ResetToDefault, ValueChangedTo(T), ToString
//   BoolObject, IntObject (optional minimum), FloatObject, StringObject, SceneObjectObject, EventObject

#include "platform/Core/Event.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Ref.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

namespace Orvane::Tessary::ValueObjects {

class ValueObjectBase {
public:
    virtual ~ValueObjectBase() = default;
    ValueObjectBase() = default;
    ValueObjectBase(const ValueObjectBase&) = delete;
    ValueObjectBase& operator=(const ValueObjectBase&) = delete;

    // Raised after every change, after ValueChangedTo.
    Platform::Event<> ValueChanged;

    void CallValueChanged() {
        if (!ValueChanged.Empty())
            ValueChanged.Invoke();
    }
};

namespace Detail {
template <typename T>
std::string ValueText(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        char buf[64];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
        return std::string(buf, ec == std::errc() ? end : buf);
    } else if constexpr (std::is_convertible_v<T, std::string>) {
        return value;
    } else {
        return {};
    }
}
} // namespace Detail

template <typename T>
class ValueObject : public ValueObjectBase {
public:
    explicit ValueObject(T defaultValue = T{}, std::string description = {})
        : description(std::move(description)), defaultValue_(std::move(defaultValue)),
          runtimeValue_(defaultValue_) {}

    // The designer's note; no behaviour.
    std::string description;
    // Raised with the stored run-time value on every change.
    Platform::Event<const T&> ValueChangedTo;

    const T& DefaultValue() const { return defaultValue_; }
    // The editor's setter of the default; the run-time value follows at the next load.
    void SetDefaultValue(T value) { defaultValue_ = std::move(value); }

    const T& RuntimeValue() const { return runtimeValue_; }
    // Writing a value equal to the current one (compared before any clamping) does nothing; otherwise it
    // is stored, then ValueChangedTo and ValueChanged are raised.
    void RuntimeValue(T value) {
        if (value == runtimeValue_)
            return;
        SetInternalRuntimeValue(std::move(value));
        ValueChangedTo.Invoke(runtimeValue_);
        CallValueChanged();
    }
    void SetTo(T value) { RuntimeValue(std::move(value)); }
    void ResetToDefault() { RuntimeValue(defaultValue_); }

    virtual std::string ToString() const { return Detail::ValueText(runtimeValue_); }
    // The hook before the asset is saved: nothing of the run-time value is kept.
    virtual void OnBeforeSave() {}
    // The hook after the asset is loaded: every load starts from the default.
    virtual void OnAfterLoad() { ResetToDefault(); }

protected:
    // Stores a value without notifying.
    virtual void SetInternalRuntimeValue(T value) { runtimeValue_ = std::move(value); }

    T defaultValue_;
    T runtimeValue_;
};

class BoolObject : public ValueObject<bool> {
public:
    using ValueObject::ValueObject;
    void Invert() { RuntimeValue(!RuntimeValue()); }
};

class IntObject : public ValueObject<int32_t> {
public:
    explicit IntObject(int32_t defaultValue = 0, bool hasMin = false, int32_t min = 0)
        : ValueObject(defaultValue), hasMinValue(hasMin), minValue(min) {}

    bool hasMinValue = false;
    int32_t minValue = 0;

    // Both wrap around at the ends of the 32-bit range (two's complement), as the stored files'
    // language does; the result then goes through the minimum like any other write.
    void Add(int32_t amount) {
        RuntimeValue(
            static_cast<int32_t>(static_cast<uint32_t>(RuntimeValue()) + static_cast<uint32_t>(amount)));
    }
    void Add(const IntObject& other) { Add(other.RuntimeValue()); }
    void Subtract(int32_t amount) {
        RuntimeValue(
            static_cast<int32_t>(static_cast<uint32_t>(RuntimeValue()) - static_cast<uint32_t>(amount)));
    }
    void Subtract(const IntObject& other) { Subtract(other.RuntimeValue()); }

protected:
    void SetInternalRuntimeValue(int32_t value) override {
        runtimeValue_ = hasMinValue && value < minValue ? minValue : value;
    }
};

class FloatObject : public ValueObject<float> {
public:
    using ValueObject::ValueObject;
    void Set(float value) { RuntimeValue(value); }
};

class StringObject : public ValueObject<std::string> {
public:
    using ValueObject::ValueObject;
    void Clear() { RuntimeValue(std::string()); }
};

// A reference to a scene object; it reads as empty once the object is destroyed.
class SceneObjectObject : public ValueObject<Platform::Engine::Ref<Platform::Engine::GameObject>> {
public:
    using ValueObject::ValueObject;
    // The object's name, or "null" when there is none.
    std::string ToString() const override {
        auto* object = RuntimeValue().Get();
        return object ? object->Name() : "null";
    }
};

// A value object with no value: Call announces it.
class EventObject : public ValueObjectBase {
public:
    void Call() { CallValueChanged(); }
};

} // namespace Orvane::Tessary::ValueObjects
