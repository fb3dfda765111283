#pragma once
// ServerSyncAndRestoreHelper: the classic half of a restore from the backend.
#include <string_view>

class ServerSyncAndRestoreHelper {
public:
    // Writes one classic file in the data folder from its plain text with the classic cipher. The name
    // comes from the backend, so it must be one of the classic save file names (std::invalid_argument
    // otherwise: no other file of the data folder is ever written from a backup). The file no longer
    // counts as damaged once it has been written from the backup.
    static void SaveIndividualFileData(std::string_view name, std::string_view plainText);
};
