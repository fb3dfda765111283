/*
 * Sends console lines through Write, which first keeps them if recording is on and then prints
 * them unless quiet. The flags and the recorded lines live in one process-wide state shared by all
 * the functions here.
 */
#include "platform/Core/Console.h"

#include <cstdio>
#include <cstdlib>

namespace Platform::Core {
namespace {

struct ConsoleState {
    bool recording = false;
    // Read once, when the state is first used; SetQuiet overrides it afterwards.
    bool quiet = std::getenv("TESSARY_TESTING") != nullptr;
    std::vector<ConsoleLine> lines;
};

ConsoleState& State() {
    static ConsoleState s;
    return s;
}

} // namespace

void Console::Write(ConsoleLevel level, const std::string& text) {
    auto& s = State();
    if (s.recording)
        s.lines.push_back({level, text});
    if (s.quiet)
        return;
    std::FILE* out = level == ConsoleLevel::Log ? stdout : stderr;
    std::fprintf(out, "%s\n", text.c_str());
}

// Starting again drops whatever an earlier recording held.
void Console::StartRecording() {
    State().recording = true;
    State().lines.clear();
}

std::vector<ConsoleLine> Console::StopRecording() {
    State().recording = false;
    // The lines are moved out to the caller, so Recorded and Contains must be consulted before
    // stopping.
    return std::move(State().lines);
}

const std::vector<ConsoleLine>& Console::Recorded() {
    return State().lines;
}

bool Console::Contains(const std::string& fragment) {
    for (auto& l : State().lines)
        if (l.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

void Console::SetQuiet(bool quiet) {
    State().quiet = quiet;
}

} // namespace Platform::Core
