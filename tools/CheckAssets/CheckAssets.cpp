// tessary_check_assets ASSETS [SOURCE_FOLDER...]: prints each key without a picture (see
// platform/Assets/AssetCheck.h) and exits 1 when there is any, 2 on a usage error.
#include "platform/Assets/AssetCheck.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: " << argv[0] << " ASSETS_FOLDER [SOURCE_FOLDER...]\n";
        return 2;
    }
    Platform::Assets::AssetCheckInput input{argv[1], {}};
    for (int i = 2; i < argc; ++i)
        input.sources.emplace_back(argv[i]);
    auto problems = Platform::Assets::CheckAssets(input);
    for (const auto& p : problems)
        std::cout << p.ToString() << "\n";
    if (!problems.empty()) {
        std::cout << problems.size() << " asset problem" << (problems.size() == 1 ? "" : "s") << "\n";
        return 1;
    }
    std::cout << "Every shipped key has its picture\n";
    return 0;
}
