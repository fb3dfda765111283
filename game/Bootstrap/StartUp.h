#pragma once
// The start-up of the `tessary` program, shared by main() and its tests.
//   StartUp::Run       starts the crash client (paths relative to the data folder), caches the data
//                      folder for both save layers, composes the project-wide context, routes
//                      unobserved task and component exceptions to crash telemetry, loads
//                      "Bootstrap" and awaits the save system's load;
//                      the task completes when the start-up has finished, and fails with
//                      StartUpError when the load ends Failed
//   CommandLine        the program's options: --data-dir DIR, --frames N, --scene NAME,
//                      --screenshot PATH, --dump-screen PATH, --help
//   RunHeadless        drives frames without a window until the start-up has finished (or N frames)

#include "platform/Async/Task.h"
#include "platform/Engine/Application.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Orvane::Tessary::Bootstrap {

// The start-up could not finish (the save system's load failed).
class StartUpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class StartUp {
public:
    static constexpr const char* FinishedMessage = "Tessary: start-up finished.";
    // Configures the application (project-wide context, scenes) and runs the start-up.
    static Platform::Async::Task<void> Run(Platform::Engine::Application& app);
};

struct CommandLine {
    bool help = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<uint64_t> frames;
    std::optional<std::string> scene;                // loaded once the start-up has finished
    std::optional<std::filesystem::path> screenshot; // a PNG of the screen at exit
    std::optional<std::filesystem::path> dumpScreen; // the screen dump at exit; "-": standard output
    std::string error;                               // set when the arguments cannot be used

    // args without the program name.
    static CommandLine Parse(const std::vector<std::string>& args);
    static std::string Usage();
};

struct HeadlessOptions {
    std::filesystem::path dataDir; // empty: the default data folder
    std::optional<uint64_t> frames;
    // A registered scene to load once the start-up has finished (then at least one more frame runs).
    std::optional<std::string> scene;
    // At exit: a PNG of the screen, and the screen dump ("-": to `out`).
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> dumpScreen;
    // The program's offline record of the analytics clients ("analytics.jsonl" in the data folder).
    bool recordAnalytics = false;
    double frameSeconds = 1.0 / 60.0;
    // Without --frames (or while waiting for the start-up to show the scene), give up after this many
    // frames: a start-up that never ends is a failure.
    uint64_t maxFrames = 60 * 60 * 10;
    // Registers further scenes (the development scenes of a build with the development tools).
    std::function<void(Platform::Engine::Application&)> registerScenes;
};

// Frames a failed start-up still runs, so its error screen can show what it reads from the backend.
inline constexpr uint64_t ErrorScreenFrames = 120;

// Returns the process exit code: 0 when the start-up finished (or the frames ran), 1 on failure. A
// finished start-up also prints the session it counted.
int RunHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err);

} // namespace Orvane::Tessary::Bootstrap
