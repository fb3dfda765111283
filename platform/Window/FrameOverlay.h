#pragma once
// The window's development overlay: the time the last frame took to draw, in its top-left corner.
// Only builds with the development tools show it; in players' builds the caption is empty and
// nothing is drawn.

#include "platform/Render/Raster.h"

#include <string>

namespace Platform::Window {

// "draw 3.25 ms" (the draw time of the last frame drawn), or "" in players' builds.
std::string FrameTimeCaption(double drawSeconds);
// Where the overlay goes on a picture of this size (empty in players' builds).
Render::PixelRect FrameOverlayBox(int width, int height);
// Writes the caption over the picture's top-left corner (nothing when the caption is empty).
void DrawFrameOverlay(Render::Image& picture, double drawSeconds);

} // namespace Platform::Window
