// The program against the loopback title over HTTP: tessary-title-server serves a fresh title file, and
// `tessary --backend http` logs in, reads the configuration keys and finishes its start-up; both end by
// themselves. The programs come from TESSARY_PROGRAM and TESSARY_TITLE_SERVER (set by CTest).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ProgramOverHttp, StartsUpAgainstTheTitleServer) {
    const char* program = std::getenv("TESSARY_PROGRAM");
    const char* titleServer = std::getenv("TESSARY_TITLE_SERVER");
    if (!program || !titleServer)
        GTEST_SKIP() << "TESSARY_PROGRAM and TESSARY_TITLE_SERVER name the programs";
    const char* tmp = std::getenv("TMPDIR");
    const auto dir = std::filesystem::path(tmp ? tmp : "/tmp") / "tessary-program-over-http";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);

    const std::string serve = std::string(titleServer) + " --title-file " + (dir / "title.json").string() +
                              " --idle-seconds 5 2>&1";
    FILE* server = ::popen(serve.c_str(), "r");
    ASSERT_NE(server, nullptr);
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, server), nullptr);
    int port = 0;
    ASSERT_EQ(std::sscanf(line, "port %d", &port), 1) << line;

    const auto gameLog = dir / "game.log";
    const std::string play = std::string(program) + " --headless --accept-privacy --data-dir " +
                             (dir / "data").string() +
                             " --backend http --backend-url http://127.0.0.1:" + std::to_string(port) +
                             " --title-id T1 --frames 600 > " + gameLog.string() + " 2>&1";
    const int status = std::system(play.c_str());
    const std::string game = ReadText(gameLog);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << game;
    EXPECT_NE(game.find("Tessary: backend http http://127.0.0.1:" + std::to_string(port)), std::string::npos)
        << game;
    EXPECT_NE(game.find("Tessary: start-up finished"), std::string::npos) << game;

    // The server ends by itself once the game has gone quiet.
    std::string served;
    while (std::fgets(line, sizeof line, server))
        served += line;
    EXPECT_EQ(::pclose(server), 0) << served;
    EXPECT_NE(served.find("/Client/LoginWithCustomID"), std::string::npos) << served;
    EXPECT_NE(served.find("/Client/GetTitleData"), std::string::npos) << served;
    EXPECT_NE(served.find("stopped after"), std::string::npos) << served;
    EXPECT_NE(ReadText(dir / "title.json").find("\"Accounts\""), std::string::npos)
        << "the title kept its player";
    std::filesystem::remove_all(dir);
}

} // namespace
