/*
 * Turns a class's runtime type information into the identity and readable names that recorders
 * use.
 */
#include "game/Analytics/IEvent.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Orvane::Tessary::Analytics {

RecordType RecordType::Make(const std::type_info& info) {
    int status = 0;
    // __cxa_demangle returns malloc memory, so std::free must release it.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(info.name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && demangled ? std::string(demangled.get()) : std::string(info.name());
    auto pos = full.rfind("::");
    // A full name ending in "::FTUE::NewTutorialEnded" gives "NewTutorialEnded".
    std::string simple = pos == std::string::npos ? full : full.substr(pos + 2);
    return RecordType{std::type_index(info), full, simple};
}

} // namespace Orvane::Tessary::Analytics
