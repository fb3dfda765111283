// Cost of laying out text: 2,000 glyphs of rich text wrapped in a 600-wide rectangle.
// Baseline: the least any layout must do, decoding the same text and summing the font's advances.
// Also plain text (no markup) and the first rasterisation of a page of glyphs against cached reads.

#include "platform/Text/Font.h"
#include "platform/Text/TextLayout.h"
#include "platform/Text/Utf8.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace Platform::Text;

// About `glyphs` code points of words, some bold, coloured or linked, with a few line breaks.
std::string SampleText(size_t glyphs, bool markup) {
    const char* words[] = {"kindness", "w\xC3\xB6rld", "plant", "grows", "h\xC3\xA9llo",
                           "a",        "letter",       "today"};
    std::string text;
    size_t count = 0;
    for (size_t i = 0; count < glyphs; ++i) {
        std::string word = words[i % 8];
        count += Utf8::CodePointCount(word) + 1;
        if (markup && i % 7 == 3)
            word = "<b>" + word + "</b>";
        else if (markup && i % 11 == 5)
            word = "<color=#3366CCFF>" + word + "</color>";
        else if (markup && i % 29 == 9)
            word = "<link=w" + std::to_string(i) + ">" + word + "</link>";
        text += word;
        text += i % 40 == 39 ? '\n' : ' ';
    }
    return text;
}

void BM_SumAdvancesBaseline(benchmark::State& state) {
    Font& font = Font::Shared();
    const std::string text = SampleText(2000, false);
    for (auto _ : state) {
        float x = 0;
        size_t k = 0;
        while (k < text.size())
            x += font.Advance(Utf8::DecodeOne(text, k), 20);
        benchmark::DoNotOptimize(x);
    }
    state.counters["glyphs"] = static_cast<double>(Utf8::CodePointCount(text));
}

void Layout(benchmark::State& state, bool markup) {
    Font& font = Font::Shared();
    const std::string text = SampleText(2000, markup);
    LayoutSettings settings;
    settings.width = 600;
    settings.height = 2000;
    settings.fontSize = 20;
    size_t characters = 0;
    for (auto _ : state) {
        auto layout = TextLayout::Layout(font, text, settings);
        characters = layout.Characters().size();
        benchmark::DoNotOptimize(layout);
    }
    state.counters["glyphs"] = static_cast<double>(characters);
}

void BM_LayoutRichText(benchmark::State& state) {
    Layout(state, true);
}
void BM_LayoutPlainText(benchmark::State& state) {
    Layout(state, false);
}

// A page of glyphs rasterised anew (a fresh font, so nothing is cached) against the cached reads.
void BM_RasteriseGlyphsFirstTime(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Font font;
        state.ResumeTiming();
        for (char32_t c = U'!'; c <= U'~'; ++c)
            benchmark::DoNotOptimize(font.GetGlyph(c, 20).coverage.data());
    }
}
void BM_ReadCachedGlyphs(benchmark::State& state) {
    Font font;
    for (char32_t c = U'!'; c <= U'~'; ++c)
        font.GetGlyph(c, 20);
    for (auto _ : state)
        for (char32_t c = U'!'; c <= U'~'; ++c)
            benchmark::DoNotOptimize(font.GetGlyph(c, 20).coverage.data());
}

} // namespace

BENCHMARK(BM_SumAdvancesBaseline);
BENCHMARK(BM_LayoutPlainText);
BENCHMARK(BM_LayoutRichText);
BENCHMARK(BM_RasteriseGlyphsFirstTime);
BENCHMARK(BM_ReadCachedGlyphs);
