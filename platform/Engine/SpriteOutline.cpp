// PolygonCollider2D::SpriteOutline: the opaque pixels are sampled on a grid of at most 64 cells a side,
// the largest 4-connected patch is found, its outer edge is walked along the cell borders, and the
// closed walk is simplified by Douglas-Peucker in world units.
#include "platform/Engine/Physics2D.h"
#include "platform/Render/Image.h"
#include "platform/Render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Platform::Engine {

namespace {

using Core::Vector2;

constexpr int MaxOutlineCells = 64;
constexpr uint8_t OutlineOpaqueAlpha = 128;

struct OutlineGrid {
    int width = 0, height = 0, block = 1;
    std::vector<uint8_t> cells; // 1 for opaque
    bool At(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && cells[static_cast<size_t>(y) * width + x];
    }
};

OutlineGrid SampleOpaqueCells(const Render::Image& image) {
    OutlineGrid g;
    g.block = std::max(1, (std::max(image.Width(), image.Height()) + MaxOutlineCells - 1) / MaxOutlineCells);
    g.width = (image.Width() + g.block - 1) / g.block;
    g.height = (image.Height() + g.block - 1) / g.block;
    g.cells.assign(static_cast<size_t>(g.width) * g.height, 0);
    for (int y = 0; y < image.Height(); ++y) {
        const Render::Rgba8* row = image.Row(y);
        for (int x = 0; x < image.Width(); ++x)
            if (row[x].a >= OutlineOpaqueAlpha)
                g.cells[static_cast<size_t>(y / g.block) * g.width + x / g.block] = 1;
    }
    return g;
}

// Keeps only the largest 4-connected patch; false when there is none.
bool KeepLargestOpaquePatch(OutlineGrid& g) {
    std::vector<int> label(g.cells.size(), -1);
    std::vector<size_t> sizes;
    std::vector<size_t> stack;
    for (size_t start = 0; start < g.cells.size(); ++start) {
        if (!g.cells[start] || label[start] >= 0)
            continue;
        const int id = static_cast<int>(sizes.size());
        size_t count = 0;
        stack.push_back(start);
        label[start] = id;
        while (!stack.empty()) {
            const size_t i = stack.back();
            stack.pop_back();
            ++count;
            const int x = static_cast<int>(i % g.width), y = static_cast<int>(i / g.width);
            const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& n : next)
                if (g.At(n[0], n[1])) {
                    const size_t j = static_cast<size_t>(n[1]) * g.width + n[0];
                    if (label[j] < 0) {
                        label[j] = id;
                        stack.push_back(j);
                    }
                }
        }
        sizes.push_back(count);
    }
    if (sizes.empty())
        return false;
    const int keep = static_cast<int>(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
    for (size_t i = 0; i < g.cells.size(); ++i)
        g.cells[i] = label[i] == keep;
    return true;
}

// The corners of the patch's outer edge on the cell lattice (y down), walked with the patch on the right.
std::vector<Vector2> WalkPatchOutline(const OutlineGrid& g) {
    int sx = -1, sy = -1;
    for (int y = 0; y < g.height && sx < 0; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.At(x, y)) {
                sx = x;
                sy = y;
                break;
            }
    std::vector<Vector2> corners;
    if (sx < 0)
        return corners;
    corners.push_back({static_cast<float>(sx), static_cast<float>(sy)});
    int x = sx + 1, y = sy, dx = 1, dy = 0;
    const size_t limit = 4 * static_cast<size_t>(g.width + 1) * static_cast<size_t>(g.height + 1);
    for (size_t step = 0; step < limit; ++step) {
        // The two cells ahead of the corner, on the right and on the left of the way.
        int rx, ry, lx, ly;
        if (dx == 1) {
            rx = x, ry = y, lx = x, ly = y - 1;
        } else if (dy == 1) {
            rx = x - 1, ry = y, lx = x, ly = y;
        } else if (dx == -1) {
            rx = x - 1, ry = y - 1, lx = x - 1, ly = y;
        } else {
            rx = x, ry = y - 1, lx = x - 1, ly = y - 1;
        }
        int ndx = dx, ndy = dy;
        if (!g.At(rx, ry)) {
            ndx = -dy, ndy = dx; // turn right round an outer corner
        } else if (g.At(lx, ly)) {
            ndx = dy, ndy = -dx; // turn left into an inner corner
        }
        if (x == sx && y == sy)
            break; // round to the first corner
        if (ndx != dx || ndy != dy) {
            corners.push_back({static_cast<float>(x), static_cast<float>(y)});
            dx = ndx, dy = ndy;
        }
        x += dx;
        y += dy;
    }
    return corners;
}

float OutlineDistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab{b.x - a.x, b.y - a.y}, ap{p.x - a.x, p.y - a.y};
    const float length2 = ab.x * ab.x + ab.y * ab.y;
    const float t = length2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / length2, 0.0f, 1.0f) : 0.0f;
    const float ex = a.x + ab.x * t - p.x, ey = a.y + ab.y * t - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

// Marks the points of the open chain [first, last] to keep.
void SimplifyOutlineChain(const std::vector<Vector2>& p, size_t first, size_t last, float tolerance,
                          std::vector<bool>& keep) {
    if (last <= first + 1)
        return;
    float worst = -1;
    size_t at = first;
    for (size_t i = first + 1; i < last; ++i)
        if (float d = OutlineDistanceToSegment(p[i], p[first], p[last]); d > worst) {
            worst = d;
            at = i;
        }
    if (worst > tolerance) {
        keep[at] = true;
        SimplifyOutlineChain(p, first, at, tolerance, keep);
        SimplifyOutlineChain(p, at, last, tolerance, keep);
    }
}

std::vector<Vector2> SpriteRectangle(const Render::Sprite& sprite) {
    const Vector2 size = sprite.WorldSize();
    const float x0 = -sprite.pivot.x * size.x, y0 = -sprite.pivot.y * size.y;
    return {{x0, y0}, {x0 + size.x, y0}, {x0 + size.x, y0 + size.y}, {x0, y0 + size.y}};
}

} // namespace

std::vector<Vector2> PolygonCollider2D::SpriteOutline(const Render::Sprite& sprite, float tolerance) {
    if (!sprite.pixels || sprite.pixels->Width() <= 0 || sprite.pixels->Height() <= 0)
        return SpriteRectangle(sprite);
    OutlineGrid grid = SampleOpaqueCells(*sprite.pixels);
    if (!KeepLargestOpaquePatch(grid))
        return SpriteRectangle(sprite);
    const std::vector<Vector2> lattice = WalkPatchOutline(grid);
    if (lattice.size() < 3)
        return SpriteRectangle(sprite);
    // Lattice corners to the sprite's local units (y up, pivot at 0).
    const Vector2 size = sprite.WorldSize();
    const float imageW = static_cast<float>(sprite.pixels->Width()),
                imageH = static_cast<float>(sprite.pixels->Height());
    std::vector<Vector2> local;
    local.reserve(lattice.size());
    for (const Vector2 c : lattice) {
        const float px = std::min(c.x * grid.block, imageW), py = std::min(c.y * grid.block, imageH);
        local.push_back(
            {(px / imageW - sprite.pivot.x) * size.x, (1 - py / imageH - sprite.pivot.y) * size.y});
    }
    // The closed walk split at its first point and the point farthest from it, each half simplified.
    size_t far = 0;
    float farthest = -1;
    for (size_t i = 1; i < local.size(); ++i) {
        const float ex = local[i].x - local[0].x, ey = local[i].y - local[0].y;
        if (float d = ex * ex + ey * ey; d > farthest) {
            farthest = d;
            far = i;
        }
    }
    std::vector<Vector2> closed = local;
    closed.push_back(local.front());
    std::vector<bool> keep(closed.size(), false);
    keep[0] = keep[far] = true;
    SimplifyOutlineChain(closed, 0, far, tolerance, keep);
    SimplifyOutlineChain(closed, far, closed.size() - 1, tolerance, keep);
    std::vector<Vector2> out;
    for (size_t i = 0; i + 1 < closed.size(); ++i)
        if (keep[i])
            out.push_back(closed[i]);
    return out.size() >= 3 ? out : SpriteRectangle(sprite);
}

} // namespace Platform::Engine
