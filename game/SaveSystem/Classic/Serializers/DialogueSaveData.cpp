#include "game/SaveSystem/Classic/Serializers/DialogueSaveData.h"

#include "game/SaveSystem/Classic/ClassicCipher.h"
#include "game/SaveSystem/Classic/ClassicJson.h"

namespace Orvane::Tessary::SaveSystem::Classic::Serializers {

void DialogueSaveData::Deserialize(std::string_view text) {
    std::vector<std::string> nodes;
    ClassicJsonReader reader;
    reader.ReadDocument(ClassicJson::Parse(text), nodes);
    SeenNodes = std::move(nodes);
}

std::vector<uint8_t> DialogueSaveData::Serialize() const {
    throw ClassicWriteNotSupported();
}

DialogueSaveData DialogueSaveData::ReadFile(const std::filesystem::path& path) {
    DialogueSaveData data;
    data.Deserialize(ClassicCipher::DecryptFileText(path));
    return data;
}

} // namespace Orvane::Tessary::SaveSystem::Classic::Serializers
