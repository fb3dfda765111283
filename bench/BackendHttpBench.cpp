// The frame time of the backend client while 20 calls are in flight: the HTTP client pumping libcurl's
// transfers to the loopback title (each frame: one pump, the replies that arrived, and as many new calls
// as keep 20 outstanding), beside the offline title answering the same calls as the same run's baseline.

#include "platform/Async/Scheduler.h"
#include "platform/Backend/Http/HttpClient.h"
#include "platform/Backend/Http/TitleServer.h"
#include "platform/Backend/LocalTitle.h"
#include "platform/Core/Console.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace Platform::Backend;

constexpr int CallsInFlight = 20;

void FramesWithCallsInFlight(benchmark::State& state, bool overHttp) {
    Platform::Core::Console::SetQuiet(true);
    Platform::Async::Scheduler scheduler;
    auto title = std::make_shared<LocalTitle>();
    title->CreateAccount("bench-device");
    title->SetTitleData("gameConfig", std::string(2048, 'x'));
    std::unique_ptr<TitleServer> server;
    std::shared_ptr<IClient> client = title;
    if (overHttp) {
        server = std::make_unique<TitleServer>(title);
        HttpClient::Options options;
        options.TitleId = "B1";
        options.BaseUrl = server->BaseUrl();
        client = std::make_shared<HttpClient>(options);
    }
    bool loggedIn = false;
    client->LoginWithCustomID(
        {"bench-device", false, std::nullopt}, [&](const LoginResult&) { loggedIn = true; }, nullptr);
    for (int i = 0; i < 5000 && !loggedIn; ++i) {
        scheduler.Tick(1.0 / 60, 1.0 / 60);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!loggedIn) {
        state.SkipWithError("no login");
        return;
    }
    int inFlight = 0;
    int64_t answered = 0;
    auto send = [&] {
        ++inFlight;
        client->GetTitleData(
            {},
            [&](const GetTitleDataResult&) {
                --inFlight;
                ++answered;
            },
            [&](const Error&) { --inFlight; });
    };
    for (auto _ : state) {
        while (inFlight < CallsInFlight)
            send();
        scheduler.Tick(1.0 / 60, 1.0 / 60);
    }
    state.counters["answered"] = benchmark::Counter(static_cast<double>(answered));
    if (auto* http = dynamic_cast<HttpClient*>(client.get()))
        http->Shutdown();
}

void BM_FrameWith20CallsOnTheOfflineTitle(benchmark::State& state) {
    FramesWithCallsInFlight(state, false);
}
void BM_FrameWith20CallsOverHttp(benchmark::State& state) {
    FramesWithCallsInFlight(state, true);
}

BENCHMARK(BM_FrameWith20CallsOnTheOfflineTitle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWith20CallsOverHttp)->Unit(benchmark::kMicrosecond);

} // namespace
