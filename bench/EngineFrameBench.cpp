// Cost of one frame: objects that asked for no per-frame call must not make a frame dearer.
// Baseline: a frame of an empty application. Then the same frame with N idle components, and with N
// components that update.

#include "platform/Engine/Application.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

using namespace Platform::Engine;

class Idle : public Component {};

class Counting : public Component {
public:
    Counting() { SetFrameCalls(FrameCall::Update); }
    int ticks = 0;

protected:
    void Update() override { ++ticks; }
};

std::filesystem::path BenchFolder() {
    return std::filesystem::temp_directory_path() / "tessary-engine-bench";
}

template <typename T>
void Frame(benchmark::State& state) {
    Application app(ApplicationOptions{BenchFolder(), 1});
    for (int64_t i = 0; i < state.range(0); ++i)
        app.CreateGameObject("o").AddComponent<T>();
    app.Tick(0.016); // the Starts
    for (auto _ : state)
        app.Tick(0.016);
    state.counters["objects"] = static_cast<double>(state.range(0));
}

void BM_FrameEmpty(benchmark::State& state) {
    Frame<Idle>(state);
}
void BM_FrameIdleComponents(benchmark::State& state) {
    Frame<Idle>(state);
}
void BM_FrameUpdatingComponents(benchmark::State& state) {
    Frame<Counting>(state);
}

} // namespace

BENCHMARK(BM_FrameEmpty)->Arg(0);
BENCHMARK(BM_FrameIdleComponents)->Arg(1000)->Arg(10000);
BENCHMARK(BM_FrameUpdatingComponents)->Arg(1000)->Arg(10000);
