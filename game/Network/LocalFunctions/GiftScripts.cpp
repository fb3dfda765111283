/*
 * Keeps a bounded list of tags per player and copies a gift's texts from one player's user data to
 * another's. The tag script reads the list through PlayerTags, appends a new tag and writes the
 * whole list back, while DeliverGift does not touch the tags.
 */
#include "game/Network/LocalFunctions/GiftScripts.h"

#include "game/Network/LocalFunctions/FunctionSupport.h"

#include <algorithm>

namespace Orvane::Tessary::Network::LocalFunctions {

namespace {

constexpr const char* TagsKey = "PlayerTags";
constexpr size_t MaxTagLength = 64;
constexpr size_t MaxTags = 32;

bool IsTagName(const std::string& tag) {
    return !tag.empty() && tag.size() <= MaxTagLength &&
           std::all_of(tag.begin(), tag.end(), [](char c) { return c >= 0x21 && c <= 0x7E; });
}

LocalTitle::FunctionReply AddPlayTag(LocalTitle& title, const LocalTitle::FunctionCall& call) {
    auto tag = TextMember(call.Parameter, "tagName");
    if (!tag || !IsTagName(*tag))
        return LocalTitle::FunctionReply::Failed("addPlayTag needs a tagName");
    auto tags = PlayerTags(title, call.PlayFabId);
    // Looking for the tag comes before the limit: a player with 32 tags who sends one of them
    // again still gets a success, and nothing is written.
    if (std::find(tags.begin(), tags.end(), *tag) == tags.end()) {
        if (tags.size() >= MaxTags)
            return LocalTitle::FunctionReply::Failed("the player has too many tags");
        tags.push_back(*tag);
        title.SetInternalData(call.PlayFabId, TagsKey, tags);
    }
    return LocalTitle::FunctionReply::Ok(Json::object());
}

} // namespace

void RegisterGiftScripts(LocalTitle& title) {
    title.RegisterScript("addPlayTag", AddPlayTag);
}

std::vector<std::string> PlayerTags(const LocalTitle& title, const std::string& player) {
    Json stored = title.InternalData(player, TagsKey);
    std::vector<std::string> tags;
    // Reads leniently: a value that is not a list counts as no tags, and entries that are not
    // texts are skipped. The next added tag then stores the list without them.
    if (!stored.is_array())
        return tags;
    for (const auto& tag : stored)
        if (tag.is_string())
            tags.push_back(tag.get<std::string>());
    return tags;
}

bool DeliverGift(LocalTitle& title, const std::string& sender, const std::string& receiver) {
    auto message = title.UserDataValue(sender, "GiftMessageText");
    auto from = title.UserDataValue(sender, "GiftFromText");
    if (!message || !title.AccountCreated(receiver))
        return false;
    title.SetUserData(receiver, "ReceiverMessageText", *message);
    // Written even when the sender gave no name, so that the name from an earlier gift does not
    // stay beside the new message.
    title.SetUserData(receiver, "ReceiverFromText", from.value_or(""));
    title.GrantItem(receiver, "pot.featured.gift");
    return true;
}

} // namespace Orvane::Tessary::Network::LocalFunctions
