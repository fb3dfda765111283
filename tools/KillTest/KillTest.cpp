// tessary_kill_test [N] [--seed S] [--keep]: kills the save loop with SIGKILL N times (default 200),
// each time after a random 1 to 200 ms, in one data folder. After each kill every file is loaded
// through the game's loaders: a file that does not load (torn, damaged) fails, and so does a stream
// whose file holds less than its last completed save (rolled back) or more than its last started one.
// Every 25 kills the real `tessary` starts on the folder and must finish its start-up. Prints the kills,
// the files checked and the failures; exits 1 when anything failed.
// tessary_kill_test --check DATA_DIR LOG: only the check, of a folder and log left by an earlier run.

#include "tools/KillTest/Streams.h"

#include "game/SaveSystem/Classic/Loader.h"
#include "platform/Core/Console.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Orvane::Tessary;

namespace {

struct Options {
    std::optional<std::pair<std::filesystem::path, std::filesystem::path>> checkOnly;
    int kills = 200;
    uint64_t seed = std::random_device{}();
    bool keep = false;
};

pid_t Start(const std::vector<std::string>& args, const std::filesystem::path& output) {
    std::cout.flush(); // the child must not print what this process has buffered
    std::fflush(stdout);
    pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        if (!output.empty()) {
            if (std::FILE* f = std::freopen(output.c_str(), "a", stdout))
                (void)f;
            ::dup2(::fileno(stdout), STDERR_FILENO);
        }
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        std::_Exit(127);
    }
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

struct Figures {
    int kills = 0;
    int filesChecked = 0;
    int failures = 0;
    int programStarts = 0;
};

void Failure(Figures& figures, int kill, const std::string& what) {
    ++figures.failures;
    std::cerr << "kill " << kill << ": " << what << "\n";
}

// Loads every stream's file and compares it with the log.
void Check(const std::filesystem::path& folder, const std::filesystem::path& logPath, int kill,
           Figures& figures) {
    const auto logs = KillTest::SaveLog::Read(logPath);
    for (const auto& stream : KillTest::Streams()) {
        ++figures.filesChecked;
        const auto it = logs.find(stream);
        const KillTest::StreamLog log = it == logs.end() ? KillTest::StreamLog{} : it->second;
        std::optional<int64_t> value;
        try {
            value = KillTest::ReadCounter(stream, folder);
        } catch (const std::exception& e) {
            Failure(figures, kill, stream + " does not load: " + e.what());
            continue;
        }
        if (!value) {
            if (log.lastDone)
                Failure(figures, kill,
                        stream + " is gone after its save " + std::to_string(*log.lastDone) + " completed");
            continue;
        }
        if (log.lastDone && *value < *log.lastDone)
            Failure(figures, kill,
                    stream + " rolled back to " + std::to_string(*value) + " past its completed save " +
                        std::to_string(*log.lastDone));
        if (!log.lastStarted || *value > *log.lastStarted)
            Failure(figures, kill, stream + " holds " + std::to_string(*value) + ", a save never started");
    }
    // The start-up's own check of the classic files.
    ++figures.filesChecked;
    SaveSystem::Classic::Loader classic([folder] { return folder; }, nullptr);
    if (classic.CheckClassicFilesForCorruption())
        Failure(figures, kill, "the start-up check finds " + classic.DamagedFileFound() + " damaged");
}

int Run(const Options& options, const std::filesystem::path& tools) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("tessary-kill-test-" + std::to_string(::getpid()));
    const auto data = folder / "data";
    const auto logPath = folder / "saves.log";
    const auto output = folder / "programs.log";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(data);
    KillTest::UseDataFolder(data);
    const std::string loop = (tools / "tessary_save_loop").string();
    const std::string game = (tools / "tessary").string();

    std::mt19937_64 random(options.seed);
    std::uniform_int_distribution<int> delay(1, 200);
    Figures figures;
    std::cout << "kill test: " << options.kills << " kills, seed " << options.seed << ", folder " << folder
              << "\n";
    for (int kill = 1; kill <= options.kills; ++kill) {
        const pid_t pid = Start({loop, data.string(), logPath.string()}, output);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
        ::kill(pid, SIGKILL);
        const int code = Wait(pid);
        if (code != 128 + SIGKILL)
            Failure(figures, kill,
                    "the save loop ended by itself with " + std::to_string(code) + " (see " +
                        output.string() + ")");
        ++figures.kills;
        Check(data, logPath, kill, figures);
        if (kill % 25 == 0) {
            ++figures.programStarts;
            const int started = Wait(Start({game, "--data-dir", data.string()}, output));
            if (started != 0)
                Failure(figures, kill,
                        "tessary did not finish its start-up on the folder (exit " + std::to_string(started) +
                            ", see " + output.string() + ")");
            Check(data, logPath, kill, figures);
        }
    }
    std::cout << "kills: " << figures.kills << "\nfiles checked: " << figures.filesChecked
              << "\ntessary starts: " << figures.programStarts << "\nfailures: " << figures.failures << "\n";
    if (figures.failures == 0 && !options.keep)
        std::filesystem::remove_all(folder);
    return figures.failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--check" && i + 2 < argc) {
            options.checkOnly.emplace(argv[i + 1], argv[i + 2]);
            i += 2;
        } else if (a == "--seed" && i + 1 < argc)
            options.seed = std::stoull(argv[++i]);
        else if (a == "--keep")
            options.keep = true;
        else if (!a.empty() && std::isdigit(static_cast<unsigned char>(a[0])))
            options.kills = std::stoi(a);
        else {
            std::cerr << "usage: tessary_kill_test [N] [--seed S] [--keep] | --check DATA_DIR LOG\n";
            return 2;
        }
    }
    Platform::Core::Console::SetQuiet(true);
    try {
        if (options.checkOnly) {
            const auto& [data, log] = *options.checkOnly;
            KillTest::UseDataFolder(data);
            Figures figures;
            Check(data, log, 0, figures);
            std::cout << "files checked: " << figures.filesChecked << "\nfailures: " << figures.failures
                      << "\n";
            return figures.failures == 0 ? 0 : 1;
        }
        return Run(options, std::filesystem::canonical("/proc/self/exe").parent_path());
    } catch (const std::exception& e) {
        std::cerr << "tessary_kill_test: " << e.what() << "\n";
        return 1;
    }
}
