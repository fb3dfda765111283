/*
 * Keeps the player's woodlands progress, turns it into JSON and back, and works out from it which
 * expedition popups are due. Single values are changed through Set, while the lists and the map
 * are changed in place and call MarkDirty themselves. Reading fills a scratch object and copies it
 * over at the end, so CloneTo has to cover every saved member or a loaded value would be lost.
 */
#include "game/Woodlands/SaveDataV1.h"

#include "game/Config/ConfigRoot.h"
#include "game/Config/IContainer.h"
#include "game/Hub/GameManager.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "platform/Core/Clock.h"
#include "platform/Core/JsonInput.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Orvane::Tessary::Woodlands {

using Platform::Core::DateTime;

namespace {

std::runtime_error Damaged(const char* key, const char* what) {
    return std::runtime_error(std::string("the woodlands state's \"") + key + "\" " + what);
}

DateTime DateOf(const nlohmann::json& value, const char* key) {
    if (!value.is_string())
        throw Damaged(key, "is not a date text");
    auto date = DateTime::TryParseIso(value.get<std::string>());
    if (!date)
        throw Damaged(key, "is not an ISO-8601 date");
    return *date;
}

// A fraction such as 1.5 and a value beyond 32 bits such as 3000000000 are both refused rather
// than rounded or wrapped.
int32_t NumberOf(const nlohmann::json& value, const char* key) {
    auto number = Platform::JsonInput::WholeNumber<int32_t>(value);
    if (!number)
        throw Damaged(key, "is not a 32-bit whole number");
    return *number;
}

// One entry that is not a text rejects the whole list; an empty array is valid and gives an empty
// list.
std::vector<std::string> TextsOf(const nlohmann::json& value, const char* key) {
    if (!value.is_array())
        throw Damaged(key, "is not a list");
    std::vector<std::string> texts;
    for (const auto& entry : value) {
        if (!entry.is_string())
            throw Damaged(key, "holds something other than a text");
        texts.push_back(entry.get<std::string>());
    }
    return texts;
}

// Null means the key is absent, which differs from a key whose value is JSON null. The pointer
// refers into the given json, so it must not outlive it.
const nlohmann::json* Member(const nlohmann::json& json, const char* key) {
    auto it = json.find(key);
    return it == json.end() ? nullptr : &*it;
}

} // namespace

// The game manager and the config may stay null, and AllowedToParticipateInExpedition checks for
// that. A missing clock is replaced here, so LocalNow needs no check.
SaveDataV1::SaveDataV1(std::shared_ptr<GameManager> gameManager, std::shared_ptr<Config::IContainer> config,
                       std::shared_ptr<Platform::Core::IClock> clock)
    : gameManager_(std::move(gameManager)), config_(std::move(config)),
      clock_(clock ? std::move(clock) : std::make_shared<Platform::Core::SystemClock>()) {}

nlohmann::ordered_json SaveDataV1::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // An unset visit is written as an explicit null, so the key is present either way and reading
    // it back clears the value.
    json["lastVisited"] = lastVisited_ ? nlohmann::ordered_json(lastVisited_->ToIsoString()) : nullptr;
    json["currentState"] = currentState_;
    json["mapUnlockState"] = mapUnlockState_;
    json["zuzidOzavirodorContributions"] = contributions_;
    json["seenPathWords"] = seenPathWords_;
    json["receivedClueTimestamp"] = receivedClueTimestamp_.ToIsoString();
    json["foundClueIds"] = foundClueIds_;
    json["lastClue"] = lastClue_ ? nlohmann::ordered_json(*lastClue_) : nullptr;
    json["zuzidOzavirodorEventProgress"] = eventProgress_;
    nlohmann::ordered_json found = nlohmann::ordered_json::object();
    for (const auto& [pathword, clue] : foundPathwords_)
        found[pathword] = clue;
    json["foundPathwords"] = std::move(found);
    return json;
}

void SaveDataV1::FillFromJson(const nlohmann::json& json) {
    if (!json.is_object())
        throw std::runtime_error("the woodlands state is not an object");
    // The scratch object starts with the current values, so a key the JSON lacks keeps its present
    // value. If any check below throws, only the scratch object has changed.
    SaveDataV1 read;
    CloneTo(read);
    if (auto* v = Member(json, "lastVisited"))
        read.lastVisited_ = v->is_null() ? std::nullopt : std::optional<DateTime>(DateOf(*v, "lastVisited"));
    if (auto* v = Member(json, "currentState")) {
        const int32_t state = NumberOf(*v, "currentState");
        // The five flags fill the lowest bits, 1 + 2 + 4 + 8 + 16 = 31, so 32 or 64 would set a
        // bit no flag owns, and a negative number would set the sign bit.
        if (state < 0 || state > 31)
            throw Damaged("currentState", "holds flags that do not exist");
        read.currentState_ = state;
    }
    if (auto* v = Member(json, "mapUnlockState"))
        read.mapUnlockState_ = NumberOf(*v, "mapUnlockState");
    if (auto* v = Member(json, "zuzidOzavirodorContributions"))
        read.contributions_ = NumberOf(*v, "zuzidOzavirodorContributions");
    if (auto* v = Member(json, "seenPathWords"))
        read.seenPathWords_ = TextsOf(*v, "seenPathWords");
    if (auto* v = Member(json, "receivedClueTimestamp"))
        read.receivedClueTimestamp_ = DateOf(*v, "receivedClueTimestamp");
    if (auto* v = Member(json, "foundClueIds"))
        read.foundClueIds_ = TextsOf(*v, "foundClueIds");
    if (auto* v = Member(json, "lastClue")) {
        if (!v->is_null() && !v->is_string())
            throw Damaged("lastClue", "is not a text");
        read.lastClue_ = v->is_null() ? std::nullopt : std::optional<std::string>(v->get<std::string>());
    }
    if (auto* v = Member(json, "zuzidOzavirodorEventProgress")) {
        auto progress = Platform::JsonInput::FloatNumber(*v);
        if (!progress)
            throw Damaged("zuzidOzavirodorEventProgress", "is not a finite 32-bit number");
        read.eventProgress_ = *progress;
    }
    if (auto* v = Member(json, "foundPathwords")) {
        if (!v->is_object())
            throw Damaged("foundPathwords", "is not an object");
        // The scratch map still holds the current entries, and emplace does not overwrite. Without
        // this clear, old pathwords would survive the read and win over the clues in the JSON.
        read.foundPathwords_.clear();
        for (const auto& [pathword, clue] : v->items()) {
            if (!clue.is_string())
                throw Damaged("foundPathwords", "holds a clue that is not a text");
            read.foundPathwords_.emplace(pathword, clue.get<std::string>());
        }
    }
    // CloneTo assigns the saved members directly, without Set, and leaves the services alone, so
    // this object keeps its own game manager, config and clock.
    read.CloneTo(*this);
}

// Containers are emptied and refilled, so the two objects share no storage afterwards. The
// destination must be a different object, since clearing it first would otherwise empty the
// source.
void SaveDataV1::CloneTo(SaveDataV1& destination) const {
    destination.lastVisited_ = lastVisited_;
    destination.currentState_ = currentState_;
    destination.mapUnlockState_ = mapUnlockState_;
    destination.contributions_ = contributions_;
    destination.seenPathWords_.clear();
    for (const auto& p : seenPathWords_)
        destination.seenPathWords_.push_back(p);
    destination.receivedClueTimestamp_ = receivedClueTimestamp_;
    destination.foundClueIds_.clear();
    for (const auto& c : foundClueIds_)
        destination.foundClueIds_.push_back(c);
    destination.lastClue_ = lastClue_;
    destination.eventProgress_ = eventProgress_;
    destination.foundPathwords_.clear();
    for (const auto& entry : foundPathwords_)
        destination.foundPathwords_.insert(entry);
}

// The whole new word is built first and then compared by Set, so repeating a flag's present value
// changes nothing. Clearing flag 1 in 19 (1 + 2 + 16) gives 18 and leaves the other bits as they
// were.
void SaveDataV1::SetFlag(StateFlags flag, bool value) {
    const int32_t bit = static_cast<int32_t>(flag);
    const int32_t word = value ? (currentState_ | bit) : (currentState_ & ~bit);
    Set(currentState_, word);
}

void SaveDataV1::SetMapUnlockState(int32_t value) {
    Set(mapUnlockState_, value);
}

void SaveDataV1::SetZuzidOzavirodorContributions(int32_t value) {
    Set(contributions_, value);
}

void SaveDataV1::SetReceivedClueTimestamp(DateTime value) {
    Set(receivedClueTimestamp_, value);
}

void SaveDataV1::SetLastClue(std::optional<std::string> value) {
    Set(lastClue_, value);
}

void SaveDataV1::SetZuzidOzavirodorEventProgress(float value) {
    Set(eventProgress_, value);
}

// Repeats are kept: adding the same pathword twice stores it twice.
void SaveDataV1::AddSeenPathword(const std::string& pathword) {
    seenPathWords_.push_back(pathword);
    MarkDirty();
}

void SaveDataV1::AddFoundClue(const std::string& clueId) {
    foundClueIds_.push_back(clueId);
    MarkDirty();
}

// The object is marked dirty even if the list was already empty.
void SaveDataV1::ClearFoundClues() {
    foundClueIds_.clear();
    MarkDirty();
}

// emplace reports false in its second value when the pathword is already a key; the stored clue
// then stays and the object is not marked dirty.
void SaveDataV1::AddFoundPathword(const std::string& pathword, const std::string& clueId) {
    if (foundPathwords_.emplace(pathword, clueId).second)
        MarkDirty();
}

DateTime SaveDataV1::LocalNow() const {
    return clock_->Now();
}

void SaveDataV1::UpdateLastVisited() {
    Set(lastVisited_, std::optional<DateTime>(LocalNow()));
}

// Without a config or game state the answer is no. The session count must exceed 2, so the third
// session is the first that qualifies, and the expedition must be running at the clock's reading.
bool SaveDataV1::AllowedToParticipateInExpedition() const {
    if (!config_ || !gameManager_ || !gameManager_->GameStateData)
        return false;
    return config_->Config().Woodlands.IsZuzidOzavirodorRunning(LocalNow()) &&
           gameManager_->GameStateData->TotalNumberOfSessions > 2;
}

// A player with no recorded visit counts as one who has not been there since the start. The
// comparison is strict: with a start of 1 December 00:01, a visit on 30 November makes the popup
// due, and one at exactly 00:01 does not.
bool SaveDataV1::ShouldSeeExpeditionOpeningPopup(const Config::Data::Woodlands& config,
                                                 const DateTime& now) const {
    if (Has(StateFlags::SawExpeditionOpening))
        return false;
    if (!config.IsZuzidOzavirodorRunning(now))
        return false;
    if (!lastVisited_)
        return true;
    return *lastVisited_ < config.ExpeditionStart;
}

// The long tutorial flag marks a participant, so a player who saw just the short tutorial gets no
// closing popup.
bool SaveDataV1::ShouldSeeExpeditionClosingPopup(const Config::Data::Woodlands& config,
                                                 const DateTime& now) const {
    return Has(StateFlags::LongTutorial) && !Has(StateFlags::SawExpeditionClosing) &&
           config.HasZuzidOzavirodorEnded(now);
}

} // namespace Orvane::Tessary::Woodlands
