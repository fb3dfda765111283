/*
 * Merges newly fetched boosts into the queues the garden plays from. Collect walks the list once
 * for senders and effect ids, then has CacheStickers build the sticker queue from the same list.
 * Plain linear searches remove duplicates while keeping the order of arrival.
 */
#include "game/Multiplayer/FriendshipGarden/BlossomBoosts/ReceivedBoosts.h"

#include <algorithm>
#include <memory>

namespace Orvane::Tessary::BlossomBoosts {

void ReceivedBoosts::Collect(const std::vector<Received>& received) {
    for (const auto& boost : received) {
        if (std::find(friendsThatWateredMe.begin(), friendsThatWateredMe.end(), boost.SenderFriendCode) ==
            friendsThatWateredMe.end())
            friendsThatWateredMe.push_back(boost.SenderFriendCode);
        if (std::find(queuedBoostEffectIds.begin(), queuedBoostEffectIds.end(), boost.GardenEffectId) ==
            queuedBoostEffectIds.end())
            queuedBoostEffectIds.push_back(boost.GardenEffectId);
    }
    // Assigned rather than merged: stickers left from an earlier Collect are dropped, while the
    // two lists above only grow here.
    queuedStickers = CacheStickers(received);
}

ReceivedBoosts::StickerQueue ReceivedBoosts::CacheStickers(const std::vector<Received>& received) {
    StickerQueue queue;
    for (const auto& boost : received) {
        auto entry = std::find_if(queue.begin(), queue.end(),
                                  [&](const auto& e) { return e.first == boost.SenderFriendCode; });
        // The sender's place is made before the -1 test, so A:-1, B:5, A:7 gives A [7], then B
        // [5].
        if (entry == queue.end())
            entry = queue.insert(queue.end(), {boost.SenderFriendCode, {}});
        if (boost.StickerId == -1)
            continue;
        auto& list = entry->second;
        if (std::find(list.begin(), list.end(), boost.StickerId) == list.end())
            list.push_back(boost.StickerId);
    }
    // A sender whose every sticker was -1 has nothing to show.
    std::erase_if(queue, [](const auto& e) { return e.second.empty(); });
    return queue;
}

// The pointer leads into queuedStickers, so a later Collect or RemoveFriendStickers can leave it
// dangling.
ReceivedBoosts::StickerList* ReceivedBoosts::StickersOf(const std::string& friendCode) {
    for (auto& [code, list] : queuedStickers)
        if (code == friendCode)
            return &list;
    return nullptr;
}

void ReceivedBoosts::RemoveFriendStickers(const std::string& friendCode) {
    std::erase_if(queuedStickers, [&](const auto& e) { return e.first == friendCode; });
}

void ReceivedBoostsInstaller::InstallBindings(Platform::DI::Container& container) {
    container.Bind<ReceivedBoosts>().FromInstance(std::make_shared<ReceivedBoosts>());
}

} // namespace Orvane::Tessary::BlossomBoosts
