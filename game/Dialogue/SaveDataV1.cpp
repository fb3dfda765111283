#include "game/Dialogue/SaveDataV1.h"

#include "game/Dialogue/Errors.h"
#include "game/SaveSystem/Constants.h"
#include "platform/Core/JsonInput.h"
#include "platform/Files/Files.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <stdexcept>

namespace Orvane::Tessary::Dialogue {

namespace {

// A float as the double that prints the same way (0.1f is kept as 0.1, not 0.100000001490116).
nlohmann::json FloatJson(float value) {
    if (!std::isfinite(value))
        return nlohmann::json(static_cast<double>(value));
    return nlohmann::json(std::stod(fmt::format("{}", value)));
}

const char* KindOf(const nlohmann::json& value) {
    if (value.is_boolean())
        return "bool";
    if (value.is_string())
        return "text";
    if (value.is_number())
        return "number";
    return "value of another kind";
}

[[noreturn]] void WrongType(const std::string& name, const nlohmann::json& stored, const char* wanted) {
    throw InvalidCastException("Saved dialogue variable " + name + " holds a " + KindOf(stored) + ", not a " +
                               wanted);
}

} // namespace

SaveDataV1::SaveDataV1(std::shared_ptr<IClassicDialogueReader> classicLoader)
    : classicLoader_(classicLoader ? std::move(classicLoader) : std::make_shared<ClassicDialogueReader>()) {}

bool Approximately(float a, float b) {
    float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                               std::numeric_limits<float>::denorm_min() * 8.0f);
    return std::fabs(b - a) < tolerance;
}

nlohmann::ordered_json SaveDataV1::ToJson() const {
    nlohmann::ordered_json variables = nlohmann::ordered_json::object();
    for (const auto& [name, value] : saveVariables_) {
        if (value.is_boolean())
            variables[name] = value.get<bool>();
        else if (value.is_string())
            variables[name] = value.get<std::string>();
        else if (value.is_number())
            variables[name] = value.get<double>();
        else
            variables[name] = nlohmann::ordered_json::parse(value.dump()); // kept as found
    }
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["saveVariables"] = std::move(variables);
    json["seenNodes"] = seenNodes_;
    return json;
}

void SaveDataV1::FillFromJson(const nlohmann::json& json) {
    if (!json.is_object())
        return;
    if (auto it = json.find("saveVariables"); it != json.end() && it->is_object()) {
        saveVariables_.clear();
        for (const auto& [name, value] : it->items()) {
            if (value.is_number_integer())
                saveVariables_[name] = static_cast<double>(value.get<int64_t>());
            else if (value.is_number_unsigned())
                saveVariables_[name] = static_cast<double>(value.get<uint64_t>());
            else
                saveVariables_[name] = value;
        }
    }
    if (auto it = json.find("seenNodes"); it != json.end() && it->is_array()) {
        seenNodes_.clear();
        for (const auto& node : *it)
            if (node.is_string() && !WasNodeSeen(node.get<std::string>()))
                seenNodes_.push_back(node.get<std::string>());
    }
}

void SaveDataV1::CloneTo(SaveDataV1& destination) const {
    destination.saveVariables_.clear();
    for (const auto& [name, value] : saveVariables_)
        destination.saveVariables_[name] = value;
    destination.seenNodes_.clear();
    destination.seenNodes_ = seenNodes_;
}

void SaveDataV1::UpdateExact(const std::string& name, nlohmann::json value) {
    auto it = saveVariables_.find(name);
    if (it != saveVariables_.end()) {
        if (it->second.type() != value.type())
            WrongType(name, it->second, KindOf(value));
        if (it->second == value)
            return;
        it->second = std::move(value);
    } else {
        saveVariables_.emplace(name, std::move(value));
    }
    MarkDirty();
}

void SaveDataV1::UpdateVariable(const std::string& name, bool value) {
    UpdateExact(name, value);
}

void SaveDataV1::UpdateVariable(const std::string& name, const std::string& value) {
    UpdateExact(name, value);
}

void SaveDataV1::UpdateVariable(const std::string& name, float value) {
    auto it = saveVariables_.find(name);
    if (it != saveVariables_.end()) {
        // A text or bool is never read as a number: the same rule as for the other types.
        if (!it->second.is_number())
            WrongType(name, it->second, "number");
        // A stored number beyond the float range (from a damaged file) is simply replaced.
        auto stored = Platform::JsonInput::FloatNumber(it->second);
        if (stored && Approximately(*stored, value))
            return;
        it->second = FloatJson(value);
    } else {
        saveVariables_.emplace(name, FloatJson(value));
    }
    MarkDirty();
}

void SaveDataV1::MarkNodeSeen(const std::string& nodeName) {
    if (WasNodeSeen(nodeName))
        return;
    seenNodes_.push_back(nodeName);
    MarkDirty();
}

bool SaveDataV1::WasNodeSeen(const std::string& nodeName) const {
    return std::find(seenNodes_.begin(), seenNodes_.end(), nodeName) != seenNodes_.end();
}

std::filesystem::path SaveDataV1::ClassicPath() {
    return SaveSystem::Constants::PersistentDataPath() / kClassicFileName;
}

bool SaveDataV1::DoesClassicDataExist() {
    return Platform::Files::Exists(ClassicPath());
}

void SaveDataV1::MigrateFromClassicData() {
    if (!classicLoader_)
        throw std::logic_error("DialogueData has no classic loader for the migration");
    std::vector<std::string> nodes = classicLoader_->LoadSeenNodes(ClassicPath());
    seenNodes_.clear();
    for (auto& node : nodes)
        if (!WasNodeSeen(node))
            seenNodes_.push_back(std::move(node));
    MarkDirty();
}

void SaveDataV1::CleanUpPostMigration() {
    auto path = ClassicPath();
    if (Platform::Files::Exists(path))
        Platform::Files::Delete(path);
}

} // namespace Orvane::Tessary::Dialogue
