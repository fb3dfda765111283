/*
 * Gives two writers the same sample texts and compares the files they leave behind byte for byte.
 */
#include "game/SaveSystem/Classic/ClassicCipherCrossCheck.h"

#include "platform/Files/Files.h"

namespace Orvane::Tessary::SaveSystem::Classic {

std::vector<std::string> ClassicCipherSampleTexts() {
    // The 16-byte text ends on a block boundary, so PKCS#7 adds a whole block of padding and its
    // file is 32 bytes long.
    return {
        "x",
        "0123456789abcdef",
        R"({"CustomID":"0f8fad5b-d9cb-469f-a165-70867728950e","SaveFilesLastSynced":"0001-01-01T00:00:00",)"
        R"("AreSaveFilesCorrupted":false,"LinkedAccount":"\u00e9t\u00e9"})",
        std::string(5000, 'w') + "|end",
    };
}

std::vector<std::string> TextsWhereClassicFilesDiffer(
    const std::filesystem::path& folder,
    const std::function<void(const std::filesystem::path& file, std::string_view text)>& otherWriter) {
    std::vector<std::string> differing;
    const auto classicFile = folder / "cross-check-classic.dat";
    const auto otherFile = folder / "cross-check-other.dat";
    for (const auto& text : ClassicCipherSampleTexts()) {
        ClassicCipher::EncryptTextToFile(classicFile, text);
        otherWriter(otherFile, text);
        auto a = Platform::Files::ReadAllBytes(classicFile);
        auto b = Platform::Files::ReadAllBytes(otherFile);
        // A file that cannot be read, such as one the other writer did not create, counts as a
        // difference.
        if (!a || !b || *a != *b)
            differing.push_back(text);
        // Both file names are reused for the next text, so an old file must not stay behind.
        Platform::Files::Delete(classicFile);
        Platform::Files::Delete(otherFile);
    }
    return differing;
}

} // namespace Orvane::Tessary::SaveSystem::Classic
