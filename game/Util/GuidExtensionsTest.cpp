/*
 * Pins down the text form of identifiers and the JSON built on it. The first tests fix exact
 * Base64 strings, round trips and rejected inputs; the later ones send the same texts through
 * GuidJson, singly and in lists, and compare whole error messages. Sample is the shared constant
 * input, and it also serves as a non-empty starting value wherever a test must show that an output
 * was overwritten.
 */
#include "game/Util/GuidExtensions.h"
#include "game/Util/GuidJson.h"

#include <gtest/gtest.h>

namespace Orvane::Tessary {
namespace {

using CustomJsonSerializers::GuidJson;
using CustomJsonSerializers::JsonReaderException;
using CustomJsonSerializers::JsonSerializationException;
using Helpers::GuidExtensions;
using nlohmann::json;
using Platform::Core::Guid;

// All 16 bytes differ, so any change of byte order would change the encoded text.
const Guid Sample = Guid::Parse("00112233-4455-6677-8899-aabbccddeeff");

TEST(GuidExtensions, EncodesBytesInTextOrder) {
    EXPECT_EQ(GuidExtensions::ToBase64(Sample), "ABEiM0RVZneImaq7zN3u/w==");
    EXPECT_EQ(GuidExtensions::ToBase64UrlSafe(Sample), "ABEiM0RVZneImaq7zN3u_w");
    EXPECT_EQ(GuidExtensions::ToBase64UrlSafe(Guid::Empty()), "AAAAAAAAAAAAAAAAAAAAAA");
    EXPECT_EQ(GuidExtensions::Padding, '=');
}

TEST(GuidExtensions, UrlSafeUsesDashAndUnderscore) {
    // 0xfb 0xff ... encodes to "+/" characters in the standard alphabet.
    Guid g = Guid::Parse("fbfffbff-fbff-fbff-fbff-fbfffbfffbff");
    // The first three bytes, fb ff fb, split into the six-bit values 62, 63, 63 and 59, which are
    // "+//7" in the standard alphabet and "-__7" in the URL-safe one.
    std::string standard = GuidExtensions::ToBase64(g);
    std::string safe = GuidExtensions::ToBase64UrlSafe(g);
    // Makes sure the sample really contains characters to translate; otherwise the next check
    // would prove little.
    EXPECT_NE(standard.find_first_of("+/"), std::string::npos);
    EXPECT_EQ(safe.find_first_of("+/="), std::string::npos);
    EXPECT_EQ(safe.size(), 22u);
    Guid back;
    ASSERT_TRUE(GuidExtensions::TryGuidFromBase64UrlSafe(safe, back));
    EXPECT_EQ(back, g);
    ASSERT_TRUE(GuidExtensions::TryGuidFromBase64(standard, back));
    EXPECT_EQ(back, g);
}

TEST(GuidExtensions, RoundTripsRandomIdentifiers) {
    for (int i = 0; i < 50; ++i) {
        Guid g = Guid::NewGuid();
        Guid back;
        ASSERT_TRUE(GuidExtensions::TryGuidFromBase64UrlSafe(GuidExtensions::ToBase64UrlSafe(g), back));
        EXPECT_EQ(back, g);
    }
    // Starts from Sample so that an empty result must come from decoding. The all-zero identifier
    // is valid input and returns true, which is what tells it from a failure.
    Guid empty = Sample;
    ASSERT_TRUE(GuidExtensions::TryGuidFromBase64UrlSafe("AAAAAAAAAAAAAAAAAAAAAA", empty));
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(GuidExtensions, RejectsMalformedTextAndLeavesEmptyIdentifier) {
    const char* cases[] = {
        "ABEiM0RVZneImaq7zN3u_",    // 21 characters: length mod 4 is 1, no padding added
        "ABEiM0RVZneImaq7zN3u",     // 20 characters: decodes to 15 bytes
        "ABEiM0RVZneImaq7zN3u_wAA", // 24 characters: 18 bytes
        "ABEiM0RVZneImaq7zN3u*w",   // not in the alphabet
        "",                         // nothing
    };
    for (const char* text : cases) {
        // A non-empty start shows that the failed call itself cleared the identifier.
        Guid g = Sample;
        EXPECT_FALSE(GuidExtensions::TryGuidFromBase64UrlSafe(text, g)) << text;
        EXPECT_TRUE(g.IsEmpty()) << text;
    }
    Guid g = Sample;
    // Length and padding are right here; only the '_' is wrong, since the standard form does not
    // translate it.
    EXPECT_FALSE(GuidExtensions::TryGuidFromBase64("ABEiM0RVZneImaq7zN3u_w==", g));
    EXPECT_TRUE(g.IsEmpty());
}

TEST(GuidJson, CanConvertOnlyIdentifiersAndTheirLists) {
    EXPECT_TRUE(GuidJson::CanConvert<Guid>());
    EXPECT_TRUE(GuidJson::CanConvert<std::vector<Guid>>());
    EXPECT_FALSE(GuidJson::CanConvert<std::string>());
    // These calls use the run-time overload, which takes a type_index instead of a template
    // argument.
    EXPECT_TRUE(GuidJson::CanConvert(typeid(Guid)));
    EXPECT_TRUE(GuidJson::CanConvert(typeid(std::vector<Guid>)));
    EXPECT_FALSE(GuidJson::CanConvert(typeid(int)));
}

TEST(GuidJson, WritesAndReadsIdentifierAndList) {
    json one;
    GuidJson::WriteJson(one, Sample);
    EXPECT_EQ(one.dump(), "\"ABEiM0RVZneImaq7zN3u_w\"");
    EXPECT_EQ(GuidJson::ReadJson<Guid>(one), Sample);

    // The repeated and the empty identifier show that a list keeps order, duplicates and empty
    // entries.
    std::vector<Guid> list{Sample, Guid::Empty(), Sample};
    json many;
    GuidJson::WriteJson(many, list);
    EXPECT_EQ(many.dump(), R"(["ABEiM0RVZneImaq7zN3u_w","AAAAAAAAAAAAAAAAAAAAAA","ABEiM0RVZneImaq7zN3u_w"])");
    EXPECT_EQ(GuidJson::ReadJson<std::vector<Guid>>(many), list);

    // A default json is null, so "[]" shows that an empty list is still written as an array, which
    // reading a list requires.
    json empty;
    GuidJson::WriteJson(empty, std::vector<Guid>{});
    EXPECT_EQ(empty.dump(), "[]");
    EXPECT_TRUE(GuidJson::ReadJson<std::vector<Guid>>(empty).empty());
}

// Runs f and turns either GuidJson exception into text, with a prefix that tells which type was
// thrown. Other exceptions pass through and fail the test.
template <typename F>
std::string MessageOf(F f) {
    try {
        f();
    } catch (const JsonReaderException& e) {
        return std::string("reader: ") + e.what();
    } catch (const JsonSerializationException& e) {
        return std::string("writer: ") + e.what();
    }
    return "no error";
}

TEST(GuidJson, ReportsWhatItCannotRead) {
    struct Case {
        const char* json;
        bool list;
        const char* error;
    };
    // For a single identifier, a string that does not parse is quoted, while another kind of token
    // is named by its type; null has no type name, so that message ends in a space. In a list,
    // reading stops at the first bad element, so "worse" is never reported, and a non-string such
    // as 7 is quoted.
    const Case cases[] = {
        {R"("not an id")", false, "reader: Unable to parse not an id"},
        {R"("ABEiM0RVZneImaq7zN3u_")", false, "reader: Unable to parse ABEiM0RVZneImaq7zN3u_"},
        {"5", false, "reader: Unable to deserialize Int64"},
        {"true", false, "reader: Unable to deserialize Boolean"},
        {"1.5", false, "reader: Unable to deserialize Double"},
        {"null", false, "reader: Unable to deserialize "},
        {R"({"a":1})", true, "reader: Array must start with array, this starts with StartObject"},
        {R"("ABEiM0RVZneImaq7zN3u_w")", true, "reader: Array must start with array, this starts with String"},
        {"null", true, "reader: Array must start with array, this starts with Null"},
        {R"(["ABEiM0RVZneImaq7zN3u_w","bad","worse"])", true, "reader: Unable to parse bad"},
        {R"(["ABEiM0RVZneImaq7zN3u_w",7])", true, "reader: Unable to parse 7"},
    };
    for (const auto& c : cases) {
        json j = json::parse(c.json);
        std::string got = c.list ? MessageOf([&] { (void)GuidJson::ReadJson<std::vector<Guid>>(j); })
                                 : MessageOf([&] { (void)GuidJson::ReadJson<Guid>(j); });
        EXPECT_EQ(got, c.error) << c.json;
    }
}

TEST(GuidJson, RefusesOtherTypes) {
    json j;
    // An int matches neither the identifier nor the list overload, so the throwing template is
    // chosen.
    EXPECT_EQ(MessageOf([&] { GuidJson::WriteJson(j, 42); }), "writer: Unable to serialize specified int");
    j = "x";
    // Only the start is compared, because the readable name of std::string depends on the standard
    // library; rfind from position 0 returns 0 only for a prefix.
    EXPECT_EQ(MessageOf([&] {
                  (void)GuidJson::ReadJson<std::string>(j);
              }).rfind("reader: Unable to deserialize to ", 0),
              0u);
}

} // namespace
} // namespace Orvane::Tessary
