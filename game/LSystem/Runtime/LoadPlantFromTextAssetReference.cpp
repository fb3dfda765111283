/*
 * Loads a plant's text asset when the component starts, parses it and passes the plant to the
 * displayer on the same object. Start requests the load and Loaded finishes it, by showing the
 * plant or by logging why it could not. The load handle is kept as a member, so that it can be
 * released after use or when the component is destroyed. ReadPlant does the parsing alone and
 * needs no component.
 */
#include "game/LSystem/Runtime/LoadPlantFromTextAssetReference.h"

#include "game/LSystem/IPlantSaveFile.h"
#include "game/LSystem/LSystemPlant.h"
#include "game/LSystem/LSystemPlantJson.h"
#include "game/LSystem/Runtime/LSystemPlantDisplayer.h"
#include "game/SaveSystem/Classic/ClassicJson.h"
#include "game/Util/Log.h"
#include "platform/Engine/GameObject.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <exception>

namespace Orvane::Tessary::Runtime::LSystem {

namespace {

// Where a plant that lives in memory only "writes" itself: nowhere.
class InMemoryPlant final : public IPlantSaveFile {
public:
    void SaveLSystemPlant(const ::LSystemPlant&) override {}
};

} // namespace

void LoadPlantFromTextAssetReference::InjectDependencies(
    Platform::DI::Optional<Platform::Assets::Loader> loader,
    Platform::DI::Optional<Platform::Core::IClock> clock) {
    loader_ = loader;
    clock_ = clock.Ptr();
}

std::shared_ptr<::LSystemPlant>
LoadPlantFromTextAssetReference::ReadPlant(const std::string& text,
                                           std::shared_ptr<const Platform::Core::IClock> clock) {
    std::shared_ptr<::LSystemPlant> plant =
        LSystemPlantJson::FromJson(SaveSystem::Classic::ClassicJson::Parse(text));
    // The JSON carries no services, so the clock and the save target are attached after parsing.
    // The save target discards whatever it is given.
    plant->SetServices({std::move(clock), std::make_shared<InMemoryPlant>()});
    return plant;
}

void LoadPlantFromTextAssetReference::Start() {
    if (!loader_) {
        Failed("no asset loader");
        return;
    }
    load_ = loader_->LoadAssetAsync(textAsset);
    // The callback holds a Ref and not a bare pointer, since the component may be destroyed before
    // the load completes.
    Platform::Engine::Ref<LoadPlantFromTextAssetReference> self = this;
    load_.OnCompleted([self] {
        if (auto* component = self.Get())
            component->Loaded();
    });
}

void LoadPlantFromTextAssetReference::OnDestroy() {
    load_.Release();
}

void LoadPlantFromTextAssetReference::Loaded() {
    const auto asset = load_.Result();
    if (!asset) {
        std::string reason = "the load failed";
        if (auto error = load_.Error()) {
            try {
                // An exception_ptr cannot be read directly; rethrowing it is the way to get at its
                // message.
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                reason = e.what();
            }
        }
        load_.Release();
        Failed(reason);
        return;
    }
    std::shared_ptr<::LSystemPlant> plant;
    try {
        // Bad text makes parsing throw. It is caught here so that it ends as a logged failure and
        // does not escape into the load's callback.
        plant = ReadPlant(asset->Text(), clock_);
    } catch (const std::exception& e) {
        load_.Release();
        Failed(e.what());
        return;
    }
    // The plant has been built by now and the text is no longer needed, so the asset is released
    // before the drawing starts.
    load_.Release();
    if (auto* displayer = GetComponent<LSystemPlantDisplayer>())
        displayer->ShowPlant(std::move(plant));
    else
        Log::Error("The plant loaded from " + textAsset.RuntimeKey + " has no displayer to show it");
}

void LoadPlantFromTextAssetReference::Failed(const std::string& reason) {
    Log::Error(fmt::format(fmt::runtime(LoadError), textAsset.RuntimeKey));
    // The reason goes on a second, indented line below the error that names the asset.
    Platform::Core::Console::Log("  " + reason);
}

} // namespace Orvane::Tessary::Runtime::LSystem
