/*
 * Brings the game from process set-up to its first playable scene, and drives it there frame by
 * frame under command-line options. CommandLine::Parse turns arguments into settings; Run takes a
 * HeadlessOptions, puts its choices on a fresh Application, begins StartUp::Run and then ticks the
 * app. After a tick, StartUp::Observe tells from the scenes, the Runner and the save system
 * whether the start-up runs, waits for the player, failed or finished. That state, once settled,
 * decides when the loop ends, whether a play script may run and which exit code comes out. The
 * order matters: options go onto the app before the start-up begins, and the screen is written out
 * before the app quits.
 */
#include "game/Bootstrap/StartUp.h"

#include "game/Bootstrap/DeviceClock.h"
#include "game/Bootstrap/LetterFromDevsController.h"
#include "game/Bootstrap/PrivacyPolicyController.h"
#include "game/Bootstrap/ProjectContextComposition.h"
#include "game/Bootstrap/Runner.h"
#include "game/Hub/GameManager.h"
#include "game/Navigation/SceneTransitionService.h"
#include "game/Reset/Reset.h"
#include "game/Rooms/RoomSceneUIManager.h"
#include "game/SaveSystem/Classic/ClassicWrites.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/SaveSystem/Constants.h"
#include "game/SaveSystem/Default/RestoreStaging.h"
#include "game/SaveSystem/ISaveSystem.h"
#include "game/Telemetry/IBackend.h"
#include "game/Telemetry/SentryOptionsConfiguration.h"
#include "game/Tutorial/TutorialScenes.h"
#include "game/UI/CanvasGroupDisplay.h"
#include "platform/Analytics/VendorClients.h"
#include "platform/Core/Console.h"
#include "platform/Crash/CrashClient.h"
#include "platform/Device/DeviceServices.h"
#include "platform/Engine/AppState.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Screen.h"
#include "platform/Engine/UI/ScreenDump.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayRunner.h"
#include "platform/Play/ScreenCheck.h"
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
    // The first 'x' splits the text. "1080x2340" gives the sides 1080 and 2340, while in "1x2x3"
    // the second part is "2x3", whose parse stops early and is refused.
    auto x = text.find('x');
    if (x == std::string::npos)
        return std::nullopt;
    // A side counts only if the digits fill the whole part: from_chars stops at the first foreign
    // character, so "1080px" leaves ptr short of the end. A number too large for int is caught by
    // ec, and "-5" parses but falls below 1.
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
    // Static because the crash client is handed its address: the object has to outlive this
    // function, which returns long before the process ends.
    static Telemetry::SentryOptionsConfiguration crashOptions;
    const std::filesystem::path dataPath = app.PersistentDataPath();
    // Reports name files relative to the data folder: its absolute path carries the user's home.
    Platform::Crash::Options options;
    options.scrubText = Platform::Crash::Client::PathsRelativeTo(dataPath);
    Platform::Crash::Client::Global().Start(std::move(options), &crashOptions);
    // The save paths are set from the data folder before the clean-up steps below and before the
    // context exists, so whatever later asks for a path finds it in place.
    SaveSystem::Constants::Init(dataPath);
    // A restore from the backup that stopped midway: finished when it had decided, else dropped,
    // before anything reads the files.
    SaveSystem::Default::RestoreStaging::FinishOrDiscard(dataPath);
    // Writes of an earlier run that was killed before their rename (some hold encrypted copies).
    Platform::Files::RemoveStaleTemporaries(dataPath);
    // The provider holds its own copy of the path, so it stays valid after this function's local
    // is gone.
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
    // Component callbacks report here with the place they failed in. The breadcrumb is added
    // before the exception is logged, so the place is already on the trail when the report is
    // made.
    app.SetExceptionReporter([telemetry](std::exception_ptr e, const std::string& where) {
        Platform::Core::Console::Error("Exception in " + where + ": " +
                                       Platform::Async::DescribeException(e));
        telemetry->AddBreadCrumb("Exception in " + where, std::string("exception"),
                                 Telemetry::LogLevel::Error);
        telemetry->LogException(e);
    });
}

} // namespace

// A coroutine that holds the app by reference, so the app has to outlive the returned task.
// Configure comes before EnsureProjectContext, and the telemetry backend can only be resolved
// after it, once there is a container; without a container the exception handlers are left unset.
// An exception from any step ends up in the task, where Observe reads it as a failed start-up.
Platform::Async::Task<void> StartUp::Run(Engine::Application& app) {
    PrepareProcess(app);
    Configure(app);
    app.EnsureProjectContext();
    if (auto container = app.ProjectContainer())
        RouteExceptionsToTelemetry(app, container->Resolve<Telemetry::IBackend>());
    // Its runner loads the save data, here and after every full restart (which builds a new save
    // system), and takes the player on from there.
    co_await app.Scenes().LoadSceneAsync(Reset::BootstrapSceneName);
}

// Looks at the root objects of the start-up scene, not at their children. Null means that the
// scene is not loaded or has no Runner at its root, so callers have to test the result; Observe
// takes null as the sign that the start-up may have moved on.
Runner* StartUp::FindRunner(Engine::Application& app) {
    auto* scene = app.Scenes().GetScene(Reset::BootstrapSceneName);
    if (!scene)
        return nullptr;
    for (auto* root : scene->RootObjects())
        if (auto* runner = root->GetComponent<Runner>())
            return runner;
    return nullptr;
}

namespace {

// The scene transition's cover still over the screen (fading, or shown while its scene loads).
bool ScreenStillCovered(Engine::Application& app) {
    // Without a container, with another kind of transition service, or without a cover object
    // there is nothing that could hide the screen, so each of these answers false.
    auto container = app.ProjectContainer();
    if (!container)
        return false;
    auto transition = std::dynamic_pointer_cast<Navigation::SceneTransitionService>(
        container->TryResolve<Navigation::ISceneTransition>());
    UI::CanvasGroupDisplay* cover = transition ? transition->Cover() : nullptr;
    if (!cover)
        return false;
    // Asked before the alpha, because a fade that has just begun can still stand at alpha 0 and
    // would pass for an uncovered screen.
    if (cover->IsInFade())
        return true;
    const auto* group = cover->GetGameObject().GetComponent<Engine::UI::CanvasGroup>();
    return group && group->alpha > 0;
}

} // namespace

// Works out the state afresh on each call and changes nothing, so it can be called after any
// frame. The checks go from certain to weak evidence: a faulted task first, then a task still
// loading the scene, then the Runner's own word, and last the active scene. The detail text
// carries the failure's reason, what the player is waited for, or the name of the scene reached.
StartUpState StartUp::Observe(Engine::Application& app, const Platform::Async::Task<void>& run) {
    using Kind = StartUpState::Kind;
    if (run.IsFaulted())
        return {Kind::Failed, Platform::Async::DescribeException(run.Exception())};
    if (!run.IsCompleted())
        return {};
    // While the start-up scene still has its Runner, the Runner alone decides: stopped is a
    // failure, waiting is passed on, and anything else is still running. The scene check further
    // down is reached only once the Runner is gone.
    if (Runner* runner = FindRunner(app)) {
        if (runner->Stopped()) {
            std::string why = "the start-up stopped";
            auto container = app.ProjectContainer();
            auto saveSystem = container ? container->TryResolve<SaveSystem::ISaveSystem>() : nullptr;
            // A failed load gives a more useful reason than the general text, so it replaces it,
            // with the save system's own cause added when there is one. A Runner that stopped for
            // another reason keeps "the start-up stopped".
            if (saveSystem && saveSystem->LocalLoadState() == SaveSystem::ISaveSystem::LoadState::Failed) {
                why = std::string("the save system's load ended ") +
                      SaveSystem::NameOf(SaveSystem::ISaveSystem::LoadState::Failed);
                if (!saveSystem->LocalLoadFailure().empty())
                    why += ": " + saveSystem->LocalLoadFailure();
            }
            return {Kind::Failed, why};
        }
        if (auto waiting = runner->WaitingForPlayer())
            return {Kind::WaitingForPlayer, *waiting};
        return {};
    }
    // Finished once the next scene is in and the start-up's cover has come off it.
    const std::string active = app.Scenes().ActiveSceneName();
    // All three conditions are needed: the name is empty when no scene is active, the start-up
    // scene itself is not a destination, and a new scene may be active while the cover still hides
    // it.
    if (!active.empty() && active != Reset::BootstrapSceneName && !ScreenStillCovered(app))
        return {Kind::Finished, active};
    return {};
}

// Makes at most one tap per call on the first-start screens and returns whether it made one. False
// means that an animation is still running or that neither screen is up, so the caller can simply
// try again on a later frame. The letter is checked before the privacy screen, so the policy is
// accepted only when no letter is showing.
bool AcceptPrivacyStep(Runner& runner) {
    if (auto* letter = runner.LetterScreen()) {
        if (letter->Entering())
            return false;
        // The letter goes through fixed stages: take the envelope, wait until it is presented,
        // open it, then press the enter button. Each test lets a call act only on the current
        // stage, so repeated calls do not tap the same stage twice or skip one.
        if (!letter->StartedAnimation()) {
            letter->TakeEnvelope();
            return true;
        }
        if (!letter->EnvelopePresented())
            return false;
        if (!letter->EnvelopeOpened()) {
            letter->OpenEnvelope();
            return true;
        }
        // The button counts as ready only when it is fully faded in; at alpha 0.9 the call still
        // returns false and the tap is left for a later frame.
        if (letter->enterButton && letter->enterButton->alpha >= 1) {
            letter->EnterGameButton();
            return true;
        }
        return false;
    }
    if (auto* privacy = runner.PrivacyScreen()) {
        // PolicyAccepted has already been called when its fade runs, so a second tap is held back
        // here.
        if (privacy->AcceptanceFading())
            return false;
        privacy->PolicyAccepted();
        return true;
    }
    return false;
}

// The value belongs to the given app, so two apps in one process can keep their offline titles in
// different files. Run fills in the path before it begins the start-up.
TitleFile& TitleFile::Of(Engine::Application& app) {
    return Engine::AppState<TitleFile>(app);
}

// Reads the arguments from left to right and stops at the first mistake, returning what it has so
// far with error set; a caller has to look at error before using the other members. An option
// given twice keeps its last value. Options of development builds fall through to "unknown option"
// elsewhere.
CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> value;
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        // Prefers the value after '='. Otherwise it takes the next argument and moves i past it,
        // so the loop does not read that argument as an option. It must therefore be called once
        // per option; at the end of the list it returns nothing.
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
        } else if (arg == "--title-file") {
            auto v = takeValue();
            if (!v || v->empty()) {
                cl.error = "--title-file needs a file";
                return cl;
            }
            cl.titleFile = *v;
        } else if (arg == "--backend" || arg == "--title-id" || arg == "--backend-url") {
            // Three options share one check, and the nested conditional picks the member to
            // assign: "--title-id AB" goes to titleId, "--backend http" to backend. Whether the
            // backend's name is a known one is not decided here but when Run resolves the choice.
            auto v = takeValue();
            if (!v || v->empty()) {
                cl.error = arg + " needs a value";
                return cl;
            }
            (arg == "--backend" ? cl.backend : arg == "--title-id" ? cl.titleId : cl.backendUrl) = *v;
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
        } else if (arg == "--check-screen") {
            cl.checkScreen = true;
        } else if (arg == "--accept-privacy") {
            cl.acceptPrivacy = true;
#ifdef TESSARY_DEV_TOOLS
        } else if (arg == "--purchase-outcome") {
            auto v = takeValue();
            if (!v || !Platform::Device::OfflinePurchaseStore::OutcomeNamed(*v)) {
                cl.error = "--purchase-outcome needs succeed, cancel, fail or defer";
                return cl;
            }
            cl.purchaseOutcome = *v;
#endif
        } else if (arg == "--screen") {
            auto v = takeValue();
            // An absent value and a malformed one both end as an empty size, so a single message
            // covers them.
            auto size = v ? ParseScreenSize(*v) : std::nullopt;
            if (!size) {
                cl.error =
                    "--screen needs WIDTHxHEIGHT in pixels, each 1 to " + std::to_string(ScreenSize::MaxSide);
                return cl;
            }
            cl.screen = size;
#ifdef TESSARY_DEV_TOOLS
        } else if (arg == "--now") {
            auto v = takeValue();
            auto at = v ? Platform::Core::DateTime::TryParseIso(*v) : std::nullopt;
            if (!at) {
                cl.error = "--now needs a local time such as 2024-05-02T14:37:00";
                return cl;
            }
            cl.now = at;
#endif
        } else if (arg == "--play") {
            auto v = takeValue();
            if (!v || v->empty()) {
                cl.error = "--play needs a script file";
                return cl;
            }
            cl.play = *v;
        } else if (arg == "--scene" || arg == "--screenshot" || arg == "--dump-screen") {
            // An empty value counts as missing for all three. The "-" that sends the screen dump
            // to standard output passes as an ordinary value and is told apart only when the dump
            // is written.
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
    // Conflicts are checked after the loop because options may come in any order. Inside the loop,
    // "--headless --window" and "--window --headless" would need separate tests.
    if (cl.window && cl.headless)
        cl.error = "--window and --headless cannot be used together";
    else if (cl.play && cl.frames)
        cl.error = "--frames and --play cannot be used together (the script says how long it runs)";
    return cl;
}

// One literal joined from adjacent strings. The conditional block follows the same switch as the
// options in Parse, so a build lists --purchase-outcome and --now only if it accepts them. An
// option added to Parse needs its line here too.
std::string CommandLine::Usage() {
    return "usage: tessary [--data-dir DIR] [--frames N] [--scene NAME] [--screenshot PATH]\n"
           "               [--dump-screen PATH] [--window | --headless] [--screen WxH] [--play FILE]\n"
           "               [--check-screen] [--accept-privacy] [--title-file FILE]\n"
           "               [--backend local|http] [--title-id ID] [--backend-url URL] [--help]\n"
           "  --data-dir DIR      keep the game's files in DIR\n"
           "                      (default: $XDG_DATA_HOME/tessary, else ~/.local/share/tessary)\n"
           "  --title-file FILE   keep the offline backend title in FILE instead of the data folder's\n"
           "                      LocalTitle.json (two data folders, one title: two devices)\n"
           "  --backend local|http  the backend: the embedded offline title (default) or the service\n"
           "                      over HTTPS; also \"backend\" in Backend.json of the data folder\n"
           "  --title-id ID       the service's title (needed by http; \"title-id\" in Backend.json)\n"
           "  --backend-url URL   another address of the service, such as tessary-title-server's\n"
           "                      http://127.0.0.1:PORT (\"backend-url\" in Backend.json)\n"
           "  --frames N          run N frames, then exit\n"
           "  --scene NAME        load the scene NAME once the start-up has finished (development\n"
           "                      scenes such as WidgetGallery exist only in development builds)\n"
           "  --screenshot PATH   at exit, write the screen as a PNG to PATH\n"
           "  --dump-screen PATH  at exit, write what the screen shows as text to PATH (- for stdout)\n"
           "  --check-screen      at exit, print what the screen check finds (covered controls,\n"
           "                      overlapping, covered or overflowing text, items off the screen,\n"
           "                      pictures drawn as placeholders); exit 1 when it finds anything\n"
           "  --window            open a window even when no display is announced\n"
           "  --headless          never open a window\n"
           "  --screen WxH        the screen in pixels (window default 540x1170, headless 1080x2340)\n"
           "  --play FILE         run a play script once the start-up has finished (and the --scene is\n"
           "                      shown), then exit: 0 when every step passed, 1 when one failed, 2 when\n"
           "                      the script cannot be read or is malformed\n"
           "  --accept-privacy    on a first start, tap through the letter from the developers and\n"
           "                      accept the privacy policy (one tap per half second)\n"
#ifdef TESSARY_DEV_TOOLS
           "  --purchase-outcome succeed|cancel|fail|defer\n"
           "                      what every purchase in the offline device store does (default:\n"
           "                      succeed after half a second)\n"
           "  --now TIME          (development builds) the device's and the offline title's local time\n"
           "                      at the start, as 2024-05-02T14:37:00; it runs on from there\n"
#endif
           "  --help              show this help\n"
           "Which mode runs: a window when $DISPLAY or $WAYLAND_DISPLAY is set, or with --window; it\n"
           "runs until it is closed (or N frames). Headless with --headless, with --play (unless\n"
           "--window), or without a display: it runs until its start-up has reached its next scene or\n"
           "waits for the player (or N frames). A window that cannot open falls back to headless and\n"
           "says why in one line.\n";
}

// The order of the tests is the order of precedence. --window beats everything, so --play with
// --window gets a window; --play alone stays headless even on a desktop; only without any of these
// does the display decide.
bool CommandLine::WantsWindow(bool displayAvailable) const {
    if (window)
        return true;
    if (headless || play)
        return false;
    return displayAvailable;
}

bool CommandLine::DisplayAvailable() {
    // A variable that is set but empty counts as no display, hence the look at its first
    // character.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v)
            return true;
    return false;
}

namespace {

// The start-up scene runs on every start in the context it builds; loading it again in that same
// context (from --scene or a script's scene step) would start the save system a second time.
std::optional<std::string> WhySceneCannotOpen(const std::string& scene) {
    if (scene != Reset::BootstrapSceneName)
        return std::nullopt;
    return "'" + std::string(Reset::BootstrapSceneName) + "' is the start-up itself and runs on every start";
}

// The screenshot and the screen dump the options ask for; false (and said on `err`) when one failed.
// The session count the game state on disk holds (read only, nothing written), so a count whose write
// was refused is never reported as the one stored.
std::optional<int32_t> StoredSessionCount() {
    // A file that cannot be read or parsed gives no count instead of an exception. The session
    // line is only information, so Run leaves it out in that case and the exit code is not
    // touched.
    try {
        GameStateNew stored;
        if (SaveAndLoadData::ReadJsonFileInto(
                SaveAndLoadData::GetPathForFile(SaveAndLoadData::GameStateFileName), stored))
            return stored.TotalNumberOfSessions;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// The file whose write failed in this run and why ("GameStateNew.dat: No space left on device"), when
// the save error screen is up (or would be): a classic write refused, or the save system's last save
// failed.
std::optional<std::string> UnsavedProgress(Engine::Application& app) {
    using SaveSystem::Classic::ClassicWrites;
    // Classic writes are asked first, and they name the first file that failed, not the latest.
    // The save system is consulted only when none of them failed, so one cause is reported even if
    // both have trouble.
    if (ClassicWrites::Failed()) {
        const auto cause = ClassicWrites::FirstFailureCause();
        return ClassicWrites::FirstFailedFile() + (cause.empty() ? "" : ": " + cause);
    }
    if (auto container = app.ProjectContainer())
        if (auto saveSystem = container->TryResolve<SaveSystem::ISaveSystem>();
            saveSystem && saveSystem->LocalSaveState() == SaveSystem::ISaveSystem::SaveState::Failed) {
            const auto cause = saveSystem->LocalSaveFailureCause();
            return std::string("the save objects") + (cause.empty() ? "" : ": " + cause);
        }
    return std::nullopt;
}

bool WriteScreen(Engine::Application& app, const HeadlessOptions& options, std::ostream& out,
                 std::ostream& err) {
    // Each output is tried even if an earlier one failed, and ok remembers any failure: a
    // screenshot that cannot be written still leaves a dump and a check.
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
    if (options.checkScreen) {
        const auto findings = Platform::Play::CheckScreen(app);
        for (const auto& f : findings)
            out << "check-screen: " << f.Describe() << '\n';
        out << "check-screen: " << findings.size() << (findings.size() == 1 ? " finding" : " findings")
            << '\n';
        // Findings count as failure, as --check-screen promises. Joining with the old value keeps
        // an earlier write error from being lost when the check finds nothing.
        ok = ok && findings.empty();
    }
    return ok;
}

} // namespace

// The product list comes from the game's assets, while the store's own file lies in the data
// folder, so each data folder has its own.
std::shared_ptr<Platform::Device::OfflinePurchaseStore>
MakeOfflinePurchaseStore(const std::filesystem::path& dataFolder) {
    return std::make_shared<Platform::Device::OfflinePurchaseStore>(
        std::filesystem::path(TESSARY_ASSETS_DIR) / "store" / "PlatformProducts.json",
        dataFolder / Platform::Device::OfflinePurchaseStore::FileName);
}

// Returns the exit code: 2 when the script or the backend choice cannot be used, 1 when the
// start-up, saving, the requested scene or an output failed, otherwise 0 or the script's own
// result. A null front end means a headless run. The stages are set-up, the frame loop, the
// verdict on the start-up, the script, and last the screen outputs.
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

#ifdef TESSARY_DEV_TOOLS
    // Before the application: its project-wide context takes the device clock when it is built.
    SetDeviceNow(options.now);
    // Takes the device clock back on every way out of this function. It is declared before the app
    // and so destroyed after it, which means the app keeps the set time until it is gone.
    struct ClockBack {
        ~ClockBack() { SetDeviceNow(std::nullopt); }
    } clockBack;
#endif
    Engine::Application app(Engine::ApplicationOptions{options.dataDir, 0});
    if (options.titleFile)
        TitleFile::Of(app).path = *options.titleFile;
    try {
        auto& backend = BackendSetting::Of(app);
        backend.choice = ResolveBackendChoice(app.PersistentDataPath(), options.backend, options.titleId,
                                              options.backendUrl);
        backend.make = options.makeBackendClient;
        // An http choice needs a client factory from the caller. Throwing the same error type as
        // the resolver sends this case through the same message and exit code 2, before any frame
        // has run.
        if (backend.choice.kind == BackendChoice::Kind::Http && !backend.make)
            throw BackendChoiceError("this program cannot reach the http backend");
        out << "Tessary: backend " << backend.choice.Describe() << '\n';
    } catch (const BackendChoiceError& e) {
        err << "Tessary: " << e.what() << '\n';
        return 2;
    }
    if (options.recordAnalytics)
        Platform::Analytics::RecordClientsToFolder(app.PersistentDataPath());
    if (options.screen) {
        // The density grows with the width, so the screen keeps the physical width of the default
        // one: half of HeadlessWidth gets half of HeadlessDpi, and the width in inches is
        // unchanged.
        const auto w = static_cast<float>(options.screen->width);
        Engine::UI::Screen::Of(app).Set(w, static_cast<float>(options.screen->height),
                                        Engine::UI::Screen::HeadlessDpi * w /
                                            Engine::UI::Screen::HeadlessWidth);
    }
    if (frontEnd)
        frontEnd->Attach(app);
    if (options.purchaseOutcome) {
        auto& device = Platform::Device::DeviceServices::Of(app);
        // A store that is already there is kept. The cast then makes sure that only an offline
        // store is told an outcome; a store of another type is left alone.
        if (!device.purchaseStore)
            device.purchaseStore = MakeOfflinePurchaseStore(app.PersistentDataPath());
        if (auto offline =
                std::dynamic_pointer_cast<Platform::Device::OfflinePurchaseStore>(device.purchaseStore))
            offline->SetDefaultOutcome(*options.purchaseOutcome);
    }
    auto startUp = StartUp::Run(app);
    // The caller's scenes have to be registered before the check below, or --scene would refuse a
    // name that the caller is about to add.
    if (options.registerScenes)
        options.registerScenes(app);
    if (options.scene && !app.Scenes().IsRegistered(*options.scene)) {
        err << "Tessary: there is no scene named '" << *options.scene << "' in this build.\n";
        app.Quit();
        return 1;
    }
    if (options.scene)
        if (auto why = WhySceneCannotOpen(*options.scene)) {
            err << "Tessary: " << *why << "; leave out --scene to see it.\n";
            app.Quit();
            return 1;
        }

    // One frame: measured in a window, fixed headless and while a script plays.
    double frameClock = 0;
    // Shared by the main loop and the script, so both advance the same clock and the same front
    // end. With fixed set, BeginFrame still runs but its measured step is replaced by the script's
    // constant one. The wait for the thread pool is limited to ScriptPoolWaitSeconds.
    auto frame = [&](bool fixed) {
        double step = frontEnd ? frontEnd->BeginFrame(app) : options.frameSeconds;
        if (fixed)
            step = Platform::Play::PlayRunner::FrameSeconds;
        app.Tick(step);
        // A script's frame waits for what it started on the thread pool (the saves' writes), so a
        // script plays frame for frame alike on an idle machine and a loaded one.
        if (fixed)
            app.Scheduler().WaitForThreadPool(ScriptPoolWaitSeconds);
        frameClock += step;
        if (frontEnd)
            frontEnd->EndFrame(app);
    };

    using Kind = StartUpState::Kind;
    uint64_t frames = 0;
    // Where the start-up stands; kept once it has settled: reached its next scene (and, in the room,
    // given its backup time), waits for the player (without --accept-privacy), or failed.
    StartUpState state;
    bool settled = false;
    // The room scene's backup: what the program waits for before it ends there.
    std::optional<uint64_t> reachedAt;
    std::optional<uint64_t> upSyncedAt;
    Platform::Subscription upSynced;
    std::optional<double> nextTapAt;
    // Moves the run towards settled after a frame, and does nothing once it is settled, so the
    // state that the exit code is built on cannot change afterwards.
    const auto observe = [&](uint64_t frame) {
        if (settled)
            return;
        state = StartUp::Observe(app, startUp);
        switch (state.kind) {
        case Kind::Running:
            return;
        case Kind::Failed:
            settled = true;
            return;
        case Kind::WaitingForPlayer:
            // With a script the wait for the player is an end point too: the script makes the taps
            // itself, and automatic ones would get in its way.
            if (!options.acceptPrivacy || script) {
                settled = true;
                return;
            }
            // The first tap comes AcceptPrivacyTapSeconds after the wait is first seen. The time
            // moves on only when a tap was made, so a step refused by an animation is tried again
            // on the next frame instead of a full interval later.
            if (!nextTapAt)
                nextTapAt = frameClock + AcceptPrivacyTapSeconds;
            if (frameClock >= *nextTapAt)
                if (auto* runner = StartUp::FindRunner(app); runner && AcceptPrivacyStep(*runner))
                    nextTapAt = frameClock + AcceptPrivacyTapSeconds;
            return;
        case Kind::Finished:
            // Only a headless run that ends in the room waits for the backup. Other scenes settle
            // at once, and so does a run with a front end.
            if (state.detail != RoomSceneUIManager::SceneName || frontEnd) {
                settled = true;
                return;
            }
            // Entered once, so there is one subscription. The callback notes the frame of the
            // first finished upload: noted at 100, the run settles at frame 130, or earlier if
            // RoomBackupFrames after arrival comes first. That second limit also ends the wait
            // when no upload ever finishes or there is no save system.
            if (!reachedAt) {
                reachedAt = frame;
                if (auto container = app.ProjectContainer())
                    if (auto saveSystem = container->TryResolve<SaveSystem::ISaveSystem>())
                        upSynced = saveSystem->OnUpSyncComplete().Add([&] {
                            if (!upSyncedAt)
                                upSyncedAt = frames;
                        });
            }
            // The last backup time is written after the upload: a few frames for its reply.
            settled = (upSyncedAt && frame >= *upSyncedAt + 30) || frame >= *reachedAt + RoomBackupFrames;
            return;
        }
    };

    // The requested scene: asked for once the start-up has settled, shown once a frame has run on it.
    // Until then the run goes on past --frames (within maxFrames). A window without a script runs
    // until it is closed.
    const bool untilClosed = frontEnd && !script;
    const bool online = BackendSetting::Of(app).choice.kind == BackendChoice::Kind::Http;
    bool sceneRequested = false;
    std::optional<uint64_t> sceneLoadedAt;
    // Without --scene this is true from the start. Otherwise one more frame must follow the one
    // that found the scene active: found at frame 200, it counts as shown at 201.
    auto sceneShown = [&] { return !options.scene || (sceneLoadedAt && frames > *sceneLoadedAt); };
    // A window without --frames has no practical limit. Elsewhere the larger number wins: with
    // maxFrames at 1000, --frames 5000 raises the cap to 5000, while --frames 10 leaves it at 1000
    // so that a requested scene still has time to appear.
    const uint64_t cap =
        untilClosed && !options.frames ? UINT64_MAX : std::max(options.maxFrames, options.frames.value_or(0));
    while (!app.IsQuitRequested() && frames < cap) {
        const bool failed = settled && state.kind == Kind::Failed;
        // A failed start-up will not go on to load the requested scene, so waiting for it would
        // only use up the cap.
        bool waitingForScene = !sceneShown() && !failed;
        // Three ways to be done: the given number of frames has run, a window's start-up has
        // failed, or, in the remaining runs, the start-up has settled. A healthy window is left to
        // the quit request.
        bool done = options.frames ? frames >= *options.frames : (untilClosed ? failed : settled);
        if (!waitingForScene && done)
            break;
        frame(script.has_value());
        ++frames;
        observe(frames);
        // The scene is asked for once, and only after the start-up has settled, so that it does
        // not replace a scene the start-up is still working in. The branch below then waits until
        // the scene is really the active one.
        if (options.scene && !sceneRequested && settled && state.kind != Kind::Failed) {
            app.Scenes().LoadScene(*options.scene);
            sceneRequested = true;
        } else if (sceneRequested && !sceneLoadedAt && app.Scenes().ActiveSceneName() == *options.scene) {
            sceneLoadedAt = frames;
        }
        // The save load writes on the thread pool, and an online backend answers in real time: while
        // waiting for them, give them time.
        if (!frontEnd && (!options.frames || options.scene || online) && !settled)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The callback writes to locals of this function and has done its work once the loop ends, so
    // it is detached before the later frames.
    upSynced.Reset();
    const bool failed = settled && state.kind == Kind::Failed;
    // A failed load leaves its error screen up; its backup summary arrives from the backend over the
    // next frames, so the screen gets them (bounded) before the program exits.
    for (uint64_t extra = 0; !options.frames && failed && extra < ErrorScreenFrames && !app.IsQuitRequested();
         ++extra) {
        app.Tick(options.frameSeconds);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    int code = 0;
    // Waiting for the player counts as success: the start-up did all it could without input.
    const bool reached = settled && (state.kind == Kind::Finished || state.kind == Kind::WaitingForPlayer);
    const auto unsaved = UnsavedProgress(app);
    if (reached) {
        if (state.kind == Kind::Finished)
            out << StartUp::FinishedMessage << state.detail << ".\n";
        else
            out << StartUp::WaitingMessage << state.detail << ".\n";
        // Printed only when the running game and the file on disk agree. An absent stored count is
        // not equal to a number, so an unreadable file leaves the line out.
        if (auto sessions = GameManager::LiveSessionCount(); sessions && StoredSessionCount() == *sessions)
            out << "Tessary: session " << *sessions << ".\n";
    } else if (failed) {
        err << "Tessary: start-up failed: " << state.detail << '\n';
        code = 1;
    } else if (options.frames) {
        // With --frames the caller asked for a length, not for an outcome, so an unfinished
        // start-up is reported but the code stays 0. Without it, running into the cap is a
        // failure, unless the app was asked to quit.
        out << "Tessary: ran " << frames << " frames; start-up still running.\n";
    } else if (!app.IsQuitRequested()) {
        err << "Tessary: start-up did not finish within " << frames << " frames.\n";
        code = 1;
    }
    // Progress that cannot be saved (a full disk, a read-only folder, no write permission) fails the
    // run, whatever screen it reached: the player would lose what they do next.
    if (unsaved) {
        err << StartUp::UnsavedMessage << *unsaved << ".\n";
        code = 1;
    }
    // The script plays only on a start-up that reached its end without an error; otherwise its
    // steps would fail for reasons that are not its own. It gets the fixed frames from above and
    // the same refusal of the start-up scene that --scene uses.
    if (code == 0 && script && reached && !app.IsQuitRequested()) {
        Platform::Play::PlayRunner::Hooks hooks;
        hooks.frame = [&] { frame(true); };
        hooks.refuseScene = &WhySceneCannotOpen;
        code = Platform::Play::PlayRunner(app, std::move(*script), std::move(hooks)).Run(out, err);
        // A script that took the player through the first-start screens: where the start-up went.
        if (state.kind == Kind::WaitingForPlayer && code == 0)
            if (auto after = StartUp::Observe(app, startUp);
                after.kind == Kind::Finished && (after.detail == RoomSceneUIManager::SceneName ||
                                                 after.detail == Tutorial::IntroVideoSceneName))
                out << StartUp::FinishedMessage << after.detail << ".\n";
    }
    // Comes after the script so that the outputs show its last screen, and before Quit while the
    // scenes still exist. A failure here sets the code to 1, whatever it was before.
    if (!WriteScreen(app, options, out, err))
        code = 1;
    app.Quit();
    return code;
}

// With no front end, Run takes each step from options.frameSeconds, or from the script's fixed
// step while one plays, and ends once the start-up has settled or the requested frames have run.
int RunHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err) {
    return Run(options, nullptr, out, err);
}

} // namespace Orvane::Tessary::Bootstrap
