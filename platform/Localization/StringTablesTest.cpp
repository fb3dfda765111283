/*
 * Checks loading, fallback, placeholder filling, typed variables, rich-text escaping and the cut
 * of endless nesting. The first two tests build their own tables, one from files in a temporary
 * folder and one in memory; the others share a fixture with English and French entries. Tests that
 * expect errors record the console around the call and count what was logged.
 */
#include "platform/Localization/StringTables.h"

#include "platform/Core/Console.h"
#include "platform/Files/Files.h"
#include "platform/Text/RichText.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace Platform::Localization {
namespace {

TEST(StringTables, LoadsPerLocaleAndFallsBack) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    // Removing it first clears what an earlier process with the same id may have left behind.
    auto root = std::filesystem::temp_directory_path() / ("strings-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "en");
    std::filesystem::create_directories(root / "fr");
    Files::WriteAllText(root / "en" / "UI.json", R"({"hello":"Hello, {name}!","bye":"Bye","n":3})");
    Files::WriteAllText(root / "fr" / "UI.json", R"({"hello":"Bonjour, {name} !"})");
    // The array is never closed, so parsing fails and the file is reported as not being a JSON
    // object.
    Files::WriteAllText(root / "fr" / "Broken.json", R"([1,2)");

    Core::Console::SetQuiet(true);
    Core::Console::StartRecording();
    StringTables tables = StringTables::Load(root);
    auto console = Core::Console::StopRecording();
    // The quiet setting belongs to the console as a whole, so it is switched back before the
    // checks and does not carry over into other tests.
    Core::Console::SetQuiet(false);
    EXPECT_EQ(console.size(), 2u); // the broken file and the entry that is not a text

    EXPECT_EQ(tables.Locales(), (std::vector<std::string>{"en", "fr"}));
    tables.SetLocale("fr");
    EXPECT_EQ(tables.GetLocalizedString("UI", "hello", {{"name", "Moss"}}), "Bonjour, Moss !");
    EXPECT_EQ(tables.GetLocalizedString("UI", "bye"), "Bye");         // from the fallback locale
    EXPECT_EQ(tables.GetLocalizedString("UI", "missing"), "missing"); // nowhere: the key
    // "n" holds the number 3, so Load reported it and added nothing, while "hello" and "bye" from
    // the same file were kept.
    EXPECT_FALSE(tables.Find("UI", "n").has_value());
    std::filesystem::remove_all(root);

    // The folder was deleted just above, which makes it the missing folder for this check.
    EXPECT_TRUE(StringTables::Load(root).Locales().empty()); // a missing folder
}

TEST(StringTables, SmartVariablesAreInsertedAsPlainText) {
    struct Case {
        const char* text;
        SmartVariables vars;
        const char* expected;
    };
    // "open { brace" has no closing brace at all, so the "{" is copied as an ordinary character.
    // "%s" shows that values are not treated as format strings.
    const Case cases[] = {
        {"{a} and {b}", {{"a", "1"}, {"b", "2"}}, "1 and 2"}, {"{unknown} stays", {}, "{unknown} stays"},
        {"{a}", {{"a", "{b}"}, {"b", "x"}}, "{b}"}, // a value is not read again
        {"open { brace", {{"a", "1"}}, "open { brace"},       {"{a}{a}", {{"a", "%s"}}, "%s%s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatSmart(c.text, c.vars), c.expected) << c.text;

    StringTables tables;
    tables.Add("en", "Letters", "count", "You have {count} letters");
    LocalizedString s("Letters", "count");
    // The call returns a reference to the string inside the stored variant, so the assignment sets
    // the variable itself.
    s.GetOrCreateVariable("count") = "2";
    EXPECT_EQ(s.Resolve(tables), "You have 2 letters");
    EXPECT_EQ(s.GetOrCreateVariable("other"), "");
}

} // namespace
} // namespace Platform::Localization

namespace Platform::Localization {
namespace {

// Tables in two locales, in memory.
class TypedVariablesTest : public testing::Test {
protected:
    // "greeting" exists in English only, while "note" and "score" exist in both locales; the
    // locale test relies on that difference. "loop" becomes a cycle once its variable "self"
    // refers to the entry itself.
    void SetUp() override {
        tables_.Add("en", "UI", "score", "{name} has {points} points ({share} of all, winner: {won})");
        tables_.Add("fr", "UI", "score", "{name} a {points} points ({share} du total, gagnant : {won})");
        tables_.Add("en", "UI", "greeting", "Hello, <b>{name}</b>! {note}");
        tables_.Add("en", "UI", "note", "You have <i>{count}</i> letters");
        tables_.Add("fr", "UI", "note", "Vous avez <i>{count}</i> lettres");
        tables_.Add("en", "UI", "loop", "again {self}");
    }
    StringTables tables_;
};

TEST_F(TypedVariablesTest, EachTypeReadsInItsOwnForm) {
    LocalizedString s("UI", "score");
    // The explicit std::string settles which alternative is stored; under older variant rules a
    // bare literal would become a bool.
    s.SetVariable("name", std::string("Moss"));
    s.SetVariable("points", -12);
    s.SetVariable("share", 0.25f);
    s.SetVariable("won", true);
    EXPECT_EQ(s.Resolve(tables_), "Moss has -12 points (0.25 of all, winner: true)");
    // The shortest form that reads back as 3.0f is "3", so no decimal point is shown.
    s.SetVariable("share", 3.0f);
    s.SetVariable("won", false);
    EXPECT_EQ(s.Resolve(tables_), "Moss has -12 points (3 of all, winner: false)");
    EXPECT_TRUE(s.RemoveVariable("won"));
    // Once removed, the variable is unknown again and its placeholder stays as written.
    EXPECT_EQ(s.Resolve(tables_), "Moss has -12 points (3 of all, winner: {won})");
}

TEST_F(TypedVariablesTest, GetOrCreateVariableKeepsItsType) {
    LocalizedString s("UI", "score");
    s.GetOrCreateVariable<int>("points") = 7;
    // The second call finds the stored 7 and leaves it alone, so adding 1 gives 8.
    s.GetOrCreateVariable<int>("points") += 1;
    EXPECT_EQ(std::get<int>(*s.FindVariable("points")), 8);
    EXPECT_EQ(s.GetOrCreateVariable("name"), "") << "text by default, created empty";
    try {
        // "points" holds an int, so asking for a string throws. The message names the stored type
        // first, then the requested one.
        s.GetOrCreateVariable<std::string>("points");
        ADD_FAILURE() << "no error for the wrong type";
    } catch (const VariableTypeError& e) {
        EXPECT_STREQ(e.what(), "variable 'points' exists with the type int, not text");
    }
    EXPECT_EQ(std::get<int>(*s.FindVariable("points")), 8) << "the failed call changed nothing";
    EXPECT_EQ(s.FindVariable("missing"), nullptr);
}

TEST_F(TypedVariablesTest, ANestedReferenceResolvesInTheCurrentLocaleAfterAChange) {
    auto note = std::make_shared<LocalizedString>("UI", "note");
    note->SetVariable("count", 3);
    LocalizedString greeting("UI", "greeting");
    greeting.SetVariable("name", std::string("Moss"));
    // The greeting shares ownership of the same object and does not copy it, which is why the
    // later change to "count" through note shows up in its text.
    greeting.SetVariable("note", std::shared_ptr<const LocalizedString>(note));
    EXPECT_EQ(greeting.Resolve(tables_), "Hello, <b>Moss</b>! You have <i>3</i> letters");

    std::vector<std::string> changes;
    Subscription sub =
        tables_.LocaleChanged().Add([&](const std::string& locale) { changes.push_back(locale); });
    tables_.SetLocale("fr");
    // Equal to the current locale, so SetLocale returns before raising the event.
    tables_.SetLocale("fr");
    EXPECT_EQ(changes, std::vector<std::string>{"fr"}) << "raised on a change only";
    EXPECT_EQ(greeting.Resolve(tables_), "Hello, <b>Moss</b>! Vous avez <i>3</i> lettres")
        << "the entry falls back to English, its nested entry is French";
    note->SetVariable("count", 4);
    EXPECT_EQ(greeting.Resolve(tables_), "Hello, <b>Moss</b>! Vous avez <i>4</i> lettres")
        << "the nested entry's variables are read at resolution";
}

TEST_F(TypedVariablesTest, ValuesAreEscapedForARichTextField) {
    LocalizedString greeting("UI", "greeting");
    // The value contains a closing tag of its own, which unescaped would end the <b> that the
    // entry's text opened around it.
    greeting.SetVariable("name", std::string("<color=#FF0000>Evil</b>"));
    auto note = std::make_shared<LocalizedString>("UI", "note");
    note->SetVariable("count", std::string("<link=x>9"));
    greeting.SetVariable("note", std::shared_ptr<const LocalizedString>(note));

    EXPECT_EQ(greeting.Resolve(tables_),
              "Hello, <b><color=#FF0000>Evil</b></b>! You have <i><link=x>9</i> letters")
        << "a plain field gets the values as they are";
    const std::string rich = greeting.Resolve(tables_, {.richText = true});
    // Each "<" in a value becomes "<lt>" and ">" stays, so "<link=x>9" turns into "<lt>link=x>9".
    // The <b> and <i> tags come from the table texts and are untouched.
    EXPECT_EQ(rich, "Hello, <b><lt>color=#FF0000>Evil<lt>/b></b>! You have <i><lt>link=x>9</i> letters")
        << "authored markup stays, values (also inside the nested entry) are escaped";
    // Stripping drops the authored tags and turns "<lt>" back into "<", which leaves the values
    // exactly as they were typed.
    EXPECT_EQ(Text::RichText::Strip(rich), "Hello, <color=#FF0000>Evil</b>! You have <link=x>9 letters");
}

TEST_F(TypedVariablesTest, ACycleOfReferencesIsCutAndLogged) {
    auto loop = std::make_shared<LocalizedString>("UI", "loop");
    // The entry now holds a shared pointer to itself, so resolving it would recurse without end if
    // the depth were not limited.
    loop->SetVariable("self", std::shared_ptr<const LocalizedString>(loop));
    Core::Console::SetQuiet(true);
    Core::Console::StartRecording();
    const std::string text = loop->Resolve(tables_);
    auto console = Core::Console::StopRecording();
    Core::Console::SetQuiet(false);
    // Depths 0 to 8 each add one "again ", nine in all, and depth 9 gives the key "loop". Each
    // level has a single placeholder, so the limit is reached once and one error is logged.
    std::string expected;
    for (int i = 0; i <= MaxNestingDepth; ++i)
        expected += "again ";
    EXPECT_EQ(text, expected + "loop");
    EXPECT_EQ(console.size(), 1u);
    loop->ClearVariables(); // breaks the ownership cycle
}

} // namespace
} // namespace Platform::Localization
