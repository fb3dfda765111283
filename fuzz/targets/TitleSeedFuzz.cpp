// title_seed: "TitleSeed.json", the offline title's shared server data, as LocalFunctions reads it.
// Reading either gives the seed or refuses with an ordinary failure; a seed that reads installs on a
// fresh title without failing, and the title then holds every title data key of the seed.
#include "fuzz/FuzzTarget.h"

#include "game/Network/LocalFunctions/LocalFunctions.h"

#include <stdexcept>

namespace {
constexpr const char* Name = "title_seed";
namespace LocalFunctions = Orvane::Tessary::Network::LocalFunctions;
} // namespace

TESSARY_FUZZ_TARGET(TitleSeed) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<LocalFunctions::Seed> seed;
    try {
        seed = LocalFunctions::ReadSeed(text);
    } catch (const std::exception&) {
        return 0;
    }
    Platform::Backend::LocalTitle title;
    try {
        LocalFunctions::Install(title, *seed);
    } catch (const std::exception& e) {
        TessaryFuzz::Fail(Name, std::string("a seed that read does not install: ") + e.what());
    }
    if (auto it = seed->TitleWide.find("TitleData"); it != seed->TitleWide.end())
        for (auto& [key, value] : it->items())
            TessaryFuzz::Check(title.TitleDataValue(key) == value.get<std::string>(), Name,
                               "the title lacks the seed's title data " + key);
    return 0;
}
