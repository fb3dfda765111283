/*
 * Turns the JSON text of the woodlands sections into a shared list and offers that list to a
 * container. Shipped reads the file and hands its text to Parse. Parse throws on the first fault
 * and returns no partial list, while Shipped turns such a throw into a log line and an empty list,
 * so its caller gets a usable object either way.
 */
#include "game/RewardService/ExplorationSections.h"

#include "game/Util/Log.h"
#include "platform/Core/JsonInput.h"
#include "platform/DI/Container.h"
#include "platform/Files/Files.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace Orvane::Tessary::Woodlands {

std::shared_ptr<ExplorationSections> ExplorationSections::Parse(std::string_view text) {
    nlohmann::json json;
    try {
        json = Platform::JsonInput::Parse(text, 8);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("the sections are not JSON: ") + e.what());
    }
    // The order matters: looking up a string key on a JSON value that is neither object nor null
    // throws the library's own error, not this message.
    if (!json.is_object() || !json.contains("sections") || !json["sections"].is_array())
        throw std::runtime_error("the sections file is no object with a \"sections\" array");
    if (json["sections"].size() > 100)
        throw std::runtime_error("the sections file lists more than 100 sections");
    std::vector<Section> sections;
    for (const auto& entry : json["sections"]) {
        if (!entry.is_object())
            throw std::runtime_error("a section is not an object");
        auto id = Platform::JsonInput::WholeNumberField<int32_t>(entry, "sectionId");
        // Tests that a number was found, not its value, so an id of 0 is accepted.
        if (!id)
            throw std::runtime_error("a section's \"sectionId\" is not a whole number");
        Section section;
        section.sectionId = *id;
        // Checked ahead of the value() calls below, which throw the library's type error on a
        // non-string. A missing key passes: {"sectionId": 3} gives section 3 an empty title and
        // image key, but a null title is refused.
        for (const char* key : {"title", "image"}) {
            auto it = entry.find(key);
            if (it != entry.end() && !it->is_string())
                throw std::runtime_error(std::string("a section's \"") + key + "\" is not text");
        }
        section.title = entry.value("title", std::string());
        section.image.RuntimeKey = entry.value("image", std::string());
        section.image.Kind = Platform::Assets::AssetKind::Sprite;
        sections.push_back(std::move(section));
    }
    return std::make_shared<ExplorationSections>(std::move(sections));
}

std::shared_ptr<ExplorationSections> ExplorationSections::Shipped() {
    const auto file = std::filesystem::path(TESSARY_ASSETS_DIR) / "woodlands" / "Sections.json";
    try {
        auto text = Platform::Files::ReadAllText(file);
        if (!text)
            throw std::runtime_error("it cannot be read");
        return Parse(*text);
    } catch (const std::exception& e) {
        Log::Error("The woodlands' sections " + file.string() + " do not read: " + e.what());
        return std::make_shared<ExplorationSections>();
    }
}

void ExplorationSections::InstallBindings(Platform::DI::Container& container) {
    // shared_from_this needs an owning shared_ptr, which Parse and Shipped both provide; an
    // instance on the stack would throw here.
    container.Bind<ExplorationSections>().FromInstance(shared_from_this());
}

} // namespace Orvane::Tessary::Woodlands
