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

enum class Kind { Bold, Italic, Color, Link };

struct Open {
    Kind kind;
    std::optional<Core::Color> color;
    std::string link;
    int linkSerial = 0; // tells two links with the same id apart
};

class Parser {
public:
    std::vector<RichText::Run> Go(std::string_view text) {
        size_t k = 0;
        while (k < text.size()) {
            if (text[k] == '<') {
                size_t close = text.find('>', k + 1);
                if (close != std::string_view::npos && Tag(text.substr(k + 1, close - k - 1))) {
                    k = close + 1;
                    continue;
                }
            }
            Append(text.substr(k, 1));
            ++k;
        }
        return std::move(runs_);
    }

private:
    // Applies a tag (the text between '<' and '>'); false when it is not one.
    bool Tag(std::string_view tag) {
        if (tag == "lt") {
            Append("<");
            return true;
        }
        if (tag == "b" || tag == "i") {
            open_.push_back({tag == "b" ? Kind::Bold : Kind::Italic, std::nullopt, {}, 0});
            return true;
        }
        if (tag == "/b")
            return Close(Kind::Bold);
        if (tag == "/i")
            return Close(Kind::Italic);
        if (tag == "/color")
            return Close(Kind::Color);
        if (tag == "/link")
            return Close(Kind::Link);
        if (tag.starts_with("color=")) {
            auto color = ParseHexColor(tag.substr(6));
            if (!color)
                return false;
            open_.push_back({Kind::Color, color, {}, 0});
            return true;
        }
        if (tag.starts_with("link=")) {
            std::string_view id = tag.substr(5);
            if (id.size() >= 2 && id.front() == '"' && id.back() == '"')
                id = id.substr(1, id.size() - 2);
            if (id.empty() || id.find('"') != std::string_view::npos)
                return false;
            open_.push_back({Kind::Link, std::nullopt, std::string(id), ++linkSerial_});
            return true;
        }
        return false;
    }

    bool Close(Kind kind) {
        for (size_t i = open_.size(); i-- > 0;) {
            if (open_[i].kind == kind) {
                open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }

    void Append(std::string_view text) {
        RichText::Run style;
        for (const auto& o : open_) {
            switch (o.kind) {
            case Kind::Bold:
                style.bold = true;
                break;
            case Kind::Italic:
                style.italic = true;
                break;
            case Kind::Color:
                style.color = o.color;
                break;
            case Kind::Link:
                style.link = o.link;
                style.linkSpan = o.linkSerial;
                break;
            }
        }
        if (!runs_.empty() && runs_.back().SameStyle(style)) {
            runs_.back().text += text;
            return;
        }
        style.text = std::string(text);
        runs_.push_back(std::move(style));
    }

    std::vector<RichText::Run> runs_;
    std::vector<Open> open_;
    int linkSerial_ = 0;
};

} // namespace

std::optional<Core::Color> ParseHexColor(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return std::nullopt;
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
