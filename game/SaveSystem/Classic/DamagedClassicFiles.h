#pragma once
// DamagedClassicFiles: the classic files found damaged during this run, held in memory.
//
// The classic loaders go on with defaults when a file is damaged, and some of them write the defaults
// back at once ("AccountInfo.dat", "GameStateNew.dat"). The start-up corruption check runs after them, so
// it would find only healthy files; this list is what lets it still report the damage and offer the
// restore. A file leaves the list when it is written from a backup, and the whole list is cleared by a
// successful restore.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Tessary::SaveSystem::Classic {

class DamagedClassicFiles {
public:
    // Records a damaged file by its name in the data folder. When marksAccount is true the account
    // record's `AreSaveFilesCorrupted` must be set; a mark that cannot be applied yet (the account record
    // is not loaded) waits in TakePendingAccountMark.
    static void Report(std::string_view fileName, bool marksAccount = true);
    static bool Contains(std::string_view fileName);
    static bool Any();
    static std::vector<std::string> All();
    // True once after a Report with marksAccount that no account record has taken yet.
    static bool TakePendingAccountMark();
    // The loaded account record's way to set its flag: while one is set, a Report with marksAccount
    // calls it at once (damage found after the account record was loaded). Empty to unset.
    static void SetAccountMarker(std::function<void()> marker);
    static void Forget(std::string_view fileName);
    static void Clear();
};

} // namespace Orvane::Tessary::SaveSystem::Classic
