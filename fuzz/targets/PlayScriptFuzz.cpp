// play_script: a play script's text as the play runner reads it before anything runs. A script either
// reads into steps or is refused with PlayScriptError naming a line of it; every step read names its
// line, and its frame counts and coordinates lie in the ranges the runner accepts.
#include "fuzz/FuzzTarget.h"

#include "platform/Play/PlayScript.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr const char* Name = "play_script";
using Script = Platform::Play::PlayScript;

bool Coordinate(float value) {
    return std::isfinite(value) && std::abs(value) <= Script::MaxCoordinate;
}
} // namespace

TESSARY_FUZZ_TARGET(PlayScript) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    Script script;
    try {
        script = Script::Parse(text, "scripts");
    } catch (const Platform::Play::PlayScriptError& e) {
        TessaryFuzz::Check(e.Line() >= 0 && e.Line() <= lines, Name,
                           "a refusal names a line the script lacks");
        return 0;
    }
    int previous = 0;
    for (const auto& step : script.steps) {
        TessaryFuzz::Check(step.line >= 1 && step.line <= lines && step.line >= previous, Name,
                           "a step names a line out of order or outside the script");
        previous = step.line;
        TessaryFuzz::Check(step.frames >= 0 && step.frames <= Script::MaxFrames, Name,
                           "a step's frame count outside its range");
        TessaryFuzz::Check(Coordinate(step.x) && Coordinate(step.y) && Coordinate(step.fromX) &&
                               Coordinate(step.fromY),
                           Name, "a step's point outside its range");
    }
    return 0;
}
