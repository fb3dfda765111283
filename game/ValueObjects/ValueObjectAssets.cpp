#include "game/ValueObjects/ValueObjectAssets.h"

#include "platform/Core/JsonInput.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>

namespace Orvane::Tessary::ValueObjects {

namespace {

using Json = nlohmann::json;

// A value object's file is one flat object.
constexpr int ValueObjectDepth = 2;

Json ReadValueObject(const std::string& bytes) {
    Json json = Platform::JsonInput::Parse(bytes, ValueObjectDepth);
    if (!json.is_object() || !json.contains("defaultValue"))
        throw std::runtime_error("\"defaultValue\" is missing");
    return json;
}

Platform::Assets::Loader& SharedLoader() {
    static const auto loader = [] {
        auto l = std::make_unique<Platform::Assets::Loader>(
            Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder()));
        RegisterValueObjectReaders(*l);
        return l;
    }();
    return *loader;
}

std::map<std::string, std::function<void()>, std::less<>>& SharedResets() {
    static std::map<std::string, std::function<void()>, std::less<>> resets;
    return resets;
}

template <class T>
std::shared_ptr<T> Shared(std::string_view key) {
    auto object = SharedLoader().ReadDataNow<ValueObjectAsset<T>>(key)->object;
    SharedResets().try_emplace(std::string(key), [object] { object->ResetToDefault(); });
    return object;
}

} // namespace

void RegisterValueObjectReaders(Platform::Assets::Loader& loader) {
    loader.RegisterDataReader("IntObject", [](const std::string& bytes, Platform::Assets::DataReadContext&) {
        const Json json = ReadValueObject(bytes);
        auto value = Platform::JsonInput::WholeNumberField<int32_t>(json, "defaultValue");
        if (!value)
            throw std::runtime_error("\"defaultValue\" is not a whole 32-bit number");
        auto asset = std::make_shared<ValueObjectAsset<IntObject>>();
        if (json.contains("minValue")) {
            auto min = Platform::JsonInput::WholeNumberField<int32_t>(json, "minValue");
            if (!min)
                throw std::runtime_error("\"minValue\" is not a whole 32-bit number");
            asset->object = std::make_shared<IntObject>(*value, true, *min);
        } else {
            asset->object = std::make_shared<IntObject>(*value);
        }
        return std::shared_ptr<const Platform::Assets::DataObject>(std::move(asset));
    });
    loader.RegisterDataReader(
        "FloatObject", [](const std::string& bytes, Platform::Assets::DataReadContext&) {
            const Json json = ReadValueObject(bytes);
            auto value = Platform::JsonInput::FloatNumber(json.at("defaultValue"));
            if (!value)
                throw std::runtime_error("\"defaultValue\" is not a finite number");
            auto asset = std::make_shared<ValueObjectAsset<FloatObject>>();
            asset->object = std::make_shared<FloatObject>(*value);
            return std::shared_ptr<const Platform::Assets::DataObject>(std::move(asset));
        });
}

std::shared_ptr<IntObject> SharedIntObject(std::string_view key) {
    return Shared<IntObject>(key);
}

std::shared_ptr<FloatObject> SharedFloatObject(std::string_view key) {
    return Shared<FloatObject>(key);
}

void ResetSharedValueObjects() {
    for (const auto& [key, reset] : SharedResets())
        reset();
}

} // namespace Orvane::Tessary::ValueObjects
