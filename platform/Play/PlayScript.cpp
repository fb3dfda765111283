/*
 * Turns the text of a play script into a list of checked steps, so that a malformed script is
 * refused before a step of it runs. Parse cuts the text into lines, Split cuts a line into words,
 * and ParseStep looks the first word up in the table of shapes, checks the number of arguments and
 * fills in a step. Allow lines make no step: they are held back and handed to the check-screen or
 * screenshot that follows. The first error ends the parse with a PlayScriptError that carries the
 * line number, counted from 1, or 0 when the file itself could not be read.
 */
#include "platform/Play/PlayScript.h"

#include "platform/Files/Files.h"
#include "platform/Text/Utf8.h"

#include <charconv>
#include <cmath>
#include <map>

namespace Platform::Play {

namespace {

std::string Describe(int line, const std::string& reason) {
    return line > 0 ? "line " + std::to_string(line) + ": " + reason : reason;
}

// Remembers whether the word was quoted, because the text alone no longer tells: numbers, step
// names, keys and states are refused in quotes, while typed text is refused without them.
struct Word {
    std::string text;
    bool quoted = false;
};

// The words of one line, up to a '#' outside quotes.
std::vector<Word> Split(const std::string& line, int number) {
    std::vector<Word> words;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        // Counting the carriage return as a space lets files with Windows line ends parse like
        // others.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#')
            break;
        Word w;
        if (c == '"') {
            w.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char q = line[i++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                if (q == '\\') {
                    // A backslash as the last character leaves the text unclosed, so it is
                    // reported below as unterminated.
                    if (i >= line.size())
                        break;
                    char e = line[i++];
                    // Only the quote and the backslash can be escaped: "a\"b" gives a"b, while
                    // "a\n" is an error and not a line break.
                    if (e != '"' && e != '\\')
                        throw PlayScriptError(number, std::string("unknown escape \\") + e +
                                                          " in a quoted text (only \\\" and \\\\)");
                    w.text += e;
                    continue;
                }
                w.text += q;
            }
            if (!closed)
                throw PlayScriptError(number, "unterminated quoted text");
            if (!Text::Utf8::IsValid(w.text))
                throw PlayScriptError(number, "quoted text is not valid UTF-8");
            // Without this check "a"b would quietly become two words. A comment may follow the
            // closing quote directly.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#')
                throw PlayScriptError(number, "a space must follow a quoted text");
        } else {
            // The first character is known to be none of these stops, so at least one is taken and
            // the outer loop moves on. A '#' ends the word even without a space before it: Ok#1
            // gives Ok, and the rest is a comment.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                   line[i] != '"' && line[i] != '#')
                w.text += line[i++];
            // The word is cleaned up for the message, since the raw bytes are not valid text.
            if (!Text::Utf8::IsValid(w.text))
                throw PlayScriptError(number, "'" + Text::Utf8::Sanitize(w.text) + "' is not valid UTF-8");
        }
        words.push_back(std::move(w));
    }
    return words;
}

// Reads a whole number that must fill the entire word: 5x and 1.5 stop early and are refused, as
// are +5, a quoted "5" and a number too large for an int. -1 does parse and is caught by the range
// check.
int ReadFrames(const Word& w, int line, const char* what) {
    int n = 0;
    const char* end = w.text.data() + w.text.size();
    auto [ptr, ec] = std::from_chars(w.text.data(), end, n);
    if (w.quoted || ec != std::errc() || ptr != end || n < 0 || n > PlayScript::MaxFrames)
        throw PlayScriptError(line, std::string(what) + " must be a whole number of frames from 0 to " +
                                        std::to_string(PlayScript::MaxFrames) + ", not '" + w.text + "'");
    return n;
}

// Takes negative and fractional numbers, and exponents such as 1e2 for 100. The finite check is
// needed because from_chars also accepts inf and nan, and nan would pass the comparison with the
// limit. The range is checked on the double, before it is narrowed to float.
float ReadCoordinate(const Word& w, int line, const char* what) {
    double v = 0;
    const char* end = w.text.data() + w.text.size();
    auto [ptr, ec] = std::from_chars(w.text.data(), end, v);
    if (w.quoted || ec != std::errc() || ptr != end || !std::isfinite(v) ||
        std::abs(v) > PlayScript::MaxCoordinate)
        throw PlayScriptError(line, std::string(what) + " must be a number of pixels, not '" + w.text + "'");
    return static_cast<float>(v);
}

struct Shape {
    StepKind kind;
    // Counted without the step's own word, both ends included.
    size_t minArgs, maxArgs;
    const char* usage;
};

// The table is built on the first call and shared afterwards, so iterators from separate calls can
// be compared, as ParseStep does with end(). A new step needs a row here and a case in ParseStep's
// switch.
const std::map<std::string, Shape>& Shapes() {
    static const std::map<std::string, Shape> shapes{
        {"wait", {StepKind::Wait, 1, 1, "wait N"}},
        {"wait-for-text", {StepKind::WaitForText, 1, 2, "wait-for-text \"T\" [N]"}},
        {"tap", {StepKind::Tap, 1, 1, "tap PATH"}},
        {"tap-at", {StepKind::TapAt, 2, 2, "tap-at X Y"}},
        {"drag", {StepKind::Drag, 3, 4, "drag PATH DX DY [N]"}},
        {"drag-at", {StepKind::DragAt, 4, 5, "drag-at X Y DX DY [N]"}},
        {"type", {StepKind::Type, 1, 1, "type \"TEXT\""}},
        {"key", {StepKind::Key, 1, 1, "key enter|backspace|back"}},
        {"assert-text", {StepKind::AssertText, 1, 1, "assert-text \"T\""}},
        {"assert-no-text", {StepKind::AssertNoText, 1, 1, "assert-no-text \"T\""}},
        {"assert", {StepKind::Assert, 2, 2, "assert PATH visible|hidden|interactable"}},
        {"screenshot", {StepKind::Screenshot, 1, 1, "screenshot FILE"}},
        {"dump", {StepKind::Dump, 1, 1, "dump FILE"}},
        {"scene", {StepKind::Scene, 1, 1, "scene NAME"}},
        {"check-screen", {StepKind::CheckScreen, 0, 0, "check-screen"}},
    };
    return shapes;
}

// "allow PATH REASON...": the reason is the rest of the line.
Allowance ParseAllowance(const std::vector<Word>& words, int line) {
    // The word allow itself, the path and at least one word of reason.
    if (words.size() < 3)
        throw PlayScriptError(line, "expected allow PATH REASON");
    Allowance allowance;
    allowance.line = line;
    allowance.path = words[1].text;
    if (allowance.path.empty())
        throw PlayScriptError(line, "the element is empty");
    // The words are joined with single spaces, so extra spacing between them is lost: too   small
    // becomes "too small".
    for (size_t i = 2; i < words.size(); ++i)
        allowance.reason += (i > 2 ? " " : "") + words[i].text;
    if (allowance.reason.empty())
        throw PlayScriptError(line, "the reason is empty");
    return allowance;
}

// Needs at least one word, which Parse makes sure of by passing over empty lines.
PlayStep ParseStep(const std::vector<Word>& words, int line) {
    const Word& head = words.front();
    // A quoted first word is never a step: "tap" Ok is reported as unknown.
    auto it = head.quoted ? Shapes().end() : Shapes().find(head.text);
    if (it == Shapes().end())
        throw PlayScriptError(line, "unknown step '" + head.text + "'");
    const Shape& shape = it->second;
    const size_t args = words.size() - 1;
    // Must come before the arguments are read, since arg does not check its index. It also catches
    // a text left without quotes: assert-text Press me has two arguments where one is allowed.
    if (args < shape.minArgs || args > shape.maxArgs)
        throw PlayScriptError(line, std::string("expected ") + shape.usage);
    // Counts from 0 after the step's word, so in "tap-at 150 160" arg(0) is 150.
    auto arg = [&](size_t i) -> const Word& { return words[i + 1]; };
    auto nonEmpty = [&](size_t i, const char* what) -> const std::string& {
        if (arg(i).text.empty())
            throw PlayScriptError(line, std::string(what) + " is empty");
        return arg(i).text;
    };

    PlayStep step;
    step.kind = shape.kind;
    step.line = line;
    switch (shape.kind) {
    case StepKind::Wait:
        step.frames = ReadFrames(arg(0), line, "wait");
        break;
    case StepKind::WaitForText:
        step.text = nonEmpty(0, "the text");
        step.frames =
            args > 1 ? ReadFrames(arg(1), line, "the frame limit") : PlayScript::DefaultWaitForTextFrames;
        break;
    case StepKind::Tap:
        step.text = nonEmpty(0, "the element");
        break;
    case StepKind::TapAt:
        step.x = ReadCoordinate(arg(0), line, "X");
        step.y = ReadCoordinate(arg(1), line, "Y");
        break;
    case StepKind::Drag:
    case StepKind::DragAt: {
        // The distance, then the frames: after the element, or after the start point.
        size_t at = 1;
        // x and y hold the distance for both kinds, unlike tap-at, where they hold the point. For
        // "drag Ok 100 0" the distance starts at argument 1, and three arguments leave the frames
        // at their default. For "drag-at 10 20 100 0 30" it starts at argument 2, and the fifth
        // argument gives 30 frames.
        if (shape.kind == StepKind::Drag) {
            step.text = nonEmpty(0, "the element");
        } else {
            step.fromX = ReadCoordinate(arg(0), line, "X");
            step.fromY = ReadCoordinate(arg(1), line, "Y");
            at = 2;
        }
        step.x = ReadCoordinate(arg(at), line, "DX");
        step.y = ReadCoordinate(arg(at + 1), line, "DY");
        step.frames = args > at + 2 ? ReadFrames(arg(at + 2), line, "the drag's frames")
                                    : PlayScript::DefaultDragFrames;
        // ReadFrames lets 0 through because a wait may take no frames, so a drag has to refuse it
        // here.
        if (step.frames < 1)
            throw PlayScriptError(line, "a drag takes at least 1 frame");
        break;
    }
    case StepKind::Type:
        // Unlike the texts of the other steps, this one may be empty: type "" passes.
        if (!arg(0).quoted)
            throw PlayScriptError(line, "type needs a quoted text");
        step.text = arg(0).text;
        break;
    case StepKind::Key: {
        static const std::map<std::string, KeyName> keys{
            {"enter", KeyName::Enter}, {"backspace", KeyName::Backspace}, {"back", KeyName::Back}};
        auto k = keys.find(arg(0).text);
        if (arg(0).quoted || k == keys.end())
            throw PlayScriptError(line, "unknown key '" + arg(0).text + "' (enter, backspace or back)");
        step.key = k->second;
        break;
    }
    case StepKind::AssertText:
    case StepKind::AssertNoText:
        step.text = nonEmpty(0, "the text");
        break;
    case StepKind::Assert: {
        static const std::map<std::string, ElementState> states{{"visible", ElementState::Visible},
                                                                {"hidden", ElementState::Hidden},
                                                                {"interactable", ElementState::Interactable}};
        step.text = nonEmpty(0, "the element");
        auto s = states.find(arg(1).text);
        if (arg(1).quoted || s == states.end())
            throw PlayScriptError(line,
                                  "unknown state '" + arg(1).text + "' (visible, hidden or interactable)");
        step.state = s->second;
        break;
    }
    case StepKind::Screenshot:
    case StepKind::Dump:
        step.text = nonEmpty(0, "the file name");
        if (step.text.find('\0') != std::string::npos)
            throw PlayScriptError(line, "the file name holds a NUL byte");
        break;
    case StepKind::Scene:
        step.text = nonEmpty(0, "the scene name");
        break;
    // Takes no arguments; its allowances are added by Parse once the step is returned.
    case StepKind::CheckScreen:
        break;
    }
    return step;
}

} // namespace

PlayScriptError::PlayScriptError(int line, const std::string& reason)
    : std::runtime_error(Describe(line, reason)), line_(line) {}

// Blank lines and comments make no step but still count, so the numbers in errors match the file.
// They also leave waiting allows alone: an allow, a comment and then a check-screen belong
// together. The folder is only stored here, for Resolve to use later.
PlayScript PlayScript::Parse(const std::string& text, std::filesystem::path folder) {
    PlayScript script;
    script.folder = std::move(folder);
    int number = 0;
    size_t start = 0;
    std::vector<Allowance> allowed; // waiting for their check
    // The equal case lets an empty text or the empty piece after a final newline pass as one more
    // blank line. There end is the size, so start goes beyond it and the loop stops.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        ++number;
        std::string line = text.substr(start, end - start);
        if (line.find('\0') != std::string::npos)
            throw PlayScriptError(number, "the line holds a NUL byte");
        auto words = Split(line, number);
        // A quoted "allow" goes on to ParseStep instead and is refused there as an unknown step.
        if (!words.empty() && !words.front().quoted && words.front().text == "allow") {
            allowed.push_back(ParseAllowance(words, number));
        } else if (!words.empty()) {
            PlayStep step = ParseStep(words, number);
            if (!allowed.empty()) {
                // Several allows may wait for the same step. The error names the line of the first
                // of them, not that of the step in their way.
                if (step.kind != StepKind::CheckScreen && step.kind != StepKind::Screenshot)
                    throw PlayScriptError(allowed.front().line,
                                          "an allow must stand just before a check-screen or screenshot");
                step.allowances = std::move(allowed);
                // A vector that was moved from need not be empty, so it is cleared before it
                // collects the next allows.
                allowed.clear();
            }
            script.steps.push_back(std::move(step));
        }
        start = end + 1;
    }
    // Allows at the end of the script have no step left to take them.
    if (!allowed.empty())
        throw PlayScriptError(allowed.front().line,
                              "an allow must stand just before a check-screen or screenshot");
    return script;
}

// The script's own folder becomes the base for the files it names, so a script gives the same
// paths whatever the working directory, as long as its own path is absolute.
PlayScript PlayScript::Load(const std::filesystem::path& file) {
    auto text = Files::ReadAllText(file);
    if (!text)
        throw PlayScriptError(0, "cannot read '" + file.string() + "'");
    return Parse(*text, file.parent_path());
}

// A relative name goes under the script's folder: shot.png in /plays gives /plays/shot.png. With
// an empty folder the name stays relative to the working directory.
std::filesystem::path PlayScript::Resolve(const std::string& file) const {
    std::filesystem::path p(file);
    return p.is_absolute() ? p : folder / p;
}

} // namespace Platform::Play
