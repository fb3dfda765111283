#pragma once
// Loader: the classic file table and the start-up corruption check of the classic files.
#include "game/SaveSystem/Classic/ILoader.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Orvane::Tessary::SaveSystem::Classic {

struct ClassicSaveFile {
    std::string Name;
    bool IsJson = false;
};

class Loader : public ILoader {
public:
    // Reads a save object's data file with the classic encryption context; supplied by the newer
    // layer's loader, which knows how each save object parses its text.
    using ClassicContextReader = std::function<void(Storage::ILocalData&)>;
    // The data folder as cached at start-up.
    using DataFolder = std::function<std::filesystem::path()>;

    Loader(DataFolder dataFolder, ClassicContextReader reader);

    void Load(Storage::ILocalData& localData) override;
    bool CheckClassicFilesForCorruption() override;

    // The fifteen classic files in use, in the order of the corruption check and of the upload.
    static const std::vector<ClassicSaveFile>& InUseClassicSaveFiles();
    // Classic files already migrated into versioned save objects, in this order.
    static const std::vector<std::string>& s_migratedClassicSaveFileNames();
    // The in-use names followed by the migrated ones: the names a restore treats as classic.
    static const std::vector<std::string>& AllClassicSaveFileNames();
    static bool IsClassicSaveFileName(const std::string& name);

    // True when the file at the path is damaged by the check's rule: something stands there that is not
    // a plain file (Files::Inspect), or it does not decrypt, decrypts to empty text, or (for a JSON
    // file) is not JSON. A missing file is not damaged.
    std::string DamagedFileFound() const override { return damagedFileFound_; }
    static bool IsFileDamaged(const std::filesystem::path& path, bool isJson);
    // Moves every in-use classic file of the folder that is damaged by that rule aside, beside itself
    // (Platform::Files::MoveAside), so nothing writes over it; returns the names moved. Never throws: a
    // file that cannot be moved is logged and left.
    static std::vector<std::string> SetAsideDamagedFiles(const std::filesystem::path& folder);
    // The in-use classic file whose set-aside copy in the folder is the newest; empty when none.
    static std::string LastSetAsideFile(const std::filesystem::path& folder);
    // True when the account record at `path` holds `AreSaveFilesCorrupted` true.
    static bool AccountRemembersDamage(const std::filesystem::path& path);
    static constexpr const char* AccountFileName = "AccountInfo.dat";

private:
    DataFolder dataFolder_;
    ClassicContextReader reader_;
    std::string damagedFileFound_;
};

} // namespace Orvane::Tessary::SaveSystem::Classic
