#pragma once
// Value: a dialogue value: a number (32-bit float), a text or a bool.
// DialogueError: a failure while a dialogue runs (a type mismatch, an unknown function ...).

#include <stdexcept>
#include <string>
#include <variant>

namespace Platform::Yarn {

class DialogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Value {
public:
    enum class Type { Number, String, Bool };

    Value() : data_(0.0f) {}
    Value(float number) : data_(number) {}
    Value(int number) : data_(static_cast<float>(number)) {}
    Value(bool flag) : data_(flag) {}
    Value(std::string text) : data_(std::move(text)) {}
    Value(const char* text) : data_(std::string(text)) {}

    Type GetType() const { return static_cast<Type>(data_.index()); }
    bool IsNumber() const { return GetType() == Type::Number; }
    bool IsString() const { return GetType() == Type::String; }
    bool IsBool() const { return GetType() == Type::Bool; }

    // Typed access; a value of another type throws DialogueError.
    float AsNumber() const;
    const std::string& AsString() const;
    bool AsBool() const;

    // The value as the player reads it: numbers without a needless fraction ("3", "2.5"),
    // bools as "True" / "False".
    std::string ToText() const;

    bool operator==(const Value& other) const = default;

    static const char* TypeName(Type type);

private:
    std::variant<float, std::string, bool> data_;
};

// Shortest text that reads back as the same float ("3", "0.1", "2.5").
std::string FormatNumber(float number);

} // namespace Platform::Yarn
