#pragma once
// What the dialogue save data and variable store need of the save layers, until those layers land:
//   SaveObjectBase           dirty flag, file key and version of a versioned save object
//   IMigratesFromClassicData the classic migration of a save object
//   ISaveFolder              full path of a file in the save folder
//   IClassicDialogueReader   reads the classic "DialogueSaveData.dat" (a list of seen node names)
//   ILocalLoadReady          runs a callback once the save system's local load is done (or now)

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Orvane::Tessary::Dialogue {

class SaveObjectBase {
public:
    virtual ~SaveObjectBase() = default;
    virtual std::string FileKey() const = 0;
    virtual int Version() const = 0;
    virtual nlohmann::json ToJson() const = 0;
    virtual void FromJson(const nlohmann::json& json) = 0;

    bool IsDirty() const { return dirty_; }
    void ClearDirty() { dirty_ = false; }
    // Queues the object for the next background save.
    void MarkDirty() {
        dirty_ = true;
        ++dirtyMarks_;
    }
    // How often MarkDirty was called (for tests and diagnostics).
    int DirtyMarks() const { return dirtyMarks_; }

private:
    bool dirty_ = false;
    int dirtyMarks_ = 0;
};

class IMigratesFromClassicData {
public:
    virtual ~IMigratesFromClassicData() = default;
    virtual bool DoesClassicDataExist() const = 0;
    virtual void MigrateFromClassicData() = 0;
    virtual void CleanUpPostMigration() = 0;
};

class ISaveFolder {
public:
    virtual ~ISaveFolder() = default;
    virtual std::filesystem::path GetDataFilePath(const std::string& fileName) const = 0;
};

class IClassicDialogueReader {
public:
    virtual ~IClassicDialogueReader() = default;
    // The seen node names of a classic dialogue file. Throws when the file cannot be read.
    virtual std::vector<std::string> LoadSeenNodes(const std::filesystem::path& file) = 0;
};

class ILocalLoadReady {
public:
    virtual ~ILocalLoadReady() = default;
    virtual void OnLocalLoadReadyOrNow(std::function<void()> callback) = 0;
};

} // namespace Orvane::Tessary::Dialogue
