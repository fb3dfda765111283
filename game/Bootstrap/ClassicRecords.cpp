#include "game/Bootstrap/ClassicRecords.h"

#include "game/SaveSystem/Classic/SaveAndLoadData.h"

namespace Orvane::Tessary::Bootstrap {

const GameAccount& ClassicRecords::Account() const {
    LoadAccount();
    return *account_;
}

void ClassicRecords::LoadAccount() const {
    if (!account_)
        account_ = SaveAndLoadData::LoadGameAccountInfo();
}

std::optional<int32_t> ClassicRecords::SessionCount() const {
    if (!gameState_)
        return std::nullopt;
    return gameState_->TotalNumberOfSessions;
}

} // namespace Orvane::Tessary::Bootstrap
