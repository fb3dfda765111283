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

// A round picture with a soft edge, clear in its corners, and (where `flaw`) one translucent texel
// inside the disc.
std::shared_ptr<const Image> Round(int w, int h, bool flaw) {
    auto t = std::make_shared<Image>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const auto a = static_cast<uint8_t>(r < 0.45f ? 255 : (r < 0.5f ? (0.5f - r) * 5100 : 0));
            t->At(x, y) = {static_cast<uint8_t>(x * 255 / w), static_cast<uint8_t>(y * 255 / h), 140, a};
        }
    if (flaw)
        t->At(w / 2 + 3, h / 2 - 2).a = 200;
    return t;
}

// Pictures over pictures, the later ones hiding parts of the earlier: round textures (opaque, under a
// tint of alpha alone, of a colour), turned, mirrored, a part of their texture, clipped; panels of
// one colour with rounded corners (opaque and not) and plain ones; a line and labelled placeholders
// between them.
std::vector<DrawItem> LayeredList(uint32_t seed) {
    std::mt19937 rng(seed);
    auto unit = [&] { return static_cast<float>(rng() % 1000) / 1000.0f; };
    const std::vector<std::shared_ptr<const Image>> textures = {Round(40, 52, false), Round(97, 64, false),
                                                                Round(60, 60, true), Texture(33, 21, 255)};
    std::vector<DrawItem> items = {BusyList().back()};
    for (int i = 0; i < 90; ++i) {
        const float size = 50 + 130 * unit();
        const int kind = static_cast<int>(rng() % 6);
        const Color tint =
            kind == 1 ? Color{1, 1, 1, 0.7f} : (kind == 2 ? Color{0.5f, 0.9f, 0.7f, 1} : Color::White());
        DrawItem item = Picture({Side * unit() - 40, Side * unit() - 40}, size,
                                rng() % 2 ? 6.28f * unit() : 0, tint, textures[rng() % textures.size()]);
        if (kind == 3) {
            // A panel of one colour, its corners rounded or not.
            item.texture = nullptr;
            item.kind = DrawKind::UIImage;
            item.color = rng() % 3 ? Color{0.2f, 0.4f, 0.3f, 1} : Color{0.9f, 0.9f, 0.8f, 0.85f};
            item.cornerRadius = rng() % 2 ? 6 + 30 * unit() : 0;
        } else if (kind == 4) {
            // Mirrored, or a part of its texture.
            if (rng() % 2) {
                item.localRect.x += item.localRect.width;
                item.localRect.width = -item.localRect.width;
            } else {
                item.uvMin = {0.2f, 0.1f};
                item.uvMax = {0.9f, 0.7f};
            }
        } else if (kind == 5 && i % 3 == 0) {
            item.texture = nullptr;
            item.key = "Layers/Placeholder";
            item.label = "Placeholder";
        }
        if (i % 9 == 0)
            item.clip = {static_cast<int>(rng() % 120), static_cast<int>(rng() % 120), 110, 100};
        items.push_back(std::move(item));
    }
    return items;
}

// Later opaque pictures hide parts of earlier ones, which are then left out: the bytes are those of
// every item drawn whole, one after the other, on one thread and on several.
TEST(DrawItems, WhatLaterOpaquePicturesHideIsLeftOutWithoutChangingAByte) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        const auto items = LayeredList(seed);
        Image whole(Side, Side, {20, 30, 40, 255});
        for (const DrawItem& item : items)
            DrawItems(whole, {item});
        SetHiding(false);
        const Image unhidden = Draw(items, 1);
        SetHiding(true);
        EXPECT_TRUE(unhidden == whole) << "seed " << seed;
        for (unsigned threads : {1u, 3u})
            EXPECT_TRUE(Draw(items, threads) == whole) << "seed " << seed << ", " << threads << " threads";
        // An off-screen capture starts clear.
        Image clear(Side, Side, {0, 0, 0, 0});
        for (const DrawItem& item : items)
            DrawItems(clear, {item});
        EXPECT_TRUE(Draw(items, 1, {0, 0, 0, 0}) == clear) << "seed " << seed << ", onto clear";
    }
}

} // namespace
} // namespace Platform::Render
