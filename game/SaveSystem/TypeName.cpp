/*
 * Demangles a type_info name through the C++ ABI, falling back to the raw name when that fails.
 */
#include "game/SaveSystem/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Orvane::Tessary::SaveSystem {

std::string TypeNameOf(const std::type_info& info) {
    int status = 0;
    // The demangler allocates its result with malloc, so std::free has to release it.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(info.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(info.name());
}

} // namespace Orvane::Tessary::SaveSystem
