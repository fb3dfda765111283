#pragma once
// CommunityMessages: the polaroid's kind wishes, one a line as "text|author". PickCommunityMessage
// draws one line uniformly among the lines that hold more than blanks (a trailing carriage return
// is dropped); a line without "|" is a text without an author. Pieces are trimmed of blanks.

#include <optional>
#include <string>
#include <vector>

struct CommunityMessage {
    std::string Text;
    std::string Author; // "" when the line names none
    bool operator==(const CommunityMessage&) const = default;
};

// The lines that can be shown, in file order.
std::vector<std::string> CommunityMessageLines(const std::string& text);
CommunityMessage SplitCommunityMessage(const std::string& line);
// None when no line can be shown.
std::optional<CommunityMessage> PickCommunityMessage(const std::string& text);
