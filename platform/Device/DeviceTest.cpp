#include "platform/Core/Console.h"
#include "platform/Device/Clipboard.h"
#include "platform/Device/UrlOpener.h"

#include <gtest/gtest.h>

#include <ostream>

namespace Platform::Device {
namespace {

struct UrlCase {
    const char* name;
    std::string url;
    bool opened;
    const char* loggedScheme; // in the refusal line
};

// A failing row prints its name.
void PrintTo(const UrlCase& c, std::ostream* os) {
    *os << c.name;
}

class UrlOpenerTable : public testing::TestWithParam<UrlCase> {};

TEST_P(UrlOpenerTable, OpensOnlyHttpAndHttps) {
    const auto& c = GetParam();
    RecordingUrlOpener opener;
    Core::Console::SetQuiet(true);
    Core::Console::StartRecording();
    const bool opened = opener.OpenUrl(c.url);
    auto lines = Core::Console::StopRecording();
    Core::Console::SetQuiet(false);

    EXPECT_EQ(opened, c.opened);
    if (c.opened) {
        EXPECT_EQ(opener.Opened(), std::vector<std::string>{c.url});
        EXPECT_TRUE(lines.empty());
    } else {
        EXPECT_TRUE(opener.Opened().empty());
        ASSERT_EQ(lines.size(), 1u) << "a refusal is logged once";
        EXPECT_NE(lines[0].text.find(std::string("scheme: ") + c.loggedScheme), std::string::npos)
            << lines[0].text;
        if (c.url.size() > 12) {
            EXPECT_EQ(lines[0].text.find(c.url), std::string::npos)
                << "the address itself stays out of the log";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, UrlOpenerTable,
    testing::Values(UrlCase{"Https", "https://studio.example/feedback?from=game", true, ""},
                    UrlCase{"Http", "http://studio.example", true, ""},
                    UrlCase{"SchemeInCapitals", "HTTPS://studio.example/", true, ""},
                    UrlCase{"JavaScript", "javascript:alert(document.cookie)", false, "javascript"},
                    UrlCase{"File", "file:///data/data/app/secret.json", false, "file"},
                    UrlCase{"Intent", "intent://scan/#Intent;scheme=zxing;end", false, "intent"},
                    UrlCase{"AppSettings", "app-settings:", false, "app-settings"},
                    UrlCase{"Mailto", "mailto:help@studio.example", false, "mailto"},
                    UrlCase{"Ftp", "ftp://studio.example", false, "ftp"},
                    UrlCase{"HttpLookalike", "httpx://studio.example", false, "httpx"},
                    UrlCase{"OneSlash", "https:/studio.example", false, "https"},
                    UrlCase{"NoHost", "https://", false, "https"},
                    UrlCase{"NoHostButPath", "https:///etc/passwd", false, "https"},
                    UrlCase{"LeadingSpace", " https://studio.example", false, "none"},
                    UrlCase{"LineBreakInside", "https://studio.example/\nfile:///x", false, "https"},
                    UrlCase{"InvalidUtf8", "https://studio.example/\xFF", false, "https"},
                    UrlCase{"Relative", "/feedback", false, "none"}, UrlCase{"Empty", "", false, "none"}),
    [](const testing::TestParamInfo<UrlCase>& info) { return info.param.name; });

TEST(RecordingClipboard, KeepsWhatIsWrittenAndReadsOutsideTextAsValidUtf8) {
    RecordingClipboard clipboard;
    EXPECT_EQ(clipboard.GetText(), "");
    clipboard.SetText("FRIEND-42");
    clipboard.SetText("h\xC3\xA9llo");
    EXPECT_EQ(clipboard.Written(), (std::vector<std::string>{"FRIEND-42", "h\xC3\xA9llo"}));
    EXPECT_EQ(clipboard.GetText(), "h\xC3\xA9llo");

    clipboard.SetOutsideText("ok\xFF\xC3");
    EXPECT_EQ(clipboard.GetText(), "ok\xEF\xBF\xBD\xEF\xBF\xBD");
}

} // namespace
} // namespace Platform::Device
