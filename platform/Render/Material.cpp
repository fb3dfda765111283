/*
 * Looks a material's parameters up by name: a float set on the instance wins over the catalogue's
 * value for the current key, while a colour has no such fallback.
 */
#include "platform/Render/Material.h"

#include "platform/Media/MediaCatalogue.h"

namespace Platform::Render {

void MaterialParameters::SetKey(std::string materialKey) {
    key_ = std::move(materialKey);
    // Old values left here would hide the new material's start values in GetFloat.
    floats_.clear();
    colours_.clear();
}

float MaterialParameters::GetFloat(const std::string& name) const {
    if (auto it = floats_.find(name); it != floats_.end())
        return it->second;
    return Media::MediaCatalogue::Default().MaterialFloat(key_, name).value_or(0.0f);
}

bool MaterialParameters::HasFloat(const std::string& name) const {
    return floats_.contains(name) || Media::MediaCatalogue::Default().MaterialFloat(key_, name).has_value();
}

std::optional<Core::Color> MaterialParameters::GetColor(const std::string& name) const {
    if (auto it = colours_.find(name); it != colours_.end())
        return it->second;
    return std::nullopt;
}

} // namespace Platform::Render
