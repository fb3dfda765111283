/*
 * Tests Guid's parsing, formatting, byte layouts, generation, hashing and ordering. One sample
 * with sixteen different byte values serves the parsing and layout tests, so a swapped or dropped
 * byte shows up in the comparison.
 */
#include "platform/Core/Guid.h"

#include <gtest/gtest.h>

#include <set>
#include <unordered_set>

namespace Platform::Core {
namespace {

const Guid::Bytes SampleBytes{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                              0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};

TEST(Guid, TextFormsParseToTheSameBytes) {
    const char* forms[] = {
        "00112233-4455-6677-8899-aabbccddeeff",
        "00112233-4455-6677-8899-AABBCCDDEEFF",
        "{00112233-4455-6677-8899-aabbccddeeff}",
        "00112233445566778899aabbccddeeff",
    };
    for (const char* text : forms) {
        auto g = Guid::TryParse(text);
        // ASSERT rather than EXPECT, because the lines below dereference g.
        ASSERT_TRUE(g) << text;
        EXPECT_EQ(g->ToBytes(), SampleBytes) << text;
        EXPECT_EQ(g->ToString(), "00112233-4455-6677-8899-aabbccddeeff") << text;
    }
    EXPECT_EQ(Guid::Empty().ToString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(Guid::Parse("00000000-0000-0000-0000-000000000000").IsEmpty());
}

TEST(Guid, MalformedTextIsRefused) {
    // The 36-character cases pass the length check and fail later: a moved hyphen puts a digit at
    // position 8, and the final g has no hex value. The parenthesised text has 38 characters but
    // keeps them all, since only braces are stripped.
    const char* cases[] = {
        "",
        "00112233-4455-6677-8899-aabbccddeef",   // 35
        "00112233-4455-6677-8899-aabbccddeeff0", // 37
        "001122334-455-6677-8899-aabbccddeeff",  // hyphen moved
        "00112233_4455_6677_8899_aabbccddeeff",
        "00112233-4455-6677-8899-aabbccddeefg",
        "{00112233-4455-6677-8899-aabbccddeeff",
        "(00112233-4455-6677-8899-aabbccddeeff)",
        "00112233445566778899aabbccddeef ",
        "0011-2233-4455-6677-8899aabbccddeeff",
    };
    for (const char* text : cases) {
        EXPECT_FALSE(Guid::TryParse(text)) << text;
        EXPECT_THROW(Guid::Parse(text), std::invalid_argument) << text;
    }
}

TEST(Guid, LittleEndianGroupBytes) {
    Guid g(SampleBytes);
    // The first three groups are reversed separately (4, 2 and 2 bytes); the last eight bytes keep
    // their places.
    const Guid::Bytes expected{0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                               0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    EXPECT_EQ(g.ToLittleEndianGroupBytes(), expected);
    EXPECT_EQ(Guid::FromLittleEndianGroupBytes(expected), g);
}

TEST(Guid, NewGuidsAreVersionFourAndDistinct) {
    // The set tells values apart by operator<=>, the unordered_set by std::hash and equality, so
    // both paths are exercised.
    std::set<Guid> seen;
    std::unordered_set<Guid> hashed;
    for (int i = 0; i < 200; ++i) {
        Guid g = Guid::NewGuid();
        EXPECT_EQ(g.ToBytes()[6] >> 4, 4);
        EXPECT_EQ(g.ToBytes()[8] & 0xc0, 0x80);
        // Index 14 is the first digit of the third group, the high half of byte 6: 8 digits, a
        // hyphen, 4 digits and a hyphen precede it.
        EXPECT_EQ(g.ToString()[14], '4');
        EXPECT_EQ(Guid::Parse(g.ToString()), g);
        seen.insert(g);
        hashed.insert(g);
    }
    EXPECT_EQ(seen.size(), 200u);
    EXPECT_EQ(hashed.size(), 200u);
}

TEST(Guid, OrdersByTextOrder) {
    // Byte 14 decides (0x00 against 0x01) before the larger last byte, 0xff, is reached.
    EXPECT_LT(Guid::Parse("00000000-0000-0000-0000-0000000000ff"),
              Guid::Parse("00000000-0000-0000-0000-000000000100"));
    EXPECT_LT(Guid::Parse("0fffffff-ffff-ffff-ffff-ffffffffffff"),
              Guid::Parse("10000000-0000-0000-0000-000000000000"));
}

} // namespace
} // namespace Platform::Core
