/*
 * Pins down the classic cipher from outside: the exact bytes of a file, how text is decoded, which
 * inputs are refused, and whether the cross-check tells two writers apart. Tests that touch files
 * or settings first create a ScopedDataFolder and take their paths from it. The settings belong to
 * the whole process, so a call to Set governs the encrypting and decrypting that follows it.
 */
#include "game/SaveSystem/Classic/ClassicCipher.h"
#include "game/SaveSystem/Classic/ClassicCipherCrossCheck.h"
#include "game/SaveSystem/Classic/ClassicTestSupport.h"
#include "platform/Crypto/Aes.h"
#include "platform/Crypto/Base64.h"

#include <gtest/gtest.h>

namespace Orvane::Tessary::SaveSystem::Classic {
namespace {

Bytes FromHex(std::string_view hex) {
    Bytes out;
    // Two digits make one byte ("6b" gives 0x6B); a single digit left over at the end is ignored.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

std::string AsText(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

// The published AES-256-CBC test vector: with these settings the first block of a classic file is known.
TEST(ClassicCipher, FileIsTheRawCiphertextUnderTheConfiguredKeyAndVector) {
    Testing::ScopedDataFolder folder;
    ClassicCipherSettings nist;
    nist.KeyBase64 = Platform::Crypto::Base64Encode(
        FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4"));
    auto iv = FromHex("000102030405060708090a0b0c0d0e0f");
    std::copy(iv.begin(), iv.end(), nist.Vector.begin());
    ClassicCipherSettings::Set(nist);

    const std::string plain = AsText(FromHex("6bc1bee22e409f96e93d7e117393172a"));
    ClassicCipher::EncryptTextToFile(folder.File("x.dat"), plain);
    Bytes file = folder.ReadRaw("x.dat");
    ASSERT_EQ(file.size(), 32u); // one block of text plus one block of padding, nothing else
    // In CBC the first block depends on the key, the vector and the first 16 bytes of text alone,
    // so the padding block does not affect this comparison.
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 16), FromHex("f58c4c04d6e5f1ba779eabfb5f7bfbd6"));
    EXPECT_EQ(ClassicCipher::DecryptFileText(folder.File("x.dat")), plain);
}

TEST(ClassicCipher, SameTextGivesSameBytesEveryWriteInWholeBlocks) {
    Testing::ScopedDataFolder folder;
    // The lengths sit around the block size: 15 bytes give 16, while 16 and 17 both give 32.
    // Padding adds at least one byte, so the result is longer than the text even for 16.
    for (size_t length : {1u, 15u, 16u, 17u, 100u}) {
        std::string text(length, 'k');
        Bytes a = ClassicCipher::EncryptText(text);
        Bytes b = ClassicCipher::EncryptText(text);
        EXPECT_EQ(a, b);
        EXPECT_EQ(a.size() % 16, 0u);
        EXPECT_GT(a.size(), length);
    }
}

TEST(ClassicCipher, ByteOrderMarksAreHonouredAndDropped) {
    const std::string expected = "h\xC3\xA9llo \xF0\x9F\x8C\xB1"; // "héllo 🌱"
    struct Case {
        const char* name;
        Bytes plain;
    };
    // U+1F331 lies above U+FFFF, so UTF-16 needs the pair D83C DF31; the two byte orders store it
    // as 3C D8 31 DF and D8 3C DF 31.
    const Case cases[] = {
        {"none", Bytes(expected.begin(), expected.end())},
        {"utf-8",
         [&] {
             Bytes b{0xEF, 0xBB, 0xBF};
             b.insert(b.end(), expected.begin(), expected.end());
             return b;
         }()},
        {"utf-16le", {0xFF, 0xFE, 'h', 0, 0xE9, 0, 'l', 0, 'l', 0, 'o', 0, ' ', 0, 0x3C, 0xD8, 0x31, 0xDF}},
        {"utf-16be", {0xFE, 0xFF, 0, 'h', 0, 0xE9, 0, 'l', 0, 'l', 0, 'o', 0, ' ', 0xD8, 0x3C, 0xDF, 0x31}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClassicCipher::DecryptText(ClassicCipher::EncryptBytes(c.plain)), expected) << c.name;
    }
}

TEST(ClassicCipher, EmptyTextIsRefusedAndTheFileIsLeftAlone) {
    Testing::ScopedDataFolder folder;
    folder.WriteClassic("SandJar.dat", "a|b||||||");
    Bytes before = folder.ReadRaw("SandJar.dat");
    try {
        // The refusal has to come before the file is replaced, or the earlier save would be lost
        // along with the error.
        ClassicCipher::EncryptTextToFile(folder.File("SandJar.dat"), "");
        FAIL() << "empty text was encrypted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("plainText"), std::string::npos);
    }
    EXPECT_EQ(folder.ReadRaw("SandJar.dat"), before);
}

TEST(ClassicCipher, DamagedOrForeignCiphertextFailsToDecrypt) {
    Testing::ScopedDataFolder folder;
    const std::string text = R"({"CustomID":"abc","AreSaveFilesCorrupted":false})";
    Bytes good = ClassicCipher::EncryptText(text);

    // The text is 48 bytes, so its ciphertext is 64 with the padding block; 64 - 16 + 3 leaves 51
    // bytes, which is not a whole number of blocks.
    Bytes cut(good.begin(), good.end() - 16 + 3); // last block cut off
    EXPECT_THROW(ClassicCipher::DecryptText(cut), Platform::Crypto::CryptoError);

    // The last block holds only padding here. Changing one of its ciphertext bytes scrambles the
    // whole decrypted block, and the padding check rejects it.
    Bytes lastByteFlipped = good;
    lastByteFlipped.back() ^= 0x5A;
    EXPECT_THROW(ClassicCipher::DecryptText(lastByteFlipped), Platform::Crypto::CryptoError);

    EXPECT_THROW(ClassicCipher::DecryptFileText(folder.File("missing.dat")), Platform::Files::FileError);
}

TEST(ClassicCipher, KeySettingThatIsNotThirtyTwoBytesIsAnError) {
    Testing::ScopedDataFolder folder;
    ClassicCipherSettings bad = ClassicCipherSettings::BuildDefaults();
    // Sixteen bytes would be a valid AES-128 key, so the length has to be checked against 32. Set
    // accepts the value; the error appears on first use.
    bad.KeyBase64 = Platform::Crypto::Base64Encode(Bytes(16, 1));
    ClassicCipherSettings::Set(bad);
    EXPECT_THROW(ClassicCipher::EncryptText("x"), Platform::Crypto::CryptoError);
}

// The cross-check offered to the newer layer's classic cipher holds for the classic writer itself
// and catches a writer that differs.
TEST(ClassicCipher, CrossCheckFindsOnlyWritersThatDiffer) {
    Testing::ScopedDataFolder folder;
    auto same =
        TextsWhereClassicFilesDiffer(folder.Path(), [](const std::filesystem::path& f, std::string_view t) {
            SaveAndLoadData::SaveAndEncryptFileString(f, t);
        });
    EXPECT_TRUE(same.empty());
    auto withHeader =
        TextsWhereClassicFilesDiffer(folder.Path(), [](const std::filesystem::path& f, std::string_view t) {
            // The two bytes in front make each file longer than the classic one, so every sample
            // text must be reported.
            Bytes b{'C', 'L'};
            Bytes c = ClassicCipher::EncryptText(t);
            b.insert(b.end(), c.begin(), c.end());
            Platform::Files::WriteAllBytes(f, b);
        });
    EXPECT_EQ(withHeader.size(), ClassicCipherSampleTexts().size());
}

} // namespace
} // namespace Orvane::Tessary::SaveSystem::Classic
