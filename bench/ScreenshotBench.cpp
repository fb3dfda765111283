// Cost of one capture on the main thread: the off-screen render at 1440 x 2960, the read of the
// requested rectangle and the PNG encode of the picture, as a share button's tap costs.
//
// The scene: 200 world sprites and one 600 x 600 interface panel (the target) with 20 children. The
// captures: the target alone on a transparent background (its tree moved to the temporary canvas
// and onto the capture layer, and back), and the whole screen at 1080 x 2340. Each iteration runs
// one frame (the capture happens at its end) and encodes the result.
// Baselines in the same run: a frame without a capture, RenderScreen of the same scene at
// 1080 x 2340 (what drawing the screen once costs), and the PNG encode alone of a 600 x 600 picture.

#include "bench/NullTelemetry.h"
#include "game/Screenshot/ScreenshotService.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Render/Image.h"
#include "platform/Render/ScreenRenderer.h"
#include "platform/Render/SpriteRenderer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

namespace Engine = Platform::Engine;
namespace Render = Platform::Render;
using Orvane::Tessary::Screenshot::IScreenshotService;
using Orvane::Tessary::Screenshot::ScreenshotService;

class TelemetryInstaller final : public Platform::DI::Installer {
public:
    void InstallBindings(Platform::DI::Container& c) override {
        c.Bind<Orvane::Tessary::Telemetry::IBackend>().FromInstance(
            std::make_shared<Orvane::Tessary::Bench::NullTelemetry>());
    }
};

struct CaptureScene {
    std::unique_ptr<Engine::Application> app;
    ScreenshotService* service = nullptr;
    Engine::GameObject* target = nullptr;
};

CaptureScene MakeScene() {
    CaptureScene s;
    s.app = std::make_unique<Engine::Application>(
        Engine::ApplicationOptions{std::filesystem::temp_directory_path() / "tessary-screenshot-bench", 1});
    s.app->SetProjectContextBuilder([](Engine::ProjectContext& p) {
        p.PlainInstallers.push_back(std::make_shared<TelemetryInstaller>());
    });
    s.app->EnsureProjectContext();
    Engine::GameObject& cameraObject = s.app->CreateGameObject("Main Camera");
    cameraObject.SetTag(Engine::Camera::MainCameraTag);
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<Engine::Camera>().orthographicSize = 11.7f;
    for (int i = 0; i < 200; ++i) {
        Engine::GameObject& o = s.app->CreateGameObject("Sprite" + std::to_string(i));
        o.GetTransform().SetPosition({static_cast<float>((i * 397) % 1000) / 100.0f - 5.0f,
                                      static_cast<float>((i * 911) % 2200) / 100.0f - 11.0f, 0});
        o.AddComponent<Render::SpriteRenderer>().SetSprite(
            Render::Sprite::FromKey("Bench/Sprite" + std::to_string(i % 25)));
    }
    Engine::GameObject& canvas = s.app->CreateGameObject("Canvas");
    canvas.AddComponent<Engine::UI::Canvas>();
    Engine::GameObject& target = canvas.CreateChild("Target");
    target.AddComponent<Engine::UI::RectTransform>().SetSizeDelta({600, 600});
    target.AddComponent<Engine::UI::Image>().SetColor({0.9f, 0.4f, 0.3f, 1});
    for (int i = 0; i < 20; ++i) {
        Engine::GameObject& child = target.CreateChild("Leaf" + std::to_string(i));
        auto& rt = child.AddComponent<Engine::UI::RectTransform>();
        rt.SetSizeDelta({80, 80});
        rt.SetAnchoredPosition(
            {static_cast<float>(i % 5) * 100 - 200, static_cast<float>(i / 5) * 100 - 150});
        child.AddComponent<Engine::UI::Image>().SetColor({0.3f, 0.7f, 0.4f, 1});
    }
    s.target = &target;
    Engine::GameObject& serviceObject = s.app->Instantiate(
        Engine::Template("Screenshots",
                         [](Engine::GameObject& root) { root.AddComponent<ScreenshotService>(); }),
        nullptr, false, s.app->ProjectContainer().get());
    s.service = serviceObject.GetComponent<ScreenshotService>();
    for (int i = 0; i < 3; ++i)
        s.app->Tick(1.0 / 60);
    return s;
}

void RunCaptures(benchmark::State& state,
                 const std::function<IScreenshotService::CaptureData(const CaptureScene&)>& request) {
    auto s = MakeScene();
    const IScreenshotService::CaptureData data = request(s);
    size_t bytes = 0;
    for (auto _ : state) {
        std::shared_ptr<const Render::Image> image;
        s.service->Capture<int>(0, data,
                                [&](int&, const IScreenshotService::Image& captured) { image = captured; });
        s.app->Tick(1.0 / 60);
        if (!image) {
            state.SkipWithError("the capture did not arrive");
            return;
        }
        auto png = Render::EncodePng(*image);
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
}

void BM_FrameWithoutCaptureBaseline(benchmark::State& state) {
    auto s = MakeScene();
    for (auto _ : state)
        s.app->Tick(1.0 / 60);
}
BENCHMARK(BM_FrameWithoutCaptureBaseline)->Unit(benchmark::kMillisecond);

void BM_RenderScreenBaseline(benchmark::State& state) {
    auto s = MakeScene();
    for (auto _ : state) {
        Render::Image image = Render::RenderScreen(*s.app, 1080, 2340);
        benchmark::DoNotOptimize(image.Pixels().data());
    }
}
BENCHMARK(BM_RenderScreenBaseline)->Unit(benchmark::kMillisecond);

void BM_EncodePng600Baseline(benchmark::State& state) {
    Render::Image image(600, 600, {230, 100, 76, 255});
    for (int y = 100; y < 500; ++y)
        for (int x = 100; x < 500; ++x)
            image.At(x, y) = {76, 180, 100, 255};
    for (auto _ : state) {
        auto png = Render::EncodePng(image);
        benchmark::DoNotOptimize(png.data());
    }
}
BENCHMARK(BM_EncodePng600Baseline)->Unit(benchmark::kMillisecond);

void BM_CaptureObjectAlone(benchmark::State& state) {
    RunCaptures(state, [](const CaptureScene& s) {
        IScreenshotService::CaptureData data;
        data.TargetCapture = s.target;
        data.TargetCaptureSize = {600, 600};
        return data;
    });
}
BENCHMARK(BM_CaptureObjectAlone)->Unit(benchmark::kMillisecond);

void BM_CaptureScreen1080x2340(benchmark::State& state) {
    RunCaptures(state, [](const CaptureScene&) { return IScreenshotService::CaptureData{}; });
}
BENCHMARK(BM_CaptureScreen1080x2340)->Unit(benchmark::kMillisecond);

} // namespace
