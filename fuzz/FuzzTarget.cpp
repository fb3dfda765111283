#include "fuzz/FuzzTarget.h"

#include "platform/Core/Console.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace TessaryFuzz {

void Fail(std::string_view target, std::string_view what) {
    std::string message = std::string(target) + ": " + std::string(what);
#ifdef TESSARY_FUZZ_LIBFUZZER
    std::fprintf(stderr, "==%d== fuzz check failed: %s\n", static_cast<int>(::getpid()), message.c_str());
    std::abort();
#else
    throw CheckFailure{std::move(message)};
#endif
}

std::string Input::TakeUntil(std::string_view separator) {
    std::string_view all(reinterpret_cast<const char*>(bytes_.data()), bytes_.size());
    size_t at = all.find(separator);
    if (at == std::string_view::npos) {
        std::string out(all);
        bytes_ = {};
        return out;
    }
    std::string out(all.substr(0, at));
    bytes_ = bytes_.subspan(at + separator.size());
    return out;
}

ScratchFolder::ScratchFolder(std::string_view name)
    : path_(std::filesystem::temp_directory_path() /
            ("tessary-fuzz-" + std::string(name) + "-" + std::to_string(::getpid()))) {
    Reset();
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void ScratchFolder::Reset() const {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    std::filesystem::create_directories(path_);
}

void ScratchFolder::Write(std::string_view name, std::span<const uint8_t> bytes) const {
    std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void ScratchFolder::Write(std::string_view name, std::string_view text) const {
    Write(name, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

#ifdef TESSARY_FUZZ_LIBFUZZER
namespace {
// Damaged input is the common case here: the readers' log lines would drown libFuzzer's own.
const bool quiet = [] {
    Platform::Core::Console::SetQuiet(true);
    return true;
}();
} // namespace
#endif

std::vector<Registered>& Registry() {
    static std::vector<Registered> all;
    return all;
}

} // namespace TessaryFuzz
