#include "platform/Render/ScreenRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace Platform::Render {
namespace {

using Core::Color;
using Core::Vector2;

constexpr int Side = 240;

// A picture item: `size` pixels square with its upper-left corner at `at`, turned by `turn` radians.
DrawItem Picture(Vector2 at, float size, float turn, Color colour, std::shared_ptr<const Image> texture,
                 const std::string& key = {}) {
    DrawItem item;
    item.kind = DrawKind::Sprite;
    const float c = std::cos(turn), s = std::sin(turn);
    // Local y runs up; pixels run down.
    item.map = {at, {c, s}, {s, -c}};
    item.localRect = {0, -size, size, size};
    item.clip = {0, 0, Side, Side};
    Quad q = item.map.QuadOf(item.localRect);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vector2 p : {q.At(0, 0), q.At(1, 0), q.At(0, 1), q.At(1, 1)})
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    item.bounds = {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                   static_cast<int>(std::ceil(x1) - std::floor(x0)),
                   static_cast<int>(std::ceil(y1) - std::floor(y0))};
    item.color = colour;
    item.texture = std::move(texture);
    item.key = key;
    item.label = key;
    return item;
}

std::shared_ptr<const Image> Texture(int w, int h, uint8_t alpha) {
    auto t = std::make_shared<Image>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->At(x, y) = {static_cast<uint8_t>(x * 255 / w), static_cast<uint8_t>(y * 255 / h), 90,
                           (x + y) % 3 ? alpha : uint8_t{255}};
    return t;
}

// Draws on `threads` threads (0: all cores) and puts the setting back.
Image Draw(const std::vector<DrawItem>& items, unsigned threads, Rgba8 background = {20, 30, 40, 255}) {
    Image image(Side, Side, background);
    SetDrawThreads(threads);
    DrawItems(image, items);
    SetDrawThreads(0);
    return image;
}

// Many overlapping pictures: textured (turned and upright, translucent), placeholders with their
// labels, clipped ones, and lines across band edges.
std::vector<DrawItem> BusyList() {
    std::mt19937 rng(11);
    auto unit = [&] { return static_cast<float>(rng() % 1000) / 1000.0f; };
    std::vector<std::shared_ptr<const Image>> textures = {Texture(16, 16, 255), Texture(13, 7, 120),
                                                          Texture(1, 1, 200)};
    std::vector<DrawItem> items;
    for (int i = 0; i < 120; ++i) {
        DrawItem item = Picture({Side * unit() - 20, Side * unit() - 20}, 20 + 100 * unit(),
                                i % 2 ? 6.28f * unit() : 0, {1, 1, 1, i % 3 ? 1.0f : 0.6f},
                                i % 5 == 4 ? nullptr : textures[static_cast<size_t>(i) % textures.size()],
                                i % 5 == 4 ? "Band/Placeholder" : "");
        if (i % 7 == 0)
            item.clip = {static_cast<int>(rng() % 100), static_cast<int>(rng() % 100), 90, 90};
        items.push_back(std::move(item));
    }
    DrawItem line;
    line.kind = DrawKind::Line;
    line.points = {{5, 5}, {200, 120}, {30, 230}};
    line.startWidth = 9;
    line.endWidth = 3;
    line.startColor = {1, 0.5f, 0, 0.8f};
    line.endColor = {0, 0.5f, 1, 1};
    line.color = line.startColor;
    line.clip = {0, 0, Side, Side};
    line.bounds = {0, 0, Side, Side};
    items.push_back(line);
    return items;
}

TEST(DrawItems, BandsOnSeveralThreadsGiveTheBytesOfOneThread) {
    const auto items = BusyList();
    const Image one = Draw(items, 1);
    for (unsigned threads : {2u, 3u, 0u}) {
        const Image many = Draw(items, threads);
        EXPECT_TRUE(many == one) << threads << " threads";
    }
    // The comparison the whole test run draws under (ThreadedScreensTest.cpp): both ways, bands forced.
    SetCompareThreads(true);
    const ThreadComparison before = ThreadComparisons();
    Image compared = Draw(items, 4);
    const ThreadComparison after = ThreadComparisons();
    EXPECT_EQ(after.screens, before.screens + 1);
    EXPECT_EQ(after.differing, before.differing);
    EXPECT_TRUE(compared == one);
}

// A later opaque picture over the whole screen hides everything before it, so those are not drawn;
// one that lets anything through (a translucent tint or texel, a gap at an edge, a clip) hides nothing.
TEST(DrawItems, WhatAFullScreenOpaquePanelHidesIsNotDrawnAndNothingElseIsLeftOut) {
    const auto below = BusyList();
    DrawItem top = Picture({50, 60}, 40, 0.5f, {1, 1, 1, 0.7f}, Texture(8, 8, 100));
    struct Case {
        const char* name;
        DrawItem panel;
        bool hides;
    };
    DrawItem edgeGap = Picture({1, 0}, Side, 0, {0.3f, 0.6f, 0.2f, 1}, nullptr);
    DrawItem clipped = Picture({0, 0}, Side, 0, {0.3f, 0.6f, 0.2f, 1}, nullptr);
    clipped.clip = {0, 0, Side, Side - 1};
    const Case cases[] = {
        {"solid panel", Picture({0, 0}, Side, 0, {0.3f, 0.6f, 0.2f, 1}, nullptr), true},
        {"opaque textured panel", Picture({-2, -2}, Side + 4, 0, Color::White(), Texture(9, 9, 255)), true},
        {"translucent tint", Picture({0, 0}, Side, 0, {0.3f, 0.6f, 0.2f, 0.99f}, nullptr), false},
        {"translucent texels", Picture({0, 0}, Side, 0, Color::White(), Texture(9, 9, 254)), false},
        {"a column uncovered", edgeGap, false},
        {"a row clipped away", clipped, false},
        {"turned", Picture({0, 0}, Side * 2, 0.01f, {0.3f, 0.6f, 0.2f, 1}, nullptr), false},
    };
    for (const Case& c : cases) {
        std::vector<DrawItem> all = below;
        all.push_back(c.panel);
        all.push_back(top);
        const Image drawn = Draw(all, 0);
        // Drawn one by one, each on its own, in order: what the list must look like.
        Image expected(Side, Side, {20, 30, 40, 255});
        for (const DrawItem& item : all)
            DrawItems(expected, {item});
        EXPECT_TRUE(drawn == expected) << c.name;
        Image panelOnly(Side, Side, {20, 30, 40, 255});
        DrawItems(panelOnly, {c.panel, top});
        EXPECT_EQ(drawn == panelOnly, c.hides) << c.name;
    }
}

} // namespace
} // namespace Platform::Render
