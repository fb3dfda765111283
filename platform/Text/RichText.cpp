/*
 * Splits tagged text into runs of one style each, and removes tags or escapes text. Go looks for
 * '<', offers what lies before the next '>' to Tag, and passes the rest to Append, which gives it
 * the style open at that point. A malformed or unknown tag is no error but stays in the output as
 * plain text. Strip uses the same parse, so it turns the result of Escape back into the original
 * text.
 */
#include "platform/Text/RichText.h"

#include <cstdint>

namespace Platform::Text::RichText {
namespace {

constexpr std::string_view LiteralLessThan = "<lt>";

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Open spans by kind. A closing tag ends the innermost open span of its own kind, so one stack per
// kind is enough, and the style at any point is read off the tops in constant time.
class Parser {
public:
    std::vector<RichText::Run> Go(std::string_view text) {
        size_t k = 0;
        while (k < text.size()) {
            if (text[k] == '<') {
                size_t close = text.find('>', k + 1);
                // In "<<b>x" the first candidate is "<b", which is no tag, so a single '<' becomes
                // text and the scan resumes at the second, where "b" is one.
                if (close != std::string_view::npos && Tag(text.substr(k + 1, close - k - 1))) {
                    k = close + 1;
                    continue;
                }
            }
            // Plain text up to the next '<' (or the one that was not a tag) goes in one piece.
            size_t next = text.find('<', k + 1);
            if (next == std::string_view::npos)
                next = text.size();
            Append(text.substr(k, next - k));
            k = next;
        }
        // runs_ is a member, so without the move it would be copied; the parser is spent
        // afterwards.
        return std::move(runs_);
    }

private:
    struct OpenLink {
        std::string id;
        int span;
    };

    // Applies a tag (the text between '<' and '>'); false when it is not one.
    bool Tag(std::string_view tag) {
        if (tag == "lt") {
            Append("<");
            return true;
        }
        if (tag == "b") {
            ++bold_;
            return true;
        }
        if (tag == "i") {
            ++italic_;
            return true;
        }
        if (tag == "/b")
            return Close(bold_);
        if (tag == "/i")
            return Close(italic_);
        if (tag == "/color")
            return Pop(colors_);
        if (tag == "/link")
            return Pop(links_);
        if (tag.starts_with("color=")) {
            auto color = ParseHexColor(tag.substr(6));
            if (!color)
                return false;
            colors_.push_back(*color);
            return true;
        }
        if (tag.starts_with("link=")) {
            std::string_view id = tag.substr(5);
            // The id may be bare or in one pair of quotes; an empty id or a quote left inside
            // makes the whole tag plain text.
            if (id.size() >= 2 && id.front() == '"' && id.back() == '"')
                id = id.substr(1, id.size() - 2);
            if (id.empty() || id.find('"') != std::string_view::npos)
                return false;
            // Each opening takes the next number, from 1, so two links with the same id can be
            // told apart.
            links_.push_back({std::string(id), ++linkSpans_});
            return true;
        }
        return false;
    }

    // With nothing open the closing tag is refused, so it shows as text and the count cannot fall
    // below zero.
    static bool Close(int& count) {
        if (count == 0)
            return false;
        --count;
        return true;
    }
    template <typename T>
    static bool Pop(std::vector<T>& stack) {
        if (stack.empty())
            return false;
        stack.pop_back();
        return true;
    }

    void Append(std::string_view text) {
        RichText::Run style;
        style.bold = bold_ > 0;
        style.italic = italic_ > 0;
        if (!colors_.empty())
            style.color = colors_.back();
        if (!links_.empty()) {
            style.link = links_.back().id;
            style.linkSpan = links_.back().span;
        }
        // Pieces cut at a stray '<' join again here: "a < b" arrives as "a " and "< b" and becomes
        // one run.
        if (!runs_.empty() && runs_.back().SameStyle(style)) {
            runs_.back().text += text;
            return;
        }
        style.text = std::string(text);
        runs_.push_back(std::move(style));
    }

    std::vector<RichText::Run> runs_;
    int bold_ = 0;
    int italic_ = 0;
    std::vector<Core::Color> colors_;
    std::vector<OpenLink> links_;
    int linkSpans_ = 0;
};

} // namespace

std::optional<Core::Color> ParseHexColor(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return std::nullopt;
    // Alpha stays 1 when only six digits are given: "#FF8000" becomes 1, 128 / 255 = 0.502, 0 and
    // 1.
    float channels[4] = {1, 1, 1, 1};
    for (size_t c = 0; c * 2 + 1 < text.size(); ++c) {
        int hi = HexDigit(text[1 + c * 2]);
        int lo = HexDigit(text[2 + c * 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Core::Color(channels[0], channels[1], channels[2], channels[3]);
}

std::vector<Run> Parse(std::string_view text) {
    return Parser().Go(text);
}

std::string Strip(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const auto& run : Parse(text))
        out += run.text;
    return out;
}

// Only '<' needs replacing, since a '>' means something to the parser only after one.
std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '<')
            out += LiteralLessThan;
        else
            out += c;
    }
    return out;
}

} // namespace Platform::Text::RichText
