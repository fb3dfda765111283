#pragma once
// The software renderer: what the application shows, drawn into an Image (rows top first). Headless
// it gives screenshots; the window shows the same pixels.
//
//   RenderScreen  the main camera's world and camera-space canvases, then the overlay canvases, over
//                 the main camera's background (opaque black without a main camera)
//   RenderCamera  what one camera sees of the objects on the layers of `layerMask` (world renderers
//                 and its canvases, never overlay canvases), over `clear`; for the render the camera's
//                 view and its camera-space canvases take the image's size (not the screen's)
//   ScreenPainter the screen drawn only when what it shows changed (the window's frames)
//   DrawCaption   a line of text on a dark box
//   ReadPixels    a rectangle of an image, given in screen space (origin bottom-left, y up)
//   DrawItems     draws a draw list (see DrawList.h) into an image, on several threads (below); what a
//                 full-screen opaque picture hides and what lies outside its clip is skipped
//
// How things look: sprites and images are affine quads of their picture (the catalogue's PNG, or a
// capture's pixels), else of the key's placeholder colour, times their colour; a placeholder at
// least 48 pixels tall has the key's last segment written inside. Filled images show their fill
// amount. Text is laid out with the toolkit's metrics and drawn from the font's glyphs (italic
// sheared). Lines are quads per segment. Masks clip; canvas groups multiply alpha; a selectable that
// is not interactable tints its graphic. Skeletons draw their picture posed by their animation
// (SkeletonLook.h), or without one a labelled placeholder (animation, skin); a playing particle system
// shows a marker.
// Sizes of 0 or above Image::MaxSide pixels a side are refused with ImageError.

#include "platform/Core/Color.h"
#include "platform/Core/Rect.h"
#include "platform/Render/DrawList.h"
#include "platform/Render/Image.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Engine {
class Application;
class Camera;
} // namespace Platform::Engine

namespace Platform::Render {

// A placeholder this many pixels tall or more has its key written inside.
inline constexpr float PlaceholderLabelMinHeight = 48;

Image RenderScreen(Engine::Application& app, int width, int height);
// The running application's screen.
Image RenderScreen(int width, int height);
Image RenderCamera(Engine::Camera& camera, int width, int height, uint32_t layerMask, Core::Color clear);

// ScreenPainter: the screen drawn again only when it would change. Each Paint builds the draw list
// and a fingerprint of everything the pixels are drawn from (places, clips, colours, pictures,
// glyphs, fills, the size and background); when it equals the last picture's, nothing is drawn.
class ScreenPainter {
public:
    // Draws the screen into Picture() when it differs from the last; true when it drew.
    bool Paint(Engine::Application& app, int width, int height);
    const Image& Picture() const { return picture_; }
    Image& Picture() { return picture_; }

private:
    friend Image RenderScreen(Engine::Application& app, int width, int height);
    Image picture_;
    uint64_t fingerprint_ = 0;
    bool drawn_ = false;
    // The pictures of the last draw, held so that no other picture takes an address the
    // fingerprint compares.
    std::vector<std::shared_ptr<const Image>> held_;
};

// One line of white text on a dark box (the development overlay), shrunk to fit the box.
void DrawCaption(Image& target, const std::string& text, PixelRect box, float size);

// The pixels of `rect` (screen space: x right, y up from the image's lower-left corner; position
// and size truncated to whole pixels). Parts outside the image read as transparent. Throws
// ImageError for a size the Image refuses.
Image ReadPixels(const Image& image, const Core::Rect& rect);

void DrawItems(Image& target, const std::vector<DrawItem>& items);

// Threads a screen is drawn on (0, the default: one per core; 1: the calling thread alone). The screen
// is cut into bands of rows, each drawn from the whole draw list in order with the band as one more
// clip, so the pixels are the same however many draw; a small draw list is drawn on one thread.
void SetDrawThreads(unsigned threads);
size_t DrawThreads();

// Whether what an item hides of the items before it (the pixels it paints opaque whatever is below)
// is left out of them before they are drawn (on by default; the pixels are the same either way).
void SetHiding(bool on);

// For tests: every draw list is also drawn on one thread, every item whole (hidden parts too), and the
// bytes compared with the bands'.
struct ThreadComparison {
    uint64_t screens = 0;   // drawn both ways
    uint64_t differing = 0; // whose bytes differed
};
void SetCompareThreads(bool on);
ThreadComparison ThreadComparisons();

} // namespace Platform::Render
