// tessary_kill_test [N] [--seed S] [--keep]: kills the save loop with SIGKILL N times (default 200) in
// one data folder. One kill in eight lands at a random moment of the loop's start-up (its loads); the
// others wait until the loop has begun saving and land a random 0 to 300 ms later, in its save rounds.
// After each kill every file is loaded through the game's loaders: a file that does not load (torn,
// damaged) fails, and so does a stream whose file holds less than its last completed save (rolled
// back), more than its last started one, or content the loop never writes while no real program has
// run since that save. Every 25 kills the real `tessary` starts on the folder and must finish its
// start-up. Prints the kills (and how many landed in the save rounds), the save rounds reached, the
// files checked and the failures; exits 1 when anything failed.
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

// True once the child has ended; it stays waitable for Wait.
bool Ended(pid_t pid) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
           info.si_pid != 0;
}

struct Figures {
    int kills = 0;
    int killsWhileSaving = 0;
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
        KillTest::Reading reading;
        try {
            reading = KillTest::ReadCounter(stream, folder);
        } catch (const std::exception& e) {
            Failure(figures, kill, stream + " does not load: " + e.what());
            continue;
        }
        const std::string done = log.lastDone ? std::to_string(*log.lastDone) : "";
        switch (reading.kind) {
        case KillTest::Reading::Kind::Missing:
            if (log.lastDone)
                Failure(figures, kill, stream + " is gone after its save " + done + " completed");
            break;
        case KillTest::Reading::Kind::Foreign:
            // Only the real program writes such content, and a completed save of the loop replaces it.
            if (log.lastDone && !log.programSinceDone)
                Failure(figures, kill,
                        stream + " holds what the loop never writes after its save " + done + " completed");
            break;
        case KillTest::Reading::Kind::Counter: {
            const int64_t value = reading.counter;
            if (log.lastDone && value < *log.lastDone)
                Failure(figures, kill,
                        stream + " rolled back to " + std::to_string(value) + " past its completed save " +
                            done);
            if (!log.lastStarted || value > *log.lastStarted)
                Failure(figures, kill, stream + " holds " + std::to_string(value) + ", a save never started");
            break;
        }
        }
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
    std::uniform_int_distribution<int> intoSaving(0, 300);
    std::uniform_int_distribution<int> oneIn(1, 8);
    // How long the loop's start-up lasts before its first save, as last measured.
    auto startup = std::chrono::milliseconds(200);
    Figures figures;
    std::cout << "kill test: " << options.kills << " kills, seed " << options.seed << ", folder " << folder
              << "\n";
    auto logSize = [&] {
        std::error_code ec;
        const auto size = std::filesystem::file_size(logPath, ec);
        return ec ? uintmax_t{0} : size;
    };
    for (int kill = 1; kill <= options.kills; ++kill) {
        const uintmax_t before = logSize();
        const auto started = std::chrono::steady_clock::now();
        const pid_t pid = Start({loop, data.string(), logPath.string()}, output);
        if (oneIn(random) == 1) {
            // A moment of the start-up: the loads, the removal of stale temporaries.
            std::uniform_int_distribution<int64_t> during(1, std::max<int64_t>(1, startup.count()));
            std::this_thread::sleep_for(std::chrono::milliseconds(during(random)));
        } else {
            // Once the first save of this run has begun, a moment among the save rounds.
            const auto limit = started + std::chrono::seconds(30);
            while (logSize() == before && std::chrono::steady_clock::now() < limit && !Ended(pid))
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            startup = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                            started);
            std::this_thread::sleep_for(std::chrono::milliseconds(intoSaving(random)));
        }
        ::kill(pid, SIGKILL);
        const int code = Wait(pid);
        if (code != 128 + SIGKILL)
            Failure(figures, kill,
                    "the save loop ended by itself with " + std::to_string(code) + " (see " +
                        output.string() + ")");
        ++figures.kills;
        if (logSize() > before)
            ++figures.killsWhileSaving;
        Check(data, logPath, kill, figures);
        if (kill % 25 == 0) {
            ++figures.programStarts;
            KillTest::SaveLog(logPath).ProgramStarted(figures.programStarts);
            const int exit = Wait(Start({game, "--data-dir", data.string()}, output));
            if (exit != 0)
                Failure(figures, kill,
                        "tessary did not finish its start-up on the folder (exit " + std::to_string(exit) +
                            ", see " + output.string() + ")");
            Check(data, logPath, kill, figures);
        }
    }
    int64_t rounds = 0;
    for (const auto& [stream, log] : KillTest::SaveLog::Read(logPath))
        rounds = std::max(rounds, log.lastStarted.value_or(0));
    std::cout << "kills: " << figures.kills << "\nkills during the save rounds: " << figures.killsWhileSaving
              << "\nsave rounds: " << rounds << "\nfiles checked: " << figures.filesChecked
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
