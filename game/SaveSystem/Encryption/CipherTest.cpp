/*
 * Tests the pieces that decide how a save file is encrypted: the random-vector cipher, the factory
 * that maps version names to ciphers, the metadata text and the classic cipher. An
 * EncryptionContext links them: Encrypt writes the vector into it, the metadata stores it as JSON,
 * and Decrypt needs it back to read the bytes. Bad input is checked by the type of the exception
 * and in places by its message. Only the classic test writes files, in a temporary folder that it
 * removes at the end.
 */
#include "game/SaveSystem/Classic/ClassicCipher.h"
#include "game/SaveSystem/Classic/ClassicCipherCrossCheck.h"
#include "game/SaveSystem/Default/AesRandomIVCipher.h"
#include "game/SaveSystem/Encryption/ClassicFileCipher.h"
#include "game/SaveSystem/Encryption/DefaultFactory.h"
#include "game/SaveSystem/Errors.h"
#include "game/SaveSystem/Storage/Metadata.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <stdexcept>
#include <unistd.h>

using namespace Orvane::Tessary::SaveSystem;
using Encryption::EncryptionContext;

namespace {

// Takes the classic cipher's place in the factory test. Being a class of its own, it shows through
// dynamic_cast and typeid that the factory used the maker it was given; no test encrypts with it,
// so its methods do nothing and return empty values.
class MarkerCipher final : public Encryption::ICipher {
public:
    void EncryptTo(const std::filesystem::path&, std::string_view, EncryptionContext&) override {}
    void EncryptTo(const std::filesystem::path&, const Encryption::Bytes&, EncryptionContext&) override {}
    Encryption::Bytes Encrypt(std::string_view, EncryptionContext&) override { return {}; }
    Encryption::Bytes Encrypt(const Encryption::Bytes&, EncryptionContext&) override { return {}; }
    Encryption::Bytes DecryptBytes(const Encryption::Bytes&, const EncryptionContext&) override { return {}; }
    std::string Decrypt(const Encryption::Bytes&, const EncryptionContext&) override { return {}; }
    std::string DecryptFile(const std::filesystem::path&, const EncryptionContext&) override { return {}; }
    Encryption::Bytes DecryptFileBytes(const std::filesystem::path&, const EncryptionContext&) override {
        return {};
    }
};

// Data starts out absent, so a vector found there after Encrypt must have been put there by that
// call.
EncryptionContext RandomIVContext() {
    return EncryptionContext{std::string("aesRandomIV"), std::nullopt};
}

} // namespace

TEST(AesRandomIVCipher, EveryEncryptionHasItsOwnVectorAndEachDecryptsToTheText) {
    Default::AesRandomIVCipher cipher;
    const std::string text = R"({"lastUpSyncError":{"ErrorCode":"E1"}})";
    auto first = RandomIVContext();
    auto second = RandomIVContext();
    auto a = cipher.Encrypt(text, first);
    auto b = cipher.Encrypt(text, second);

    EXPECT_NE(a, b);
    ASSERT_TRUE(first.Data && first.Data->is_string());
    ASSERT_TRUE(second.Data && second.Data->is_string());
    // A 16-byte vector gives 24 Base64 characters: five groups of 3 bytes and a last, padded one
    // make 6 groups of 4.
    EXPECT_EQ(first.Data->get<std::string>().size(), 24u);
    EXPECT_NE(*first.Data, *second.Data);
    EXPECT_EQ(a.size() % 16, 0u); // raw ciphertext only, no vector in front
    EXPECT_EQ(cipher.Decrypt(a, first), text);
    EXPECT_EQ(cipher.Decrypt(b, second), text);
}

TEST(AesRandomIVCipher, DecryptionNeedsTheVectorAsText) {
    Default::AesRandomIVCipher cipher;
    auto context = RandomIVContext();
    auto bytes = cipher.Encrypt(std::string_view("hello"), context);

    // Data that is absent, has the wrong JSON type or is text but no Base64 must end in the same
    // JsonError, so a caller has one error to handle for an unusable vector.
    for (auto bad : {std::optional<nlohmann::json>{}, std::optional<nlohmann::json>{nlohmann::json(5)},
                     std::optional<nlohmann::json>{nlohmann::json("not base64!")}}) {
        EncryptionContext broken{std::string("aesRandomIV"), bad};
        try {
            cipher.Decrypt(bytes, broken);
            ADD_FAILURE() << "decrypted without a valid vector";
        } catch (const JsonError& e) {
            EXPECT_STREQ(e.what(), "metadata value invalid");
        }
    }

    // Another vector: either the padding check fails or the text is not what was written.
    auto other = RandomIVContext();
    cipher.Encrypt(std::string_view("x"), other);
    try {
        EXPECT_NE(cipher.Decrypt(bytes, other), "hello");
    } catch (const std::exception&) {
    }
}

TEST(AesRandomIVCipher, HonoursAByteOrderMarkAndRefusesTheBytesForms) {
    Default::AesRandomIVCipher cipher;
    auto context = RandomIVContext();
    const Encryption::Bytes marked[] = {
        {0xEF, 0xBB, 0xBF, '{', '}'}, // UTF-8
        {0xFF, 0xFE, '{', 0, '}', 0}, // UTF-16, little-endian
        {0xFE, 0xFF, 0, '{', 0, '}'}, // UTF-16, big-endian
    };
    // The turns share one context, so each ciphertext is decrypted before the next Encrypt can
    // change the vector in Data.
    for (const auto& plain : marked) {
        auto encrypted = cipher.Encrypt(plain, context);
        EXPECT_EQ(cipher.Decrypt(encrypted, context), "{}");
    }
    auto bytes = cipher.Encrypt(Encryption::Bytes{'{', '}'}, context);
    EXPECT_THROW(cipher.DecryptBytes(bytes, context), NotImplementedError);
    // The test makes no such file: NotImplementedError rather than a file error shows that the
    // refusal comes before any read.
    EXPECT_THROW(cipher.DecryptFileBytes("unused", context), NotImplementedError);
}

TEST(AesRandomIVCipher, KeySettingMustBeThirtyTwoBytes) {
    Encryption::CipherSettings settings;
    // Eight Base64 characters with one pad hold 5 bytes, so the constructor has to refuse the key
    // before any encryption can use it.
    settings.RandomIVKeyBase64 = "c2hvcnQ=";
    EXPECT_THROW(Default::AesRandomIVCipher{settings}, std::invalid_argument);

    // A different key cannot read another key's data.
    settings.RandomIVKeyBase64 = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";
    Default::AesRandomIVCipher other(settings);
    Default::AesRandomIVCipher standard;
    auto context = RandomIVContext();
    auto bytes = standard.Encrypt(std::string_view(R"({"a":1})"), context);
    try {
        EXPECT_NE(other.Decrypt(bytes, context), R"({"a":1})");
    } catch (const std::exception&) {
    }
}

TEST(DefaultFactory, HandsOutOneCipherPerVersionAndAFreshLatest) {
    int classicMade = 0;
    // The type given beside the maker has to be the class the maker produces, because
    // VersionForCipher finds a version by comparing types. The counter shows whether a second
    // request calls the maker again.
    Encryption::DefaultFactory factory(
        [&] {
            ++classicMade;
            return std::make_shared<MarkerCipher>();
        },
        typeid(MarkerCipher));

    auto classic = factory.CipherForVersion("classic");
    EXPECT_EQ(factory.CipherForVersion("classic"), classic);
    EXPECT_EQ(classicMade, 1);
    EXPECT_NE(dynamic_cast<MarkerCipher*>(classic.get()), nullptr);

    auto random = factory.CipherForVersion("aesRandomIV");
    EXPECT_NE(dynamic_cast<Default::AesRandomIVCipher*>(random.get()), nullptr);
    auto latest = factory.LatestCipher();
    EXPECT_EQ(factory.LatestCipher(), latest);
    // The latest cipher is a separate instance of the same class, not the one handed out by name.
    EXPECT_NE(latest, random);

    EXPECT_EQ(factory.VersionForCipher(*classic), "classic");
    EXPECT_EQ(factory.VersionForCipher(*latest), "aesRandomIV");
    try {
        factory.CipherForVersion("rot13");
        ADD_FAILURE() << "unknown version accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Unknown cipher version!");
    }
}

TEST(Metadata, WritesCompactJsonInItsOwnOrderAndReadsItBack) {
    Storage::Metadata written{
        1, EncryptionContext{std::string("aesRandomIV"), nlohmann::json("AAAAAAAAAAAAAAAAAAAAAA==")}};
    EXPECT_EQ(
        written.ToJsonText(),
        R"({"DataVersion":1,"EncryptionContext":{"Version":"aesRandomIV","Data":"AAAAAAAAAAAAAAAAAAAAAA=="}})");
    EXPECT_EQ(Storage::Metadata::ForNoDataExists().ToJsonText(), R"({"DataVersion":-2})");
    EXPECT_EQ(Storage::Metadata::ForClassicDataExists().ToJsonText(),
              R"({"DataVersion":-1,"EncryptionContext":{"Version":"classic"}})");

    // The keys come in another order than ToJsonText writes them, so reading must go by name.
    auto read = Storage::Metadata::FromJsonText(
        R"({"EncryptionContext":{"Data":"AAAAAAAAAAAAAAAAAAAAAA==","Version":"aesRandomIV"},"DataVersion":1})");
    EXPECT_EQ(read.DataVersion, 1);
    ASSERT_TRUE(read.EncryptionContext);
    EXPECT_EQ(read.EncryptionContext->Version, "aesRandomIV");
    // Comparing an OptionalJson with a JSON value is false when it is absent, so this line also
    // checks that Data was read.
    EXPECT_EQ(read.EncryptionContext->Data, nlohmann::json("AAAAAAAAAAAAAAAAAAAAAA=="));

    auto plain = Storage::Metadata::FromJsonText(R"({"DataVersion":1})");
    EXPECT_FALSE(plain.EncryptionContext);
    EXPECT_THROW(Storage::Metadata::FromJsonText("{not json"), nlohmann::json::exception);
}

TEST(ClassicFileCipher, WritesFilesByteIdenticalToTheClassicWriterAndReadsThemBack) {
    // The process id in the name keeps test runs that overlap in time out of each other's files.
    auto folder =
        std::filesystem::temp_directory_path() / ("tessary-classic-cipher-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Encryption::DefaultFactory factory;
    auto cipher = factory.CipherForVersion("classic");
    ASSERT_NE(dynamic_cast<Encryption::ClassicFileCipher*>(cipher.get()), nullptr);
    EXPECT_EQ(factory.VersionForCipher(*cipher), "classic");

    auto context = *Storage::Metadata::ForClassicDataExists().EncryptionContext;
    auto differ = Classic::TextsWhereClassicFilesDiffer(
        folder, [&](const std::filesystem::path& file, std::string_view text) {
            cipher->EncryptTo(file, text, context);
        });
    EXPECT_TRUE(differ.empty());

    auto file = folder / "Sample.dat";
    // The letter ü takes two bytes in UTF-8, so the round trip covers text beyond ASCII. The same
    // file is read through the interface and then by the classic reader.
    cipher->EncryptTo(file, std::string_view(R"({"a":"ü"})"), context);
    EXPECT_EQ(cipher->DecryptFile(file, context), R"({"a":"ü"})");
    EXPECT_EQ(Classic::ClassicCipher::DecryptFileText(file), R"({"a":"ü"})");
    std::filesystem::remove_all(folder);
}
