#include "platform/Engine/Layers.h"

#include "platform/Core/Console.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <optional>
#include <stdexcept>

namespace Platform::Engine {

namespace {

struct Settings {
    std::vector<std::string> objectLayers;
    std::vector<std::string> sortingLayers;
};

Settings BuiltIn() {
    return Settings{{"Default"}, {"Default"}};
}

Settings Parse(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot open " + file.string());
    nlohmann::json j =
        nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/false);
    auto names = [&](const char* key, size_t limit) {
        const auto& list = j.at(key);
        if (!list.is_array() || list.size() > limit)
            throw std::runtime_error(std::string(key) + " must be a list of at most " +
                                     std::to_string(limit) + " names");
        std::vector<std::string> out;
        for (const auto& n : list) {
            if (!n.is_string())
                throw std::runtime_error(std::string(key) + " holds a value that is not a name");
            out.push_back(n.get<std::string>());
        }
        return out;
    };
    Settings s{names("objectLayers", Layers::Count), names("sortingLayers", 1024)};
    if (std::find(s.sortingLayers.begin(), s.sortingLayers.end(), "Default") == s.sortingLayers.end())
        throw std::runtime_error("sortingLayers must include \"Default\"");
    return s;
}

std::optional<Settings>& Current() {
    static std::optional<Settings> settings;
    return settings;
}

const Settings& Get() {
    auto& s = Current();
    if (!s) {
        try {
            s = Parse(Layers::DefaultFile());
        } catch (const std::exception& e) {
            Core::Console::Error(std::string("Layer settings not read, using the built-in layers: ") +
                                 e.what());
            s = BuiltIn();
        }
    }
    return *s;
}

} // namespace

std::filesystem::path Layers::DefaultFile() {
    return std::filesystem::path(TESSARY_ASSETS_DIR) / "settings" / "Layers.json";
}

void Layers::Load(const std::filesystem::path& file) {
    Current() = Parse(file);
}

int Layers::NameToLayer(const std::string& name) {
    if (name.empty())
        return -1;
    const auto& layers = Get().objectLayers;
    auto it = std::find(layers.begin(), layers.end(), name);
    return it == layers.end() ? -1 : static_cast<int>(it - layers.begin());
}

std::string Layers::LayerToName(int layer) {
    const auto& layers = Get().objectLayers;
    if (layer < 0 || static_cast<size_t>(layer) >= layers.size())
        return {};
    return layers[static_cast<size_t>(layer)];
}

uint32_t Layers::GetMask(std::initializer_list<std::string> names) {
    uint32_t mask = 0;
    for (const auto& n : names)
        if (int l = NameToLayer(n); l >= 0)
            mask |= 1u << l;
    return mask;
}

const std::vector<std::string>& Layers::SortingLayerNames() {
    return Get().sortingLayers;
}

int Layers::SortingLayerOrder(const std::string& name) {
    const auto& layers = Get().sortingLayers;
    auto it = std::find(layers.begin(), layers.end(), name);
    if (it == layers.end())
        it = std::find(layers.begin(), layers.end(), "Default");
    return static_cast<int>(it - layers.begin());
}

} // namespace Platform::Engine
