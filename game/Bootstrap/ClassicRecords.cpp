#include "game/Bootstrap/ClassicRecords.h"

#include "game/SaveSystem/Classic/DamagedClassicFiles.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"

namespace Orvane::Tessary::Bootstrap {

using SaveSystem::Classic::DamagedClassicFiles;

const GameAccount& ClassicRecords::Account() const {
    LoadAccount();
    return *account_;
}

ClassicRecords::~ClassicRecords() {
    if (account_)
        DamagedClassicFiles::SetAccountMarker(nullptr);
}

void ClassicRecords::LoadAccount() const {
    if (account_)
        return;
    account_ = SaveAndLoadData::LoadGameAccountInfo();
    // Damage the later classic readers find (sand jar, emotional-naming texts) marks this record.
    DamagedClassicFiles::SetAccountMarker(
        [this] { account_->SetAccountInfoValue("AreSaveFilesCorrupted", true); });
}

std::optional<int32_t> ClassicRecords::SessionCount() const {
    if (!gameState_)
        return std::nullopt;
    return gameState_->TotalNumberOfSessions;
}

} // namespace Orvane::Tessary::Bootstrap
