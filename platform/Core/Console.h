#pragma once
// Console: the engine's console. Lines go to standard output / error, and to a recording sink
// that tests can read.

#include <functional>
#include <string>
#include <vector>

namespace Platform::Core {

enum class ConsoleLevel { Log, Warning, Error };

struct ConsoleLine {
    ConsoleLevel level;
    std::string text;
};

class Console {
public:
    static void Log(const std::string& text) { Write(ConsoleLevel::Log, text); }
    static void Warning(const std::string& text) { Write(ConsoleLevel::Warning, text); }
    static void Error(const std::string& text) { Write(ConsoleLevel::Error, text); }
    static void Write(ConsoleLevel level, const std::string& text);

    // Recording for tests: lines are kept from StartRecording until StopRecording.
    static void StartRecording();
    static std::vector<ConsoleLine> StopRecording();
    static const std::vector<ConsoleLine>& Recorded();
    static bool Contains(const std::string& fragment);
    // When quiet, nothing reaches standard output / error (the recording still works).
    static void SetQuiet(bool quiet);
};

} // namespace Platform::Core
