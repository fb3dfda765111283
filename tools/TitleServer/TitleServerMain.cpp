// tessary-title-server: the offline title served over the backend's HTTP protocol on 127.0.0.1, for
// playing the program against it (tessary --backend http --backend-url http://127.0.0.1:PORT
// --title-id ID). Prints "port N" once it listens, then the endpoint of every request
// (never a body, ticket or token); ends on SIGINT or SIGTERM, or after --idle-seconds without requests.

#include "game/Network/LocalFunctions/LocalFunctions.h"
#include "platform/Async/Scheduler.h"
#include "platform/Backend/Http/TitleServer.h"
#include "platform/Backend/LocalTitle.h"
#include "platform/Core/Console.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

std::atomic<bool> stopRequested{false};

// The handler only sets an atomic flag. The loop in main reads it on its next pass, so printing
// and shutdown happen outside signal context.
void RequestStop(int) {
    stopRequested = true;
}

// Parses the entire text as a decimal number within low..high, both ends included, and gives
// nullopt for anything else.
std::optional<int> WholeNumber(const std::string& text, int low, int high) {
    int n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // from_chars stops at the first character it cannot use, so "80x" yields 80 with end at the x;
    // comparing end with the end of the text rejects it. Empty text and values too large for int
    // come back through ec.
    if (ec != std::errc() || end != text.data() + text.size() || n < low || n > high)
        return std::nullopt;
    return n;
}

constexpr const char* Usage = "usage: tessary-title-server --title-file FILE [--port N] [--idle-seconds S]\n";

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::optional<std::filesystem::path> titleFile;
    int port = 0;
    std::optional<int> idleSeconds;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A flag given last without its value matches none of the value branches and ends up in
        // the final else, as an argument that cannot be used.
        const bool hasValue = i + 1 < args.size();
        if (arg == "--title-file" && hasValue) {
            titleFile = args[++i];
        } else if (arg == "--port" && hasValue) {
            auto n = WholeNumber(args[++i], 1, 65535);
            if (!n) {
                std::cerr << "tessary-title-server: --port needs a port from 1 to 65535\n";
                return 2;
            }
            port = *n;
        } else if (arg == "--idle-seconds" && hasValue) {
            idleSeconds = WholeNumber(args[++i], 1, 24 * 3600);
            if (!idleSeconds) {
                std::cerr << "tessary-title-server: --idle-seconds needs a whole number of seconds\n";
                return 2;
            }
        } else if (arg == "--help") {
            std::cout << Usage;
            return 0;
        } else {
            std::cerr << "tessary-title-server: cannot use '" << arg << "'\n" << Usage;
            return 2;
        }
    }
    if (!titleFile) {
        std::cerr << Usage;
        return 2;
    }

    Platform::Async::Scheduler scheduler;
    Platform::Backend::LocalTitle::Options titleOptions;
    titleOptions.FilePath = *titleFile;
    auto title = std::make_shared<Platform::Backend::LocalTitle>(std::move(titleOptions));
    // Installed before the server is constructed, so the title has its functions by the time a
    // request can arrive.
    Orvane::Tessary::Network::LocalFunctions::Install(*title, std::filesystem::path(TESSARY_ASSETS_DIR) /
                                                                  "backend" / "TitleSeed.json");
    Platform::Backend::TitleServer::Options serverOptions;
    serverOptions.Port = port;
    Platform::Backend::TitleServer server(title, serverOptions);
    if (!server.IsListening()) {
        std::cerr << "tessary-title-server: " << server.Failure() << '\n';
        return 1;
    }
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    // Takes the port from the server rather than from the option, and endl flushes it so that a
    // program reading through a pipe gets it at once.
    std::cout << "port " << server.Port() << std::endl;

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    // Idle time counts from here, so a server that never gets a request also ends.
    auto lastRequest = last;
    int seen = 0;
    while (!stopRequested) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        auto now = Clock::now();
        // Measured rather than assumed to be 2 ms, since sleep_for may take longer.
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        scheduler.Tick(dt, dt);
        int total = server.TotalRequests();
        if (total != seen) {
            auto latest = server.Requests();
            // With seen at 5, total at 8 and 8 entries in the list, fresh is 3 and printing starts
            // at index 5. The min keeps the start index from wrapping below zero when the list
            // holds fewer entries than the count grew by.
            size_t fresh = std::min<size_t>(latest.size(), static_cast<size_t>(total - seen));
            for (size_t i = latest.size() - fresh; i < latest.size(); ++i)
                std::cout << latest[i].Endpoint << '\n';
            std::cout.flush();
            seen = total;
            lastRequest = now;
        }
        // Without --idle-seconds only a signal ends the loop.
        if (idleSeconds && now - lastRequest > std::chrono::seconds(*idleSeconds))
            break;
    }
    server.Stop();
    std::cout << "stopped after " << seen << " requests" << std::endl;
    return 0;
}
