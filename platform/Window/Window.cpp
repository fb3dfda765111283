#include "platform/Window/Window.h"

#include "platform/Core/Console.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/UI/EventSystem.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/Screen.h"
#include "platform/Render/Image.h"

#include <SDL.h>

#include <utility>

namespace Platform::Window {

namespace UI = Engine::UI;

namespace {
std::string SdlError(const std::string& what) {
    return what + ": " + SDL_GetError();
}
} // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
    if (options.width < 1 || options.height < 1 || options.width > Render::Image::MaxSide ||
        options.height > Render::Image::MaxSide)
        throw WindowError("a window of " + std::to_string(options.width) + " x " +
                          std::to_string(options.height) + " cannot be made");
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw WindowError(SdlError("the video system did not start"));
    // Without a display SDL falls back to drivers that show nothing: that is no window.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("no display: SDL found only its '" + driver + "' video driver");
    }
    std::unique_ptr<Window> w(new Window());
    w->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_)
        throw WindowError(SdlError("the window did not open"));
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!w->renderer_)
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer_)
        throw WindowError(SdlError("no renderer for the window"));
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(w->renderer_, &info) == 0 && info.name)
        w->rendererName_ = info.name;
    SDL_StopTextInput(); // on by default on desktops; a focused field turns it on
    return w;
}

Window::~Window() {
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

float Window::DpiFor(int drawableWidth) {
    return UI::Screen::HeadlessDpi * static_cast<float>(drawableWidth) / UI::Screen::HeadlessWidth;
}

void Window::ReadView(Engine::Application& app) {
    ViewSize v;
    SDL_GetWindowSize(window_, &v.windowWidth, &v.windowHeight);
    if (SDL_GetRendererOutputSize(renderer_, &v.drawableWidth, &v.drawableHeight) != 0)
        SDL_GetWindowSize(window_, &v.drawableWidth, &v.drawableHeight);
    mapper_.SetView(v);
    v = mapper_.View();
    auto& screen = UI::Screen::Of(app);
    if (screen.Width() != static_cast<float>(v.drawableWidth) ||
        screen.Height() != static_cast<float>(v.drawableHeight))
        screen.Set(static_cast<float>(v.drawableWidth), static_cast<float>(v.drawableHeight),
                   DpiFor(v.drawableWidth));
}

void Window::Attach(Engine::Application& app) {
    ReadView(app);
}

void Window::FollowTextInput(Engine::Application& app) {
    bool wanted = false;
    if (auto* events = UI::EventSystem::Find(app))
        if (Engine::GameObject* selected = events->SelectedGameObject())
            if (auto* field = selected->GetComponent<UI::InputField>())
                wanted = field->IsFocused();
    if (wanted == textInput_)
        return;
    textInput_ = wanted;
    if (wanted)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
    mapper_.SetTextInputActive(wanted);
}

void Window::PumpEvents(Engine::Application& app) {
    FollowTextInput(app);
    bool resized = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
             e.window.event == SDL_WINDOWEVENT_RESTORED))
            exposed_ = true;
        resized = mapper_.Handle(e, app) || resized;
    }
    if (resized)
        ReadView(app);
}

void Window::Present(const Render::Image& frame) {
    if (frame.IsEmpty())
        return;
    if (!texture_ || textureWidth_ != frame.Width() || textureHeight_ != frame.Height()) {
        if (texture_)
            SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                     frame.Width(), frame.Height());
        if (!texture_) {
            Core::Console::Error(SdlError("the window's texture could not be made"));
            return;
        }
        textureWidth_ = frame.Width();
        textureHeight_ = frame.Height();
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0)
        return;
    const size_t rowBytes = static_cast<size_t>(frame.Width()) * sizeof(Render::Rgba8);
    for (int y = 0; y < frame.Height(); ++y)
        SDL_memcpy(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * static_cast<size_t>(pitch),
                   frame.Row(y), rowBytes);
    SDL_UnlockTexture(texture_);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

bool Window::TakeExposed() {
    return std::exchange(exposed_, false);
}

double Window::RefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0)
        return 0;
    return mode.refresh_rate;
}

std::string SdlClipboard::ReadText() const {
    char* text = SDL_GetClipboardText();
    if (!text)
        return {};
    std::string out(text);
    SDL_free(text);
    return out;
}

void SdlClipboard::WriteText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0)
        Core::Console::Error(SdlError("the clipboard could not be written"));
}

void SdlUrlOpener::Open(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0)
        Core::Console::Error(SdlError("the browser could not be opened"));
}

} // namespace Platform::Window
