#include "platform/Core/Console.h"
#include "platform/Device/Clipboard.h"
#include "platform/Device/UrlOpener.h"
#include "platform/Text/Utf8.h"

#include <cctype>

namespace Platform::Device {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

// The scheme for the log line: letters, digits, '+', '-', '.' before the first ':', at most 20.
std::string SchemeOf(std::string_view url) {
    std::string scheme;
    for (char c : url) {
        if (c == ':')
            return scheme.empty() ? "none" : scheme;
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.') ||
            scheme.size() >= 20)
            break;
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return "none";
}

} // namespace

std::string IClipboard::GetText() const {
    return Text::Utf8::Sanitize(ReadText());
}

bool IUrlOpener::IsOpenable(std::string_view url) {
    size_t rest;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#')
        return false; // no host
    for (char c : url) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b == 0x7F)
            return false;
    }
    return Text::Utf8::IsValid(url);
}

bool IUrlOpener::OpenUrl(std::string_view url) {
    if (!IsOpenable(url)) {
        // The address itself may carry anything; only its scheme goes to the log.
        Core::Console::Warning(
            "URL opener: refused an address that is not http or https (scheme: " + SchemeOf(url) + ")");
        return false;
    }
    Open(std::string(url));
    return true;
}

} // namespace Platform::Device
