/*
 * Feeds hand-made SDL events through an EventMapper into a test application and checks what its
 * input and events then report, and separately runs a FramePacer on a made-up clock. Events go in
 * first and the input's frame begins after them, because touches, presses and typed text are read
 * as the state of that frame. Single positions are rows of one table; typing, window events and
 * drags over several frames have their own tests. No pacer test really sleeps: a sleep only moves
 * the clock on.
 */
#include "platform/Window/EventMapper.h"

#include "platform/Engine/Application.h"
#include "platform/Engine/UI/Input.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/UITestSupport.h"
#include "platform/Window/FramePacer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Platform::Window;
using Platform::Core::Vector2;
using Platform::Engine::Application;
using Platform::Engine::GameObject;
using Platform::Engine::UI::Slider;
namespace Testing = Platform::Engine::UI::Testing;
using Platform::Engine::UI::Input;
using Platform::Engine::UI::Key;
using Platform::Engine::UI::TouchPhase;

namespace {

// The event starts zeroed, so fields no test sets read as 0. Passing SDL_TOUCH_MOUSEID as which
// makes it a mouse event that SDL derived from a touch.
SDL_Event MouseButton(bool down, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Positions and movements are fractions of the window, not pixels, and a motion carries its new
// absolute position as well as dx and dy.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, float dx = 0, float dy = 0) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.dx = dx;
    e.tfinger.dy = dy;
    return e;
}

// Only the keycode is filled in and the scancode stays 0, so these tests hold for a mapping by
// keycode. A repeat is what SDL sends while a key is held.
SDL_Event KeyDown(SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// The UTF-8 text is copied into the event's own fixed array; text too long for it is cut but still
// terminated.
SDL_Event TextInput(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
    return e;
}

// data1 and data2 stay 0, so a size event carries no size and a test can only check what Handle
// returns.
SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// One entry per touch change, not per finger: a finger that lands and moves within one frame gives
// a Began and a Moved entry with the same id.
struct TouchSeen {
    int fingerId;
    Vector2 position;
    TouchPhase phase;
};

// Rows with fingers alone leave the mouse fields at their defaults, which checks that a touch
// neither presses the mouse nor moves it from 0, 0.
struct MappingCase {
    const char* name;
    ViewSize view;
    std::vector<SDL_Event> events;
    std::vector<TouchSeen> touches; // what the frame's touches are, in order
    bool mouseDown = false;
    Vector2 mouse{};
};

// An application with its input (the toolkit's test fixture; its canvas is not used here).
class Mapping : public Platform::Engine::UI::Testing::UiTest,
                public ::testing::WithParamInterface<MappingCase> {};

TEST_P(Mapping, PositionsReachTheScreenInPixelsWithYUp) {
    const auto& c = GetParam();
    EventMapper mapper;
    mapper.SetView(c.view);
    for (const SDL_Event& e : c.events)
        mapper.Handle(e, *app_);
    Input& input = Input::Of(*app_);
    input.BeginFrame();
    // Asserted, not just expected: with differing counts the loop below would index past the
    // touches there are.
    ASSERT_EQ(input.TouchCount(), static_cast<int>(c.touches.size()));
    for (size_t i = 0; i < c.touches.size(); ++i) {
        const auto& t = input.GetTouch(static_cast<int>(i));
        EXPECT_EQ(t.fingerId, c.touches[i].fingerId) << "touch " << i;
        EXPECT_FLOAT_EQ(t.position.x, c.touches[i].position.x) << "touch " << i;
        EXPECT_FLOAT_EQ(t.position.y, c.touches[i].position.y) << "touch " << i;
        EXPECT_EQ(t.phase, c.touches[i].phase) << "touch " << i;
    }
    EXPECT_EQ(input.GetMouseButtonDown(0), c.mouseDown);
    EXPECT_FLOAT_EQ(input.MousePosition().x, c.mouse.x);
    EXPECT_FLOAT_EQ(input.MousePosition().y, c.mouse.y);
}

const ViewSize Plain{540, 1170, 540, 1170};
// Two pixels per window unit each way: mouse (100, 170) becomes x 100 * 2 = 200 and y (1170 - 170)
// * 2 = 2000. With Plain only the flip shows.
const ViewSize HighDpi{540, 1170, 1080, 2340};

// Finger (0.25, 0.75) on 1080 by 2340 pixels lands at 270 and (1 - 0.75) * 2340 = 585. The right
// button still moves the pointer, to 1170 - 20 = 1150, but presses nothing. In the two-finger row
// 1001 takes id 0 and 77 takes 1; lifting 1001 frees 0, which finger 5 takes while 77 keeps 1, so
// one id can serve two fingers in a frame. A finger that never went down yields no touch for its
// motion or its lift.
INSTANTIATE_TEST_SUITE_P(
    EventMapper, Mapping,
    ::testing::Values(
        MappingCase{"MouseYFlips", Plain, {MouseButton(true, 100, 170)}, {}, true, {100, 1000}},
        MappingCase{"MouseThroughHighDpi", HighDpi, {MouseButton(true, 100, 170)}, {}, true, {200, 2000}},
        MappingCase{"MouseMotionOnly", HighDpi, {MouseMotion(0, 1170)}, {}, false, {0, 0}},
        MappingCase{"RightButtonIsNotThePointer",
                    Plain,
                    {MouseButton(true, 10, 20, 0, SDL_BUTTON_RIGHT)},
                    {},
                    false,
                    {10, 1150}},
        MappingCase{"FingerIsNormalised",
                    HighDpi,
                    {Finger(SDL_FINGERDOWN, 555, 0.25f, 0.75f)},
                    {{0, {270, 585}, TouchPhase::Began}}},
        MappingCase{"FingerAndMouseAtOnce",
                    HighDpi,
                    {Finger(SDL_FINGERDOWN, 555, 0.5f, 0.5f), MouseButton(true, 10, 1160),
                     Finger(SDL_FINGERMOTION, 555, 0.6f, 0.5f, 0.1f, 0)},
                    {{0, {540, 1170}, TouchPhase::Began}, {0, {648, 1170}, TouchPhase::Moved}},
                    true,
                    {20, 20}},
        MappingCase{"TouchMadeMouseIsDropped",
                    Plain,
                    {Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f), MouseButton(true, 270, 585, SDL_TOUCH_MOUSEID),
                     MouseMotion(300, 600, SDL_TOUCH_MOUSEID)},
                    {{0, {270, 585}, TouchPhase::Began}}},
        MappingCase{"TwoFingersGetTheirOwnIds",
                    Plain,
                    {Finger(SDL_FINGERDOWN, 1001, 0, 0), Finger(SDL_FINGERDOWN, 77, 1, 1),
                     Finger(SDL_FINGERUP, 1001, 0, 0), Finger(SDL_FINGERDOWN, 5, 0.5f, 0)},
                    {{0, {0, 1170}, TouchPhase::Began},
                     {1, {540, 0}, TouchPhase::Began},
                     {0, {0, 1170}, TouchPhase::Ended},
                     {0, {270, 1170}, TouchPhase::Began}}},
        MappingCase{"FingerUnknownToTheWindowIsIgnored",
                    Plain,
                    {Finger(SDL_FINGERMOTION, 3, 0.5f, 0.5f), Finger(SDL_FINGERUP, 3, 0.5f, 0.5f)},
                    {}}),
    [](const ::testing::TestParamInfo<MappingCase>& info) { return std::string(info.param.name); });

class Keys : public Platform::Engine::UI::Testing::UiTest {};

// The click falls between the finger's landing and its motion. Had the release ended the finger,
// the motion would belong to an unknown finger and be dropped, leaving one touch instead of two.
TEST_F(Keys, ReleasingTheMouseNeverEndsAFingersTouch) {
    EventMapper mapper;
    mapper.SetView(Plain);
    mapper.Handle(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f), *app_);
    mapper.Handle(MouseButton(true, 10, 10), *app_);
    mapper.Handle(MouseButton(false, 10, 10), *app_);
    EXPECT_EQ(mapper.FingerCount(), 1u);
    mapper.Handle(Finger(SDL_FINGERMOTION, 42, 0.6f, 0.5f), *app_);
    Input& input = Input::Of(*app_);
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
}

// A finger drags a slider while the mouse clicks a button: two pointers, and the mouse's release
// neither ends nor moves the finger's drag.
TEST_F(Keys, AFingersDragGoesOnWhileTheMouseClicksElsewhere) {
    EventMapper mapper;
    mapper.SetView({1080, 2340, 1080, 2340});
    // The track is 1000 pixels wide from x 0 and the range is 100, so the value is x / 10: 300
    // gives 30 and 600 gives 60.
    GameObject& track = ImageElement("Track", {0, 100, 1000, 100});
    auto& slider = track.AddComponent<Slider>();
    slider.SetRange(0, 100);
    int released = 0;
    auto onReleased = slider.OnReleased.Add([&](float) { ++released; });
    std::vector<std::string> clicks;
    ImageElement("Button", {0, 1000, 200, 200}).AddComponent<Testing::ClickRecorder>(&clicks);
    Frame();

    // Takes x in pixels and holds y at 150, the middle of the track; the subtraction from 1 turns
    // y up into the finger's y down.
    auto finger = [&](Uint32 type, float x) { return Finger(type, 1, x / 1080, 1 - 150.0f / 2340); };
    auto frameOf = [&](std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events)
            mapper.Handle(e, *app_);
        Frame();
    };
    frameOf({finger(SDL_FINGERDOWN, 100)});
    frameOf({finger(SDL_FINGERMOTION, 300)});
    EXPECT_NEAR(slider.Value(), 30, 0.5);
    // Window y 2340 - 1100 is screen y 1100, the middle of the button that spans 1000 to 1200.
    // Press and release go into separate frames, with the finger still down in both.
    frameOf({MouseButton(true, 100, 2340 - 1100)});
    frameOf({MouseButton(false, 100, 2340 - 1100)});
    EXPECT_EQ(clicks, std::vector<std::string>{"Button"});
    EXPECT_EQ(released, 0);
    frameOf({finger(SDL_FINGERMOTION, 600)});
    EXPECT_NEAR(slider.Value(), 60, 0.5);
    frameOf({finger(SDL_FINGERUP, 600)});
    EXPECT_EQ(released, 1);
}

// The expected string shows the order kept: a held Backspace adds one \b per repeat, and Enter
// becomes \n. Neither is also reported as a key, while Delete and Left stay keys even with text
// input on.
TEST_F(Keys, TypedTextAndEditingKeysReachTheFieldInOrderOnlyWhileTextInputIsOn) {
    EventMapper mapper;
    mapper.SetTextInputActive(true);
    for (const SDL_Event& e :
         {TextInput("ab"), KeyDown(SDLK_BACKSPACE), KeyDown(SDLK_BACKSPACE, true), TextInput("é"),
          KeyDown(SDLK_RETURN), KeyDown(SDLK_DELETE), KeyDown(SDLK_LEFT)})
        mapper.Handle(e, *app_);
    Input& input = Input::Of(*app_);
    input.BeginFrame();
    EXPECT_EQ(input.InputString(), "ab\b\bé\n");
    EXPECT_FALSE(input.GetKeyDown(Key::Backspace));
    EXPECT_FALSE(input.GetKeyDown(Key::Return));
    EXPECT_TRUE(input.GetKeyDown(Key::Delete));
    EXPECT_TRUE(input.GetKeyDown(Key::Left));

    // With text input off the same keys swap roles: typed text is dropped and leaves the string
    // empty, and Backspace and Enter are keys again.
    mapper.SetTextInputActive(false);
    for (const SDL_Event& e : {TextInput("x"), KeyDown(SDLK_BACKSPACE), KeyDown(SDLK_RETURN)})
        mapper.Handle(e, *app_);
    input.BeginFrame();
    EXPECT_EQ(input.InputString(), "");
    EXPECT_TRUE(input.GetKeyDown(Key::Backspace));
    EXPECT_TRUE(input.GetKeyDown(Key::Return));
}

TEST_F(Keys, EscapeAndThePhonesBackKeyAreTheBackKey) {
    EventMapper mapper;
    // Each key gets a frame of its own, so the first press does not answer for the second.
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        mapper.Handle(KeyDown(k), *app_);
        Input& input = Input::Of(*app_);
        input.BeginFrame();
        EXPECT_TRUE(input.GetKeyDown(Key::Back)) << k;
    }
}

// Restoring returns true just as a size change does, since the view may differ afterwards. The
// size change itself adds nothing to seen, and quit is checked before the close too, so no earlier
// event may request it.
TEST_F(Keys, WindowEventsReachTheApplication) {
    EventMapper mapper;
    std::vector<std::string> seen;
    auto focus = app_->FocusChanged.Add([&](bool f) { seen.push_back(f ? "focus" : "blur"); });
    auto pause = app_->PauseChanged.Add([&](bool p) { seen.push_back(p ? "pause" : "resume"); });
    mapper.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), *app_);
    mapper.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED), *app_);
    EXPECT_TRUE(mapper.Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED), *app_));
    mapper.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), *app_);
    EXPECT_TRUE(mapper.Handle(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), *app_));
    EXPECT_FALSE(app_->IsQuitRequested());
    mapper.Handle(WindowEvent(SDL_WINDOWEVENT_CLOSE), *app_);
    EXPECT_TRUE(app_->IsQuitRequested());
    EXPECT_EQ(seen, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}

// ---------------------------------------------------------------- frame pacing

struct FakeTime {
    // Not 0, so a first step measured from a zero start would come out as MaxStep and fail the
    // test.
    double now = 100;
    std::vector<double> slept;
    // The callbacks hold this object's address, so it must stay in place for as long as the pacer
    // is used.
    FramePacer Pacer() {
        return FramePacer([this] { return now; },
                          [this](double s) {
                              slept.push_back(s);
                              now += s;
                          });
    }
};

TEST(FramePacer, StepsAreTheMeasuredTimeClampedSoAStallIsNeverOneHugeTick) {
    FakeTime t;
    FramePacer pacer = t.Pacer();
    EXPECT_DOUBLE_EQ(pacer.Step(), FramePacer::TargetSeconds); // the first frame
    t.now += 0.020;
    EXPECT_NEAR(pacer.Step(), 0.020, 1e-9);
    t.now += 3600; // a suspended laptop
    EXPECT_DOUBLE_EQ(pacer.Step(), FramePacer::MaxStep);
    // The stall moved the frame start to the real time, so this step is just 0.005 and the lost
    // hour is not paid out in later steps.
    t.now += 0.005;
    EXPECT_NEAR(pacer.Step(), 0.005, 1e-9);
}

TEST(FramePacer, WaitSleepsOutTheRestOfTheFrameOnly) {
    FakeTime t;
    FramePacer pacer = t.Pacer();
    pacer.Step();
    t.now += 0.004; // the frame's work
    pacer.Wait();
    ASSERT_EQ(t.slept.size(), 1u);
    // About 16.67 - 4 = 12.67 ms. As the sleep moved the clock on, the next step measures a whole
    // target; 30 ms of work then leaves nothing to sleep, so the count stays at 1.
    EXPECT_NEAR(t.slept[0], FramePacer::TargetSeconds - 0.004, 1e-9);
    EXPECT_NEAR(pacer.Step(), FramePacer::TargetSeconds, 1e-9);
    t.now += 0.030; // a slow frame (or vsync already waited): no sleep
    pacer.Wait();
    EXPECT_EQ(t.slept.size(), 1u);
}

} // namespace
