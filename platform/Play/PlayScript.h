#pragma once
// PlayScript: a play script read into steps, before anything runs.
//   PlayStep         one step: its kind, line number and arguments
//   PlayScriptError  the script cannot be used (names the line)
//   PlayScript       Parse (text) and Load (a file); the folder relative file names resolve against
//
// One step per line; '#' outside quotes starts a comment. An argument is a word or a quoted text
// ("..." in UTF-8, with \" and \\). Numbers are range-checked as they are read.
//   wait N                      N frames
//   wait-for-text "T" [N]       until a visible text contains T, at most N frames (300)
//   tap PATH | tap-at X Y       down at the element's visible centre (or the point), a frame, up
//   drag PATH DX DY [N]         press on the element, move by (DX, DY) over N frames (10), release
//   drag-at X Y DX DY [N]       the same from a point (a world object's collider under it)
//   type "TEXT"                 typed text for the focused field
//   key enter|backspace|back    one key
//   assert-text "T" | assert-no-text "T"
//   assert PATH visible|hidden|interactable
//   screenshot FILE | dump FILE the picture or the screen dump, relative to the script's folder
//   scene NAME                  loads a registered scene
//   check-screen                the screen check (ScreenCheck.h): its findings fail the run once the
//                               last step is done; a screenshot runs the same check, failing
//                               the same way, once its picture is written
//   allow PATH REASON...        the next check-screen or screenshot accepts the findings of PATH (a
//                               full path or a name) for the reason given; allows stack up

#include "platform/Play/ScreenCheck.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace Platform::Play {

enum class StepKind {
    Wait,
    WaitForText,
    Tap,
    TapAt,
    Drag,
    DragAt,
    Type,
    Key,
    AssertText,
    AssertNoText,
    Assert,
    Screenshot,
    Dump,
    Scene,
    CheckScreen
};

enum class KeyName { Enter, Backspace, Back };
enum class ElementState { Visible, Hidden, Interactable };

struct PlayStep {
    StepKind kind = StepKind::Wait;
    int line = 0;
    std::string text;           // the element path, the text to find or type, the file or scene name
    float x = 0, y = 0;         // tap-at point; drag distance
    float fromX = 0, fromY = 0; // drag-at start point
    int frames = 0;             // wait, wait-for-text limit, drag frames
    KeyName key = KeyName::Enter;
    ElementState state = ElementState::Visible;
    std::vector<Allowance> allowances; // check-screen, screenshot: what the lines before allow
};

class PlayScriptError : public std::runtime_error {
public:
    PlayScriptError(int line, const std::string& reason);
    int Line() const { return line_; } // 0: not about one line

private:
    int line_;
};

struct PlayScript {
    static constexpr int DefaultWaitForTextFrames = 300;
    static constexpr int DefaultDragFrames = 10;
    static constexpr int MaxFrames = 60 * 60 * 60; // an hour of frames for one step
    static constexpr float MaxCoordinate = 100000;

    std::vector<PlayStep> steps;
    std::filesystem::path folder; // where FILE arguments resolve

    // Throws PlayScriptError naming the first line that cannot be used.
    static PlayScript Parse(const std::string& text, std::filesystem::path folder = {});
    // Reads and parses the file; its folder becomes the script's folder.
    static PlayScript Load(const std::filesystem::path& file);

    // FILE resolved against the script's folder (an absolute path stays as written).
    std::filesystem::path Resolve(const std::string& file) const;
};

} // namespace Platform::Play
