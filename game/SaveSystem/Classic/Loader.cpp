/*
 * Decides whether the classic save files on disk are damaged and moves damaged ones out of the
 * way. One ordered table of names drives the check, the set-aside pass and the search for earlier
 * set-aside copies. The check stops at the first damage it finds, from three sources: reports made
 * during this run, the file itself, and a flag kept in the account record. It leaves the file's
 * name in damagedFileFound_ for the caller to read afterwards. Loading save objects is only passed
 * on to the reader given at construction.
 */
#include "game/SaveSystem/Classic/Loader.h"

#include "game/SaveSystem/Classic/ClassicCipher.h"
#include "game/SaveSystem/Classic/ClassicJson.h"
#include "game/SaveSystem/Classic/DamagedClassicFiles.h"
#include "platform/Core/Console.h"
#include "platform/Files/Files.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

namespace Orvane::Tessary::SaveSystem::Classic {

// Either function may be empty. Load then throws, while the corruption check works without a
// reader.
Loader::Loader(DataFolder dataFolder, ClassicContextReader reader)
    : dataFolder_(std::move(dataFolder)), reader_(std::move(reader)) {}

void Loader::Load(Storage::ILocalData& localData) {
    if (!reader_)
        throw std::logic_error("Classic loader has no reader for save objects");
    reader_(localData);
}

// The order matters: the check reports the first damaged entry, and the account record comes
// second. False marks plain text files, which only have to decrypt to something non-empty. The
// table is built on first use and lives until the program ends, so the reference can be kept.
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

// Built once, on first use, from the two lists above: fifteen names in use and then two migrated
// ones.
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

// Exact, case-sensitive match on the bare file name, so a name with a folder in front is not
// found.
bool Loader::IsClassicSaveFileName(const std::string& name) {
    const auto& all = AllClassicSaveFileNames();
    return std::find(all.begin(), all.end(), name) != all.end();
}

bool Loader::IsFileDamaged(const std::filesystem::path& path, bool isJson) {
    // Anything at the name that is not a plain file is damage, not a missing file.
    switch (Platform::Files::Inspect(path)) {
    case Platform::Files::Entry::Missing:
        // A save that was never written is a normal state, so it must not count as damage.
        return false;
    case Platform::Files::Entry::NotAPlainFile:
        return true;
    case Platform::Files::Entry::PlainFile:
        // Only a plain file goes on to be opened. Opening a pipe, for instance, could block.
        break;
    }
    try {
        std::string text = ClassicCipher::DecryptFileText(path);
        if (text.empty())
            return true;
        // The parsed value is dropped, since all that matters is whether parsing throws.
        if (isJson)
            ClassicJson::Parse(text);
        return false;
    } catch (const std::exception&) {
        // A failed read, decryption or parse all end here and count alike.
        return true;
    }
}

bool Loader::CheckClassicFilesForCorruption() {
    // Without a folder function the path is empty, and the names are then looked up in the current
    // directory.
    const std::filesystem::path folder = dataFolder_ ? dataFolder_() : std::filesystem::path();
    damagedFileFound_.clear();
    for (const auto& file : InUseClassicSaveFiles()) {
        // Set before the tests so that each early return leaves the right name behind. It is
        // cleared again only when the whole table passes.
        damagedFileFound_ = file.Name;
        // Damage the classic loaders met earlier in this run counts even when they have since written
        // defaults over the file.
        if (DamagedClassicFiles::Contains(file.Name))
            return true;
        if (IsFileDamaged(folder / file.Name, file.IsJson))
            return true;
        // Damage found in an earlier run that no restore has cleared yet (the player quit at the
        // restore offer): the damaged file lies beside its name since, and the check names it.
        if (file.Name == std::string_view(AccountFileName) && AccountRemembersDamage(folder / file.Name)) {
            // The flag says that something was damaged but not what. If NPC.dat.unreadable is the
            // newest set-aside copy, the name becomes NPC.dat, and with no copy at all it stays
            // AccountInfo.dat.
            if (auto aside = LastSetAsideFile(folder); !aside.empty())
                damagedFileFound_ = aside;
            return true;
        }
    }
    damagedFileFound_.clear();
    return false;
}

// Uses the same rule as the check but goes through the whole table instead of stopping at the
// first hit. Reports from this run and the account flag play no part here.
std::vector<std::string> Loader::SetAsideDamagedFiles(const std::filesystem::path& folder) {
    std::vector<std::string> moved;
    for (const auto& file : InUseClassicSaveFiles()) {
        const auto path = folder / file.Name;
        if (!IsFileDamaged(path, file.IsJson))
            continue;
        try {
            const auto aside = Platform::Files::MoveAside(path);
            Platform::Core::Console::Log("The damaged " + file.Name + " was set aside as " +
                                         aside.filename().string());
            // Reached only after the move succeeded, so the result never lists a file that is
            // still in place.
            moved.push_back(file.Name);
        } catch (const std::exception& e) {
            // Caught per file, so one failed move doesn't keep the rest from being handled.
            Platform::Core::Console::Error("The damaged " + file.Name + " cannot be set aside: " + e.what());
        }
    }
    return moved;
}

std::string Loader::LastSetAsideFile(const std::filesystem::path& folder) {
    // A set-aside copy is "<name>.unreadable" or "<name>.unreadable.N"; its change time is when it was
    // moved there.
    std::string newest;
    std::optional<std::pair<int64_t, int64_t>> newestTime;
    // With the error code, a folder that can't be opened gives an empty loop and an empty result
    // instead of an exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        for (const auto& file : InUseClassicSaveFiles()) {
            // Takes the bare suffix or the suffix followed by a dot: NPC.dat.unreadable and
            // NPC.dat.unreadable.2 match, NPC.dat.unreadable2 does not.
            const std::string prefix = file.Name + ".unreadable";
            if (name != prefix && name.rfind(prefix + ".", 0) != 0)
                continue;
            struct stat info {};
            // lstat looks at the entry itself, so a set-aside link whose target is gone still has
            // a time. An entry that can't be examined is skipped.
            if (::lstat(entry.path().c_str(), &info) != 0)
                continue;
            // Pairs compare seconds first and nanoseconds second, which orders two moves made
            // within the same second.
            const std::pair<int64_t, int64_t> time{info.st_ctim.tv_sec, info.st_ctim.tv_nsec};
            if (!newestTime || time > *newestTime) {
                newestTime = time;
                // Keeps the original save name, not the name of the copy.
                newest = file.Name;
            }
        }
    }
    return newest;
}

// Sees only the stored flag. A missing record, a record that is not an object, and a flag that is
// absent or not a boolean all give false.
bool Loader::AccountRemembersDamage(const std::filesystem::path& path) {
    if (!Platform::Files::Exists(path))
        return false;
    try {
        auto record = ClassicJson::Parse(ClassicCipher::DecryptFileText(path));
        auto flag = record.is_object() ? record.find("AreSaveFilesCorrupted") : record.end();
        return record.is_object() && flag != record.end() && flag->is_boolean() && flag->get<bool>();
    } catch (const std::exception&) {
        // An unreadable record counts as remembering damage. In the corruption check IsFileDamaged
        // has already caught such a record before this runs.
        return true;
    }
}

} // namespace Orvane::Tessary::SaveSystem::Classic
