// plant_file: the current plant's record ("PlantSave.dat" below its cipher) and what the game does with
// it after loading: the thirst check against the clock and growth by the plant's own species rules.
// The first byte says how many generations to grow (0 to 3). A record either reads or is refused with
// an error; the grown plant saves, and its saved text reads back to the same record.
#include "fuzz/FuzzTarget.h"

#include "game/LSystem/LSystemPlant.h"
#include "game/LSystem/LSystemPlantJson.h"
#include "game/LSystem/PlantSpeciesData.h"
#include "game/SaveSystem/Classic/ClassicJson.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Random.h"

#include <map>
#include <stdexcept>

namespace {

constexpr const char* Name = "plant_file";
using Orvane::Tessary::SaveSystem::Classic::ClassicJson::Parse;
using Orvane::Tessary::SaveSystem::Classic::ClassicJson::Print;

const PlantSpecies& Species(PlantType type) {
    static std::map<PlantType, PlantSpecies> loaded;
    auto it = loaded.find(type);
    if (it == loaded.end())
        it = loaded.emplace(type, PlantSpeciesData::Load(type)).first;
    return it->second;
}

} // namespace

TESSARY_FUZZ_TARGET(PlantFile) {
    TessaryFuzz::Input in(data, size);
    const int generations = in.Byte() % 4;
    std::unique_ptr<LSystemPlant> plant;
    try {
        plant = LSystemPlantJson::FromJson(Parse(in.RestText()));
    } catch (const std::exception&) {
        return 0;
    }

    const PlantSpecies& species = Species(plant->TypeOfPlant);
    plant->SetPlantConfigAndRuleData(species.Config, species.Rules);
    auto clock = std::make_shared<Platform::Core::ManualClock>();
    plant->SetServices({clock, nullptr});
    Platform::Core::Random::InitState(7);
    plant->CheckPlantStatus();
    for (int i = 0; i < generations; ++i)
        plant->ForceGrowPlant();

    std::string text;
    try {
        text = Print(LSystemPlantJson::ToJson(*plant));
    } catch (const std::exception& e) {
        TessaryFuzz::Fail(Name, std::string("a plant that loaded and grew cannot be saved: ") + e.what());
    }
    std::unique_ptr<LSystemPlant> again;
    try {
        again = LSystemPlantJson::FromJson(Parse(text));
    } catch (const std::exception& e) {
        TessaryFuzz::Fail(Name, "a saved plant does not load: " + text + ": " + e.what());
    }
    const std::string second = Print(LSystemPlantJson::ToJson(*again));
    TessaryFuzz::Check(second == text, Name, "a saved plant loads different: " + text + " / " + second);
    return 0;
}
