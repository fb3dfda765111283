#include "game/Bootstrap/StartUp.h"

#include "game/Bootstrap/ClassicRecords.h"
#include "game/Bootstrap/ProjectContextComposition.h"
#include "game/Reset/Reset.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/SaveSystem/Constants.h"
#include "game/SaveSystem/ISaveSystem.h"
#include "game/Telemetry/IBackend.h"
#include "game/Telemetry/SentryOptionsConfiguration.h"
#include "platform/Analytics/VendorClients.h"
#include "platform/Core/Console.h"
#include "platform/Crash/CrashClient.h"
#include "platform/Engine/UI/Screen.h"
#include "platform/Play/PlayRunner.h"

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

} // namespace

Platform::Async::Task<void> StartUp::Run(Engine::Application& app) {
    PrepareProcess(app);
    Configure(app);
    app.EnsureProjectContext();
    if (auto container = app.ProjectContainer())
        RouteExceptionsToTelemetry(app, container->Resolve<Telemetry::IBackend>());
    co_await app.Scenes().LoadSceneAsync(Reset::BootstrapSceneName);

    Platform::Async::Task<SaveSystem::ISaveSystem::LoadState> load;
    {
        // Nothing of the context is held while waiting: a start-up cut short (the program quits
        // first) lets the context go, and its abandoned load then frees this frame.
        auto container = app.ProjectContainer();
        if (!container)
            throw StartUpError("the project-wide context was not built");
        load = container->Resolve<SaveSystem::ISaveSystem>()->Bootstrap();
    }
    const auto state = co_await load;
    if (state != SaveSystem::ISaveSystem::LoadState::Ready)
        throw StartUpError(std::string("the save system's load ended ") + SaveSystem::NameOf(state));
    auto container = app.ProjectContainer();
    if (!container)
        throw StartUpError("the project-wide context went away during the start-up");
    // Read after the load's check of the classic files, which a fresh account record must not hide.
    container->Resolve<ClassicRecords>()->LoadAccount();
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
    return "usage: tessary [--data-dir DIR] [--frames N] [--window | --headless] [--screen WxH]\n"
           "               [--play FILE] [--help]\n"
           "  --data-dir DIR  keep the game's files in DIR\n"
           "                  (default: $XDG_DATA_HOME/tessary, else ~/.local/share/tessary)\n"
           "  --frames N      run N frames, then exit\n"
           "  --window        open a window even when no display is announced\n"
           "  --headless      never open a window\n"
           "  --screen WxH    the screen in pixels (window default 540x1170, headless 1080x2340)\n"
           "  --play FILE     run a play script once the start-up has finished, then exit with 0 when\n"
           "                  every step passed, 1 when one failed, 2 when the script is malformed\n"
           "  --help          show this help\n"
           "Which mode runs: a window when $DISPLAY or $WAYLAND_DISPLAY is set, or with --window; it\n"
           "runs until it is closed. Headless with --headless or --play (unless --window), or without a\n"
           "display: it runs until its start-up has finished. A window that cannot open falls back to\n"
           "headless and says why.\n";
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

    // One frame: measured in a window, fixed headless and while a script plays.
    auto frame = [&](bool fixed) {
        double step = frontEnd ? frontEnd->BeginFrame(app) : options.frameSeconds;
        app.Tick(fixed ? Platform::Play::PlayRunner::FrameSeconds : step);
        if (frontEnd)
            frontEnd->EndFrame(app);
    };

    const bool untilClosed = frontEnd && !script;
    const uint64_t limit = options.frames.value_or(untilClosed ? UINT64_MAX : options.maxFrames);
    uint64_t frames = 0;
    while (frames < limit && !app.IsQuitRequested() && !startUp.IsFaulted()) {
        if (!options.frames && !untilClosed && startUp.IsCompleted())
            break;
        frame(script.has_value());
        ++frames;
        // The save load writes on the thread pool: while waiting for it, give it time.
        if (!frontEnd && !options.frames && !startUp.IsCompleted())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    int code = 0;
    if (startUp.IsCompletedSuccessfully()) {
        out << StartUp::FinishedMessage << '\n';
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
    app.Quit();
    return code;
}

int RunHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err) {
    return Run(options, nullptr, out, err);
}

} // namespace Orvane::Tessary::Bootstrap
