/*
 * Translates SDL events into calls on the application and its input: quitting, focus and pause go
 * to the application, while pointer, touch, wheel and key events are fed to the input. Positions
 * are converted to drawable pixels with the origin at the bottom left, using the sizes last given
 * to SetView, so these must be kept up to date. Handle returns true only for window events after
 * which those sizes may have changed, and false for everything else.
 */
#include "platform/Window/EventMapper.h"

#include "platform/Engine/Application.h"
#include "platform/Engine/UI/Input.h"

#include <algorithm>

namespace Platform::Window {

using Core::Vector2;
namespace UI = Engine::UI;

// Sizes are raised to at least 1 because WindowToScreen divides by the window size; a width of 0
// would give infinite or undefined coordinates.
void EventMapper::SetView(ViewSize view) {
    view.windowWidth = std::max(1, view.windowWidth);
    view.windowHeight = std::max(1, view.windowHeight);
    view.drawableWidth = std::max(1, view.drawableWidth);
    view.drawableHeight = std::max(1, view.drawableHeight);
    view_ = view;
}

// Scales window units to drawable pixels and flips y, which SDL counts downwards. With a window of
// 800 x 600 and a drawable of 1600 x 1200, (100, 50) becomes (200, 1200 - 100) = (200, 1100).
Vector2 EventMapper::WindowToScreen(float x, float y) const {
    const float sx = static_cast<float>(view_.drawableWidth) / static_cast<float>(view_.windowWidth);
    const float sy = static_cast<float>(view_.drawableHeight) / static_cast<float>(view_.windowHeight);
    return {x * sx, static_cast<float>(view_.drawableHeight) - y * sy};
}

// Finger positions come as fractions of the window, so only the drawable size is needed: (0.25,
// 0.25) on 1600 x 1200 gives (400, 900).
Vector2 EventMapper::NormalizedToScreen(float x, float y) const {
    return {x * static_cast<float>(view_.drawableWidth),
            (1.0f - y) * static_cast<float>(view_.drawableHeight)};
}

// Maps SDL's finger ids to small numbers that stay the same while the finger is down. An unknown
// finger gets a number only when begin is true; otherwise the result is -1.
int EventMapper::FingerIdFor(SDL_FingerID finger, bool begin) {
    if (auto it = fingers_.find(finger); it != fingers_.end())
        return it->second;
    if (!begin)
        return -1;
    // Takes the lowest number not in use. With fingers 0 and 1 down, lifting the first frees 0,
    // and the next finger gets 0 again rather than 2.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; }))
        ++id;
    fingers_[finger] = id;
    return id;
}

bool EventMapper::Handle(const SDL_Event& event, Engine::Application& app) {
    UI::Input& input = UI::Input::Of(app);
    switch (event.type) {
    case SDL_QUIT:
        app.Quit();
        return false;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            app.Quit();
            return false;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            app.SetFocus(true);
            return false;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            app.SetFocus(false);
            return false;
        case SDL_WINDOWEVENT_MINIMIZED:
            app.SetPaused(true);
            return false;
        // Leaving the minimized state by either route ends the pause, and the window may come back
        // with another size, hence true.
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            app.SetPaused(false);
            return true;
        // SDL can send both events for a single resize, so the caller may get true twice and
        // should be able to repeat its update.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            return true;
        default:
            return false;
        }
    case SDL_MOUSEMOTION:
        // SDL also makes mouse events out of touches. Fingers are fed as touches below, so letting
        // these through would count one touch twice; the button and wheel cases skip them for the
        // same reason.
        if (event.motion.which == SDL_TOUCH_MOUSEID)
            return false;
        input.FeedMousePosition(
            WindowToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID)
            return false;
        // Left, right and middle become 0, 1 and 2, which is not SDL's own order. Other buttons
        // give -1 and are dropped.
        int button = event.button.button == SDL_BUTTON_LEFT     ? 0
                     : event.button.button == SDL_BUTTON_RIGHT  ? 1
                     : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
        if (button < 0)
            return false;
        // The position goes in before the button, so the press or release applies where it
        // happened even if no motion event came first.
        input.FeedMousePosition(
            WindowToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        input.FeedMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN);
        return false;
    }
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID)
            return false;
        // With flipped (natural) scrolling SDL reports the opposite sign; multiplying by -1 gives
        // the same direction for both settings.
        float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        input.FeedWheel({event.wheel.preciseX * flip, event.wheel.preciseY * flip});
        return false;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const auto& f = event.tfinger;
        int id = FingerIdFor(f.fingerId, event.type == SDL_FINGERDOWN);
        if (id < 0)
            return false; // a finger that went down before the window saw it
        UI::Touch t;
        t.fingerId = id;
        t.position = NormalizedToScreen(f.x, f.y);
        // Movement is scaled like a position, but y only changes sign, with no height added: a dy
        // of 0.1 on a height of 1200 is -120.
        t.deltaPosition = {f.dx * static_cast<float>(view_.drawableWidth),
                           -f.dy * static_cast<float>(view_.drawableHeight)};
        t.phase = event.type == SDL_FINGERDOWN ? UI::TouchPhase::Began
                  : event.type == SDL_FINGERUP ? UI::TouchPhase::Ended
                                               : UI::TouchPhase::Moved;
        // A finger that has just landed has no earlier position to have moved from.
        if (event.type == SDL_FINGERDOWN)
            t.deltaPosition = {};
        // Forgets the finger only after its number was copied into the touch, so the Ended touch
        // still carries it and the number becomes free for the next finger.
        if (event.type == SDL_FINGERUP)
            fingers_.erase(f.fingerId);
        input.FeedTouch(t);
        return false;
    }
    case SDL_KEYDOWN: {
        const SDL_Keycode key = event.key.keysym.sym;
        const bool repeat = event.key.repeat != 0;
        switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            // A held key sends repeats; taking only the first keeps one long press from going back
            // several times.
            if (!repeat)
                input.FeedKeyDown(UI::Key::Back);
            break;
        case SDLK_BACKSPACE:
            // During text input, Backspace travels as a character in the same stream as the typed
            // text, so edits keep their order. Otherwise it is an ordinary key, and its repeats
            // pass through.
            if (textInput_)
                input.FeedText("\b");
            else
                input.FeedKeyDown(UI::Key::Backspace);
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            // A held Return repeats as line breaks in text input, but counts only once as a key.
            if (textInput_)
                input.FeedText("\n");
            else if (!repeat)
                input.FeedKeyDown(UI::Key::Return);
            break;
        case SDLK_DELETE:
            input.FeedKeyDown(UI::Key::Delete);
            break;
        case SDLK_LEFT:
            input.FeedKeyDown(UI::Key::Left);
            break;
        case SDLK_RIGHT:
            input.FeedKeyDown(UI::Key::Right);
            break;
        case SDLK_UP:
            input.FeedKeyDown(UI::Key::Up);
            break;
        case SDLK_DOWN:
            input.FeedKeyDown(UI::Key::Down);
            break;
        default:
            break;
        }
        return false;
    }
    case SDL_TEXTINPUT:
        // Typed characters arrive here rather than through the key events, and are dropped while
        // text input is off.
        if (textInput_)
            input.FeedText(event.text.text);
        return false;
    default:
        return false;
    }
}

} // namespace Platform::Window
