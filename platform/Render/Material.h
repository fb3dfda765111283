#pragma once
// MaterialParameters: a renderer's own copy of its material's parameters. A float that was never set
// reads the material's start value from the media catalogue ("_FadeAmount", "_Level"), else 0.

#include "platform/Core/Color.h"

#include <map>
#include <optional>
#include <string>

namespace Platform::Render {

class MaterialParameters {
public:
    MaterialParameters() = default;
    explicit MaterialParameters(std::string materialKey) : key_(std::move(materialKey)) {}

    const std::string& Key() const { return key_; }
    // Another material: what was set on this instance is forgotten.
    void SetKey(std::string materialKey);

    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    // Set on this instance or listed for the material.
    bool HasFloat(const std::string& name) const;

    std::optional<Core::Color> GetColor(const std::string& name) const;
    void SetColor(const std::string& name, Core::Color colour) { colours_[name] = colour; }

private:
    std::string key_;
    std::map<std::string, float> floats_;
    std::map<std::string, Core::Color> colours_;
};

} // namespace Platform::Render
