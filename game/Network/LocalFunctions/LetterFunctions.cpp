/*
 * Passes letters between players through one title-wide pool and counts each player's sent and
 * received letters per day. Every call reads the configuration anew; the caller's day then decides
 * whether the stored counts still apply. Send appends to the end of the pool, and Get searches
 * from its front, taking the first letter that fits before it turns to the house letters. Both
 * work on copies and write them back once the outcome is settled, so a refusal or an exception
 * before that leaves the state as it was. Deleting an account takes its waiting letters out of the
 * pool.
 */
#include "game/Network/LocalFunctions/LetterFunctions.h"

#include "game/Model/Rivivi/Shared/ClientPlayerStatus.h"
#include "game/Network/LocalFunctions/FunctionSupport.h"
#include "platform/Core/JsonInput.h"
#include "platform/Text/Utf8.h"

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>

namespace Orvane::Tessary::Network::LocalFunctions {

namespace {

using Model::Rivivi::Shared::Message;
using Model::Rivivi::Shared::MessageCategory;
using Platform::Core::DateTime;
using Platform::Core::TimeSpan;
using Code = Model::Rivivi::Shared::ErrorCodes;

constexpr const char* StateKey = "Rivivi";
constexpr const char* PoolKey = "RiviviPool";
constexpr const char* ConfigurationKey = "RiviviConfiguration";
constexpr size_t MaxPool = 10000;
constexpr size_t MaxPostedIds = 100;
constexpr size_t MaxWantedCategories = 16;

using HouseLetters = std::shared_ptr<const std::vector<Message>>;

// The configuration, read where it enters; an unreadable one fails the call.
Model::Rivivi::Shared::Configuration ReadConfiguration(const LocalTitle& title) {
    auto text = title.TitleDataValue(ConfigurationKey);
    if (!text)
        throw std::runtime_error("the letters configuration is missing");
    Json j = Platform::JsonInput::ParseOrdered(*text);
    if (!j.is_object())
        throw std::runtime_error("the letters configuration is not an object");
    Model::Rivivi::Shared::Configuration c;
    // A missing Enabled reads as closed, whereas the other members are required and fail the call
    // when they are missing or malformed.
    c.Enabled = BoolMember(j, "Enabled", false);
    auto start = DateTime::TryParseIso(TextMember(j, "StartDate").value_or(""));
    auto end = DateTime::TryParseIso(TextMember(j, "EndDate").value_or(""));
    auto send = WholeMember(j, "DailySendLimit");
    auto receive = WholeMember(j, "DailyReceiveLimit");
    auto characters = WholeMember(j, "CharacterLimit");
    // A limit of 0 is allowed and stops sending or receiving altogether. The character limit
    // starts at 1, and since it cannot be negative, Send can convert it to size_t without a wrap
    // to a huge number.
    if (!start || !end || !send || *send < 0 || *send > 1000 || !receive || *receive < 0 || *receive > 1000 ||
        !characters || *characters < 1 || *characters > 10000)
        throw std::runtime_error("the letters configuration holds a value out of range");
    c.StartDate = *start;
    c.EndDate = *end;
    c.DailySendLimit = *send;
    c.DailyReceiveLimit = *receive;
    c.CharacterLimit = *characters;
    return c;
}

// Both ends belong to the open period. A start later than the end is not an error, it only gives a
// period that is never open.
bool IsOpen(const Model::Rivivi::Shared::Configuration& c, DateTime now) {
    return c.Enabled && c.StartDate.Ticks() <= now.Ticks() && now.Ticks() <= c.EndDate.Ticks();
}

// The caller's day ("YYYY-MM-DD"): the wall-clock date the device sent, unless it lies too far from
// the title's clock to be a real time zone.
std::string DayOf(const Json& payload, DateTime utcNow) {
    auto text = TextMember(payload, "ClientLocalTime").value_or("");
    auto t = text.find('T');
    if (t != std::string::npos) {
        // The search starts at the T so that the hyphens of the date are not taken for an offset.
        // A time ending in 23:30:00+02:00 is cut before the plus sign; without a zone the whole
        // text is kept.
        auto zone = text.find_first_of("Z+-", t);
        auto wall = DateTime::TryParseIso(std::string_view(text).substr(0, zone));
        if (wall) {
            // With its zone cut off, the wall time differs from the UTC clock by about the zone's
            // offset. UTC+14 is the widest offset in use, and ten minutes more allow for a clock
            // that is a little off. At 20:00 UTC a device showing 06:00 the next morning is 10
            // hours apart and gets its own date; one 15 hours apart gets the UTC date.
            auto apart = wall->Ticks() - utcNow.Ticks();
            if (apart < 0)
                apart = -apart;
            if (apart <= (TimeSpan::FromHours(14) + TimeSpan::FromMinutes(10)).Ticks())
                return wall->ToIsoString().substr(0, 10);
        }
    }
    return utcNow.ToIsoString().substr(0, 10);
}

// The counts for the day in question, held beside the record. Until Store writes them back, the
// counts inside stored may belong to another day.
struct LetterState {
    Json stored;
    int32_t sent = 0;
    int32_t received = 0;
};

// The player's state with the day's counts (zero on a new day).
LetterState StateOf(const LocalTitle& title, const std::string& player, const std::string& day) {
    LetterState s;
    s.stored = title.InternalData(player, StateKey);
    if (s.stored.is_null())
        s.stored = Json::object();
    // These two calls are made for their checks alone: a list of the wrong type throws here,
    // before the caller changes anything.
    StoredArray(s.stored, "Posted");
    StoredArray(s.stored, "HouseLetters");
    // For another day the counts stay at zero, but nothing is written yet. Posted and HouseLetters
    // are not tied to the day and carry over.
    if (StoredText(s.stored, "Day") == day) {
        s.sent = StoredWhole(s.stored, "Sent", 0);
        s.received = StoredWhole(s.stored, "Received", 0);
    }
    return s;
}

// The day must be the one given to StateOf, or the counts would be filed under a day they do not
// belong to.
void Store(LocalTitle& title, const std::string& player, LetterState s, const std::string& day) {
    s.stored["Day"] = day;
    s.stored["Sent"] = s.sent;
    s.stored["Received"] = s.received;
    title.SetInternalData(player, StateKey, std::move(s.stored));
}

Json Pool(const LocalTitle& title) {
    Json pool = title.TitleInternalData(PoolKey);
    if (pool.is_null())
        return Json::array();
    if (!pool.is_array())
        throw StoredShapeError("the letters pool is not a list");
    return pool;
}

Json Refused(Code code, Json body) {
    return Reply(std::move(body), static_cast<int32_t>(code));
}

LocalTitle::FunctionReply Status(LocalTitle& title, const LocalTitle::FunctionCall& call) {
    auto c = ReadConfiguration(title);
    auto now = title.UtcNow();
    auto s = StateOf(title, call.PlayFabId, DayOf(call.Parameter, now));
    Model::Rivivi::Shared::ClientPlayerStatus status;
    // Only the sending side is reported here; a used-up receive limit shows up in Get. The call
    // stores nothing, so asking for the status on a new day does not reset the record.
    status.CanSendMessagesNow = IsOpen(c, now) && s.sent < c.DailySendLimit;
    status.RiviviConfiguration = c;
    return LocalTitle::FunctionReply::Ok(Reply({{"ClientPlayerStatus", Model::Json::Write(status)}}));
}

LocalTitle::FunctionReply Send(LocalTitle& title, const LocalTitle::FunctionCall& call) {
    auto c = ReadConfiguration(title);
    auto now = title.UtcNow();
    if (!IsOpen(c, now))
        return LocalTitle::FunctionReply::Ok(Refused(Code::RiviviIsClosed, {{"sent", false}}));
    const Json* given = Member(call.Parameter, "Message");
    Message message;
    try {
        // Thrown only to reach the catch below, so that a missing letter and one that cannot be
        // read get the same reply.
        if (!given || !given->is_object())
            throw std::invalid_argument("no letter");
        message = Model::Json::Read<Message>(*given);
    } catch (const std::exception&) {
        // This reply carries the success code together with sent false, so a caller must look at
        // sent and not at the code alone.
        return LocalTitle::FunctionReply::Ok(Reply({{"sent", false}}));
    }
    // The limit counts code points, not bytes: ten two-byte letters are 20 bytes but count as 10.
    // The test comes before the general validity check so that an overlong letter gets its own
    // error code.
    if (Platform::Text::Utf8::CodePointCount(message.Text) > static_cast<size_t>(c.CharacterLimit))
        return LocalTitle::FunctionReply::Ok(
            Refused(Code::SentMessageExceededCharacterLimit, {{"sent", false}}));
    if (!message.IsValidLooking() || message.Category == MessageCategory::Unknown ||
        !Platform::Text::Utf8::IsValid(message.Text))
        return LocalTitle::FunctionReply::Ok(Reply({{"sent", false}}));
    auto day = DayOf(call.Parameter, now);
    auto s = StateOf(title, call.PlayFabId, day);
    auto id = message.Id.ToString();
    // A reference into s.stored, valid until the Posted member is replaced further down.
    const Json& posted = StoredArray(s.stored, "Posted");
    // A retry after a lost reply: the letter is already in the pool.
    if (std::find(posted.begin(), posted.end(), Json(id)) != posted.end())
        return LocalTitle::FunctionReply::Ok(Reply({{"sent", true}}));
    // Tested after the retry check: a player whose last allowed letter arrived but whose reply was
    // lost can resend it and still gets sent true, without a second count.
    if (s.sent >= c.DailySendLimit)
        return LocalTitle::FunctionReply::Ok(
            Refused(Code::SentMessageExceededPlayerLimit, {{"sent", false}}));

    Json pool = Pool(title);
    pool.push_back({{"Sender", call.PlayFabId}, {"Message", Model::Json::Write(message)}});
    // At 10000 letters a new one pushes out the oldest, which is then never delivered. Its
    // sender's count and list of ids stay as they are.
    while (pool.size() > MaxPool)
        pool.erase(pool.begin());
    // The copy is changed rather than the list in the record, which posted still refers to. Only
    // the last 100 ids are kept, so a retry is recognised only within that range.
    Json ids = posted;
    ids.push_back(id);
    while (ids.size() > MaxPostedIds)
        ids.erase(ids.begin());
    s.stored["Posted"] = std::move(ids);
    ++s.sent;
    title.SetTitleInternalData(PoolKey, std::move(pool));
    Store(title, call.PlayFabId, std::move(s), day);
    return LocalTitle::FunctionReply::Ok(Reply({{"sent", true}}));
}

// A missing or malformed list gives an empty set, which matches no letter: Get then answers with a
// null message instead of picking from all categories.
std::set<int32_t> WantedCategories(const Json& payload) {
    std::set<int32_t> wanted;
    const Json* types = Member(payload, "MessageTypes");
    if (!types || !types->is_array())
        return wanted;
    size_t seen = 0;
    for (const auto& type : *types) {
        // Counts every entry looked at, repeated and invalid ones included, so a long list from
        // the caller costs at most 16 steps.
        if (++seen > MaxWantedCategories)
            break;
        auto value = Platform::JsonInput::WholeNumber<int32_t>(type);
        if (value && *value > 0 && *value <= static_cast<int32_t>(MessageCategory::Celebration))
            wanted.insert(*value);
    }
    return wanted;
}

LocalTitle::FunctionReply Get(LocalTitle& title, const LocalTitle::FunctionCall& call,
                              const HouseLetters& house) {
    auto c = ReadConfiguration(title);
    auto now = title.UtcNow();
    if (!IsOpen(c, now))
        return LocalTitle::FunctionReply::Ok(Refused(Code::RiviviIsClosed, {{"message", nullptr}}));
    auto day = DayOf(call.Parameter, now);
    auto s = StateOf(title, call.PlayFabId, day);
    // Letters from the pool and from the house share this limit, as both raise the received count.
    if (s.received >= c.DailyReceiveLimit)
        return LocalTitle::FunctionReply::Ok(
            Refused(Code::ReceivedMessageExceededPlayerLimit, {{"message", nullptr}}));
    auto wanted = WantedCategories(call.Parameter);

    Json pool = Pool(title);
    for (auto it = pool.begin(); it != pool.end(); ++it) {
        // The caller's own letters are passed over and stay in the pool for others. With a pool of
        // an own letter, one of category 2 and one of category 3, a caller who wants only 3 gets
        // the third, and the first two keep their places.
        if (StoredText(*it, "Sender") == call.PlayFabId)
            continue;
        const Json* stored = Member(*it, "Message");
        if (!stored)
            throw StoredShapeError("a pooled letter holds no message");
        auto letter = Model::Json::Read<Message>(*stored);
        if (!wanted.contains(static_cast<int32_t>(letter.Category)))
            continue;
        // The letter was read into a value of its own, so it outlives its entry. The erase
        // invalidates the loop's iterator, and pool and s are moved from below, which is fine only
        // because this branch returns.
        pool.erase(it);
        ++s.received;
        title.SetTitleInternalData(PoolKey, std::move(pool));
        Store(title, call.PlayFabId, std::move(s), day);
        return LocalTitle::FunctionReply::Ok(Reply({{"message", Model::Json::Write(letter)}}));
    }
    // The ids of house letters this player has already had. The list is not cleared on a new day,
    // so each house letter reaches a player once.
    const Json& had = StoredArray(s.stored, "HouseLetters");
    for (const auto& letter : *house) {
        auto id = letter.Id.ToString();
        if (!wanted.contains(static_cast<int32_t>(letter.Category)) ||
            std::find(had.begin(), had.end(), Json(id)) != had.end())
            continue;
        // Copied because had refers into the record whose member is replaced next.
        Json given = had;
        given.push_back(id);
        s.stored["HouseLetters"] = std::move(given);
        ++s.received;
        Store(title, call.PlayFabId, std::move(s), day);
        return LocalTitle::FunctionReply::Ok(Reply({{"message", Model::Json::Write(letter)}}));
    }
    // Nothing fitted: the received count is not raised and nothing is stored, so the player may
    // ask again the same day.
    return LocalTitle::FunctionReply::Ok(Reply({{"message", nullptr}}));
}

void RemoveLettersOf(LocalTitle& title, const std::string& gone) {
    Json pool = Pool(title);
    Json kept = Json::array();
    // The order of the remaining letters is kept. Entries that are not objects are kept as well,
    // since StoredText would throw on them and stop the clean-up.
    for (auto& entry : pool)
        if (!entry.is_object() || StoredText(entry, "Sender") != gone)
            kept.push_back(std::move(entry));
    // Moving entries out does not shorten pool, so the two sizes still tell whether a letter was
    // left out. Without a change nothing is written.
    if (kept.size() != pool.size())
        title.SetTitleInternalData(PoolKey, std::move(kept));
}

} // namespace

void RegisterLetterFunctions(LocalTitle& title, std::vector<Message> houseLetters) {
    // Shared ownership keeps the house letters alive for as long as the registered function
    // exists, and copies of that function use the same unchanging list.
    auto house = std::make_shared<const std::vector<Message>>(std::move(houseLetters));
    title.RegisterFunction("RiviviGetStatus", Status);
    title.RegisterFunction("RiviviSendMessage", Send);
    title.RegisterFunction("RiviviGetMessage", [house](LocalTitle& t, const LocalTitle::FunctionCall& call) {
        return Get(t, call, house);
    });
    title.OnAccountDeleted()
        .Add([](LocalTitle& t, const std::string& gone) { RemoveLettersOf(t, gone); })
        .Detach();
}

} // namespace Orvane::Tessary::Network::LocalFunctions
