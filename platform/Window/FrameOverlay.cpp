/*
 * Formats a draw time and writes it into a small box in a picture's corner. Without
 * TESSARY_DEV_TOOLS the caption is empty, which empties the box too, and drawing stops early.
 */
#include "platform/Window/FrameOverlay.h"

#include "platform/Render/ScreenRenderer.h"

#include <algorithm>
#include <cstdio>

namespace Platform::Window {

std::string FrameTimeCaption([[maybe_unused]] double drawSeconds) {
#ifdef TESSARY_DEV_TOOLS
    char text[48];
    // The clamp shows negative times as 0 and keeps the longest text well within the 48 bytes.
    std::snprintf(text, sizeof text, "draw %.2f ms", std::clamp(drawSeconds, 0.0, 1e6) * 1000);
    return text;
#else
    return {};
#endif
}

Render::PixelRect FrameOverlayBox(int width, int height) {
    if (FrameTimeCaption(0).empty())
        return {};
    // A small box that scales with the screen (about a fifth of its width).
    const int w = std::max(120, width / 5);
    const int h = std::max(20, w / 6);
    // A width of 1080 gives 216 by 36; smaller pictures cut the box to fit.
    return Render::PixelRect::Intersect({0, 0, w, h}, {0, 0, width, height});
}

void DrawFrameOverlay(Render::Image& picture, double drawSeconds) {
    const std::string caption = FrameTimeCaption(drawSeconds);
    const Render::PixelRect box = FrameOverlayBox(picture.Width(), picture.Height());
    if (caption.empty() || box.IsEmpty())
        return;
    Render::DrawCaption(picture, caption, box, static_cast<float>(box.height) * 0.6f);
}

} // namespace Platform::Window
