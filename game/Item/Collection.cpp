#include "game/Item/Collection.h"

#include "game/Util/Log.h"

#include <algorithm>
#include <charconv>

namespace {

// Each reply as "id|text".
std::vector<std::string> SavedReplies(const std::map<int32_t, std::string>& replies) {
    std::vector<std::string> entries;
    entries.reserve(replies.size());
    for (const auto& [id, text] : replies)
        entries.push_back(std::to_string(id) + "|" + text);
    return entries;
}

// Splits each entry at its first "|" into a decimal id and the text after it.
template <class Store>
void LoadReplies(const std::vector<std::string>& entries, Store store) {
    for (const auto& entry : entries) {
        const auto bar = entry.find('|');
        int32_t id = 0;
        const char* end = entry.data() + (bar == std::string::npos ? 0 : bar);
        auto [at, error] = std::from_chars(entry.data(), end, id);
        if (bar == std::string::npos || bar == 0 || error != std::errc() || at != end) {
            Log::Error("A stored reply has no letter id and is left out: " + entry.substr(0, 16));
            continue;
        }
        store(id, entry.substr(bar + 1));
    }
}

} // namespace

// --- Collection ---

bool Collection::UnlockItemByID(int32_t IDToUnlock) {
    if (IDToUnlock < 0 || !IDToItemLookupList.count(IDToUnlock) || IsUnlocked(IDToUnlock)) {
        Log::Error("Cannot unlock this item. Item's ID is: " + std::to_string(IDToUnlock));
        return false;
    }
    unlockItemIDList.push_back(IDToUnlock);
    return true;
}

std::shared_ptr<::Item> Collection::UnlockNextItem() {
    const auto next = static_cast<int32_t>(unlockItemIDList.size());
    auto item = GetCollectionItemByID(next);
    if (!item || IsUnlocked(next))
        return nullptr;
    unlockItemIDList.push_back(next);
    UnlockedItemToView = true;
    return item;
}

bool Collection::IsUnlocked(int32_t id) const {
    return std::find(unlockItemIDList.begin(), unlockItemIDList.end(), id) != unlockItemIDList.end();
}

std::shared_ptr<::Item> Collection::GetCollectionItemByID(int32_t id) const {
    auto it = IDToItemLookupList.find(id);
    return it == IDToItemLookupList.end() ? nullptr : it->second;
}

// --- NPC ---

NPC::NPC(std::shared_ptr<const NPCSO> data) : Collection(data), npcData(std::move(data)) {
    for (const auto& story : npcData->NPCStoryPieces)
        if (story)
            IDToItemLookupList.emplace(story->ID, std::make_shared<::Item>(story));
}

std::shared_ptr<::Item> NPC::GetLastUnlockedStory() const {
    return GetCollectionItemByID(static_cast<int32_t>(unlockItemIDList.size()) - 1);
}

void NPC::AddStoryResponse(int32_t storyID, std::string response) {
    if (IsUnlocked(storyID))
        StoryResponses[storyID] = std::move(response);
}

std::optional<std::string> NPC::GetStoryResponse(int32_t storyID) const {
    auto it = StoryResponses.find(storyID);
    return it == StoryResponses.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::vector<std::string> NPC::ReturnStoryResponseInSavedFormat() const {
    return SavedReplies(StoryResponses);
}

void NPC::LoadStoryResponseFromSave(const std::vector<std::string>& entries) {
    LoadReplies(entries, [this](int32_t id, std::string text) { StoryResponses[id] = std::move(text); });
}

void NPC::AddLetter(int32_t id) {
    if (!HasLetter(id))
        Letters.push_back(id);
}

bool NPC::HasLetter(int32_t id) const {
    return std::find(Letters.begin(), Letters.end(), id) != Letters.end();
}

void NPC::AddLetterResponse(int32_t letterID, std::string response) {
    if (HasLetter(letterID))
        LetterResponses[letterID] = std::move(response);
}

std::vector<std::string> NPC::ReturnLetterResponseInSavedFormat() const {
    return SavedReplies(LetterResponses);
}

void NPC::LoadLetterResponseFromSave(const std::vector<std::string>& entries) {
    LoadReplies(entries, [this](int32_t id, std::string text) { LetterResponses[id] = std::move(text); });
}

bool NPC::IsStory(const ::Item& letter) const {
    auto story = GetCollectionItemByID(letter.GetID());
    return story && story->ItemData() == letter.ItemData();
}

std::optional<std::string> NPC::GetReply(const ::Item& letter) const {
    if (IsStory(letter))
        return GetStoryResponse(letter.GetID());
    auto it = LetterResponses.find(letter.GetID());
    return it == LetterResponses.end() ? std::nullopt : std::optional<std::string>(it->second);
}

bool NPC::StoreReply(const ::Item& letter, std::string response) {
    const int32_t id = letter.GetID();
    if (IsStory(letter)) {
        if (!IsUnlocked(id))
            return false;
        AddStoryResponse(id, std::move(response));
        return true;
    }
    if (!HasLetter(id))
        return false;
    AddLetterResponse(id, std::move(response));
    return true;
}
