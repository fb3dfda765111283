#include "game/Dialogue/ClassicDialogueReader.h"

#include "game/SaveSystem/Classic/Serializers/DialogueSaveData.h"

namespace Orvane::Tessary::Dialogue {

std::vector<std::string> ClassicDialogueReader::LoadSeenNodes(const std::filesystem::path& file) {
    return SaveSystem::Classic::Serializers::DialogueSaveData::ReadFile(file).SeenNodes;
}

} // namespace Orvane::Tessary::Dialogue
