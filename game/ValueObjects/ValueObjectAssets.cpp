#include "game/ValueObjects/ValueObjectAssets.h"

#include "platform/Core/JsonInput.h"
#include "platform/Files/Files.h"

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

std::shared_ptr<IntObject> ReadIntObject(const std::string& bytes) {
    const Json json = ReadValueObject(bytes);
    auto value = Platform::JsonInput::WholeNumberField<int32_t>(json, "defaultValue");
    if (!value)
        throw std::runtime_error("\"defaultValue\" is not a whole 32-bit number");
    if (!json.contains("minValue"))
        return std::make_shared<IntObject>(*value);
    auto min = Platform::JsonInput::WholeNumberField<int32_t>(json, "minValue");
    if (!min)
        throw std::runtime_error("\"minValue\" is not a whole 32-bit number");
    return std::make_shared<IntObject>(*value, true, *min);
}

std::shared_ptr<FloatObject> ReadFloatObject(const std::string& bytes) {
    const Json json = ReadValueObject(bytes);
    auto value = Platform::JsonInput::FloatNumber(json.at("defaultValue"));
    if (!value)
        throw std::runtime_error("\"defaultValue\" is not a finite number");
    return std::make_shared<FloatObject>(*value);
}

template <class T>
struct Kind;
template <>
struct Kind<IntObject> {
    static constexpr const char* Type = "IntObject";
    static std::shared_ptr<IntObject> Read(const std::string& bytes) { return ReadIntObject(bytes); }
};
template <>
struct Kind<FloatObject> {
    static constexpr const char* Type = "FloatObject";
    static std::shared_ptr<FloatObject> Read(const std::string& bytes) { return ReadFloatObject(bytes); }
};

template <class T>
void Register(Platform::Assets::Loader& loader) {
    loader.RegisterDataReader(
        Kind<T>::Type, [](const std::string& bytes, Platform::Assets::DataReadContext&) {
            auto asset = std::make_shared<ValueObjectAsset<T>>();
            asset->object = Kind<T>::Read(bytes);
            return std::shared_ptr<const Platform::Assets::DataObject>(std::move(asset));
        });
}

// The shipped objects by key, each with its reset.
struct SharedObject {
    std::shared_ptr<ValueObjectBase> object;
    std::function<void()> reset;
};

std::map<std::string, SharedObject, std::less<>>& SharedObjects() {
    static std::map<std::string, SharedObject, std::less<>> objects;
    return objects;
}

// Read straight from the shipped catalogue's file: no loader (and no frame driver) is needed.
template <class T>
std::shared_ptr<T> Shared(std::string_view key) {
    auto& objects = SharedObjects();
    if (auto it = objects.find(key); it != objects.end()) {
        if (auto object = std::dynamic_pointer_cast<T>(it->second.object))
            return object;
        throw Platform::Assets::AssetLoadError("The data asset '" + std::string(key) +
                                               "' is not of the type asked for");
    }
    static const Platform::Assets::Catalogue catalogue =
        Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder());
    const auto* entry = catalogue.Find(key);
    if (!entry || entry->Kind != Platform::Assets::AssetKind::Data || entry->Type != Kind<T>::Type)
        throw Platform::Assets::AssetLoadError("The data asset '" + std::string(key) + "' is not a " +
                                               Kind<T>::Type + " of the catalogue");
    const auto bytes = Platform::Files::ReadAllText(catalogue.PathOf(*entry));
    if (!bytes)
        throw Platform::Assets::AssetLoadError("The data asset '" + std::string(key) + "' cannot be read");
    std::shared_ptr<T> object;
    try {
        object = Kind<T>::Read(*bytes);
    } catch (const std::exception& e) {
        throw Platform::Assets::AssetLoadError("The data asset '" + std::string(key) + "' (" + Kind<T>::Type +
                                               "): " + e.what());
    }
    objects.emplace(std::string(key), SharedObject{object, [object] { object->ResetToDefault(); }});
    return object;
}

} // namespace

void RegisterValueObjectReaders(Platform::Assets::Loader& loader) {
    Register<IntObject>(loader);
    Register<FloatObject>(loader);
}

std::shared_ptr<IntObject> SharedIntObject(std::string_view key) {
    return Shared<IntObject>(key);
}

std::shared_ptr<FloatObject> SharedFloatObject(std::string_view key) {
    return Shared<FloatObject>(key);
}

void ResetSharedValueObjects() {
    for (const auto& [key, shared] : SharedObjects())
        shared.reset();
}

} // namespace Orvane::Tessary::ValueObjects
