/*
 * Loads the list of storylines the game knows and binds the story beat save object and manager
 * into the container. The static Shipped reads the asset file and passes its text to
 * ReadStorylineReferences, which turns it into references or throws. The list an Installer is
 * constructed with is handed to the Manager when the bindings are installed.
 */
#include "game/StoryBeats/Installer.h"

#include "game/Analytics/IService.h"
#include "game/Config/IContainer.h"
#include "game/Dialogue/IDialogueManager.h"
#include "game/SaveSystem/ISaveSystemData.h"
#include "game/StoryBeats/Manager.h"
#include "game/StoryBeats/SaveDataV1.h"
#include "game/Telemetry/IBackend.h"
#include "platform/Core/JsonInput.h"
#include "platform/DI/Container.h"
#include "platform/Files/Files.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Orvane::Tessary::StoryBeats {

std::vector<StorylineReference> ReadStorylineReferences(const std::string& text) {
    nlohmann::json json;
    try {
        json = Platform::JsonInput::Parse(text);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("the storyline references are not JSON: ") + e.what());
    }
    // For a value that is not an object, list is just a filler: the is_object test comes first
    // below and ends the condition before list is used.
    auto list = json.is_object() ? json.find("storylines") : json.end();
    if (!json.is_object() || list == json.end() || !list->is_array())
        throw std::runtime_error("the storyline references are not an object with a \"storylines\" list");
    std::vector<StorylineReference> storylines;
    for (const auto& entry : *list) {
        auto name = entry.is_object() ? entry.find("internalName") : entry.end();
        if (!entry.is_object() || name == entry.end() || !name->is_string() ||
            name->get<std::string>().empty())
            throw std::runtime_error("a storyline reference has no \"internalName\"");
        // Order and repeats are kept as they stand in the file; the Manager logs a repeated name
        // and uses its first entry.
        storylines.push_back(StorylineReference{name->get<std::string>()});
    }
    return storylines;
}

std::vector<StorylineReference> Installer::Shipped() {
    const auto file = std::filesystem::path(TESSARY_ASSETS_DIR) / "story" / "Storylines.json";
    auto text = Platform::Files::ReadAllText(file);
    if (!text)
        throw std::runtime_error("cannot read " + file.string());
    try {
        return ReadStorylineReferences(*text);
    } catch (const std::exception& e) {
        // Adds the path, since the reader sees just the text and its message cannot tell which
        // file was at fault.
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

void Installer::InstallBindings(Platform::DI::Container& container) {
    container.Bind<SaveDataV1, ISaveData, SaveSystem::ISaveSystemData, SaveSystem::Storage::ISyncedData>()
        .To<SaveDataV1>();
    container.Bind<Manager, IManager>().To<Manager>().WithArguments(storylines_);
}

} // namespace Orvane::Tessary::StoryBeats
