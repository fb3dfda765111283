#pragma once
// The classic side of the dialogue data's migration:
//   IClassicDialogueReader  reads the seen node names of a classic dialogue file
//   ClassicDialogueReader   the classic reader of "DialogueSaveData.dat" (classic cipher over a JSON
//                           array of node names)

#include <filesystem>
#include <string>
#include <vector>

namespace Orvane::Tessary::Dialogue {

class IClassicDialogueReader {
public:
    virtual ~IClassicDialogueReader() = default;
    // Throws when the file is missing, does not decipher or is not a list of node names.
    virtual std::vector<std::string> LoadSeenNodes(const std::filesystem::path& file) = 0;
};

class ClassicDialogueReader : public IClassicDialogueReader {
public:
    std::vector<std::string> LoadSeenNodes(const std::filesystem::path& file) override;
};

} // namespace Orvane::Tessary::Dialogue
