#include "game/SaveSystem/Classic/Loader.h"

#include "game/SaveSystem/Classic/ClassicCipher.h"
#include "game/SaveSystem/Classic/ClassicJson.h"
#include "game/SaveSystem/Classic/DamagedClassicFiles.h"
#include "platform/Files/Files.h"

#include <algorithm>
#include <stdexcept>

namespace Orvane::Tessary::SaveSystem::Classic {

Loader::Loader(DataFolder dataFolder, ClassicContextReader reader)
    : dataFolder_(std::move(dataFolder)), reader_(std::move(reader)) {}

void Loader::Load(Storage::ILocalData& localData) {
    if (!reader_)
        throw std::logic_error("Classic loader has no reader for save objects");
    reader_(localData);
}

const std::vector<ClassicSaveFile>& Loader::InUseClassicSaveFiles() {
    static const std::vector<ClassicSaveFile> files = {
        {"GameStateNew.dat", true},
        {"AccountInfo.dat", true},
        {"PlantSave.dat", true},
        {"Inventory.dat", true},
        {"NPC.dat", true},
        {"PlantCollection.dat", true},
        {"BuildingCollection.dat", true},
        {"PlantCardCondition.dat", true},
        {"PotCollection.dat", true},
        {"PetCollection.dat", true},
        {"EventData.dat", true},
        {"ExperimentData.json", true},
        {"SandJar.dat", false},
        {"EmotionalWordTexts.dat", false},
        {"EmotionalWordDetail.dat", false},
    };
    return files;
}

const std::vector<std::string>& Loader::s_migratedClassicSaveFileNames() {
    static const std::vector<std::string> names = {"Rivivi.json", "DialogueSaveData.dat"};
    return names;
}

const std::vector<std::string>& Loader::AllClassicSaveFileNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const auto& f : InUseClassicSaveFiles())
            all.push_back(f.Name);
        for (const auto& n : s_migratedClassicSaveFileNames())
            all.push_back(n);
        return all;
    }();
    return names;
}

bool Loader::IsClassicSaveFileName(const std::string& name) {
    const auto& all = AllClassicSaveFileNames();
    return std::find(all.begin(), all.end(), name) != all.end();
}

bool Loader::IsFileDamaged(const std::filesystem::path& path, bool isJson) {
    // Anything at the name that is not a plain file is damage, not a missing file.
    switch (Platform::Files::Inspect(path)) {
    case Platform::Files::Entry::Missing:
        return false;
    case Platform::Files::Entry::NotAPlainFile:
        return true;
    case Platform::Files::Entry::PlainFile:
        break;
    }
    try {
        std::string text = ClassicCipher::DecryptFileText(path);
        if (text.empty())
            return true;
        if (isJson)
            ClassicJson::Parse(text);
        return false;
    } catch (const std::exception&) {
        return true;
    }
}

bool Loader::CheckClassicFilesForCorruption() {
    const std::filesystem::path folder = dataFolder_ ? dataFolder_() : std::filesystem::path();
    damagedFileFound_.clear();
    for (const auto& file : InUseClassicSaveFiles()) {
        damagedFileFound_ = file.Name;
        // Damage the classic loaders met earlier in this run counts even when they have since written
        // defaults over the file.
        if (DamagedClassicFiles::Contains(file.Name))
            return true;
        if (IsFileDamaged(folder / file.Name, file.IsJson))
            return true;
        // Damage found in an earlier run that no restore has cleared yet (the player quit at the
        // restore offer): the damaged file has been rewritten with defaults since.
        if (file.Name == std::string_view(AccountFileName) && AccountRemembersDamage(folder / file.Name))
            return true;
    }
    damagedFileFound_.clear();
    return false;
}

bool Loader::AccountRemembersDamage(const std::filesystem::path& path) {
    if (!Platform::Files::Exists(path))
        return false;
    try {
        auto record = ClassicJson::Parse(ClassicCipher::DecryptFileText(path));
        auto flag = record.is_object() ? record.find("AreSaveFilesCorrupted") : record.end();
        return record.is_object() && flag != record.end() && flag->is_boolean() && flag->get<bool>();
    } catch (const std::exception&) {
        return true;
    }
}

} // namespace Orvane::Tessary::SaveSystem::Classic
