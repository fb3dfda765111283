#include "game/Bootstrap/StartUp.h"

#include "game/Bootstrap/GameManager.h"
#include "game/Bootstrap/ProjectContextComposition.h"
#include "game/Reset/Reset.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/SaveSystem/Constants.h"
#include "game/SaveSystem/Default/RestoreStaging.h"
#include "game/SaveSystem/ISaveSystem.h"
#include "game/Telemetry/IBackend.h"
#include "game/Telemetry/SentryOptionsConfiguration.h"
#include "platform/Analytics/VendorClients.h"
#include "platform/Core/Console.h"
#include "platform/Crash/CrashClient.h"
#include "platform/Engine/UI/Screen.h"
#include "platform/Engine/UI/ScreenDump.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayRunner.h"
#include "platform/Render/Image.h"
#include "platform/Render/ScreenRenderer.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>

namespace Orvane::Tessary::Bootstrap {

namespace Engine = Platform::Engine;

namespace {

// "WIDTHxHEIGHT", each side 1 to ScreenSize::MaxSide.
std::optional<ScreenSize> ParseScreenSize(const std::string& text) {
    auto x = text.find('x');
    if (x == std::string::npos)
        return std::nullopt;
    auto side = [](std::string_view part) -> std::optional<int> {
        int n = 0;
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
        if (part.empty() || ec != std::errc() || ptr != part.data() + part.size() || n < 1 ||
            n > ScreenSize::MaxSide)
            return std::nullopt;
        return n;
    };
    auto w = side(std::string_view(text).substr(0, x));
    auto h = side(std::string_view(text).substr(x + 1));
    if (!w || !h)
        return std::nullopt;
    return ScreenSize{*w, *h};
}

// What the process sets up once before the first scene loads.
void PrepareProcess(const Engine::Application& app) {
    static Telemetry::SentryOptionsConfiguration crashOptions;
    const std::filesystem::path dataPath = app.PersistentDataPath();
    // Reports name files relative to the data folder: its absolute path carries the user's home.
    Platform::Crash::Options options;
    options.scrubText = Platform::Crash::Client::PathsRelativeTo(dataPath);
    Platform::Crash::Client::Global().Start(std::move(options), &crashOptions);
    SaveSystem::Constants::Init(dataPath);
    // A restore from the backup that stopped midway: finished when it had decided, else dropped,
    // before anything reads the files.
    SaveSystem::Default::RestoreStaging::FinishOrDiscard(dataPath);
    // Writes of an earlier run that was killed before their rename (some hold encrypted copies).
    Platform::Files::RemoveStaleTemporaries(dataPath);
    SaveAndLoadData::SetDataFolderProvider([dataPath] { return dataPath; });
}

// Exceptions that nothing awaited (fire-and-forget tasks) and those escaping component callbacks
// go to crash telemetry as well as the console. The sink only forwards to the crash client, so it
// may be kept beyond its context: it still reports after a full restart has rebuilt the context.
void RouteExceptionsToTelemetry(Engine::Application& app, std::shared_ptr<Telemetry::IBackend> telemetry) {
    Platform::Async::SetUnhandledExceptionHandler([telemetry](std::exception_ptr e) {
        Platform::Core::Console::Error("Unhandled exception in a task: " +
                                       Platform::Async::DescribeException(e));
        telemetry->LogException(e);
    });
    app.SetExceptionReporter([telemetry](std::exception_ptr e, const std::string& where) {
        Platform::Core::Console::Error("Exception in " + where + ": " +
                                       Platform::Async::DescribeException(e));
        telemetry->AddBreadCrumb("Exception in " + where, std::string("exception"),
                                 Telemetry::LogLevel::Error);
        telemetry->LogException(e);
    });
}

// The start-up's load: the save system's load (the classic records were read while the project-wide
// context was built). Runs at the first start and again after every full restart, which builds a new
// save system that waits for it.
Platform::Async::Task<void> LoadSaveData(Engine::Application& app) {
    Platform::Async::Task<SaveSystem::ISaveSystem::LoadState> load;
    std::weak_ptr<SaveSystem::ISaveSystem> saveSystem;
    {
        // Nothing of the context is held while waiting: a start-up cut short (the program quits
        // first) lets the context go, and its abandoned load then frees this frame.
        auto container = app.ProjectContainer();
        if (!container)
            throw StartUpError("the project-wide context was not built");
        auto system = container->Resolve<SaveSystem::ISaveSystem>();
        saveSystem = system;
        load = system->Bootstrap();
    }
    const auto state = co_await load;
    if (state != SaveSystem::ISaveSystem::LoadState::Ready) {
        std::string cause;
        if (auto system = saveSystem.lock(); system && !system->LocalLoadFailure().empty())
            cause = ": " + system->LocalLoadFailure();
        throw StartUpError(std::string("the save system's load ended ") + SaveSystem::NameOf(state) + cause);
    }
}

} // namespace

Platform::Async::Task<void> StartUp::Run(Engine::Application& app) {
    PrepareProcess(app);
    Configure(app);
    app.EnsureProjectContext();
    if (auto container = app.ProjectContainer())
        RouteExceptionsToTelemetry(app, container->Resolve<Telemetry::IBackend>());
    co_await app.Scenes().LoadSceneAsync(Reset::BootstrapSceneName);
    // A full restart loads "Bootstrap" again over a new project-wide context: load its save data.
    // Also after a failed load: the corrupt-file screen's restore restarts into the restored game.
    app.Scenes()
        .SceneLoaded
        .Add([&app](const std::string& name) {
            if (name == Reset::BootstrapSceneName)
                LoadSaveData(app).Forget();
        })
        .Detach();
    co_await LoadSaveData(app);
}

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> value;
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        auto takeValue = [&]() -> std::optional<std::string> {
            if (value)
                return value;
            if (i + 1 < args.size())
                return args[++i];
            return std::nullopt;
        };
        if (arg == "--help" || arg == "-h") {
            cl.help = true;
        } else if (arg == "--data-dir") {
            auto v = takeValue();
            if (!v || v->empty()) {
                cl.error = "--data-dir needs a folder";
                return cl;
            }
            cl.dataDir = *v;
        } else if (arg == "--frames") {
            auto v = takeValue();
            uint64_t n = 0;
            if (!v || v->empty() ||
                std::from_chars(v->data(), v->data() + v->size(), n).ptr != v->data() + v->size()) {
                cl.error = "--frames needs a whole number of frames";
                return cl;
            }
            cl.frames = n;
        } else if (arg == "--window") {
            cl.window = true;
        } else if (arg == "--headless") {
            cl.headless = true;
        } else if (arg == "--screen") {
            auto v = takeValue();
            auto size = v ? ParseScreenSize(*v) : std::nullopt;
            if (!size) {
                cl.error =
                    "--screen needs WIDTHxHEIGHT in pixels, each 1 to " + std::to_string(ScreenSize::MaxSide);
                return cl;
            }
            cl.screen = size;
        } else if (arg == "--play") {
            auto v = takeValue();
            if (!v || v->empty()) {
                cl.error = "--play needs a script file";
                return cl;
            }
            cl.play = *v;
        } else if (arg == "--scene" || arg == "--screenshot" || arg == "--dump-screen") {
            auto v = takeValue();
            if (!v || v->empty()) {
                cl.error = arg + (arg == "--scene" ? " needs a scene name" : " needs a file name");
                return cl;
            }
            if (arg == "--scene")
                cl.scene = *v;
            else if (arg == "--screenshot")
                cl.screenshot = *v;
            else
                cl.dumpScreen = *v;
        } else {
            cl.error = "unknown option '" + arg + "'";
            return cl;
        }
    }
    if (cl.window && cl.headless)
        cl.error = "--window and --headless cannot be used together";
    else if (cl.play && cl.frames)
        cl.error = "--frames and --play cannot be used together (the script says how long it runs)";
    return cl;
}

std::string CommandLine::Usage() {
    return "usage: tessary [--data-dir DIR] [--frames N] [--scene NAME] [--screenshot PATH]\n"
           "               [--dump-screen PATH] [--window | --headless] [--screen WxH] [--play FILE]\n"
           "               [--help]\n"
           "  --data-dir DIR      keep the game's files in DIR\n"
           "                      (default: $XDG_DATA_HOME/tessary, else ~/.local/share/tessary)\n"
           "  --frames N          run N frames, then exit\n"
           "  --scene NAME        load the scene NAME once the start-up has finished (development\n"
           "                      scenes such as WidgetGallery exist only in development builds)\n"
           "  --screenshot PATH   at exit, write the screen as a PNG to PATH\n"
           "  --dump-screen PATH  at exit, write what the screen shows as text to PATH (- for stdout)\n"
           "  --window            open a window even when no display is announced\n"
           "  --headless          never open a window\n"
           "  --screen WxH        the screen in pixels (window default 540x1170, headless 1080x2340)\n"
           "  --play FILE         run a play script once the start-up has finished (and the --scene is\n"
           "                      shown), then exit: 0 when every step passed, 1 when one failed, 2 when\n"
           "                      the script cannot be read or is malformed\n"
           "  --help              show this help\n"
           "Which mode runs: a window when $DISPLAY or $WAYLAND_DISPLAY is set, or with --window; it\n"
           "runs until it is closed (or N frames). Headless with --headless, with --play (unless\n"
           "--window), or without a display: it runs until its start-up has finished (or N frames). A\n"
           "window that cannot open falls back to headless and says why in one line.\n";
}

bool CommandLine::WantsWindow(bool displayAvailable) const {
    if (window)
        return true;
    if (headless || play)
        return false;
    return displayAvailable;
}

bool CommandLine::DisplayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v)
            return true;
    return false;
}

namespace {

// The screenshot and the screen dump the options ask for; false (and said on `err`) when one failed.
bool WriteScreen(Engine::Application& app, const HeadlessOptions& options, std::ostream& out,
                 std::ostream& err) {
    bool ok = true;
    const auto& screen = Engine::UI::Screen::Of(app);
    if (options.screenshot) {
        try {
            Platform::Render::WritePng(*options.screenshot,
                                       Platform::Render::RenderScreen(app, static_cast<int>(screen.Width()),
                                                                      static_cast<int>(screen.Height())));
        } catch (const std::exception& e) {
            err << "Tessary: the screenshot " << options.screenshot->string()
                << " was not written: " << e.what() << '\n';
            ok = false;
        }
    }
    if (options.dumpScreen) {
        std::string dump = Engine::UI::ScreenDump(app);
        if (*options.dumpScreen == "-") {
            out << dump;
        } else {
            try {
                Platform::Files::WriteAllText(*options.dumpScreen, dump);
            } catch (const std::exception& e) {
                err << "Tessary: the screen dump " << options.dumpScreen->string()
                    << " was not written: " << e.what() << '\n';
                ok = false;
            }
        }
    }
    return ok;
}

} // namespace

int Run(const HeadlessOptions& options, FrontEnd* frontEnd, std::ostream& out, std::ostream& err) {
    // A script that cannot be used stops the program before its first frame.
    std::optional<Platform::Play::PlayScript> script;
    if (options.play) {
        try {
            script = Platform::Play::PlayScript::Load(*options.play);
        } catch (const Platform::Play::PlayScriptError& e) {
            err << "play: " << e.what() << '\n';
            return 2;
        }
    }

    Engine::Application app(Engine::ApplicationOptions{options.dataDir, 0});
    if (options.recordAnalytics)
        Platform::Analytics::RecordClientsToFolder(app.PersistentDataPath());
    if (options.screen) {
        const auto w = static_cast<float>(options.screen->width);
        Engine::UI::Screen::Of(app).Set(w, static_cast<float>(options.screen->height),
                                        Engine::UI::Screen::HeadlessDpi * w /
                                            Engine::UI::Screen::HeadlessWidth);
    }
    if (frontEnd)
        frontEnd->Attach(app);
    auto startUp = StartUp::Run(app);
    if (options.registerScenes)
        options.registerScenes(app);
    if (options.scene && !app.Scenes().IsRegistered(*options.scene)) {
        err << "Tessary: there is no scene named '" << *options.scene << "' in this build.\n";
        app.Quit();
        return 1;
    }

    // One frame: measured in a window, fixed headless and while a script plays.
    auto frame = [&](bool fixed) {
        double step = frontEnd ? frontEnd->BeginFrame(app) : options.frameSeconds;
        app.Tick(fixed ? Platform::Play::PlayRunner::FrameSeconds : step);
        if (frontEnd)
            frontEnd->EndFrame(app);
    };

    // The requested scene: asked for once the start-up has finished, shown once a frame has run on
    // it. Until then the run goes on past --frames (within maxFrames). A window without a script runs
    // until it is closed.
    const bool untilClosed = frontEnd && !script;
    bool sceneRequested = false;
    std::optional<uint64_t> sceneLoadedAt;
    uint64_t frames = 0;
    auto sceneShown = [&] { return !options.scene || (sceneLoadedAt && frames > *sceneLoadedAt); };
    const uint64_t cap =
        untilClosed && !options.frames ? UINT64_MAX : std::max(options.maxFrames, options.frames.value_or(0));
    while (!app.IsQuitRequested() && frames < cap) {
        bool waitingForScene = !sceneShown() && !startUp.IsFaulted();
        bool done = options.frames ? frames >= *options.frames
                                   : (untilClosed ? startUp.IsFaulted() : startUp.IsCompleted());
        if (!waitingForScene && done)
            break;
        frame(script.has_value());
        ++frames;
        if (options.scene && !sceneRequested && startUp.IsCompletedSuccessfully()) {
            app.Scenes().LoadScene(*options.scene);
            sceneRequested = true;
        } else if (sceneRequested && !sceneLoadedAt && app.Scenes().ActiveSceneName() == *options.scene) {
            sceneLoadedAt = frames;
        }
        // The save load writes on the thread pool: while waiting for it, give it time.
        if (!frontEnd && (!options.frames || options.scene) && !startUp.IsCompleted())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A failed load leaves its error screen up; its backup summary arrives from the backend over the
    // next frames, so the screen gets them (bounded) before the program exits.
    for (uint64_t extra = 0;
         !options.frames && startUp.IsFaulted() && extra < ErrorScreenFrames && !app.IsQuitRequested();
         ++extra) {
        app.Tick(options.frameSeconds);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    int code = 0;
    if (startUp.IsCompletedSuccessfully()) {
        out << StartUp::FinishedMessage << '\n';
        if (auto sessions = GameManager::LiveSessionCount())
            out << "Tessary: session " << *sessions << ".\n";
    } else if (startUp.IsFaulted()) {
        err << "Tessary: start-up failed: " << Platform::Async::DescribeException(startUp.Exception())
            << '\n';
        code = 1;
    } else if (options.frames) {
        out << "Tessary: ran " << frames << " frames; start-up still running.\n";
    } else if (!app.IsQuitRequested()) {
        err << "Tessary: start-up did not finish within " << frames << " frames.\n";
        code = 1;
    }
    if (code == 0 && script && startUp.IsCompletedSuccessfully() && !app.IsQuitRequested()) {
        Platform::Play::PlayRunner::Hooks hooks;
        hooks.frame = [&] { frame(true); };
        code = Platform::Play::PlayRunner(app, std::move(*script), std::move(hooks)).Run(out, err);
    }
    if (!WriteScreen(app, options, out, err))
        code = 1;
    app.Quit();
    return code;
}

int RunHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err) {
    return Run(options, nullptr, out, err);
}

} // namespace Orvane::Tessary::Bootstrap
