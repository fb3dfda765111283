#pragma once
// SaveAndLoadData: the classic reader and writer. Every classic file is one encryption of its whole text,
// written at once in the data folder; see ClassicCipher and ClassicJson for the byte and text layouts.
#include "game/SaveSystem/Classic/ClassicCipher.h"
#include "game/SaveSystem/Classic/ClassicJson.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class GameStateNew;
class GameAccount;

class SaveAndLoadData {
public:
    static constexpr const char* GameStateFileName = "GameStateNew.dat";
    static constexpr const char* LegacyGameStateFileName = "GameState.dat";
    static constexpr const char* AccountFileName = "AccountInfo.dat";
    static constexpr const char* PlantFileName = "PlantSave.dat";
    static constexpr const char* OlderPlantFileName = "NewPlantSave.dat";
    static constexpr const char* CharacterFileName = "NPC.dat";
    static constexpr const char* SandJarFileName = "SandJar.dat";
    static constexpr const char* EmotionalCategoriesFileName = "EmotionalWordTexts.dat";
    static constexpr const char* EmotionalDetailFileName = "EmotionalWordDetail.dat";
    // The sand-jar text of a new player: eight empty fields.
    static constexpr const char* EmptySandJar = "|||||||";

    // Where the data folder comes from (set at start-up). Asked on every GetPathForFile; nullptr
    // clears it.
    static void SetDataFolderProvider(std::function<std::filesystem::path()> provider);
    // Throws std::logic_error when no provider is set.
    static std::filesystem::path DataFolder();
    static std::filesystem::path GetPathForFile(std::string_view name);

    // Writes a record in the classic JSON layout, encrypted, over the whole file.
    template <Orvane::Tessary::SaveSystem::Classic::ClassicRecord T>
    static void SaveAndEncryptJsonString(const std::filesystem::path& path, const T& record) {
        SaveAndEncryptFileString(path, Orvane::Tessary::SaveSystem::Classic::ClassicJson::Serialize(record));
    }
    // Encrypts the text and replaces the whole file. Empty text raises std::invalid_argument ("plainText").
    static void SaveAndEncryptFileString(const std::filesystem::path& path, std::string_view text);

    // None when the file does not exist; otherwise the decrypted, parsed text. Failures are raised.
    static std::optional<nlohmann::json> ReadJsonFileAndLoadData(const std::filesystem::path& path);
    // Reads a record over its constructed values; false (record untouched) when the file does not exist.
    template <class T>
    static bool ReadJsonFileInto(const std::filesystem::path& path, T& record) {
        auto json = ReadJsonFileAndLoadData(path);
        if (!json)
            return false;
        Orvane::Tessary::SaveSystem::Classic::ClassicJson::Deserialize(*json, record);
        return true;
    }
    // A classic loader's read: the record from its file, or a new record when the file is missing or
    // damaged. Damage is logged as the prefix followed by the failure's message and reported (with the
    // account mark when marksAccount is true).
    template <class Record>
    static Record LoadRecordOrDefaults(const char* fileName, std::string_view logPrefix, bool marksAccount) {
        Record record;
        try {
            ReadJsonFileInto(GetPathForFile(fileName), record);
        } catch (const std::exception& e) {
            LogLoadingError(logPrefix, e);
            ReportDamagedFile(fileName, marksAccount);
            return Record{};
        }
        return record;
    }
    static void LogLoadingError(std::string_view prefix, const std::exception& e);

    // Empty text when the file does not exist; otherwise the decrypted text. Failures are raised.
    static std::string ReadTextFileAndReturnString(const std::filesystem::path& path);

    // The current plant. The plant record is any classic record; one with an `EquippedPotID` member gets
    // -1 (the default pot) when the stored id is 0.
    template <Orvane::Tessary::SaveSystem::Classic::ClassicRecord Plant>
    static void SaveLSystemPlant(const Plant& plant) {
        SaveAndEncryptJsonString(GetPathForFile(PlantFileName), plant);
        DeleteOlderPlantFile();
    }
    // "NewPlantSave.dat" when it exists (it wins over "PlantSave.dat"), else "PlantSave.dat", else none.
    // Read failures are raised to the caller.
    template <Orvane::Tessary::SaveSystem::Classic::ClassicRecord Plant>
    static std::shared_ptr<Plant> LoadLSystemPlant() {
        auto path = CurrentPlantFile();
        if (!path)
            return nullptr;
        auto plant = std::make_shared<Plant>();
        if (!ReadJsonFileInto(*path, *plant))
            return nullptr;
        if constexpr (requires { plant->EquippedPotID = -1; }) {
            if (plant->EquippedPotID == 0)
                plant->EquippedPotID = -1;
        }
        return plant;
    }
    // The same for a plant record its owner maps to a JSON tree itself: printed in the classic layout.
    static void SaveLSystemPlantJson(const nlohmann::json& record);
    static void SaveLSystemPlantJson(const nlohmann::ordered_json& record);
    // The stored tree, with an `EquippedPotID` of 0 already read as -1; none when there is no plant file.
    static std::optional<nlohmann::json> LoadLSystemPlantJson();

    // The file LoadLSystemPlant reads, or none.
    static std::optional<std::filesystem::path> CurrentPlantFile();

    static GameStateNew LoadGameState();
    static GameStateNew SetGameStateInitialValues();
    static GameStateNew UpgradeSaveStateIfNeeded();
    static GameAccount LoadGameAccountInfo();

    static void SaveSandJar(std::string_view text);
    static std::string LoadSandJarInfo(bool reset);
    static void SaveEmotionalFiles(std::string_view categoryText, std::string_view detailText);
    static void LoadEmotionalFiles(std::string& categoryText, std::string& detailText);

    // Deletes every classic file of the player (after the backend deleted the account).
    static void DeleteGameState();
    static const std::vector<std::string>& WipedFileNames();

    // A classic reader met a damaged file: it is set aside beside its name (so the defaults that follow
    // never write over it), remembered for the start-up check, and the account record's
    // `AreSaveFilesCorrupted` is set as soon as an account record takes the mark.
    static void ReportDamagedFile(std::string_view fileName, bool marksAccount = true);
    // Moves the file of that name (the current plant: the file it was read from) aside under a free
    // name beside it (Platform::Files::MoveAside). Never throws; a file that cannot be moved is logged.
    static void SetAsideDamagedFile(std::string_view fileName);

private:
    static void DeleteOlderPlantFile();
};
