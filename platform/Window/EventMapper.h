#pragma once
// EventMapper: what one SDL event means for the game, fed into its Input and application events.
//
// Coordinates: SDL gives mouse positions in window units, y down, and finger positions as 0..1 of
// the window. The screen is the drawable in pixels, origin bottom-left, y up, so a position maps
// through drawable size over window size (high-DPI displays) and y flips.
// Pointers: the left mouse button is the mouse pointer; each finger is a touch with its own small
// id (the lowest free one), kept apart from the mouse. Mouse events that SDL makes up from touches
// are dropped, so one finger never counts twice and lifting it never ends the mouse's drag.
// Keys: Escape and the phone's back key are the back key. While text input is on (a field has the
// focus) Backspace and Enter go to the field with the typed text, in order; otherwise they are keys.
// Window: close quits, focus follows, minimise pauses and restore resumes.

#include "platform/Core/Vector.h"

#include <SDL.h>

#include <cstdint>
#include <map>

namespace Platform::Engine {
class Application;
}

namespace Platform::Window {

struct ViewSize {
    int windowWidth = 1, windowHeight = 1;     // SDL window units
    int drawableWidth = 1, drawableHeight = 1; // pixels
};

class EventMapper {
public:
    void SetView(ViewSize view);
    const ViewSize& View() const { return view_; }
    void SetTextInputActive(bool active) { textInput_ = active; }

    // Window units (y down) to screen pixels (y up).
    Core::Vector2 WindowToScreen(float x, float y) const;
    // A finger's 0..1 window position to screen pixels.
    Core::Vector2 NormalizedToScreen(float x, float y) const;

    // Feeds the event into the application's input and events. True when the view may have changed
    // size (the caller reads the new sizes).
    bool Handle(const SDL_Event& event, Engine::Application& app);

    // Fingers down now.
    size_t FingerCount() const { return fingers_.size(); }

private:
    int FingerIdFor(SDL_FingerID finger, bool begin);

    ViewSize view_;
    bool textInput_ = false;
    std::map<SDL_FingerID, int> fingers_;
};

} // namespace Platform::Window
