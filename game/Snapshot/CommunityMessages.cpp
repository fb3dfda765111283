/*
 * Draws one message from a text of wishes: the text is cut into lines, blank ones are dropped, and
 * the line drawn at random is split at its bars.
 */
#include "game/Snapshot/CommunityMessages.h"

#include "platform/Core/Random.h"

namespace {

std::string Trim(const std::string& s) {
    const char* blanks = " \t\r";
    const auto first = s.find_first_not_of(blanks);
    if (first == std::string::npos)
        return "";
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

} // namespace

std::vector<std::string> CommunityMessageLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The start may equal the size: substr then gives an empty line, which is dropped, and the
    // next start ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!Trim(line).empty())
            lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

CommunityMessage SplitCommunityMessage(const std::string& line) {
    const auto bar = line.find('|');
    if (bar == std::string::npos)
        return {Trim(line), ""};
    // In "a|b|c" the bars are at 1 and 3, so the author has length 3 - 1 - 1 = 1, "b".
    const auto next = line.find('|', bar + 1);
    return {Trim(line.substr(0, bar)),
            Trim(line.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1))};
}

std::optional<CommunityMessage> PickCommunityMessage(const std::string& text) {
    const auto lines = CommunityMessageLines(text);
    if (lines.empty())
        return std::nullopt;
    // The upper bound has to be exclusive, as an index equal to the size would be out of range.
    return SplitCommunityMessage(
        lines[static_cast<size_t>(Platform::Core::Random::Range(0, static_cast<int>(lines.size())))]);
}
