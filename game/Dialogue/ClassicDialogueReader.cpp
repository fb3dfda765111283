#include "game/Dialogue/ClassicDialogueReader.h"

#include "game/SaveSystem/Classic/SaveAndLoadData.h"

#include <stdexcept>

namespace Orvane::Tessary::Dialogue {

std::vector<std::string> ClassicDialogueReader::LoadSeenNodes(const std::filesystem::path& file) {
    auto json = SaveAndLoadData::ReadJsonFileAndLoadData(file);
    if (!json)
        return {};
    if (!json->is_array())
        throw std::runtime_error(file.filename().string() + " is not a list of node names");
    std::vector<std::string> nodes;
    for (const auto& entry : *json) {
        if (!entry.is_string())
            throw std::runtime_error(file.filename().string() + " holds an entry that is not a node name");
        nodes.push_back(entry.get<std::string>());
    }
    return nodes;
}

std::filesystem::path ClassicDataFolder::GetDataFilePath(const std::string& fileName) const {
    return SaveAndLoadData::GetPathForFile(fileName);
}

} // namespace Orvane::Tessary::Dialogue
