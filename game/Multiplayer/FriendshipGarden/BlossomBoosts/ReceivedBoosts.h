#pragma once
// BlossomBoosts::ReceivedBoosts: the boosts friends sent that the garden has collected but not yet
// shown, kept for the whole run of the app and never saved. It lives in the project context, so every
// garden visit of one run shares it and a full restart (an account switch or deletion) begins empty.
//
//   queuedBoostEffectIds  the effect ids still to play, first arrival first; an id is queued once
//   friendsThatWateredMe  the senders whose flowers bounce until the last effect has completed
//   queuedStickers        per sender, first appearance first: the sticker ids still to show

#include "game/Model/Shared/BlossomBoosts/ReceivedBlossomBoost.h"
#include "platform/DI/Container.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Orvane::Tessary::BlossomBoosts {

class ReceivedBoosts {
public:
    using Received = Model::Shared::BlossomBoosts::ReceivedBlossomBoost;
    using StickerList = std::vector<std::optional<int32_t>>;
    using StickerQueue = std::vector<std::pair<std::string, StickerList>>;

    std::deque<std::string> queuedBoostEffectIds;
    std::vector<std::string> friendsThatWateredMe;
    StickerQueue queuedStickers;

    // Nothing of an earlier collection is left to show (a new one may be fetched).
    bool Empty() const { return queuedBoostEffectIds.empty() && queuedStickers.empty(); }
    // Adds each sender and each effect id not yet queued, in list order; the stickers replace the
    // queued ones.
    void Collect(const std::vector<Received>& received);
    // Per sender in order of first appearance: the sticker ids in list order without -1 and without
    // repeats (the first stays); an absent id is kept.
    static StickerQueue CacheStickers(const std::vector<Received>& received);
    // The queued stickers of one friend; null when none are queued.
    StickerList* StickersOf(const std::string& friendCode);
    void RemoveFriendStickers(const std::string& friendCode);
};

// Binds the one ReceivedBoosts of the run.
class ReceivedBoostsInstaller final : public Platform::DI::Installer {
public:
    void InstallBindings(Platform::DI::Container& container) override;
};

} // namespace Orvane::Tessary::BlossomBoosts
