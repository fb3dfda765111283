#pragma once
// DialogueSaveData: the classic reader of "DialogueSaveData.dat" (a JSON array of the dialogue node names
// already seen), used once by the dialogue data's migration. Classic readers never write.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Tessary::SaveSystem::Classic::Serializers {

// Raised by the write operation of every classic reader.
class ClassicWriteNotSupported : public std::logic_error {
public:
    ClassicWriteNotSupported() : std::logic_error("Writing this classic data is not supported!") {}
};

class DialogueSaveData {
public:
    static constexpr const char* FileName = "DialogueSaveData.dat";

    std::vector<std::string> SeenNodes;

    // Fills SeenNodes from the decrypted text; raises for text that is not an array of names.
    void Deserialize(std::string_view text);
    [[noreturn]] std::vector<uint8_t> Serialize() const;

    // Reads the classic file at the path (decrypting it); raises when it is missing or damaged.
    static DialogueSaveData ReadFile(const std::filesystem::path& path);
};

} // namespace Orvane::Tessary::SaveSystem::Classic::Serializers
