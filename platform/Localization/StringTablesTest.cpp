#include "platform/Localization/StringTables.h"

#include "platform/Core/Console.h"
#include "platform/Files/Files.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace Platform::Localization {
namespace {

TEST(StringTables, LoadsPerLocaleAndFallsBack) {
    auto root = std::filesystem::temp_directory_path() / ("strings-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "en");
    std::filesystem::create_directories(root / "fr");
    Files::WriteAllText(root / "en" / "UI.json", R"({"hello":"Hello, {name}!","bye":"Bye","n":3})");
    Files::WriteAllText(root / "fr" / "UI.json", R"({"hello":"Bonjour, {name} !"})");
    Files::WriteAllText(root / "fr" / "Broken.json", R"([1,2)");

    Core::Console::SetQuiet(true);
    Core::Console::StartRecording();
    StringTables tables = StringTables::Load(root);
    auto console = Core::Console::StopRecording();
    Core::Console::SetQuiet(false);
    EXPECT_EQ(console.size(), 2u); // the broken file and the entry that is not a text

    EXPECT_EQ(tables.Locales(), (std::vector<std::string>{"en", "fr"}));
    tables.SetLocale("fr");
    EXPECT_EQ(tables.GetLocalizedString("UI", "hello", {{"name", "Moss"}}), "Bonjour, Moss !");
    EXPECT_EQ(tables.GetLocalizedString("UI", "bye"), "Bye");         // from the fallback locale
    EXPECT_EQ(tables.GetLocalizedString("UI", "missing"), "missing"); // nowhere: the key
    EXPECT_FALSE(tables.Find("UI", "n").has_value());
    std::filesystem::remove_all(root);

    EXPECT_TRUE(StringTables::Load(root).Locales().empty()); // a missing folder
}

TEST(StringTables, SmartVariablesAreInsertedAsPlainText) {
    struct Case {
        const char* text;
        SmartVariables vars;
        const char* expected;
    };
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
    s.GetOrCreateVariable("count") = "2";
    EXPECT_EQ(s.Resolve(tables), "You have 2 letters");
    EXPECT_EQ(s.GetOrCreateVariable("other"), "");
}

} // namespace
} // namespace Platform::Localization
