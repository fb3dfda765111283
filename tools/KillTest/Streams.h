#pragma once
// The kill test's save streams: each is one kind of file the game saves, carrying a counter that only
// grows. The save loop writes them through the game's own save code; the checker reads them back
// through the game's own loaders.
//
//   Stream        a stream's name as the log writes it
//   SaveLog       the log of save starts and completions ("start <stream> <n>", "done <stream> <n>"),
//                 and of the real program's starts on the folder ("program all <n>")
//   ReadCounter   what a stream's file holds, read through the game's loaders: its counter, nothing
//                 (no file), or content the loop never writes (the real program's own); raises for a
//                 file that does not load

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Tessary::KillTest {

// The classic records, then the two save objects (written together by the background saver).
inline const std::vector<std::string>& Streams() {
    static const std::vector<std::string> all = {"GameStateNew", "AccountInfo",    "PlantSave",
                                                 "SandJar",      "EmotionalTexts", "EmotionalDetail",
                                                 "SyncerState",  "DialogueData"};
    return all;
}

// The dialogue variable and the account member that carry the counter.
inline constexpr const char* CounterVariable = "$killTestCounter";
inline constexpr const char* AccountPrefix = "kill-test-";

struct StreamLog {
    std::optional<int64_t> lastStarted;
    std::optional<int64_t> lastDone;
    // The real program started on the folder after the loop's last completed save of this stream, so
    // the file may hold what the program wrote.
    bool programSinceDone = false;
};

class SaveLog {
public:
    // Appends one line with one write, so a kill never leaves half a line.
    explicit SaveLog(const std::filesystem::path& path);
    ~SaveLog();
    void Started(const std::string& stream, int64_t n);
    void Done(const std::string& stream, int64_t n);
    // The real program is about to start on the folder.
    void ProgramStarted(int64_t n);

    // What the log holds, by stream; a last line cut short is ignored.
    static std::map<std::string, StreamLog> Read(const std::filesystem::path& path);

private:
    void Line(const std::string& text);
    int fd_ = -1;
};

// Points both save layers at the folder (the classic files' folder and the cached data folder).
void UseDataFolder(const std::filesystem::path& folder);

struct Reading {
    enum class Kind { Missing, Counter, Foreign };
    Kind kind = Kind::Missing;
    int64_t counter = 0;
};

Reading ReadCounter(const std::string& stream, const std::filesystem::path& folder);

} // namespace Orvane::Tessary::KillTest
