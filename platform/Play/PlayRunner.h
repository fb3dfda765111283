#pragma once
// PlayRunner: carries out a play script's steps on a running application, between frames.
//   PlayFailure   a step that cannot be carried out (names its line)
//   PlayRunner    Run: every step in order; each frame goes through the frame hook (a fixed 1/60 s
//                 tick headless; the window adds its events and its picture)
//   Elements      what the steps look at: the interface elements under enabled canvases, by path
//
// An element is named by its full path (/Canvas/Panel/Button), or by a name that exactly one visible
// element has. Visible: active, alpha above 0 (its canvas groups, and at least one enabled graphic
// when it has graphics), and a part of its rectangle on the screen inside every mask above it. A tap
// or drag starts at the centre of that visible part and fails when the top-most element there is
// neither the element, nor inside it, nor one the element is inside (drawn below it).

#include "platform/Core/Rect.h"
#include "platform/Play/PlayScript.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Platform::Engine {
class Application;
class GameObject;
} // namespace Platform::Engine

namespace Platform::Play {

class PlayFailure : public std::runtime_error {
public:
    PlayFailure(int line, const std::string& reason);
    int Line() const { return line_; }

private:
    int line_;
};

namespace Elements {
// Every element (an object with a rect transform under an enabled canvas), in tree order.
std::vector<Engine::GameObject*> All(Engine::Application& app);
// The part of the element's rectangle on the screen inside every mask above it, or nothing when it
// is not visible.
std::optional<Core::Rect> VisibleRect(Engine::GameObject& element);
// The element's rectangle on the screen (through its canvas's camera), whether visible or not; nothing
// without a rect transform under a canvas.
std::optional<Core::Rect> ScreenRect(Engine::GameObject& element);
// The common part of the masks above the element (itself included), or nothing when none is.
std::optional<Core::Rect> MaskRect(Engine::GameObject& element);
// The texts shown by visible elements (markup stripped, as far as their characters show).
std::vector<std::pair<Engine::GameObject*, std::string>> VisibleTexts(Engine::Application& app);
} // namespace Elements

class PlayRunner {
public:
    static constexpr double FrameSeconds = 1.0 / 60.0;
    static constexpr int FingerId = 7; // the script's finger, apart from the window's fingers
    static constexpr int SceneLoadFrames = 600;

    struct Hooks {
        // One frame. Default: a tick of FrameSeconds.
        std::function<void()> frame;
        // Write the picture / the screen dump of the current screen to the file (whole, through Files).
        // Default: the renderer's picture at the screen's size as a PNG, and the screen dump.
        std::function<void(const std::filesystem::path&)> screenshot;
        std::function<void(const std::filesystem::path&)> dump;
        // Why a `scene` step may not load the named scene (the program's own start-up, say), or
        // nothing when it may. Default: every registered scene may load.
        std::function<std::optional<std::string>(const std::string& scene)> refuseScene;
    };

    PlayRunner(Engine::Application& app, PlayScript script, Hooks hooks = {});

    // Carries out every step. Returns 0 ("play: N steps passed" on `out`) or 1 (the failure on `err`,
    // "play: line N: reason"). An allow that matched no finding is said on `out`.
    int Run(std::ostream& out, std::ostream& err);
    // The same, throwing PlayFailure at the first step that cannot be carried out; a screen check's
    // findings do not stop the run, which fails with all of them once its last step is done.
    void RunOrThrow();
    const PlayScript& Script() const { return script_; }

private:
    void Step(const PlayStep& step);
    void Frame(const PlayStep& step);
    void Frames(const PlayStep& step, int count);
    // The element the step names (visible unless `anyState`).
    Engine::GameObject& Find(const PlayStep& step, bool anyState);
    std::vector<Engine::GameObject*> Matching(const std::string& path, bool visibleOnly);
    // The point a tap or drag on the element starts at; fails when something else covers it.
    Core::Vector2 PressPoint(const PlayStep& step, Engine::GameObject& element);
    std::optional<std::string> TextContaining(const std::string& text);
    void Tap(const PlayStep& step, Core::Vector2 point);
    void Drag(const PlayStep& step, Core::Vector2 from, Core::Vector2 by, int frames);
    void Check(const PlayStep& step);
    void LoadScene(const PlayStep& step);
    // What the screen check finds beside what the step allows: failing the run at its end.
    void CheckTheScreen(const PlayStep& step);

    Engine::Application& app_;
    PlayScript script_;
    Hooks hooks_;
    std::vector<std::string> notes_; // said after the run: allows that matched nothing
    // Screen checks that found something (line, findings): the run fails with them at its end.
    std::vector<std::pair<int, std::string>> screenFindings_;
};

} // namespace Platform::Play
