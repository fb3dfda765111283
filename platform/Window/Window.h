#pragma once
// Window: the SDL2 front end of the headless core (its own library, tessary_window).
//   WindowError    the window could not open (the reason is SDL's)
//   WindowOptions  size in window units, title
//   Window         opens a resizable window with one streaming texture; each frame PumpEvents feeds
//                  the application's input and events and keeps its Screen at the drawable size,
//                  and Present shows a finished picture of that size; it says when the window was
//                  uncovered (the picture to be shown again) and the display's refresh rate
//   SdlClipboard   the device clipboard through SDL
//   SdlUrlOpener   the browser through SDL_OpenURL (only http and https reach it)
//
// Text input (the on-screen keyboard on a phone) is on exactly while an input field has the focus.

#include "platform/Device/Clipboard.h"
#include "platform/Device/UrlOpener.h"
#include "platform/Window/EventMapper.h"

#include <memory>
#include <stdexcept>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace Platform::Render {
class Image;
}

namespace Platform::Window {

class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowOptions {
    int width = 540;
    int height = 1170;
    std::string title = "Tessary";
};

class Window {
public:
    // Throws WindowError when SDL cannot make the window.
    static std::unique_ptr<Window> Open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The dots per inch the screen gets for a drawable this wide (the phone's density, scaled).
    static float DpiFor(int drawableWidth);

    // Sets the application's screen to the drawable size (call once before its first frame).
    void Attach(Engine::Application& app);
    // Feeds every pending event into the application; follows resizes and the focused field.
    void PumpEvents(Engine::Application& app);
    // Shows the picture, stretched to the drawable when its size differs.
    void Present(const Render::Image& frame);
    // Whether the window was uncovered or shown again since the last call (the last picture is to be
    // presented again, though nothing in it changed).
    bool TakeExposed();
    // The refresh rate of the window's display, frames a second (0: unknown).
    double RefreshRate() const;

    ViewSize View() const { return mapper_.View(); }
    const char* RendererName() const { return rendererName_.c_str(); }

private:
    Window() = default;
    void ReadView(Engine::Application& app);
    void FollowTextInput(Engine::Application& app);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0, textureHeight_ = 0;
    bool textInput_ = false;
    bool exposed_ = true;
    std::string rendererName_;
    EventMapper mapper_;
};

class SdlClipboard final : public Device::IClipboard {
protected:
    std::string ReadText() const override;
    void WriteText(const std::string& text) override;
};

class SdlUrlOpener final : public Device::IUrlOpener {
protected:
    void Open(const std::string& url) override;
};

} // namespace Platform::Window
