#pragma once
// GameAccount: the classic account record ("AccountInfo.dat"): the device's identity towards the backend
// and whether classic files were found damaged.
#include "game/SaveSystem/Classic/ClassicValue.h"
#include "platform/Core/DateTime.h"

#include <string>
#include <string_view>

class GameAccount {
public:
    static constexpr const char* FileName = "AccountInfo.dat";

    std::string CustomID;
    Platform::Core::DateTime SaveFilesLastSynced = Platform::Core::DateTime::MinValue();
    bool AreSaveFilesCorrupted = false;
    std::string LinkedAccount;

    // Assigns the value to the member of exactly that name, then saves the whole record. An unknown name
    // changes nothing but still saves; a value of the wrong type raises std::invalid_argument unsaved.
    // Setting `AreSaveFilesCorrupted` to false (a successful restore) forgets the damaged files of this run.
    void SetAccountInfoValue(std::string_view name,
                             const Orvane::Tessary::SaveSystem::Classic::ClassicValue& value);
    // Writes the record in the classic layout to "AccountInfo.dat" in the data folder.
    void Save() const;
    // Sets `AreSaveFilesCorrupted` by name when a classic reader reported damage that no account record
    // has taken yet. True when it did.
    bool ApplyPendingCorruptionMark();

    template <class Self, class V>
    static void ClassicMembers(Self& self, V& v) {
        v("CustomID", self.CustomID);
        v("SaveFilesLastSynced", self.SaveFilesLastSynced);
        v("AreSaveFilesCorrupted", self.AreSaveFilesCorrupted);
        v("LinkedAccount", self.LinkedAccount);
    }
    bool operator==(const GameAccount& o) const {
        return CustomID == o.CustomID && SaveFilesLastSynced == o.SaveFilesLastSynced &&
               SaveFilesLastSynced.Kind() == o.SaveFilesLastSynced.Kind() &&
               AreSaveFilesCorrupted == o.AreSaveFilesCorrupted && LinkedAccount == o.LinkedAccount;
    }
};
