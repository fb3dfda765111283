/*
 * Checks the crypto helpers against published vectors, by round trips and with malformed input.
 * The known AES answer is assembled once from the constants below and serves both directions, and
 * the damage tests start from the same ciphertext. The random tests check size and difference
 * only, as the bytes cannot be predicted.
 */
#include "platform/Crypto/Aes.h"
#include "platform/Crypto/Base64.h"
#include "platform/Crypto/Random.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

using namespace Platform::Crypto;

namespace {

// Reads two digits at a time; a lone digit at the end is ignored.
Bytes FromHex(std::string_view hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

Bytes FromText(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// The CBC-AES256 example of NIST SP 800-38A (F.2.5): four blocks, no padding of its own.
const Bytes NistKey = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const Bytes NistIv = FromHex("000102030405060708090a0b0c0d0e0f");
const Bytes NistPlain = FromHex("6bc1bee22e409f96e93d7e117393172a"
                                "ae2d8a571e03ac9c9eb76fac45af8e51"
                                "30c81c46a35ce411e5fbc1191a0a52ef"
                                "f69f2445df4f9b17ad2b417be66c3710");
const Bytes NistCipher = FromHex("f58c4c04d6e5f1ba779eabfb5f7bfbd6"
                                 "9cfc4e967edb808d679f777bc6702c7d"
                                 "39f23369a9d9bacfa530e26304231461"
                                 "b2eb05e2c39be9fcda6c19078c6a9d1b");
// PKCS#7 adds a whole block of 0x10 bytes to a plain text of whole blocks; this is its cipher block.
const Bytes PaddingBlock = FromHex("3f461796d6b0d6b2e0c2a72b4d80e644");

// The full expected output is 80 bytes: the four example blocks plus the encrypted padding block.
Bytes WithPadding() {
    Bytes expected = NistCipher;
    expected.insert(expected.end(), PaddingBlock.begin(), PaddingBlock.end());
    return expected;
}

} // namespace

TEST(AesTest, EncryptsTheKnownAnswerWithAPaddingBlockOnTop) {
    EXPECT_EQ(AesCbcEncrypt(NistPlain, NistKey, NistIv), WithPadding());
}

TEST(AesTest, DecryptsTheKnownAnswer) {
    EXPECT_EQ(AesCbcDecrypt(WithPadding(), NistKey, NistIv), NistPlain);
}

TEST(AesTest, RoundTripsEveryLengthAroundABlock) {
    const Bytes key = RandomBytes(AesKeySize);
    const Bytes iv = RandomBytes(AesBlockSize);
    // The lengths sit on both sides of the block limits, where the amount of padding jumps from 1
    // byte to 16.
    for (size_t length : {0, 1, 15, 16, 17, 31, 32, 100}) {
        SCOPED_TRACE(length);
        Bytes plain(length);
        for (size_t i = 0; i < length; ++i)
            plain[i] = static_cast<uint8_t>(i * 7 + 3);
        auto cipher = AesCbcEncrypt(plain, key, iv);
        // Padding is added even to whole blocks: 15 bytes give 16, 16 give 32, and 100 give 112.
        EXPECT_EQ(cipher.size(), (length / AesBlockSize + 1) * AesBlockSize);
        EXPECT_EQ(AesCbcDecrypt(cipher, key, iv), plain);
    }
}

TEST(AesTest, WrongKeyOrVectorSizeIsRefused) {
    const Bytes plain = FromText("hello");
    // A valid ciphertext, so that the decryptions below can fail only because of the key or vector
    // size.
    const auto cipher = AesCbcEncrypt(plain, NistKey, NistIv);
    // 16 and 24 bytes are proper key sizes for AES-128 and AES-192, but this interface takes 32
    // only.
    for (size_t keySize : {0, 16, 24, 31, 33}) {
        SCOPED_TRACE(keySize);
        Bytes key(keySize, 1);
        EXPECT_THROW(AesCbcEncrypt(plain, key, NistIv), CryptoError);
        EXPECT_THROW(AesCbcDecrypt(cipher, key, NistIv), CryptoError);
    }
    for (size_t ivSize : {0, 8, 15, 17}) {
        SCOPED_TRACE(ivSize);
        Bytes iv(ivSize, 1);
        EXPECT_THROW(AesCbcEncrypt(plain, NistKey, iv), CryptoError);
        EXPECT_THROW(AesCbcDecrypt(cipher, NistKey, iv), CryptoError);
    }
}

TEST(AesTest, CutOrDamagedCipherTextIsRefused) {
    const Bytes full = WithPadding();
    struct Case {
        const char* name;
        Bytes cipher;
    };
    auto damagedPadding = [&full](uint8_t lastPlainByte) {
        // Changing the second-last block changes the same byte of the last plain block: the
        // padding byte 0x10 becomes `lastPlainByte`.
        Bytes c = full;
        // In 80 bytes this is index 63, the last byte of the fourth block. CBC XORs that block
        // into the decrypted fifth one, so a mask of 0x10 ^ 0x11 = 0x01 turns the padding byte
        // 0x10 into 0x11.
        c[c.size() - AesBlockSize - 1] ^= static_cast<uint8_t>(0x10 ^ lastPlainByte);
        return c;
    };
    // The first case still has whole blocks, and its plain text happens to end in 0x10. That
    // claims a full block of padding, which the 0x37 before it disproves. In the last case the
    // byte 0x02 asks for two equal bytes, but the one before it is still 0x10. The one-byte cases
    // fail the whole-block check instead.
    const Case cases[] = {
        {"last block cut off", Bytes(full.begin(), full.end() - AesBlockSize)},
        {"one byte short", Bytes(full.begin(), full.end() - 1)},
        {"one byte over",
         [&] {
             Bytes c = full;
             c.push_back(0);
             return c;
         }()},
        {"empty", Bytes{}},
        {"padding byte zero", damagedPadding(0x00)},
        {"padding byte past a block", damagedPadding(0x11)},
        {"padding bytes disagree", damagedPadding(0x02)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(AesCbcDecrypt(c.cipher, NistKey, NistIv), CryptoError);
    }
}

TEST(RandomBytesTest, GivesTheSizeAskedForAndDiffersEachTime) {
    EXPECT_TRUE(RandomBytes(0).empty());
    auto a = RandomBytes(32);
    auto b = RandomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    // Two equal draws of 256 random bits are so unlikely that this does not make the test flaky.
    EXPECT_NE(a, b);
}

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
    struct Case {
        Bytes bytes;
        std::string text;
    };
    // The text cases step through zero, one and two '=' signs. The bytes fb ff split into 62, 63
    // and 60, which reaches the last two symbols of the alphabet.
    const Case cases[] = {
        {FromText(""), ""},
        {FromText("f"), "Zg=="},
        {FromText("fo"), "Zm8="},
        {FromText("foo"), "Zm9v"},
        {FromText("foob"), "Zm9vYg=="},
        {FromText("fooba"), "Zm9vYmE="},
        {FromText("foobar"), "Zm9vYmFy"},
        {Bytes{0xfb, 0xff}, "+/8="},
        {Bytes{0x00, 0x00, 0x00}, "AAAA"},
        {Bytes{0xff, 0xff, 0xff}, "////"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Base64Encode(c.bytes), c.text);
        auto decoded = Base64Decode(c.text);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, c.bytes);
    }
}

TEST(Base64Test, RefusesTextThatIsNotPaddedStandardBase64) {
    // The list covers wrong lengths, '=' too early or in a group that is not the last, the '-' and
    // '_' of the URL-safe alphabet, and white space, which is not skipped.
    for (std::string_view bad : {"Zg", "Zg=", "Zm9vY", "Zg=a", "Z===", "====", "=Zg=", "Zg==Zg==", "Zm9v!A==",
                                 "Zm-v", "Zm_v", "Zm9 ", "Zm9v\n"}) {
        SCOPED_TRACE(std::string(bad));
        EXPECT_FALSE(Base64Decode(bad).has_value());
    }
}

TEST(Base64Test, RoundTripsEveryByteValue) {
    Bytes all(256);
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<uint8_t>(i);
    // 256, 255 and 254 leave remainders 1, 0 and 2 when divided by three, so each kind of ending
    // is met.
    for (size_t cut : {256, 255, 254}) {
        Bytes part(all.begin(), all.begin() + static_cast<long>(cut));
        // An empty optional never equals a vector, so a refused decode fails here too.
        EXPECT_EQ(Base64Decode(Base64Encode(part)), part);
    }
}
