// Interface toolkit costs.
//   BM_Tap/N          one tap (down and up, two frames) over N elements; N = 0 is the baseline
//   BM_GridLayout/N   laying out a grid of N cells after a change; N = 0 is the baseline
//   BM_IdleFrame/N    a frame with N elements and nothing happening: must not grow with N

#include "platform/Engine/Application.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Gestures.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;

std::filesystem::path BenchFolder() {
    return std::filesystem::temp_directory_path() / "tessary-interface-bench";
}

// N images with buttons in panels of 20, spread over the screen; returns the canvas object.
GameObject& Elements(Application& app, int64_t count) {
    GameObject& root = app.CreateGameObject("Canvas");
    root.AddComponent<Canvas>();
    GameObject* panel = nullptr;
    for (int64_t i = 0; i < count; ++i) {
        if (i % 20 == 0) {
            panel = &root.CreateChild("Panel");
            panel->AddComponent<RectTransform>().Stretch();
        }
        GameObject& o = panel->CreateChild("Element");
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetAnchoredPosition(
            {static_cast<float>(i % 20) * 50 + 25, static_cast<float>(i / 20 % 40) * 50 + 25});
        rt.SetSizeDelta({40, 40});
        o.AddComponent<Image>();
        o.AddComponent<Button>();
    }
    return root;
}

void BM_Tap(benchmark::State& state) {
    Application app(ApplicationOptions{BenchFolder(), 1});
    Elements(app, state.range(0));
    app.Tick(0.016);
    for (auto _ : state)
        Gestures::Tap(app, {1070, 2300}); // over nothing: every element is looked at
    state.counters["elements"] = static_cast<double>(state.range(0));
}

void BM_GridLayout(benchmark::State& state) {
    Application app(ApplicationOptions{BenchFolder(), 1});
    GameObject& root = app.CreateGameObject("Canvas");
    root.AddComponent<Canvas>();
    GameObject& gridObject = root.CreateChild("Grid");
    auto& rt = gridObject.AddComponent<RectTransform>();
    rt.Stretch();
    auto& grid = gridObject.AddComponent<GridLayoutGroup>();
    grid.cellSize = {100, 100};
    for (int64_t i = 0; i < state.range(0); ++i)
        gridObject.CreateChild("Cell").AddComponent<RectTransform>();
    app.Tick(0.016);
    float spacing = 0;
    for (auto _ : state) {
        grid.spacing = {spacing, spacing};
        spacing = spacing == 0 ? 2 : 0;
        grid.SetDirty();
        LayoutRebuilder::RebuildDirty(app);
    }
    state.counters["cells"] = static_cast<double>(state.range(0));
}

void BM_IdleFrame(benchmark::State& state) {
    Application app(ApplicationOptions{BenchFolder(), 1});
    Elements(app, state.range(0));
    app.Tick(0.016);
    for (auto _ : state)
        app.Tick(0.016);
    state.counters["elements"] = static_cast<double>(state.range(0));
}

} // namespace

BENCHMARK(BM_Tap)->Arg(0)->Arg(2000);
BENCHMARK(BM_GridLayout)->Arg(0)->Arg(500);
BENCHMARK(BM_IdleFrame)->Arg(0)->Arg(2000)->Arg(20000);
