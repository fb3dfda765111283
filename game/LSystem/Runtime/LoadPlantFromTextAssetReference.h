#pragma once
// LoadPlantFromTextAssetReference: beside a runtime plant displayer, loads a plant from a text asset
// when it starts and shows it. The text is the plain (unencrypted) layout of "PlantSave.dat"; the plant
// read from it lives in memory only: it keeps the device clock for its growth and never writes a file.
// A load that fails, or a text that is no plant, is logged as LoadError and leaves no plant shown.

#include "platform/Assets/Loader.h"
#include "platform/Core/Clock.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"

#include <memory>
#include <string>

class LSystemPlant;

namespace Orvane::Tessary::Runtime::LSystem {

class LoadPlantFromTextAssetReference final : public Platform::Engine::Component {
public:
    static constexpr const char* LoadError = "Couldn't correctly load file: {0}";

    Platform::Assets::AssetReference textAsset;

    void InjectDependencies(Platform::DI::Optional<Platform::Assets::Loader> loader,
                            Platform::DI::Optional<Platform::Core::IClock> clock);

    // The plant of a text in the plain "PlantSave.dat" layout, growing in memory only on the clock.
    // Throws (nlohmann::json exceptions, std::runtime_error) for a text that is no plant.
    static std::shared_ptr<::LSystemPlant> ReadPlant(const std::string& text,
                                                     std::shared_ptr<const Platform::Core::IClock> clock);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Loaded();
    void Failed(const std::string& reason);

    std::shared_ptr<Platform::Assets::Loader> loader_;
    std::shared_ptr<const Platform::Core::IClock> clock_;
    Platform::Assets::Handle load_;
};

} // namespace Orvane::Tessary::Runtime::LSystem
