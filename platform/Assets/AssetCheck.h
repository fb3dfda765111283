#pragma once
// AssetCheck: whether the shipped content has a picture for everything it names.
//
//   - every sprite key ("Sprites/...") and skeleton key ("Skeletons/...") written as a string in the
//     source and content files given exists in the asset catalogue or the skeleton table (a key that
//     ends in "/" or "_" is the start of one that code completes, and is left alone)
//   - every sprite of the catalogue has a picture: a file that reads as a PNG or an emoji the emoji
//     font has
//   - every skeleton of the table has a picture, likewise
//
// Each problem names its file (relative to the folder it was found under), its line where it has
// one, and the key. `scripts/check-assets` runs it over the shipped game.

#include <filesystem>
#include <string>
#include <vector>

namespace Platform::Assets {

struct AssetProblem {
    std::string file;
    int line = 0; // 0: the file as a whole
    std::string key;
    std::string what;

    std::string ToString() const;
};

struct AssetCheckInput {
    std::filesystem::path assets; // holds catalogue.json and skeletons/skeletons.json
    // Folders whose .cpp, .h and .json files are searched for keys (test sources are skipped).
    std::vector<std::filesystem::path> sources;
};

std::vector<AssetProblem> CheckAssets(const AssetCheckInput& input);

} // namespace Platform::Assets
