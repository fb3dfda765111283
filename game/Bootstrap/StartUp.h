#pragma once
// The start-up of the `tessary` program, shared by main() and its tests.
//   StartUp::Run       starts the crash client (paths relative to the data folder), caches the data
//                      folder for both save layers, composes the project-wide context, routes
//                      unobserved task and component exceptions to crash telemetry and loads
//                      "Bootstrap", whose runner then takes the player to the first scene
//   StartUp::Observe   how far the start-up has come: running, finished in its next scene, waiting
//                      for the player's tap, or failed (the save system's load, or a task)
//   AcceptPrivacyStep  one tap of the first-start screens through their handlers (--accept-privacy)
//   CommandLine        the program's options: --data-dir DIR, --frames N, --scene NAME,
//                      --screenshot PATH, --dump-screen PATH, --window, --headless, --screen WxH,
//                      --play FILE, --accept-privacy, --help; and which mode runs
//   FrontEnd           what shows the frames and feeds the input when there is a window
//   Run                drives frames: headless until the start-up has finished or waits for the
//                      player (or N frames); with a front end until it is closed (or N frames); with a
//                      play script until its last step, the steps between frames of a fixed 1/60 s
//   RunHeadless        Run without a front end

#include "game/Bootstrap/BackendChoice.h"
#include "platform/Async/Task.h"
#include "platform/Core/DateTime.h"
#include "platform/Device/PurchaseStore.h"
#include "platform/Engine/Application.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace Orvane::Tessary::Bootstrap {

class Runner;

struct StartUpState {
    enum class Kind { Running, Finished, WaitingForPlayer, Failed };
    Kind kind = Kind::Running;
    // Finished: the scene reached; waiting: what waits for the player; failed: why.
    std::string detail;
};

class StartUp {
public:
    // Followed by the scene's name and ".".
    static constexpr const char* FinishedMessage = "Tessary: start-up finished: ";
    // Followed by what waits and ".".
    static constexpr const char* WaitingMessage = "Tessary: waiting for the player: ";
    // On the error stream, followed by the file that could not be written, ": ", the cause and ".": the
    // run exits 1.
    static constexpr const char* UnsavedMessage = "Tessary: progress cannot be saved: could not write ";
    // Configures the application (project-wide context, scenes) and loads "Bootstrap"; the task
    // completes once that scene is loaded.
    static Platform::Async::Task<void> Run(Platform::Engine::Application& app);
    // `run` is the task Run gave. Finished once another scene has replaced "Bootstrap" and the scene
    // transition's cover has come off it.
    static StartUpState Observe(Platform::Engine::Application& app, const Platform::Async::Task<void>& run);
    // The start-up scene's runner while "Bootstrap" is loaded.
    static Runner* FindRunner(Platform::Engine::Application& app);
};

// Taps the next step of the screen that waits (Vuzu, the envelope, the enter button, then accept),
// once it can be tapped; false when nothing was tapped.
bool AcceptPrivacyStep(Runner& runner);

// Where the offline backend title is kept for this application (set before the start-up runs).
struct TitleFile {
    std::optional<std::filesystem::path> path;
    static TitleFile& Of(Platform::Engine::Application& app);
};

struct ScreenSize {
    int width = 0, height = 0;
    static constexpr int MaxSide = 8192;
};

struct CommandLine {
    bool help = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<uint64_t> frames;
    std::optional<std::string> scene;                // loaded once the start-up has finished
    std::optional<std::filesystem::path> screenshot; // a PNG of the screen at exit
    std::optional<std::filesystem::path> dumpScreen; // the screen dump at exit; "-": standard output
    bool checkScreen = false;                        // --check-screen: the screen check at exit
    bool window = false;                             // --window: open a window without a display variable
    bool headless = false;                           // --headless: never open one
    std::optional<ScreenSize> screen;
    std::optional<std::filesystem::path> play;
    bool acceptPrivacy = false; // --accept-privacy: go through the first-start screens
    // --purchase-outcome (development builds): what the offline device store's purchases do.
    std::optional<std::string> purchaseOutcome;
    std::optional<std::filesystem::path> titleFile; // --title-file: the offline title's file
    // --backend local|http, --title-id, --backend-url: the backend (BackendChoice.h).
    std::optional<std::string> backend, titleId, backendUrl;
    // --now: the device's and the offline title's local time at the start (development builds only).
    std::optional<Platform::Core::DateTime> now;
    std::string error; // set when the arguments cannot be used

    // args without the program name.
    static CommandLine Parse(const std::vector<std::string>& args);
    static std::string Usage();
    // The window opens with --window, or when a display exists unless --headless or --play.
    bool WantsWindow(bool displayAvailable) const;
    // $DISPLAY or $WAYLAND_DISPLAY is set.
    static bool DisplayAvailable();
};

// The window, as the frame driver sees it.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    // Before the first frame: sets the application's screen and device services.
    virtual void Attach(Platform::Engine::Application& app) = 0;
    // Feeds the frame's events; returns the measured frame time (clamped).
    virtual double BeginFrame(Platform::Engine::Application& app) = 0;
    // Draws the finished frame, shows it and waits out the rest of the frame.
    virtual void EndFrame(Platform::Engine::Application& app) = 0;
};

struct HeadlessOptions {
    std::filesystem::path dataDir; // empty: the default data folder
    std::optional<uint64_t> frames;
    // A registered scene to load once the start-up has finished (then at least one more frame runs).
    std::optional<std::string> scene;
    // At exit: a PNG of the screen, and the screen dump ("-": to `out`).
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> dumpScreen;
    // At exit: the screen check's findings on `out`; any makes the exit code 1.
    bool checkScreen = false;
    // The program's offline record of the analytics clients ("analytics.jsonl" in the data folder).
    bool recordAnalytics = false;
    double frameSeconds = 1.0 / 60.0;
    // Without --frames (or while waiting for the start-up to show the scene), give up after this many
    // frames: a start-up that never ends is a failure.
    uint64_t maxFrames = 60 * 60 * 10;
    // Headless: the screen's size (its dpi scaled from the phone's); default 1080 x 2340.
    std::optional<ScreenSize> screen;
    // A play script to run once the start-up has finished or waits for the player.
    std::optional<std::filesystem::path> play;
    // Goes through the letter and the privacy screens, one tap per half second.
    bool acceptPrivacy = false;
    // What every purchase of the offline device store does (none: succeed after half a second).
    std::optional<Platform::Device::OfflinePurchaseStore::Outcome> purchaseOutcome;
    // The offline title's file; none: "LocalTitle.json" of the data folder.
    std::optional<std::filesystem::path> titleFile;
    // Development builds: the device clock and the offline title's start at this local time.
    std::optional<Platform::Core::DateTime> now;
    // The backend: local (the default) or http, as the command line says; "Backend.json" of the data
    // folder fills what it leaves out. The http one is made by `makeBackendClient` (the program's:
    // this library never links the transport); none refuses http.
    std::optional<std::string> backend, titleId, backendUrl;
    BackendClientMaker makeBackendClient;
    // Registers further scenes (the development scenes of a build with the development tools).
    std::function<void(Platform::Engine::Application&)> registerScenes;
};

// Frames a failed start-up still runs, so its error screen can show what it reads from the backend.
inline constexpr uint64_t ErrorScreenFrames = 120;
// The longest a script's frame waits for the thread pool's jobs (a stuck write must not hang it).
inline constexpr double ScriptPoolWaitSeconds = 10;

// Seconds between the taps of --accept-privacy.
inline constexpr double AcceptPrivacyTapSeconds = 0.5;
// Frames the room scene gets for its backup once reached (headless), at most.
inline constexpr uint64_t RoomBackupFrames = 600;

// The offline device store of the data folder, with the shipped products.
std::shared_ptr<Platform::Device::OfflinePurchaseStore>
MakeOfflinePurchaseStore(const std::filesystem::path& dataFolder);

// Returns the process exit code: 0 when the start-up finished or waits for the player (or the frames
// ran, or the window was closed, or every play step passed), 1 on failure or a screen check finding, 2 for a
// play script that cannot be read. A finished start-up also prints the session it counted.
int Run(const HeadlessOptions& options, FrontEnd* frontEnd, std::ostream& out, std::ostream& err);
int RunHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err);

} // namespace Orvane::Tessary::Bootstrap
