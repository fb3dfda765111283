#pragma once
// The classic side of the dialogue data's migration:
//   ClassicDialogueReader  reads "DialogueSaveData.dat" (the classic cipher over a JSON array of seen
//                          node names) through SaveAndLoadData; writing it is not supported
//   ClassicDataFolder      file paths in the data folder, as SaveAndLoadData resolves them

#include "game/Dialogue/SaveLayerBridge.h"

namespace Orvane::Tessary::Dialogue {

class ClassicDialogueReader : public IClassicDialogueReader {
public:
    // Throws when the file does not decipher or is not a list of node names.
    std::vector<std::string> LoadSeenNodes(const std::filesystem::path& file) override;
};

class ClassicDataFolder : public ISaveFolder {
public:
    std::filesystem::path GetDataFilePath(const std::string& fileName) const override;
};

} // namespace Orvane::Tessary::Dialogue
