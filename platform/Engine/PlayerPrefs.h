#pragma once
// PlayerPrefs: small named settings (integers, floats, strings) kept in "PlayerPrefs.json" in the data
// folder. Every change writes the whole file at once (temporary file, then rename), so a crash never
// leaves a torn file. A file that cannot be read or parsed starts empty and is logged; the first write
// moves it aside ("PlayerPrefs.json.unreadable", Files::MoveAside) rather than writing over it.

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <string>

namespace Platform::Engine {

class PlayerPrefs {
public:
    explicit PlayerPrefs(std::filesystem::path file);
    ~PlayerPrefs();
    PlayerPrefs(const PlayerPrefs&) = delete;
    PlayerPrefs& operator=(const PlayerPrefs&) = delete;

    static constexpr const char* FileName = "PlayerPrefs.json";

    bool HasKey(const std::string& key) const;
    // A value of another kind under the key reads as the default.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the file (the setters already do).
    void Save();

    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    std::unique_ptr<nlohmann::json> values_; // an object
    bool unreadable_ = false;                // something is at file_ that was not read
};

} // namespace Platform::Engine
