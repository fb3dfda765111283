// Replays every saved fuzz input through the same entry points the fuzz targets run: the reproducers
// of findings (fuzz/repro/<target>/) and the seeds (fuzz/seeds/<target>/). Under the sanitizers of the
// dev build a fixed finding that comes back fails here, without libFuzzer or clang.
#include "fuzz/FuzzTarget.h"

#include "platform/Core/Console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

namespace {

struct SavedInput {
    std::string target; // the target's file name form: "classic_file"
    std::string kind;   // "repro" or "seeds"
    std::filesystem::path file;
};

// What a failing row prints as its parameter.
void PrintTo(const SavedInput& input, std::ostream* os) {
    *os << input.kind << "/" << input.target << "/" << input.file.filename().string();
}

// "ClassicFile" -> "classic_file", as CMake names the fuzz programs.
std::string SnakeName(std::string_view name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (std::isupper(c) && i > 0)
            out.push_back('_');
        out.push_back(static_cast<char>(std::tolower(c)));
    }
    return out;
}

TessaryFuzz::Entry EntryFor(const std::string& target) {
    for (const auto& r : TessaryFuzz::Registry())
        if (SnakeName(r.name) == target)
            return r.entry;
    return nullptr;
}

std::vector<SavedInput> AllSavedInputs() {
    std::vector<SavedInput> all;
    for (const char* kind : {"repro", "seeds"}) {
        const std::filesystem::path root = std::filesystem::path(TESSARY_FUZZ_DIR) / kind;
        std::error_code ec;
        if (!std::filesystem::is_directory(root, ec))
            continue;
        for (const auto& dir : std::filesystem::directory_iterator(root)) {
            if (!dir.is_directory())
                continue;
            for (const auto& file : std::filesystem::directory_iterator(dir.path()))
                if (file.is_regular_file() && file.path().filename().string().front() != '.')
                    all.push_back({dir.path().filename().string(), kind, file.path()});
        }
    }
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.file < b.file; });
    return all;
}

std::string RowName(const testing::TestParamInfo<SavedInput>& info) {
    std::string name = info.param.kind + "_" + info.param.target + "_" + info.param.file.filename().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name + "_" + std::to_string(info.index);
}

class FuzzReplay : public testing::TestWithParam<SavedInput> {};

TEST_P(FuzzReplay, RunsCleanThroughItsTarget) {
    const SavedInput& input = GetParam();
    const TessaryFuzz::Entry entry = EntryFor(input.target);
    ASSERT_NE(entry, nullptr) << "no fuzz target named " << input.target;
    std::ifstream in(input.file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Platform::Core::Console::SetQuiet(true);
    try {
        entry(bytes.data(), bytes.size());
    } catch (const TessaryFuzz::CheckFailure& failure) {
        ADD_FAILURE() << failure.what;
    }
    Platform::Core::Console::SetQuiet(false);
}

INSTANTIATE_TEST_SUITE_P(Saved, FuzzReplay, testing::ValuesIn(AllSavedInputs()), RowName);

TEST(FuzzReplay, EveryTargetHasSeeds) {
    for (const auto& r : TessaryFuzz::Registry()) {
        const auto seeds = std::filesystem::path(TESSARY_FUZZ_DIR) / "seeds" / SnakeName(r.name);
        EXPECT_TRUE(std::filesystem::is_directory(seeds) && !std::filesystem::is_empty(seeds)) << r.name;
    }
}

} // namespace
