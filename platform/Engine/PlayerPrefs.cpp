/*
 * Holds the settings as one JSON object in memory, read once by the constructor. Getters answer
 * from memory alone, while setters change it and then have Save write the whole object. A file
 * that is present but unusable leaves the object empty and sets unreadable_, which the next Save
 * acts on before it writes.
 */
#include "platform/Engine/PlayerPrefs.h"

#include "platform/Core/Console.h"
#include "platform/Core/JsonInput.h"
#include "platform/Files/Files.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <utility>

namespace Platform::Engine {

PlayerPrefs::PlayerPrefs(std::filesystem::path file)
    : file_(std::move(file)), values_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present and goes on to
    // the read. Only a path with nothing at it starts empty without a warning.
    if (std::filesystem::symlink_status(file_, ec).type() == std::filesystem::file_type::not_found)
        return;
    auto text = Files::ReadAllText(file_);
    if (!text) {
        Core::Console::Warning("PlayerPrefs: cannot read " + file_.string() + "; starting empty");
        unreadable_ = true;
        return;
    }
    try {
        // Parsed into a local first, so a throw leaves values_ the empty object it was.
        auto parsed = JsonInput::Parse(*text);
        if (parsed.is_object())
            *values_ = std::move(parsed);
        else {
            Core::Console::Warning("PlayerPrefs: " + file_.string() + " is not an object; starting empty");
            unreadable_ = true;
        }
    } catch (const std::exception& e) {
        Core::Console::Warning("PlayerPrefs: cannot read " + file_.string() + " (" + e.what() +
                               "); starting empty");
        unreadable_ = true;
    }
}

// Defined here because the header only forward-declares the json type, which unique_ptr needs
// complete to delete.
PlayerPrefs::~PlayerPrefs() = default;

bool PlayerPrefs::HasKey(const std::string& key) const {
    return values_->contains(key);
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_->find(key);
    // The stored kind must match: 3.0 is a float in JSON and gives the default here, just as a
    // stored 3 does in GetFloat.
    if (it == values_->end() || !it->is_number_integer())
        return defaultValue;
    return JsonInput::WholeNumber<int>(*it).value_or(defaultValue);
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values_->find(key);
    if (it == values_->end() || !it->is_number_float())
        return defaultValue;
    return JsonInput::FloatNumber(*it).value_or(defaultValue);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_->find(key);
    return it != values_->end() && it->is_string() ? it->get<std::string>() : defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    (*values_)[key] = value;
    Save();
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    (*values_)[key] = static_cast<double>(value);
    Save();
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    (*values_)[key] = value;
    Save();
}

// Removing an absent key changes nothing, so no write follows.
void PlayerPrefs::DeleteKey(const std::string& key) {
    if (values_->erase(key) > 0)
        Save();
}

void PlayerPrefs::DeleteAll() {
    *values_ = nlohmann::json::object();
    Save();
}

void PlayerPrefs::Save() {
    std::error_code ec;
    if (file_.has_parent_path())
        std::filesystem::create_directories(file_.parent_path(), ec);
    // What could not be read is kept aside, never written over; a failure to move it stops the write.
    if (unreadable_) {
        // The flag is cleared only after the move, so a move that throws leaves it set for the
        // next Save.
        const auto aside = Files::MoveAside(file_);
        Core::Console::Warning("PlayerPrefs: the unreadable " + file_.string() + " was moved to " +
                               aside.string());
        unreadable_ = false;
    }
    Files::WriteAllText(file_, values_->dump(2));
}

} // namespace Platform::Engine
