// Cost of the raster primitives at phone size: 500 sprite quads into a 1080 x 2340 image.
// Baseline: filling the whole image once (what clearing the screen costs). Then 500 opaque quads,
// 500 translucent ones, 500 textured ones (bilinear and nearest; half the texels translucent) and
// 500 turned ones, each on a freshly cleared image, so every figure includes one clear. A screen is
// cleared to an opaque colour; the last run clears to transparent (an off-screen capture), where
// blending takes its slower general path.

#include "platform/Render/Image.h"
#include "platform/Render/Raster.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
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

} // namespace
