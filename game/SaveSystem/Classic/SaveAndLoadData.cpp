#include "game/SaveSystem/Classic/SaveAndLoadData.h"

#include "game/SaveSystem/Classic/ClassicWrites.h"
#include "game/SaveSystem/Classic/DamagedClassicFiles.h"
#include "game/SaveSystem/Classic/GameAccount.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/SaveSystem/Classic/LegacyGameStateReader.h"
#include "game/Util/Log.h"
#include "platform/Core/Guid.h"
#include "platform/Files/Files.h"

#include <mutex>
#include <stdexcept>

using Orvane::Tessary::SaveSystem::Classic::ClassicWrites;
using Orvane::Tessary::SaveSystem::Classic::DamagedClassicFiles;
using Orvane::Tessary::SaveSystem::Classic::LegacyGameStateReader;
using Orvane::Tessary::SaveSystem::Classic::ClassicCipher::DecryptFileText;

namespace {

std::mutex& ProviderMutex() {
    static std::mutex m;
    return m;
}
std::function<std::filesystem::path()>& Provider() {
    static std::function<std::filesystem::path()> provider;
    return provider;
}

// Something stands at the name: a plain file, or damage that its reader reports.
bool FileExists(const char* name) {
    return Platform::Files::Inspect(SaveAndLoadData::GetPathForFile(name)) != Platform::Files::Entry::Missing;
}

// False when nothing is at the path; raises for anything there that is not a plain file (a folder, a
// fifo, a link that dangles or leads out of the folder): damage, never taken for "no file".
bool PlainFileAt(const std::filesystem::path& path) {
    switch (Platform::Files::Inspect(path)) {
    case Platform::Files::Entry::Missing:
        return false;
    case Platform::Files::Entry::PlainFile:
        return true;
    case Platform::Files::Entry::NotAPlainFile:
        break;
    }
    throw Platform::Files::FileError(path.filename().string() + " is not a plain file");
}

// The fallback of every unreadable game-state file: logged, remembered and marked, then a new player's
// values.
GameStateNew GameStateAfterLoadingError(const std::exception& e, const char* fileName) {
    SaveAndLoadData::LogLoadingError("Game state save file loading error: ", e);
    SaveAndLoadData::ReportDamagedFile(fileName);
    return SaveAndLoadData::SetGameStateInitialValues();
}

} // namespace

void SaveAndLoadData::SetDataFolderProvider(std::function<std::filesystem::path()> provider) {
    std::lock_guard lock(ProviderMutex());
    Provider() = std::move(provider);
}

std::filesystem::path SaveAndLoadData::DataFolder() {
    std::function<std::filesystem::path()> provider;
    {
        std::lock_guard lock(ProviderMutex());
        provider = Provider();
    }
    if (!provider)
        throw std::logic_error("The classic save files' data folder was not set up");
    return provider();
}

std::filesystem::path SaveAndLoadData::GetPathForFile(std::string_view name) {
    return DataFolder() / name;
}

void SaveAndLoadData::SaveAndEncryptFileString(const std::filesystem::path& path, std::string_view text) {
    const std::string name = path.filename().string();
    if (ClassicWrites::Refuses(name))
        return;
    try {
        Orvane::Tessary::SaveSystem::Classic::ClassicCipher::EncryptTextToFile(path, text);
    } catch (const Platform::Files::FileError& e) {
        // The disk refused it: the player must hear that progress is not kept.
        ClassicWrites::ReportFailure(name, e.what(), e.Cause());
        throw;
    }
}

std::optional<nlohmann::json> SaveAndLoadData::ReadJsonFileAndLoadData(const std::filesystem::path& path) {
    if (!PlainFileAt(path))
        return std::nullopt;
    return Orvane::Tessary::SaveSystem::Classic::ClassicJson::Parse(DecryptFileText(path));
}

std::string SaveAndLoadData::ReadTextFileAndReturnString(const std::filesystem::path& path) {
    if (!PlainFileAt(path))
        return {};
    return DecryptFileText(path);
}

void SaveAndLoadData::LogLoadingError(std::string_view prefix, const std::exception& e) {
    Log::Error(std::string(prefix) + e.what());
}

void SaveAndLoadData::ReportDamagedFile(std::string_view fileName, bool marksAccount) {
    SetAsideDamagedFile(fileName);
    DamagedClassicFiles::Report(fileName, marksAccount);
}

void SaveAndLoadData::SetAsideDamagedFile(std::string_view fileName) {
    // The owner goes on with defaults and may write them at once: the damaged bytes are kept beside
    // the name first. The current plant may have been read from its older name.
    std::optional<std::filesystem::path> path;
    try {
        path = fileName == PlantFileName ? CurrentPlantFile() : std::optional(GetPathForFile(fileName));
        // Whatever is at the name goes aside, a plain file or not (a folder, a fifo, a link), so
        // the defaults written next land in a plain file of their own and never through it.
        std::error_code ec;
        if (!path ||
            std::filesystem::symlink_status(*path, ec).type() == std::filesystem::file_type::not_found)
            return;
        const auto aside = Platform::Files::MoveAside(*path);
        Log::Error("The damaged " + path->filename().string() + " was set aside as " +
                   aside.filename().string());
    } catch (const std::exception& e) {
        Log::Error("The damaged " + std::string(fileName) + " cannot be set aside: " + e.what());
    }
}

std::optional<std::filesystem::path> SaveAndLoadData::CurrentPlantFile() {
    if (FileExists(OlderPlantFileName))
        return GetPathForFile(OlderPlantFileName);
    if (FileExists(PlantFileName))
        return GetPathForFile(PlantFileName);
    return std::nullopt;
}

void SaveAndLoadData::SaveLSystemPlantJson(const nlohmann::json& record) {
    SaveAndEncryptFileString(GetPathForFile(PlantFileName),
                             Orvane::Tessary::SaveSystem::Classic::ClassicJson::Print(record));
    DeleteOlderPlantFile();
}

void SaveAndLoadData::SaveLSystemPlantJson(const nlohmann::ordered_json& record) {
    SaveAndEncryptFileString(GetPathForFile(PlantFileName),
                             Orvane::Tessary::SaveSystem::Classic::ClassicJson::Print(record));
    DeleteOlderPlantFile();
}

std::optional<nlohmann::json> SaveAndLoadData::LoadLSystemPlantJson() {
    auto path = CurrentPlantFile();
    if (!path)
        return std::nullopt;
    auto json = ReadJsonFileAndLoadData(*path);
    if (json && json->is_object()) {
        if (auto pot = json->find("EquippedPotID");
            pot != json->end() && pot->is_number_integer() && *pot == 0)
            *pot = -1;
    }
    return json;
}

void SaveAndLoadData::DeleteOlderPlantFile() {
    if (ClassicWrites::Frozen())
        return;
    Platform::Files::Delete(GetPathForFile(OlderPlantFileName));
}

GameStateNew SaveAndLoadData::SetGameStateInitialValues() {
    GameStateNew state;
    state.SetInitialValues();
    return state;
}

GameStateNew SaveAndLoadData::LoadGameState() {
    if (FileExists(GameStateFileName)) {
        try {
            GameStateNew state;
            ReadJsonFileInto(GetPathForFile(GameStateFileName), state);
            return state;
        } catch (const std::exception& e) {
            return GameStateAfterLoadingError(e, GameStateFileName);
        }
    }
    return UpgradeSaveStateIfNeeded();
}

GameStateNew SaveAndLoadData::UpgradeSaveStateIfNeeded() {
    if (!FileExists(LegacyGameStateFileName))
        return SetGameStateInitialValues();

    GameState old;
    try {
        auto bytes = Platform::Files::ReadAllBytes(GetPathForFile(LegacyGameStateFileName));
        if (!bytes)
            throw Platform::Files::FileError("Could not read GameState.dat");
        old = LegacyGameStateReader::Read(*bytes);
    } catch (const std::exception& e) {
        return GameStateAfterLoadingError(e, LegacyGameStateFileName);
    }

    if (!FileExists(OlderPlantFileName) || FileExists(CharacterFileName)) {
        GameStateNew state;
        state.CopyOldGameStateValues(old);
        return state;
    }
    // A player who had a plant in the newer format but no character file.
    GameStateNew state = SetGameStateInitialValues();
    state.SetGameStateValue("MorningGloryReward", old.MorningGloryReward);
    state.SetGameStateValue("SaveFileUpgraded", true);
    return state;
}

GameAccount SaveAndLoadData::LoadGameAccountInfo() {
    GameAccount account;
    bool fresh = true;
    if (FileExists(AccountFileName)) {
        try {
            ReadJsonFileInto(GetPathForFile(AccountFileName), account);
            fresh = false;
        } catch (const std::exception& e) {
            LogLoadingError("Game account save file loading error: ", e);
            // Remembered for the start-up check without a pending mark: the mark is set right here.
            ReportDamagedFile(AccountFileName, false);
            account = GameAccount{};
            account.SetAccountInfoValue("AreSaveFilesCorrupted", true);
        }
    }
    if (fresh)
        account.SetAccountInfoValue("CustomID", Platform::Core::Guid::NewGuid().ToString());
    // Damage met before the account record existed (the game state, the emotional-naming texts).
    account.ApplyPendingCorruptionMark();
    return account;
}

void SaveAndLoadData::SaveSandJar(std::string_view text) {
    SaveAndEncryptFileString(GetPathForFile(SandJarFileName), text);
}

std::string SaveAndLoadData::LoadSandJarInfo(bool reset) {
    if (reset)
        return EmptySandJar;
    std::string text;
    try {
        text = ReadTextFileAndReturnString(GetPathForFile(SandJarFileName));
    } catch (const std::exception& e) {
        LogLoadingError("Sandjar save file loading error: ", e);
        ReportDamagedFile(SandJarFileName);
        text.clear();
    }
    return text.empty() ? std::string(EmptySandJar) : text;
}

void SaveAndLoadData::SaveEmotionalFiles(std::string_view categoryText, std::string_view detailText) {
    SaveAndEncryptFileString(GetPathForFile(EmotionalCategoriesFileName), categoryText);
    SaveAndEncryptFileString(GetPathForFile(EmotionalDetailFileName), detailText);
}

void SaveAndLoadData::LoadEmotionalFiles(std::string& categoryText, std::string& detailText) {
    const char* reading = EmotionalCategoriesFileName;
    try {
        categoryText = ReadTextFileAndReturnString(GetPathForFile(EmotionalCategoriesFileName));
        reading = EmotionalDetailFileName;
        detailText = ReadTextFileAndReturnString(GetPathForFile(EmotionalDetailFileName));
    } catch (const std::exception& e) {
        LogLoadingError("Emotional naming save files loading error: ", e);
        ReportDamagedFile(reading);
        categoryText.clear();
        detailText.clear();
    }
}

const std::vector<std::string>& SaveAndLoadData::WipedFileNames() {
    static const std::vector<std::string> names = {
        "GameState.dat",     "GameStateNew.dat",       "PlantSave.dat",           "AccountInfo.dat",
        "SandJar.dat",       "EmotionalWordTexts.dat", "EmotionalWordDetail.dat", "NewPlantSave.dat",
        "EventData.dat",     "ExperimentData.json",    "BuildingCollection.dat",  "Inventory.dat",
        "NPC.dat",           "PlantCardCondition.dat", "PlantCollection.dat",     "PotCollection.dat",
        "PetCollection.dat",
    };
    return names;
}

void SaveAndLoadData::DeleteGameState() {
    for (const auto& name : WipedFileNames())
        Platform::Files::Delete(GetPathForFile(name));
    // Temporaries of writes killed before their rename may hold copies of these files.
    Platform::Files::RemoveStaleTemporaries(DataFolder());
    // The damaged files are gone with the rest.
    DamagedClassicFiles::Clear();
}
