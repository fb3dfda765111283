#pragma once
// FuzzTarget: what every target in fuzz/targets/ shares.
//
//   TESSARY_FUZZ_TARGET(Name)  defines the target's entry `int TessaryFuzz::Name(data, size)`; in the
//                              libFuzzer build (TESSARY_FUZZ_LIBFUZZER) it is also the program's
//                              LLVMFuzzerTestOneInput, in the test binary a plain function the
//                              reproducer replay calls
//   Check / Fail               what must hold beyond "no crash": a failure aborts under libFuzzer (a
//                              finding) and throws CheckFailure in the replay
//   Input                      reads selector bytes and the rest of an input
//   ScratchFolder              a data folder of this process, emptied for every input

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace TessaryFuzz {

// Not a std::exception: the readers' own catch clauses never swallow it.
struct CheckFailure {
    std::string what;
};

[[noreturn]] void Fail(std::string_view target, std::string_view what);
inline void Check(bool condition, std::string_view target, std::string_view what) {
    if (!condition)
        Fail(target, what);
}

class Input {
public:
    Input(const uint8_t* data, size_t size) : bytes_(data, size) {}
    // The next byte, 0 when none are left.
    uint8_t Byte() { return bytes_.empty() ? 0 : TakeFront(); }
    // The next little-endian 16-bit number, 0 for missing bytes.
    uint16_t Short() { return static_cast<uint16_t>(Byte() | (Byte() << 8)); }
    std::span<const uint8_t> Rest() const { return bytes_; }
    std::string RestText() const { return std::string(bytes_.begin(), bytes_.end()); }
    std::vector<uint8_t> RestBytes() const { return std::vector<uint8_t>(bytes_.begin(), bytes_.end()); }
    // Splits the rest at the first occurrence of the separator: the part before it is returned and
    // consumed with the separator; without one, everything is returned.
    std::string TakeUntil(std::string_view separator);

private:
    uint8_t TakeFront() {
        uint8_t b = bytes_.front();
        bytes_ = bytes_.subspan(1);
        return b;
    }
    std::span<const uint8_t> bytes_;
};

// A folder of this process in the temporary folder, made empty by Reset.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view name);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path File(std::string_view name) const { return path_ / name; }
    void Reset() const;
    void Write(std::string_view name, std::span<const uint8_t> bytes) const;
    void Write(std::string_view name, std::string_view text) const;

private:
    std::filesystem::path path_;
};

// The replay's view of the targets: name and entry, in the order of fuzz/targets/.
using Entry = int (*)(const uint8_t*, size_t);
struct Registered {
    const char* name;
    Entry entry;
};
std::vector<Registered>& Registry();
struct Registration {
    Registration(const char* name, Entry entry) { Registry().push_back({name, entry}); }
};

} // namespace TessaryFuzz

#ifdef TESSARY_FUZZ_LIBFUZZER
#define TESSARY_FUZZ_ENTRY(Name)                                                                             \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {                                \
        return TessaryFuzz::Name(data, size);                                                                \
    }
#else
#define TESSARY_FUZZ_ENTRY(Name)                                                                             \
    static TessaryFuzz::Registration Name##Registration(#Name, &TessaryFuzz::Name);
#endif

#define TESSARY_FUZZ_TARGET(Name)                                                                            \
    namespace TessaryFuzz {                                                                                  \
    int Name(const uint8_t* data, size_t size);                                                              \
    }                                                                                                        \
    TESSARY_FUZZ_ENTRY(Name)                                                                                 \
    int TessaryFuzz::Name(const uint8_t* data, size_t size)
