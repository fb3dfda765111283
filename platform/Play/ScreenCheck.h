#pragma once
// ScreenCheck: what a player would find wrong with the screen as it is drawn now.
//   FindingKind   covered control, overlapping texts, covered text, off the screen, text that does
//                 not fit, placeholder picture
//   Finding       one fault: its kind, the element's path and screen rectangle, the other element
//   CheckScreen   every finding on the application's screen, in a fixed order
//   Allowance     a finding a play script accepts, by path, with its reason
//
// What counts (rectangles in screen pixels, origin bottom-left, as in the screen dump):
//   CoveredControl     an interactable control whose visible centre a tap does not reach: the
//                      top-most raycast target there is neither the control, inside it, nor one it is
//                      inside. A target that covers the whole screen (a modal's backdrop, a click
//                      blocker) is taken as meant and not reported.
//   OverlappingTexts   two drawn texts whose laid-out lines cross (by the lines' letter boxes, so
//                      two rectangles that meet where nothing is written do not count)
//   CoveredText        a drawn text whose letters lie under an opaque picture or panel drawn after it
//   OffScreen          an interface element drawn wholly or partly outside the screen (a picture
//                      that spans the whole width or height, such as a backdrop, may bleed past it);
//                      what a mask cuts off does not count
//   (A picture over the whole screen, such as a modal's dim backdrop, starts a new layer: texts
//   beneath it are not taken as crossing or covered by what is drawn above it.)
//   TextOverflow       a text whose laid-out lines run past its rectangle
//   Placeholder        a sprite, image or skeleton drawn without a picture of its own (a key whose
//                      picture is missing, shown as a coloured box)

#include "platform/Core/Rect.h"

#include <string>
#include <vector>

namespace Platform::Engine {
class Application;
}

namespace Platform::Play {

enum class FindingKind {
    CoveredControl,
    OverlappingTexts,
    CoveredText,
    OffScreen,
    TextOverflow,
    Placeholder
};

const char* NameOf(FindingKind kind);

struct Finding {
    FindingKind kind = FindingKind::CoveredControl;
    std::string path;  // the element at fault
    Core::Rect rect;   // its rectangle (for texts: its written lines)
    std::string other; // what covers or crosses it, or the missing key
    Core::Rect otherRect;
    std::string detail; // a few words more

    // "covered-control /Canvas/Back (10, 20, 100, 50): under /Canvas/Top (0, 0, 1080, 200) at (60, 45)".
    std::string Describe() const;
};

struct Allowance {
    std::string path; // a full path (/Canvas/Panel) or an element's name
    std::string reason;
    int line = 0;

    bool Matches(const Finding& finding) const;
};

std::vector<Finding> CheckScreen(Engine::Application& app);

} // namespace Platform::Play
