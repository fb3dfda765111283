#include "game/Bootstrap/BackendChoice.h"
#include "game/Bootstrap/StartUp.h"
#include "platform/Files/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace Orvane::Tessary::Bootstrap {
namespace {

std::filesystem::path ChoiceFolder(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("tessary-backend-choice-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(BackendChoiceTest, TheCommandLineWinsOverTheDataFoldersFile) {
    struct Row {
        const char* name;
        const char* file; // nullptr: no Backend.json
        std::optional<std::string> backend, titleId, url;
        BackendChoice::Kind kind;
        const char* describe;
    };
    const Row rows[] = {
        {"nothing: the offline title", nullptr, {}, {}, {}, BackendChoice::Kind::Local, "local"},
        {"the file alone",
         R"({"backend": "http", "title-id": "A1"})",
         {},
         {},
         {},
         BackendChoice::Kind::Http,
         "http https://A1.playfabapi.com"},
        {"the command line over the file", R"({"backend": "http", "title-id": "A1"})", "http", "B2",
         "http://127.0.0.1:9", BackendChoice::Kind::Http, "http http://127.0.0.1:9"},
        {"local on the command line over http in the file",
         R"({"backend": "http"})",
         "local",
         {},
         {},
         BackendChoice::Kind::Local,
         "local"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto dir = ChoiceFolder("wins");
        if (row.file)
            Platform::Files::WriteAllText(dir / BackendChoice::FileName, row.file);
        auto choice = ResolveBackendChoice(dir, row.backend, row.titleId, row.url);
        EXPECT_EQ(choice.kind, row.kind);
        EXPECT_EQ(choice.Describe(), row.describe);
    }
}

TEST(BackendChoiceTest, AChoiceThatCannotBeUsedEndsTheStartNamingItsFaultAndLeavesTheFile) {
    struct Row {
        const char* name;
        const char* file;
        std::optional<std::string> backend;
        const char* message;
    };
    const Row rows[] = {
        {"http without a title id", nullptr, "http", "needs a title id"},
        {"a damaged file", R"({"backend": "ht)", std::nullopt, "Backend.json is not readable JSON"},
        {"a file that is no object", R"(["http"])", std::nullopt, "is not a JSON object"},
        {"an unknown kind in the file", R"({"backend": "carrier pigeon"})", std::nullopt,
         "'local' or 'http'"},
        {"an unknown kind on the command line", nullptr, "ftp", "--backend"},
        {"a title id that is no text", R"({"backend": "http", "title-id": 7})", std::nullopt, "short text"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto dir = ChoiceFolder("faults");
        if (row.file)
            Platform::Files::WriteAllText(dir / BackendChoice::FileName, row.file);
        HeadlessOptions options;
        options.dataDir = dir;
        options.frames = 0;
        options.backend = row.backend;
        std::ostringstream out, err;
        EXPECT_EQ(RunHeadless(options, out, err), 2);
        EXPECT_NE(err.str().find(row.message), std::string::npos) << err.str();
        if (row.file) {
            EXPECT_EQ(Platform::Files::ReadAllText(dir / BackendChoice::FileName), row.file)
                << "left as it is";
        }
    }
}

TEST(BackendChoiceTest, HttpWithoutTheProgramsClientIsRefused) {
    auto dir = ChoiceFolder("no-client");
    HeadlessOptions options;
    options.dataDir = dir;
    options.frames = 0;
    options.backend = "http";
    options.titleId = "A1";
    std::ostringstream out, err;
    EXPECT_EQ(RunHeadless(options, out, err), 2);
    EXPECT_NE(err.str().find("cannot reach the http backend"), std::string::npos) << err.str();
}

} // namespace
} // namespace Orvane::Tessary::Bootstrap
