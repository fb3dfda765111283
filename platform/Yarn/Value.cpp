#include "platform/Yarn/Value.h"

#include <cmath>
#include <fmt/format.h>

namespace Platform::Yarn {

namespace {
[[noreturn]] void WrongType(Value::Type wanted, Value::Type actual) {
    throw DialogueError(std::string("Expected a ") + Value::TypeName(wanted) + " but found a " +
                        Value::TypeName(actual));
}
} // namespace

float Value::AsNumber() const {
    if (!IsNumber())
        WrongType(Type::Number, GetType());
    return std::get<float>(data_);
}

const std::string& Value::AsString() const {
    if (!IsString())
        WrongType(Type::String, GetType());
    return std::get<std::string>(data_);
}

bool Value::AsBool() const {
    if (!IsBool())
        WrongType(Type::Bool, GetType());
    return std::get<bool>(data_);
}

std::string Value::ToText() const {
    switch (GetType()) {
    case Type::Number:
        return FormatNumber(std::get<float>(data_));
    case Type::String:
        return std::get<std::string>(data_);
    case Type::Bool:
        return std::get<bool>(data_) ? "True" : "False";
    }
    return {};
}

const char* Value::TypeName(Type type) {
    switch (type) {
    case Type::Number:
        return "number";
    case Type::String:
        return "text";
    case Type::Bool:
        return "bool";
    }
    return "value";
}

std::string FormatNumber(float number) {
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15f)
        return fmt::format("{}", static_cast<long long>(number));
    return fmt::format("{}", number);
}

} // namespace Platform::Yarn
