#include "game/SaveSystem/Classic/ClassicJson.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Orvane::Tessary::SaveSystem::Classic {
namespace {

using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;

enum class Mood { Calm = 0, Bright = 1, Stormy = 5 };
constexpr auto ClassicEnumTable(Mood) {
    return std::array<std::pair<Mood, const char*>, 3>{
        {{Mood::Calm, "Calm"}, {Mood::Bright, "Bright"}, {Mood::Stormy, "Stormy"}}};
}

struct Leaf {
    int32_t Size = 0;
    std::string Label;
    template <class Self, class V>
    static void ClassicMembers(Self& s, V& v) {
        v("Size", s.Size);
        v("Label", s.Label);
    }
    bool operator==(const Leaf&) const = default;
};

struct Sample {
    bool Flag = false;
    int32_t Count = 0;
    uint32_t Big = 0;
    float Level = 0.0f;
    std::string Name;
    Mood Weather = Mood::Calm;
    DateTime When;
    std::optional<bool> Maybe;
    std::optional<std::vector<int32_t>> Numbers;
    std::vector<Leaf> Leaves;
    std::array<int32_t, 3> Triple{};
    Leaf Single;
    template <class Self, class V>
    static void ClassicMembers(Self& s, V& v) {
        v("Flag", s.Flag);
        v("Count", s.Count);
        v("Big", s.Big);
        v("Level", s.Level);
        v("Name", s.Name);
        v("Weather", s.Weather);
        v("When", s.When);
        v("Maybe", s.Maybe);
        v("Numbers", s.Numbers);
        v("Leaves", s.Leaves);
        v("Triple", s.Triple);
        v("Single", s.Single);
    }
    bool operator==(const Sample& o) const {
        return Flag == o.Flag && Count == o.Count && Big == o.Big && Level == o.Level && Name == o.Name &&
               Weather == o.Weather && When == o.When && When.Kind() == o.When.Kind() && Maybe == o.Maybe &&
               Numbers == o.Numbers && Leaves == o.Leaves && Triple == o.Triple && Single == o.Single;
    }
};

TEST(ClassicJson, RecordIsWrittenCompactlyInMemberOrderAndReadsBack) {
    Sample s;
    s.Flag = true;
    s.Count = -7;
    s.Big = 4000000000u;
    s.Level = 0.5f;
    s.Name = "Fern";
    s.Weather = Mood::Stormy;
    s.When = DateTime(2024, 3, 5, 7, 0, 0, 0, DateTimeKind::Utc).AddTicks(1234567);
    s.Maybe = false;
    s.Leaves = {Leaf{2, "a"}, Leaf{3, "b"}};
    s.Triple = {1, 0, 2};
    s.Single = Leaf{9, ""};

    const std::string text = ClassicJson::Serialize(s);
    EXPECT_EQ(text,
              R"({"Flag":true,"Count":-7,"Big":4000000000,"Level":0.5,"Name":"Fern","Weather":"Stormy",)"
              R"("When":"2024-03-05T07:00:00.1234567Z","Maybe":false,"Numbers":null,)"
              R"("Leaves":[{"Size":2,"Label":"a"},{"Size":3,"Label":"b"}],"Triple":[1,0,2],)"
              R"("Single":{"Size":9,"Label":""}})");
    Sample back;
    ClassicJson::DeserializeText(text, back);
    EXPECT_EQ(back, s);
}

TEST(ClassicJson, DatesKeepTheirKindThroughARoundTrip) {
    setenv("TZ", "UTC+3", 1); // three hours behind universal time, no daylight saving
    tzset();
    struct Case {
        DateTime value;
        const char* text;
    };
    const Case cases[] = {
        {DateTime::MinValue(), "\"0001-01-01T00:00:00.0000000\""},
        {DateTime(2023, 12, 31, 23, 59, 59, 999, DateTimeKind::Utc), "\"2023-12-31T23:59:59.9990000Z\""},
        {DateTime(2024, 6, 1, 8, 30, 0, 0, DateTimeKind::Local), "\"2024-06-01T08:30:00.0000000-03:00\""},
    };
    for (const auto& c : cases) {
        ClassicJsonWriter w;
        EXPECT_EQ(w.WriteDocument(c.value), c.text);
        DateTime back;
        ClassicJsonReader r;
        r.ReadDocument(ClassicJson::Parse(c.text), back);
        EXPECT_EQ(back.Ticks(), c.value.Ticks()) << c.text;
        EXPECT_EQ(back.Kind(), c.value.Kind()) << c.text;
    }
    unsetenv("TZ");
    tzset();
}

TEST(ClassicJson, TextEscapesFollowTheStoredForm) {
    struct Case {
        std::string text;
        const char* json;
    };
    const Case cases[] = {
        {"plain", R"("plain")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"back\\slash", R"("back\\slash")"},
        {std::string("\a\b\f\n\r\t", 6), R"("\a\b\f\n\r\t")"},
        {std::string("nul\0end", 7), R"("nul\0end")"},
        {"\x01\x1f", R"("\u0001\u001f")"},
        {"caf\xC3\xA9", R"("caf\u00e9")"},
        {"\xE2\x82\xAC", R"("\u20ac")"},
        {"\xF0\x9F\x8C\xB1", R"("\ud83c\udf31")"},
        {"/<>'", R"("/<>'")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClassicJson::QuoteString(c.text), c.json) << c.json;
        std::string back;
        ClassicJsonReader r;
        r.ReadDocument(ClassicJson::Parse(c.json), back);
        EXPECT_EQ(back, c.text) << c.json;
    }
}

TEST(ClassicJson, ParserAcceptsTheNonStandardEscapesOnlyInsideStrings) {
    auto j = ClassicJson::Parse(R"({"a":"x\ay\0z","b":"\\a\\0"})");
    EXPECT_EQ(j["a"].get<std::string>(), std::string("x\ay\0z", 5));
    EXPECT_EQ(j["b"].get<std::string>(), "\\a\\0");
    EXPECT_THROW(ClassicJson::Parse("not json at all"), nlohmann::json::parse_error);
    EXPECT_THROW(ClassicJson::Parse(R"({"a":1)"), nlohmann::json::parse_error);
    // The failure names where and why, not the text it stopped in.
    try {
        ClassicJson::Parse(R"({"CustomID":"secret-id-42)");
        ADD_FAILURE() << "parsed a cut string";
    } catch (const nlohmann::json::parse_error& e) {
        EXPECT_EQ(std::string(e.what()).find("secret-id"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("missing closing quote"), std::string::npos) << e.what();
        EXPECT_EQ(e.byte, 26u);
    }
}

TEST(ClassicJson, FloatsAlwaysShowAPointOrAnExponentAndRoundTrip) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {1.0f, "1.0"},           {0.5f, "0.5"},
        {0.1f, "0.1"},           {0.0f, "0.0"},
        {-2.25f, "-2.25"},       {100.0f, "100.0"},
        {123456.7f, "123456.7"}, {1e20f, "1E+20"},
        {1e-6f, "1E-06"},        {0.0001f, "0.0001"},
        {0.00012f, "0.00012"},   {1e-5f, "1E-05"},
        {-2.5e-5f, "-2.5E-05"},  {3.4028235e38f, "3.4028235E+38"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClassicJson::FormatFloat(c.value), c.text);
        float back = -1;
        ClassicJsonReader r;
        r.ReadDocument(ClassicJson::Parse(c.text), back);
        EXPECT_EQ(back, c.value) << c.text;
    }
    EXPECT_EQ(ClassicJson::FormatDouble(0.1), "0.1");
    EXPECT_EQ(ClassicJson::FormatDouble(0.00001), "1E-05");
    EXPECT_EQ(ClassicJson::FormatDouble(0.0001), "0.0001");
    EXPECT_EQ(ClassicJson::FormatFloat(std::numeric_limits<float>::quiet_NaN()), "\"NaN\"");
}

TEST(ClassicJson, MissingMembersKeepTheirValueAndUnknownOnesAreIgnored) {
    Sample s;
    s.Count = 42;
    s.Name = "kept";
    s.Numbers = std::vector<int32_t>{1};
    ClassicJson::DeserializeText(R"({"flag":true,"Unknown":{"deep":[1,2]},"Weather":1,"weather2":"x"})", s);
    EXPECT_TRUE(s.Flag); // names match without regard to case when no exact match exists
    EXPECT_EQ(s.Count, 42);
    EXPECT_EQ(s.Name, "kept");
    EXPECT_EQ(s.Numbers, std::vector<int32_t>{1});
    EXPECT_EQ(s.Weather, Mood::Bright); // an enumeration also reads from its number
}

TEST(ClassicJson, ValuesThatDoNotFitTheMemberAreErrors) {
    const char* cases[] = {
        R"({"Flag":"true"})",      R"({"Flag":null})",        R"({"Count":1.5})",
        R"({"Count":2147483648})", R"({"Big":-1})",           R"({"Name":5})",
        R"({"Weather":"Sunny"})",  R"({"When":"yesterday"})", R"({"Leaves":{"Size":1}})",
        R"({"Triple":[1,2]})",     R"({"Single":[1]})",       R"({"Level":1e39})",
        R"({"Level":-1e39})",
    };
    for (const char* json : cases) {
        Sample s;
        EXPECT_THROW(ClassicJson::DeserializeText(json, s), ClassicJsonError) << json;
    }
    Sample s;
    ClassicJson::DeserializeText(R"({"Count":3.0,"Name":null,"Maybe":null,"Numbers":null,"Level":2})", s);
    EXPECT_EQ(s.Count, 3);
    EXPECT_EQ(s.Name, "");
    EXPECT_EQ(s.Level, 2.0f);
}

// Records held through pointers: run-time types by name from a fixed table, and shared records.
struct Shape {
    virtual ~Shape() = default;
    int32_t Id = 0;
    template <class Self, class V>
    static void ClassicMembers(Self& s, V& v) {
        v("Id", s.Id);
    }
};
struct Circle : Shape {
    float Radius = 0;
    template <class Self, class V>
    static void ClassicMembers(Self& s, V& v) {
        Shape::ClassicMembers(s, v);
        v("Radius", s.Radius);
    }
};
struct Drawing {
    std::vector<std::shared_ptr<Shape>> Shapes;
    std::shared_ptr<Shape> Favourite;
    template <class Self, class V>
    static void ClassicMembers(Self& s, V& v) {
        v("Shapes", s.Shapes);
        v("Favourite", s.Favourite);
    }
};

TEST(ClassicJson, RunTimeTypesAndSharedRecordsRoundTrip) {
    PolymorphicTypes<Shape>::Register<Circle>("Tessary.Test.Circle, Game");
    Drawing d;
    auto circle = std::make_shared<Circle>();
    circle->Id = 1;
    circle->Radius = 2.5f;
    auto plain = std::make_shared<Shape>();
    plain->Id = 2;
    d.Shapes = {circle, plain, nullptr};
    d.Favourite = circle;

    const std::string text = ClassicJson::Serialize(d);
    EXPECT_EQ(text, R"({"Shapes":[{"$id":"1","$type":"Tessary.Test.Circle, Game","Id":1,"Radius":2.5},)"
                    R"({"Id":2},null],"Favourite":{"$ref":"1"}})");

    Drawing back;
    ClassicJson::DeserializeText(text, back);
    ASSERT_EQ(back.Shapes.size(), 3u);
    auto* c = dynamic_cast<Circle*>(back.Shapes[0].get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Radius, 2.5f);
    EXPECT_EQ(back.Shapes[1]->Id, 2);
    EXPECT_EQ(back.Shapes[2], nullptr);
    EXPECT_EQ(back.Favourite, back.Shapes[0]); // the reference is the same record
}

TEST(ClassicJson, TypeNamesAndReferencesFromOutsideTheTablesAreRefused) {
    PolymorphicTypes<Shape>::Register<Circle>("Tessary.Test.Circle, Game");
    const char* cases[] = {
        R"({"Favourite":{"$type":"System.Diagnostics.Process, System","Id":1}})",
        R"({"Favourite":{"$type":5}})",
        R"({"Favourite":{"$ref":"9"}})",
        R"({"Shapes":[{"$id":"1","Id":1}],"Favourite":{"$ref":1}})",
    };
    for (const char* json : cases) {
        Drawing d;
        EXPECT_THROW(ClassicJson::DeserializeText(json, d), ClassicJsonError) << json;
    }
}

TEST(ClassicJson, ListsAlsoReadFromTheReferencePreservingForm) {
    std::vector<int32_t> v;
    ClassicJsonReader r;
    r.ReadDocument(ClassicJson::Parse(R"({"$id":"3","$values":[4,5]})"), v);
    EXPECT_EQ(v, (std::vector<int32_t>{4, 5}));
}

TEST(ClassicJson, IndentedPrintLaysOutNestedMembersTwoSpacesALevel) {
    nlohmann::ordered_json tree = nlohmann::ordered_json::parse(
        R"({"Sources":{"E23_5":"LocalOnly","Ω":"Remote"},"Groups":{"E23_5":1},"Empty":{},"List":[1,[],{"a":0.1}]})");
    EXPECT_EQ(ClassicJson::PrintIndented(tree), "{\n"
                                                "  \"Sources\": {\n"
                                                "    \"E23_5\": \"LocalOnly\",\n"
                                                "    \"\\u03a9\": \"Remote\"\n"
                                                "  },\n"
                                                "  \"Groups\": {\n"
                                                "    \"E23_5\": 1\n"
                                                "  },\n"
                                                "  \"Empty\": {},\n"
                                                "  \"List\": [\n"
                                                "    1,\n"
                                                "    [],\n"
                                                "    {\n"
                                                "      \"a\": 0.1\n"
                                                "    }\n"
                                                "  ]\n"
                                                "}");
    EXPECT_EQ(ClassicJson::Parse(ClassicJson::PrintIndented(tree)), nlohmann::json::parse(tree.dump()));
    EXPECT_EQ(ClassicJson::PrintIndented(nlohmann::json(7)), "7");
}

} // namespace
} // namespace Orvane::Tessary::SaveSystem::Classic
