#include "platform/Engine/UI/Gestures.h"

#include "platform/Engine/Application.h"
#include "platform/Engine/UI/EventSystem.h"
#include "platform/Engine/UI/Input.h"

#include <algorithm>

namespace Platform::Engine::UI::Gestures {

using Core::Vector2;

namespace {
Input& Fed(Application& app) {
    EventSystem::Of(app); // dispatch runs from now on
    return Input::Of(app);
}
} // namespace

void Tap(Application& app, Vector2 screen, int fingerId) {
    Fed(app).FeedTouch({fingerId, screen, {}, TouchPhase::Began});
    app.Tick(FrameSeconds);
    Fed(app).FeedTouch({fingerId, screen, {}, TouchPhase::Ended});
    app.Tick(FrameSeconds);
}

void Drag(Application& app, Vector2 from, Vector2 to, int steps, int fingerId) {
    steps = std::max(1, steps);
    Fed(app).FeedTouch({fingerId, from, {}, TouchPhase::Began});
    app.Tick(FrameSeconds);
    Vector2 last = from;
    for (int i = 1; i <= steps; ++i) {
        Vector2 p = Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps));
        Fed(app).FeedTouch({fingerId, p, p - last, TouchPhase::Moved});
        last = p;
        app.Tick(FrameSeconds);
    }
    Fed(app).FeedTouch({fingerId, to, {}, TouchPhase::Ended});
    app.Tick(FrameSeconds);
}

void Type(Application& app, const std::string& text) {
    Fed(app).FeedText(text);
    app.Tick(FrameSeconds);
}

void PressBack(Application& app) {
    Fed(app).FeedKeyDown(Key::Back);
    app.Tick(FrameSeconds);
}

} // namespace Platform::Engine::UI::Gestures
