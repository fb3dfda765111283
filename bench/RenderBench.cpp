// Cost of the raster primitives at phone size: 500 sprite quads into a 1080 x 2340 image.
// Baseline: filling the whole image once (what clearing the screen costs). Then 500 opaque quads,
// 500 translucent ones, 500 textured ones (bilinear and nearest; half the texels translucent) and
// 500 turned ones, each on a freshly cleared image, so every figure includes one clear. A screen is
// cleared to an opaque colour; the last run clears to transparent (an off-screen capture), where
// blending takes its slower general path.
//
// Whole screens: RenderScreen at 1080 x 2340 of the development scene "WidgetGallery" (in builds with
// the development tools) and of a scene of 500 world sprites under 2,000 glyphs of interface text;
// RenderScreen of an empty scene (the clear and the walk) is their same-run baseline beside the clear.

#include "platform/Engine/Application.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Localization/StringTables.h"
#include "platform/Render/Image.h"
#include "platform/Render/Raster.h"
#include "platform/Render/ScreenRenderer.h"
#include "platform/Render/SpriteRenderer.h"
#ifdef TESSARY_DEV_TOOLS
#include "dev/WidgetGallery.h"
#endif

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Platform::Render;
using Platform::Core::Color;

constexpr int Width = 1080, Height = 2340, Sprites = 500, Side = 120;

Image MakeTexture() {
    Image t(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            t.At(x, y) = {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 128,
                          static_cast<uint8_t>((x + y) % 2 ? 255 : 200)};
    return t;
}

// Spread over the screen the same way every run.
std::vector<Quad> Layout(float turn) {
    std::vector<Quad> quads;
    float c = std::cos(turn), s = std::sin(turn);
    for (int i = 0; i < Sprites; ++i) {
        float x = static_cast<float>((i * 397) % (Width - Side));
        float y = static_cast<float>((i * 911) % (Height - Side));
        quads.push_back({{x, y}, {Side * c, Side * s}, {-Side * s, Side * c}});
    }
    return quads;
}

void BM_ClearBaseline(benchmark::State& state) {
    Image image(Width, Height);
    for (auto _ : state) {
        std::memset(static_cast<void*>(image.Pixels().data()), 0, image.Pixels().size_bytes());
        benchmark::DoNotOptimize(image.Pixels().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * Width * Height * 4);
}
BENCHMARK(BM_ClearBaseline);

void FillSprites(benchmark::State& state, Paint paint, bool textured, float turn, bool opaqueClear = true) {
    Image image(Width, Height);
    Image texture = MakeTexture();
    if (textured)
        paint.texture = &texture;
    auto quads = Layout(turn);
    PixelRect clip = PixelRect::Of(image);
    const Rgba8 background = opaqueClear ? Rgba8{30, 30, 40, 255} : Rgba8{};
    for (auto _ : state) {
        image.Fill(background);
        for (const Quad& q : quads)
            FillQuad(image, q, paint, clip);
        benchmark::DoNotOptimize(image.Pixels().data());
    }
    state.counters["quads"] = Sprites;
}

void BM_SpritesOpaque(benchmark::State& state) {
    FillSprites(state, Paint{Color{0.8f, 0.4f, 0.2f, 1}}, false, 0);
}
void BM_SpritesTranslucent(benchmark::State& state) {
    FillSprites(state, Paint{Color{0.8f, 0.4f, 0.2f, 0.5f}}, false, 0);
}
void BM_SpritesTexturedBilinear(benchmark::State& state) {
    FillSprites(state, Paint{Color::White(), nullptr, Sampling::Bilinear}, true, 0);
}
void BM_SpritesTexturedNearest(benchmark::State& state) {
    FillSprites(state, Paint{Color::White(), nullptr, Sampling::Nearest}, true, 0);
}
void BM_SpritesTurnedTextured(benchmark::State& state) {
    FillSprites(state, Paint{Color::White(), nullptr, Sampling::Bilinear}, true, 0.5f);
}
void BM_SpritesTexturedOnTransparent(benchmark::State& state) {
    FillSprites(state, Paint{Color::White(), nullptr, Sampling::Bilinear}, true, 0, false);
}
BENCHMARK(BM_SpritesOpaque);
BENCHMARK(BM_SpritesTranslucent);
BENCHMARK(BM_SpritesTexturedBilinear);
BENCHMARK(BM_SpritesTexturedNearest);
BENCHMARK(BM_SpritesTurnedTextured);
BENCHMARK(BM_SpritesTexturedOnTransparent);

// ---------------------------------------------------------------- whole screens

namespace Engine = Platform::Engine;

class StringsInstaller : public Platform::DI::Installer {
public:
    void InstallBindings(Platform::DI::Container& c) override {
        c.Bind<Platform::Localization::StringTables>().FromInstance(
            std::make_shared<Platform::Localization::StringTables>(Platform::Localization::StringTables::Load(
                std::filesystem::path(TESSARY_ASSETS_DIR) / "strings")));
    }
};

std::unique_ptr<Engine::Application> MakeApp() {
    auto app = std::make_unique<Engine::Application>(
        Engine::ApplicationOptions{std::filesystem::temp_directory_path() / "tessary-render-bench", 1});
    app->SetProjectContextBuilder(
        [](Engine::ProjectContext& p) { p.PlainInstallers.push_back(std::make_shared<StringsInstaller>()); });
    app->EnsureProjectContext();
    return app;
}

void RenderWhole(benchmark::State& state, Engine::Application& app) {
    for (int i = 0; i < 3; ++i)
        app.Tick(1.0 / 60);
    for (auto _ : state) {
        Image image = RenderScreen(app, Width, Height);
        benchmark::DoNotOptimize(image.Pixels().data());
    }
}

void BM_RenderScreenEmptyBaseline(benchmark::State& state) {
    auto app = MakeApp();
    Engine::GameObject& camera = app->CreateGameObject("Main Camera");
    camera.SetTag(Engine::Camera::MainCameraTag);
    camera.AddComponent<Engine::Camera>();
    RenderWhole(state, *app);
}
BENCHMARK(BM_RenderScreenEmptyBaseline)->Unit(benchmark::kMillisecond);

#ifdef TESSARY_DEV_TOOLS
void BM_RenderScreenWidgetGallery(benchmark::State& state) {
    auto app = MakeApp();
    Orvane::Tessary::Dev::RegisterWidgetGallery(app->Scenes());
    app->Scenes().LoadScene(Orvane::Tessary::Dev::WidgetGallerySceneName);
    RenderWhole(state, *app);
}
BENCHMARK(BM_RenderScreenWidgetGallery)->Unit(benchmark::kMillisecond);
#endif

// 500 sprites of 1.2 units (placeholders, a fifth of them turned) spread over the view, and 40 lines
// of 50 glyphs of interface text over them.
void BM_RenderScreen500Sprites2000Glyphs(benchmark::State& state) {
    auto app = MakeApp();
    Engine::GameObject& cameraObject = app->CreateGameObject("Main Camera");
    cameraObject.SetTag(Engine::Camera::MainCameraTag);
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.orthographicSize = 11.7f; // 100 pixels per unit on 2340 rows
    for (int i = 0; i < Sprites; ++i) {
        Engine::GameObject& o = app->CreateGameObject("Sprite" + std::to_string(i));
        float x = static_cast<float>((i * 397) % 1000) / 100.0f - 5.0f;
        float y = static_cast<float>((i * 911) % 2200) / 100.0f - 11.0f;
        o.GetTransform().SetPosition({x, y, 0});
        if (i % 5 == 0)
            o.GetTransform().SetLocalEulerAngles({0, 0, 30});
        o.GetTransform().SetLocalScale({1.2f, 1.2f, 1});
        auto& s = o.AddComponent<SpriteRenderer>();
        s.SetSprite(Sprite::FromKey("Bench/Sprite" + std::to_string(i % 25)));
        s.SetSortingOrder(i % 7);
    }
    Engine::GameObject& canvasObject = app->CreateGameObject("Canvas");
    canvasObject.AddComponent<Engine::UI::Canvas>();
    // Each line: the next stretch of the paragraph holding 50 glyphs (blanks draw nothing and are extra).
    const std::string paragraph = "Kindness grows like a plant: water it every day and it will flower. ";
    size_t at = 0;
    int glyphs = 0;
    for (int i = 0; glyphs < 2000; ++i) {
        std::string line;
        for (int inked = 0; inked < 50; at = (at + 1) % paragraph.size()) {
            line += paragraph[at];
            inked += paragraph[at] != ' ';
        }
        glyphs += 50;
        Engine::GameObject& o = canvasObject.CreateChild("Line" + std::to_string(i));
        auto& rt = o.AddComponent<Engine::UI::RectTransform>();
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition({10, 40.0f + 55.0f * static_cast<float>(i)});
        rt.SetSizeDelta({1060, 50});
        auto& text = o.AddComponent<Engine::UI::Text>();
        text.SetFontSize(30);
        text.SetWrap(false);
        text.SetText(line);
    }
    state.counters["sprites"] = Sprites;
    state.counters["glyphs"] = glyphs;
    RenderWhole(state, *app);
}
BENCHMARK(BM_RenderScreen500Sprites2000Glyphs)->Unit(benchmark::kMillisecond);

} // namespace
