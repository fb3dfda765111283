#pragma once
// TypeName<T>(): a readable name of a type for error messages ("Orvane::Tessary::Util::ITimeSource").

#include <string>
#include <typeindex>
#include <typeinfo>

namespace Platform::DI {

// The demangled name of a runtime type.
std::string DemangledName(const std::type_info& type);

template <typename T>
std::string TypeName() {
    return DemangledName(typeid(T));
}

} // namespace Platform::DI
