#pragma once
// SetLoadedSprite: puts a finished picture load on an image; a failed or unfinished load leaves the
// image as it was (false).

namespace Platform::Assets {
class Handle;
}
namespace Platform::Engine::UI {
class Image;
}

bool SetLoadedSprite(const Platform::Assets::Handle& handle, Platform::Engine::UI::Image& image);
