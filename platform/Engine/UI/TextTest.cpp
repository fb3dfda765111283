/*
 * Checks text layout queries on a fixed rectangle, and then localized text on top of them. The
 * link tests turn a character index into a screen point and ask LinkAt() for the way back, so
 * layout and coordinate conversion are tested together. The localized tests put one shared set of
 * string tables into the project context before any component is made, then change locale,
 * variables or active state and read the resulting text.
 */
#include "platform/Engine/UI/Text.h"

#include "platform/Engine/Contexts.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/UITestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

#include <memory>
#include <optional>
#include <string>

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Vector2;
using Platform::Localization::StringTables;

namespace {

class TextTest : public Testing::UiTest {
protected:
    // A one-line text at (100, 1000)-(1000, 1100), font size 40.
    Text& MakeText(const std::string& s) {
        Text& t = Element("Text", {100, 1000, 900, 100}).AddComponent<Text>();
        t.SetFontSize(40);
        t.SetWrap(false);
        t.SetText(s);
        return t;
    }
    // The screen point in the middle of a character's advance, on its baseline plus a little.
    Vector2 OnCharacter(const Text& t, int i) {
        const auto& c = t.Layout().Characters().at(static_cast<size_t>(i));
        // 100 and 1000 are the rectangle's corner in MakeText, so the two must change together.
        // Adding them straight to layout positions works because a canvas unit is one screen pixel
        // here.
        return {100 + c.position.x + c.advance / 2, 1000 + c.position.y + 5};
    }
};

struct LinkCase {
    const char* name;
    std::string text;
    // Index into the text as shown, with the markup already removed.
    int character;
    std::optional<std::string> link;
};

// A failing row prints its name.
void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}

// The first three rows show "Read the FAQ now", where the link covers characters 5 to 11: 6 is the
// "h" inside it, 1 lies before it and 14 is the "o" of "now". The last row shows "one and two",
// where 9 is the "w" of the second link.
const LinkCase LinkCases[] = {
    {"InsideALink", "Read <link=faq>the FAQ</link> now", 6, "faq"},
    {"BeforeTheLink", "Read <link=faq>the FAQ</link> now", 1, std::nullopt},
    {"AfterTheLink", "Read <link=faq>the FAQ</link> now", 14, std::nullopt},
    {"SecondOfTwoLinks", "<link=a>one</link> and <link=b>two</link>", 9, "b"},
};

class LinkTable : public TextTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkTable, FindsTheLinkUnderTheScreenPoint) {
    Text& t = MakeText(GetParam().text);
    EXPECT_EQ(t.LinkAt(OnCharacter(t, GetParam().character)), GetParam().link);
}

INSTANTIATE_TEST_SUITE_P(Links, LinkTable, ::testing::ValuesIn(LinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, PlainTextShowsMarkupAndHasNoLinks) {
    Text& t = MakeText("<link=x>a</link>");
    EXPECT_EQ(t.LinkIds(), (std::vector<std::string>{"x"}));
    EXPECT_EQ(t.CharacterCount(), 1);
    t.SetRichText(false);
    EXPECT_TRUE(t.LinkIds().empty());
    // Now each markup character counts: 8 for the opening tag, 1 for the letter and 7 for the
    // closing tag. It also shows that switching rich text off discards the layout made above.
    EXPECT_EQ(t.CharacterCount(), 16);
}

TEST_F(TextTest, VisibleCharactersAndOffsets) {
    // The accented letter takes two bytes in UTF-8, so these six bytes must count as five
    // characters.
    Text& t = MakeText("h\xC3\xA9llo");
    EXPECT_EQ(t.CharacterCount(), 5);
    EXPECT_EQ(t.VisibleCharacterCount(), 5);
    t.SetMaxVisibleCharacters(2);
    EXPECT_EQ(t.VisibleCharacterCount(), 2);
    // A limit beyond the end is capped at the character count.
    t.SetMaxVisibleCharacters(99);
    EXPECT_EQ(t.VisibleCharacterCount(), 5);
    t.SetCharacterOffset(3, {0, 4});
    EXPECT_EQ(t.CharacterOffset(3), (Vector2{0, 4}));
    // Setting index 3 stored nothing for index 4, and reading past the stored offsets gives zero.
    EXPECT_EQ(t.CharacterOffset(4), (Vector2{}));
}

TEST_F(TextTest, LayoutFollowsTheRectangle) {
    Text& t = MakeText("one two three four five six");
    t.SetWrap(true);
    // The count is copied out because the next Layout() call replaces the object it came from.
    size_t wide = t.Layout().Lines().size();
    // Only the rectangle changes and no Text setter is called, so the new width must be noticed by
    // Layout() itself.
    t.Rect().SetSizeDelta({200, 100});
    EXPECT_GT(t.Layout().Lines().size(), wide);
    // The preferred width ignores wrapping, so it may exceed the 200 available.
    EXPECT_GT(t.PreferredSize().x, 200);
}

// --- LocalizedText ---

// The tables reach the components through the project-wide context, as in the game.
class TablesInstaller : public Platform::DI::Installer {
public:
    explicit TablesInstaller(std::shared_ptr<StringTables> t) : tables_(std::move(t)) {}
    void InstallBindings(Platform::DI::Container& c) override {
        c.Bind<StringTables>().FromInstance(tables_);
    }

private:
    // Shared with the fixture, so a locale change made by a test reaches the components that use
    // these tables.
    std::shared_ptr<StringTables> tables_;
};

class LocalizedTextTest : public Testing::UiTest {
protected:
    void SetUp() override {
        // Has to run first, because it creates the `app_` used below.
        UiTest::SetUp();
        tables = std::make_shared<StringTables>();
        tables->Add("en", "UI", "Greeting", "Hello, <b>{Nickname}</b>!");
        tables->Add("de", "UI", "Greeting", "Hallo, <b>{Nickname}</b>!");
        tables->Add("en", "UI", "Count", "{Count} plants");
        // The builder must be set before EnsureProjectContext() so that the tables are bound when
        // the context is built.
        app_->SetProjectContextBuilder([this](ProjectContext& p) {
            p.PlainInstallers.push_back(std::make_shared<TablesInstaller>(tables));
        });
        app_->EnsureProjectContext();
    }
    LocalizedText& Make(GameObject& o) { return o.AddComponent<LocalizedText>(); }
    std::shared_ptr<StringTables> tables;
};

TEST_F(LocalizedTextTest, ResolvesOnEnableAndAfterALocaleChange) {
    GameObject& o = Element("Label", {0, 0, 800, 100});
    Text& text = o.AddComponent<Text>();
    GameObject* obj = &o;
    // Deactivated before the component is added, so that reference, variable and listener are all
    // in place before it is first enabled. The first resolved string is then recorded too.
    obj->SetActive(false);
    auto& l = Make(o);
    l.SetReference("UI", "Greeting");
    l.SetVariable("Nickname", std::string("Mia"));
    std::vector<std::string> updates;
    auto sub = l.OnUpdateString.Add([&](const std::string& s) { updates.push_back(s); });
    EXPECT_EQ(text.GetText(), ""); // not enabled yet
    obj->SetActive(true);
    EXPECT_EQ(text.GetText(), "Hello, <b>Mia</b>!");
    tables->SetLocale("de");
    EXPECT_EQ(text.GetText(), "Hallo, <b>Mia</b>!");
    // Exactly one update for enabling and one for the locale change; setting the reference and the
    // variable while inactive added none.
    EXPECT_EQ(updates, (std::vector<std::string>{"Hello, <b>Mia</b>!", "Hallo, <b>Mia</b>!"}));
    obj->SetActive(false);
    tables->SetLocale("en");
    EXPECT_EQ(text.GetText(), "Hallo, <b>Mia</b>!"); // disabled: left alone
    // Enabling resolves again, which picks up the locale change missed while inactive.
    obj->SetActive(true);
    EXPECT_EQ(text.GetText(), "Hello, <b>Mia</b>!");
}

TEST_F(LocalizedTextTest, OutsideValuesAreEscapedInARichField) {
    GameObject& o = Element("Label", {0, 0, 800, 100});
    Text& text = o.AddComponent<Text>();
    auto& l = Make(o);
    l.SetReference("UI", "Greeting");
    l.SetVariable("Nickname", std::string("<color=#FF0000>Bob"));
    // The template's own bold tags are gone from the stripped text, while the colour tag inside
    // the value survives as plain characters.
    EXPECT_EQ(text.Layout().StrippedText(), "Hello, <color=#FF0000>Bob!");
}

TEST_F(LocalizedTextTest, TypedVariables) {
    GameObject& o = Element("Label", {0, 0, 800, 100});
    Text& text = o.AddComponent<Text>();
    auto& l = Make(o);
    l.SetReference("UI", "Count");
    l.GetOrCreateVariable<int>("Count") = 3;
    // The value was written through what GetOrCreateVariable() returned, so the test refreshes by
    // hand before reading the text.
    l.RefreshString();
    EXPECT_EQ(text.GetText(), "3 plants");
    // "Count" already exists as an int, and asking for it as another type throws instead of
    // converting or replacing it.
    EXPECT_THROW(l.GetOrCreateVariable<bool>("Count"), Platform::Localization::VariableTypeError);
}

} // namespace
