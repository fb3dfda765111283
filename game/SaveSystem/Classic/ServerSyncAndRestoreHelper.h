#pragma once
// ServerSyncAndRestoreHelper: the classic half of a restore from the backend, and the readers of a
// backed-up text that the backup summary uses.
#include <cstdint>
#include <string>
#include <string_view>

class ServerSyncAndRestoreHelper {
public:
    // Writes one classic file in the data folder from its plain text with the classic cipher. The name
    // comes from the backend, so it must be one of the classic save file names (std::invalid_argument
    // otherwise: no other file of the data folder is ever written from a backup). The file no longer
    // counts as damaged once it has been written from the backup.
    static void SaveIndividualFileData(std::string_view name, std::string_view plainText);
    // The plant record's `Name` in a backed-up "PlantSave.dat" text: empty text when the text is not
    // JSON (or names no plant). A `Name` that is not text raises std::runtime_error.
    static std::string GetPlantNameFromFileContent(std::string_view text);
    // The game state's `DogTreatAmount` in a backed-up "GameStateNew.dat" text: 0 when the text is not
    // JSON or lacks it. A value that is not a whole number in the int range raises std::runtime_error.
    static int32_t GetDogTreatAmountFromFileContent(std::string_view text);
};
