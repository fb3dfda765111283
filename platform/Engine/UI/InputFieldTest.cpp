#include "platform/Engine/UI/InputField.h"

#include "platform/Engine/UI/Gestures.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Engine/UI/UITestSupport.h"
#include "platform/Text/Utf8.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
namespace Utf8 = Platform::Text::Utf8;

namespace {

const Platform::Core::Vector2 OnField{540, 1150};
const Platform::Core::Vector2 Elsewhere{540, 200};

// A field at (100, 1100)-(980, 1200) with a text and a placeholder, and a log of its events.
class InputFieldTest : public Testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject& o = ImageElement("Field", {100, 1100, 880, 100});
        field = &o.AddComponent<InputField>();
        field->textComponent = &Element("Text", {0, 0, 880, 100}, &o).AddComponent<Text>();
        field->placeholder = &Element("Placeholder", {0, 0, 880, 100}, &o).AddComponent<Text>();
        ImageElement("Background", {0, 0, 1080, 1000});
        subs += field->OnValueChanged.Add([this](const std::string& s) { log.push_back("changed:" + s); });
        subs += field->OnEndEdit.Add([this](const std::string& s) { log.push_back("end:" + s); });
        subs += field->OnSubmit.Add([this](const std::string& s) { log.push_back("submit:" + s); });
        subs += field->Selected.Add([this] { log.push_back("selected"); });
        Frame();
    }
    InputField* field = nullptr;
    std::vector<std::string> log;
    Platform::SubscriptionBag subs;
};

struct LimitCase {
    const char* name;
    int limit;
    InputField::ContentType type;
    std::string typed;
    std::string expected;
};

// A failing row prints its name.
void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

const LimitCase LimitCases[] = {
    {"AccentsCountAsOneEach", 5, InputField::ContentType::Standard, "h\xC3\xA9llo w\xC3\xB6rld",
     "h\xC3\xA9llo"},
    {"EmojiIsOneCodePoint", 5, InputField::ContentType::Standard, "abcd\xF0\x9F\x98\x80xyz",
     "abcd\xF0\x9F\x98\x80"},
    {"InvalidBytesBecomeReplacement", 5, InputField::ContentType::Standard, "ab\xFF\xC3",
     "ab\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"CutSequenceAtTheLimitIsNotSplit", 3, InputField::ContentType::Standard, "ab\xE2\x82\xAC\xE2\x82",
     "ab\xE2\x82\xAC"},
    {"NoLimit", 0, InputField::ContentType::Standard, "h\xC3\xA9llo w\xC3\xB6rld",
     "h\xC3\xA9llo w\xC3\xB6rld"},
    {"BackspaceDeletesACodePoint", 5, InputField::ContentType::Standard, "ab\xC3\xA9\b", "ab"},
    {"IntegerKeepsDigitsAndALeadingMinus", 0, InputField::ContentType::IntegerNumber, "-1a2-3", "-123"},
    {"AlphanumericKeepsAsciiLettersAndDigits", 0, InputField::ContentType::Alphanumeric,
     "a b-\xC3\xA9"
     "9",
     "ab9"},
};

class InputLimitTable : public InputFieldTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(InputLimitTable, CleansWhatIsTyped) {
    field->SetCharacterLimit(GetParam().limit);
    field->contentType = GetParam().type;
    Gestures::Tap(*app_, OnField);
    ASSERT_TRUE(field->IsFocused());
    Gestures::Type(*app_, GetParam().typed);
    EXPECT_EQ(field->GetText(), GetParam().expected);
    EXPECT_TRUE(Utf8::IsValid(field->GetText()));
    EXPECT_EQ(field->textComponent->GetText(), GetParam().expected);
    // Set from code follows the same rules.
    field->SetText(GetParam().typed);
    EXPECT_EQ(field->GetText(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Limits, InputLimitTable, ::testing::ValuesIn(LimitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputFieldTest, EnterOnOneLineSubmitsAndEnds) {
    Gestures::Tap(*app_, OnField);
    Gestures::Type(*app_, "hi\nignored");
    EXPECT_EQ(log, (std::vector<std::string>{"selected", "changed:hi", "submit:hi", "end:hi"}));
    EXPECT_FALSE(field->IsFocused());
    Gestures::Type(*app_, "more");
    EXPECT_EQ(field->GetText(), "hi");
}

TEST_F(InputFieldTest, MultiLineKeepsTheLineBreak) {
    field->lineType = InputField::LineType::MultiLineNewline;
    Gestures::Tap(*app_, OnField);
    Gestures::Type(*app_, "a\nb");
    EXPECT_EQ(field->GetText(), "a\nb");
    EXPECT_TRUE(field->IsFocused());
}

TEST_F(InputFieldTest, TapElsewhereEndsTheEdit) {
    Gestures::Tap(*app_, OnField);
    Gestures::Type(*app_, "x");
    Gestures::Tap(*app_, Elsewhere);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(log.back(), "end:x");
}

TEST_F(InputFieldTest, PlaceholderOnlyWhileEmptyAndTextShownPlain) {
    EXPECT_TRUE(field->placeholder->IsEnabled());
    field->SetText("<b>x</b>");
    EXPECT_FALSE(field->placeholder->IsEnabled());
    EXPECT_FALSE(field->textComponent->RichText());
    EXPECT_EQ(field->textComponent->CharacterCount(), 8);
    field->SetText("");
    EXPECT_TRUE(field->placeholder->IsEnabled());
}

// A password keeps what is typed but shows one bullet per code point, never the text itself, and
// takes no line break even on a multi-line field.
TEST_F(InputFieldTest, PasswordShowsBulletsAndKeepsTheText) {
    field->contentType = InputField::ContentType::Password;
    field->lineType = InputField::LineType::MultiLineNewline;
    Gestures::Tap(*app_, OnField);
    Gestures::Type(*app_, "s\xC3\xA9"
                          "cret\b!");
    EXPECT_EQ(field->GetText(), "s\xC3\xA9"
                                "cre!");
    EXPECT_EQ(field->textComponent->GetText(), "\u2022\u2022\u2022\u2022\u2022\u2022");
    field->SetText("");
    EXPECT_EQ(field->textComponent->GetText(), "");
    EXPECT_TRUE(field->placeholder->IsEnabled());
    Gestures::Type(*app_, "a\nb");
    EXPECT_EQ(field->GetText(), "ab") << "no line break in a password";
}

TEST_F(InputFieldTest, SelectFromCodeFocusesAndATapOnTheFocusedFieldRaisesSelected) {
    field->Select();
    EXPECT_TRUE(field->IsFocused());
    Gestures::Type(*app_, "ok");
    EXPECT_EQ(field->GetText(), "ok");
    Gestures::Tap(*app_, OnField);
    EXPECT_EQ(log, (std::vector<std::string>{"selected", "changed:ok", "selected"}));
    field->DeactivateInputField();
    EXPECT_EQ(log.back(), "end:ok");
}

TEST_F(InputFieldTest, NotInteractableTakesNoFocus) {
    field->SetInteractable(false);
    Gestures::Tap(*app_, OnField);
    Gestures::Type(*app_, "x");
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(field->GetText(), "");
}

} // namespace
