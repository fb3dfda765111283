/*
 * Answers the friends calls of a LocalTitle: friend codes, requests, friendships, blocking,
 * nicknames and settings. Each player's social state is one JSON value in the title's internal
 * data, and one title-wide index leads from friend code to player. A call gets a Book of its own,
 * which loads states on first use; a handler changes them in place, marks them as touched, and the
 * Book stores the marked ones after the handler returns. Refusals are ordinary replies with an
 * error code. The functions at the end read or write the stored state directly, for callers
 * outside a friends call.
 */
#include "game/Network/LocalFunctions/SocialFunctions.h"

#include "game/Model/Social/FriendInfo.h"
#include "game/Model/Social/Shared/ClientPlayerStatus.h"
#include "game/Model/Social/Shared/SocialSettings.h"
#include "game/Network/LocalFunctions/FunctionSupport.h"
#include "platform/Core/JsonInput.h"
#include "platform/Crypto/Random.h"
#include "platform/Text/Utf8.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <variant>
#include <vector>

// The friends functions. Every handler reads what it needs, checks the call against it and only
// then changes and stores the players it touched: a refused call changes nothing.

namespace Orvane::Tessary::Network::LocalFunctions {

namespace {

using Model::Social::FriendInfo;
using Platform::Core::DateTime;
using Category = FriendInfo::SocialCategory;
using Code = Model::Social::Shared::ErrorCodes;

// These keys name data that is already stored. With another value, existing players would look as
// if they had no social state and existing codes would no longer be found.
constexpr const char* StateKey = "Social";
constexpr const char* CodeIndexKey = "SocialFriendCodes";
constexpr const char* ConfigurationKey = "SocialConfiguration";
// Has 24 letters and 8 digits, without I, O, 0 and 1. NewCode relies on there being exactly 32
// characters, and IsWellFormedCode refuses codes with other characters, so removing one would make
// existing codes invalid.
constexpr const char* CodeAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr size_t CodeLength = 8;
// The garden's plots: spots 0 to 7.
constexpr int32_t GardenSpots = 8;
constexpr size_t MaxReports = 1000;
constexpr size_t MaxGardenEffects = 256;
constexpr size_t MaxClippingTypeLength = 32;
// Also the lowest MaxNicknameLength that ReadConfiguration accepts, so there is always at least
// one permitted length.
constexpr size_t MinNicknameLength = 3;

// One entry in a player's list about another player. Spot is a place in the list owner's garden,
// and -1 means none, as for incoming requests, blocks and reports. Date is when this entry was
// made, so accepting a request gives the friendship a new date.
struct Link {
    std::string Id;
    int32_t Spot = -1;
    DateTime Date;
};

// Requests and friendships are stored on both sides: if A has B in Outgoing, B has A in Incoming,
// and friends have each other in Friends. Changing one side alone breaks this. Blocked and Reports
// belong only to the player who made them, and the other player's state does not show them.
struct SocialState {
    std::string FriendCode;
    std::string Nickname;
    std::string ClippingType;
    bool AllowReceiveFriendRequests = true;
    bool AllowNicknameChange = true;
    std::vector<Link> Friends, Incoming, Outgoing, Blocked, Reports;
    std::vector<std::string> GardenEffects;
};

// The member names have to match those in LinksToJson. An entry without a spot falls back to -1,
// the value for no spot.
std::vector<Link> LinksFrom(const Json& state, const char* key) {
    std::vector<Link> links;
    for (const auto& entry : StoredArray(state, key))
        links.push_back({StoredText(entry, "Id"), StoredWhole(entry, "Spot", -1), StoredDate(entry, "Date")});
    return links;
}

Json LinksToJson(const std::vector<Link>& links) {
    Json out = Json::array();
    for (const auto& l : links)
        out.push_back({{"Id", l.Id}, {"Spot", l.Spot}, {"Date", l.Date.ToIsoString()}});
    return out;
}

// A player with no stored state gets the defaults: no code, no names, empty lists, and both
// permissions on. A garden effect of the wrong type throws instead of being skipped, so that a
// damaged state is not silently shortened and stored again.
SocialState StateFrom(const Json& stored) {
    SocialState s;
    if (stored.is_null())
        return s;
    s.FriendCode = StoredText(stored, "FriendCode");
    s.Nickname = StoredText(stored, "Nickname");
    s.ClippingType = StoredText(stored, "ClippingType");
    s.AllowReceiveFriendRequests = BoolMember(stored, "AllowReceiveFriendRequests", true);
    s.AllowNicknameChange = BoolMember(stored, "AllowNicknameChange", true);
    s.Friends = LinksFrom(stored, "Friends");
    s.Incoming = LinksFrom(stored, "Incoming");
    s.Outgoing = LinksFrom(stored, "Outgoing");
    s.Blocked = LinksFrom(stored, "Blocked");
    s.Reports = LinksFrom(stored, "Reports");
    for (const auto& effect : StoredArray(stored, "GardenEffects")) {
        if (!effect.is_string())
            throw StoredShapeError("a stored garden effect is not a text");
        s.GardenEffects.push_back(effect.get<std::string>());
    }
    return s;
}

// The result replaces the whole stored value, so a member that is not listed here is lost at the
// next store. A new field has to be added both here and in StateFrom.
Json StateToJson(const SocialState& s) {
    return {{"FriendCode", s.FriendCode},
            {"Nickname", s.Nickname},
            {"ClippingType", s.ClippingType},
            {"AllowReceiveFriendRequests", s.AllowReceiveFriendRequests},
            {"AllowNicknameChange", s.AllowNicknameChange},
            {"Friends", LinksToJson(s.Friends)},
            {"Incoming", LinksToJson(s.Incoming)},
            {"Outgoing", LinksToJson(s.Outgoing)},
            {"Blocked", LinksToJson(s.Blocked)},
            {"Reports", LinksToJson(s.Reports)},
            {"GardenEffects", s.GardenEffects}};
}

// The pointer leads into the vector and is valid only until that list grows or shrinks. Copy what
// is needed before calling Erase or push_back.
const Link* Find(const std::vector<Link>& links, const std::string& id) {
    auto it = std::find_if(links.begin(), links.end(), [&](const Link& l) { return l.Id == id; });
    return it == links.end() ? nullptr : &*it;
}

// Removes all entries for the player, which matters for Reports, where the same player can appear
// several times. The result tells whether there were any.
bool Erase(std::vector<Link>& links, const std::string& id) {
    return std::erase_if(links, [&](const Link& l) { return l.Id == id; }) > 0;
}

// Checks only the shape, with case mattering: "ZZZZZZZZ" passes even if nobody has it, while "abc"
// fails on its length.
bool IsWellFormedCode(const std::string& code) {
    return code.size() == CodeLength && std::all_of(code.begin(), code.end(), [](char c) {
               return c != '\0' && std::string_view(CodeAlphabet).find(c) != std::string_view::npos;
           });
}

// The defaults do not stand in for missing title data: ReadConfiguration requires all three fields
// and otherwise returns nothing.
struct Configuration {
    int32_t MaxFriends = 8;
    int32_t MaxIncomingRequests = 20;
    int32_t MaxNicknameLength = 16;
};

// The title data "SocialConfiguration"; none when it is missing, not JSON or out of range.
std::optional<Configuration> ReadConfiguration(const LocalTitle& title) {
    // Read again on each call, so changed title data applies from the next call without a restart.
    auto text = title.TitleDataValue(ConfigurationKey);
    if (!text)
        return std::nullopt;
    Json j;
    try {
        j = Platform::JsonInput::ParseOrdered(*text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!j.is_object())
        return std::nullopt;
    auto friends = Platform::JsonInput::WholeNumberField<int32_t>(j, "MaxFriends");
    auto incoming = Platform::JsonInput::WholeNumberField<int32_t>(j, "MaxIncomingRequests");
    auto nickname = Platform::JsonInput::WholeNumberField<int32_t>(j, "MaxNicknameLength");
    // One bad field refuses the whole configuration. MaxFriends may not exceed the 8 garden spots,
    // since each friend needs one: 2 is accepted, while 9 makes the calls that need the
    // configuration answer InvalidConfig. The nickname limit has to lie between 3 and 64.
    if (!friends || *friends < 1 || *friends > GardenSpots || !incoming || *incoming < 1 || *incoming > 20 ||
        !nickname || *nickname < static_cast<int32_t>(MinNicknameLength) || *nickname > 64)
        return std::nullopt;
    return Configuration{*friends, *incoming, *nickname};
}

// The players one call reads and the changes it stores at its end.
class Book {
public:
    explicit Book(LocalTitle& title) : title_(title) {}

    // Loads a player on first use and returns the same object afterwards. References into a
    // std::map stay valid when other players are added, so a handler can hold `mine` and `theirs`
    // together. A change made through the reference is stored only if Touch is called for that
    // player.
    SocialState& Of(const std::string& id) {
        auto it = states_.find(id);
        if (it == states_.end())
            it = states_.emplace(id, StateFrom(title_.InternalData(id, StateKey))).first;
        return it->second;
    }
    // The player must have been loaded with Of first, because Commit looks the state up with at(),
    // which throws for an unknown id. Touching a player twice still stores the state once.
    void Touch(const std::string& id) { touched_.insert(id); }

    // The index from friend code to player id, read once per Book. A value that is not a text
    // throws, so a damaged index is not written back with entries missing.
    std::map<std::string, std::string>& Codes() {
        if (!codes_) {
            codes_.emplace();
            auto stored = title_.TitleInternalData(CodeIndexKey);
            if (!stored.is_null()) {
                if (!stored.is_object())
                    throw StoredShapeError("the friend-code index is not an object");
                for (auto& [code, id] : stored.items()) {
                    if (!id.is_string())
                        throw StoredShapeError("the friend-code index holds a value that is not a text");
                    (*codes_)[code] = id.get<std::string>();
                }
            }
        }
        return *codes_;
    }
    // Call this only after Codes(), as Commit writes the index that Codes() loaded.
    void TouchCodes() { codesTouched_ = true; }

    std::optional<std::string> PlayerWith(const std::string& code) {
        auto& codes = Codes();
        auto it = codes.find(code);
        if (it == codes.end())
            return std::nullopt;
        return it->second;
    }

    // Writes each touched state as a whole and replaces the whole index if it was marked. After a
    // refusal or a plain read nothing is marked, so nothing is written.
    void Commit() {
        for (const auto& id : touched_)
            title_.SetInternalData(id, StateKey, StateToJson(states_.at(id)));
        if (codesTouched_) {
            Json index = Json::object();
            for (auto& [code, id] : *codes_)
                index[code] = id;
            title_.SetTitleInternalData(CodeIndexKey, std::move(index));
        }
    }

    // The other player as `me` sees them.
    Json View(const std::string& me, const std::string& other) { return Model::Json::Write(Info(me, other)); }
    // The first matching list decides the category, so the order of the tests matters. Date and
    // spot come from the caller's own link, while the names and the code come from the other
    // player. Oneself and strangers have no link and therefore neither date nor spot.
    FriendInfo Info(const std::string& me, const std::string& other) {
        auto& mine = Of(me);
        auto& theirs = Of(other);
        FriendInfo info;
        info.FriendCode = theirs.FriendCode;
        const Link* link = nullptr;
        if (other == me) {
            info.Category = Category::Self;
        } else if ((link = Find(mine.Friends, other))) {
            info.Category = Category::Friend;
        } else if ((link = Find(mine.Blocked, other))) {
            info.Category = Category::Blocked;
        } else if ((link = Find(mine.Incoming, other))) {
            info.Category = Category::Incoming;
        } else if ((link = Find(mine.Outgoing, other))) {
            info.Category = Category::Outgoing;
        } else {
            info.Category = Category::Stranger;
        }
        if (link) {
            info.Date = link->Date;
            // An incoming request has spot -1 and is shown without a spot, so the recipient does
            // not see one until choosing it in Accept.
            if (link->Spot >= 0)
                info.GardenSpot = link->Spot;
        }
        if (!theirs.Nickname.empty())
            info.Nickname = theirs.Nickname;
        if (!theirs.ClippingType.empty())
            info.ClippingType = theirs.ClippingType;
        return info;
    }
    std::vector<FriendInfo> Infos(const std::string& me, const std::vector<Link>& links) {
        std::vector<FriendInfo> out;
        for (const auto& l : links)
            out.push_back(Info(me, l.Id));
        return out;
    }
    // `links` may be a list inside a cached state. That is fine while View loads other players,
    // because loading them neither moves that state nor changes its lists.
    Json ListView(const std::string& me, const std::vector<Link>& links) {
        Json out = Json::array();
        for (const auto& l : links)
            out.push_back(View(me, l.Id));
        return out;
    }

    Json Settings(const std::string& me) { return Model::Json::Write(SettingsRecord(me)); }
    Model::Social::Shared::SocialSettings SettingsRecord(const std::string& me) {
        auto& s = Of(me);
        Model::Social::Shared::SocialSettings settings;
        // Empty texts are left unset, so the client sees a missing value for a code or name the
        // player does not have yet.
        if (!s.FriendCode.empty())
            settings.FriendCode = s.FriendCode;
        settings.AllowReceiveFriendRequests = s.AllowReceiveFriendRequests;
        settings.AllowNicknameChange = s.AllowNicknameChange;
        if (!s.ClippingType.empty())
            settings.ClippingType = s.ClippingType;
        if (!s.Nickname.empty())
            settings.Nickname = s.Nickname;
        settings.TotalGardenEffects = s.GardenEffects;
        return settings;
    }

private:
    LocalTitle& title_;
    std::map<std::string, SocialState> states_;
    std::set<std::string> touched_;
    std::optional<std::map<std::string, std::string>> codes_;
    bool codesTouched_ = false;
};

Json Refused(Code code, Json body = Json::object()) {
    return Reply(std::move(body), static_cast<int32_t>(code));
}
// Code::Unknown stands for success here. Any other code sends the list along with the refusal, as
// Request does to show why the two players cannot become friends.
Json ListReply(Json list, Code code = Code::Unknown) {
    return Reply({{"FriendInfoList", std::move(list)}},
                 code == Code::Unknown ? SuccessCode : static_cast<int32_t>(code));
}

// What every friend-list call has: the configuration, the caller and the other player named by
// "FriendCode" (or the refusal).
struct Target {
    Configuration configuration;
    std::string me;
    std::string other;
};
// Checks the configuration first, then the shape of the code, then whether it belongs to a player.
// The player found may be the caller, so a handler for which that matters has to deal with it.
std::variant<Target, Json> ResolveTarget(Book& book, LocalTitle& title,
                                         const LocalTitle::FunctionCall& call) {
    auto configuration = ReadConfiguration(title);
    if (!configuration)
        return Refused(Code::InvalidConfig);
    auto code = TextMember(call.Parameter, "FriendCode");
    if (!code || !IsWellFormedCode(*code))
        return Refused(Code::InvalidFriendCode);
    auto other = book.PlayerWith(*code);
    // An index entry alone is not enough. Without stored state, Of would return defaults, and a
    // handler could go on to create a state for a player who has none.
    if (!other || !title.InternalData(*other, StateKey).is_object())
        return Refused(Code::InvalidFriendCode);
    return Target{*configuration, call.PlayFabId, *other};
}

// Open requests keep their spot reserved: after asking one player with spot 3, the caller cannot
// use 3 for another. Incoming requests hold no spot and are not looked at.
bool SpotTaken(const SocialState& s, int32_t spot) {
    auto holds = [&](const Link& l) { return l.Spot == spot; };
    return std::any_of(s.Friends.begin(), s.Friends.end(), holds) ||
           std::any_of(s.Outgoing.begin(), s.Outgoing.end(), holds);
}

// The spot checks of a request and an accept: 2 outside the garden, 9 at the limit, 15 taken.
std::optional<Code> SpotRefusal(const SocialState& mine, std::optional<int32_t> spot,
                                const Configuration& c) {
    if (!spot || *spot < 0 || *spot >= GardenSpots)
        return Code::InvalidInput;
    // Outgoing requests count as if they were already accepted, so later acceptances cannot push
    // the caller over the limit. With one friend and seven requests the sum is 8, and at a maximum
    // of 8 the next is refused, whichever valid spot it names.
    if (mine.Friends.size() + mine.Outgoing.size() >= static_cast<size_t>(c.MaxFriends))
        return Code::ReachedMaxFriends;
    if (SpotTaken(mine, *spot))
        return Code::GardenSpotAlreadyOccupied;
    return std::nullopt;
}

// A player is blocked once at most, but each report adds an entry. The 1001st report pushes out
// the oldest, which is at the front because new ones are added at the end.
void BlockAndReport(SocialState& mine, const std::string& other, const Json& payload, DateTime now) {
    if (BoolMember(payload, "Block", false) && !Find(mine.Blocked, other))
        mine.Blocked.push_back({other, -1, now});
    if (BoolMember(payload, "Report", false)) {
        mine.Reports.push_back({other, -1, now});
        if (mine.Reports.size() > MaxReports)
            mine.Reports.erase(mine.Reports.begin());
    }
}

using Handler = std::function<Json(Book&, LocalTitle&, const LocalTitle::FunctionCall&)>;

// Runs one call on a book of its own and stores what it touched once it answered.
template <typename F>
LocalTitle::FunctionReply Answer(LocalTitle& title, const LocalTitle::FunctionCall&, F&& handle) {
    // If the handler throws, Commit is not reached and the changes exist only in this Book, so a
    // call that fails halfway stores nothing.
    Book book(title);
    auto reply = handle(book);
    book.Commit();
    return LocalTitle::FunctionReply::Ok(std::move(reply));
}

// The handler is moved into the registered function because the title calls it long after Register
// has returned.
void Register(LocalTitle& title, const char* name, Handler handler) {
    title.RegisterFunction(
        name, [handler = std::move(handler)](LocalTitle& t, const LocalTitle::FunctionCall& call) {
            return Answer(t, call, [&](Book& book) { return handler(book, t, call); });
        });
}

// Draws codes until one is free. The code is not reserved here: the caller has to put it into the
// index itself. For example, byte 200 gives 200 % 32 = 8, which is the letter J.
std::string NewCode(Book& book) {
    for (;;) {
        auto bytes = Platform::Crypto::RandomBytes(CodeLength);
        std::string code;
        for (auto b : bytes)
            code.push_back(CodeAlphabet[b % 32]); // 256 is a multiple of 32: every letter alike
        if (!book.Codes().contains(code))
            return code;
    }
}

Json Request(Book& book, LocalTitle& title, const LocalTitle::FunctionCall& call) {
    auto configuration = ReadConfiguration(title);
    if (!configuration)
        return Refused(Code::InvalidConfig);
    // Checked before the other player is looked up. The recipient accepts by naming the
    // requester's friend code, so a request from a player without a code could not be accepted.
    if (book.Of(call.PlayFabId).FriendCode.empty())
        return Refused(Code::InvalidUser);
    auto target = ResolveTarget(book, title, call);
    if (auto* refusal = std::get_if<Json>(&target))
        return *refusal;
    const auto& [c, me, other] = std::get<Target>(target);
    auto& mine = book.Of(me);
    auto& theirs = book.Of(other);
    // Covers every relation the two can already have from the caller's side. The reply carries the
    // other player as the caller sees them, so the client can tell a friend from an open request
    // or a block.
    if (other == me || Find(mine.Friends, other) || Find(mine.Outgoing, other) ||
        Find(mine.Incoming, other) || Find(mine.Blocked, other)) {
        Json list = Json::array();
        list.push_back(book.View(me, other));
        return ListReply(std::move(list), Code::CannotBefriend);
    }
    if (Find(theirs.Blocked, me))
        return Refused(Code::IsBlocked);
    if (!theirs.AllowReceiveFriendRequests)
        return Refused(Code::NotAcceptingRequests);
    auto spot = WholeMember(call.Parameter, "GardenSpot");
    if (auto refusal = SpotRefusal(mine, spot, c))
        return Refused(*refusal);
    // The recipient's limit is the last check. Nothing has been changed up to here, so all the
    // refusals above leave both players as they were.
    if (theirs.Incoming.size() >= static_cast<size_t>(c.MaxIncomingRequests))
        return Refused(Code::ReachedMaxIncomingRequests);
    auto now = title.UtcNow();
    // Both sides get the same time. The chosen spot is kept only in the caller's list, since it is
    // a place in the caller's garden.
    mine.Outgoing.push_back({other, *spot, now});
    theirs.Incoming.push_back({me, -1, now});
    book.Touch(me);
    book.Touch(other);
    return ListReply(book.ListView(me, mine.Outgoing));
}

Json Accept(Book& book, LocalTitle& title, const LocalTitle::FunctionCall& call) {
    auto target = ResolveTarget(book, title, call);
    if (auto* refusal = std::get_if<Json>(&target))
        return *refusal;
    const auto& [c, me, other] = std::get<Target>(target);
    auto& mine = book.Of(me);
    auto& theirs = book.Of(other);
    // This also covers naming one's own code, because Request never puts a player into their own
    // incoming list.
    if (!Find(mine.Incoming, other))
        return Refused(Code::FriendRequestNotFound);
    // The request being accepted is in Incoming and takes no part in the limit, but the caller's
    // own open requests do. A player with a full garden has to free a spot before accepting.
    if (auto refusal = SpotRefusal(mine, WholeMember(call.Parameter, "GardenSpot"), c))
        return Refused(*refusal);
    // The value is certain to exist, because SpotRefusal has already refused a call without a
    // usable spot.
    auto spot = *WholeMember(call.Parameter, "GardenSpot");
    const Link* theirRequest = Find(theirs.Outgoing, me);
    // Copied before the Erase below, which removes the entry this pointer leads to. If Ana asked
    // with spot 3 and Ben accepts with 5, Ben's link gets 5 and Ana's gets 3.
    int32_t theirSpot = theirRequest ? theirRequest->Spot : -1;
    auto now = title.UtcNow();
    Erase(mine.Incoming, other);
    Erase(theirs.Outgoing, me);
    mine.Friends.push_back({other, spot, now});
    theirs.Friends.push_back({me, theirSpot, now});
    book.Touch(me);
    book.Touch(other);
    return ListReply(book.ListView(me, mine.Friends));
}

// Ending a link: `mine` is the caller's list that must hold the other player (else `absent`),
// `theirs` the other player's list that holds the caller; a blockable end may also block and report.
struct Unlink {
    // Pointers to members let one handler serve cancelling, denying and removing: they name the
    // pair of lists that mirror each other. Cancelling uses the caller's Outgoing and the other's
    // Incoming, denying the reverse, and removing uses Friends on both sides.
    std::vector<Link> SocialState::*mine;
    std::vector<Link> SocialState::*theirs;
    Code absent;
    bool blockable;
};

LocalTitle::FunctionHandler UnlinkHandler(Unlink u) {
    return [u](LocalTitle& title, const LocalTitle::FunctionCall& call) {
        return Answer(title, call, [&](Book& book) {
            auto target = ResolveTarget(book, title, call);
            if (auto* refusal = std::get_if<Json>(&target))
                return *refusal;
            const auto& [c, me, other] = std::get<Target>(target);
            auto& mine = book.Of(me);
            if (!Find(mine.*u.mine, other))
                return Refused(u.absent);
            Erase(mine.*u.mine, other);
            // The result is not checked. The call goes through even if the other player's list has
            // no matching entry, and afterwards neither side holds the link.
            Erase(book.Of(other).*u.theirs, me);
            if (u.blockable)
                BlockAndReport(mine, other, call.Parameter, title.UtcNow());
            book.Touch(me);
            book.Touch(other);
            return ListReply(book.ListView(me, mine.*u.mine));
        });
    };
}

// A block is stored only with the player who made it, so only the caller is changed. Unblocking
// does not bring back an earlier friendship or request; it only makes a new request possible.
Json Unblock(Book& book, LocalTitle& title, const LocalTitle::FunctionCall& call) {
    auto target = ResolveTarget(book, title, call);
    if (auto* refusal = std::get_if<Json>(&target))
        return *refusal;
    const auto& [c, me, other] = std::get<Target>(target);
    auto& mine = book.Of(me);
    if (!Find(mine.Blocked, other))
        return Refused(Code::InvalidInput);
    Erase(mine.Blocked, other);
    book.Touch(me);
    return ListReply(book.ListView(me, mine.Blocked));
}

Json SettingsReply(Book& book, const std::string& me) {
    return Reply({{"Settings", book.Settings(me)}});
}

// Runs outside a function call, so it makes its own Book and commits it itself. It goes through
// all accounts because blocks and reports are one-sided: the deleted player's own lists do not
// show who holds them.
void RemoveEverywhere(LocalTitle& title, const std::string& gone) {
    Book book(title);
    for (const auto& id : title.AccountIds()) {
        if (id == gone || title.InternalData(id, StateKey).is_null())
            continue;
        auto& s = book.Of(id);
        bool changed = false;
        // The |= evaluates Erase for each list. With || the loop would stop erasing after the
        // first list that held the player.
        for (auto* list : {&s.Friends, &s.Incoming, &s.Outgoing, &s.Blocked, &s.Reports})
            changed |= Erase(*list, gone);
        if (changed)
            book.Touch(id);
    }
    auto& codes = book.Codes();
    // With its index entry gone, the deleted player's code looks up like one that nobody has.
    if (std::erase_if(codes, [&](const auto& entry) { return entry.second == gone; }) > 0)
        book.TouchCodes();
    book.Commit();
}

} // namespace

void RegisterSocialFunctions(LocalTitle& title) {
    // Only reads: nothing is touched, so asking for the status of a player without stored state
    // returns the defaults and stores nothing.
    Register(title, "SocialGetStatus", [](Book& book, LocalTitle& t, const LocalTitle::FunctionCall& call) {
        auto configuration = ReadConfiguration(t);
        if (!configuration)
            return Refused(Code::InvalidConfig);
        auto& me = call.PlayFabId;
        auto& mine = book.Of(me);
        Model::Social::Shared::ClientPlayerStatus status;
        status.Settings = book.SettingsRecord(me);
        status.Configuration = Model::Social::Shared::Configuration{
            configuration->MaxFriends, configuration->MaxIncomingRequests, configuration->MaxNicknameLength};
        status.Friends = book.Infos(me, mine.Friends);
        status.IncomingFriendRequests = book.Infos(me, mine.Incoming);
        status.OutgoingFriendRequests = book.Infos(me, mine.Outgoing);
        status.Blocked = book.Infos(me, mine.Blocked);
        return Reply({{"ClientPlayerStatus", Model::Json::Write(status)}});
    });
    // Takes over only the two permissions and the clipping type; a friend code or nickname sent
    // along is ignored. Settings that are absent stay as they are.
    Register(title, "SocialSetSettings", [](Book& book, LocalTitle& t, const LocalTitle::FunctionCall& call) {
        if (!ReadConfiguration(t))
            return Refused(Code::InvalidConfig);
        const Json* given = Member(call.Parameter, "Settings");
        if (!given || !given->is_object())
            return Refused(Code::InvalidInput);
        Model::Social::Shared::SocialSettings settings;
        try {
            settings = Model::Json::Read<Model::Social::Shared::SocialSettings>(*given);
        } catch (const std::exception&) {
            return Refused(Code::InvalidInput);
        }
        // Tested before any setting is assigned, so a bad clipping type also stops the permissions
        // sent with it.
        if (settings.ClippingType) {
            auto length = Platform::Text::Utf8::CodePointCount(*settings.ClippingType);
            if (!IsCleanText(*settings.ClippingType) || length < 1 || length > MaxClippingTypeLength)
                return Refused(Code::InvalidInput);
        }
        auto& mine = book.Of(call.PlayFabId);
        if (settings.AllowReceiveFriendRequests)
            mine.AllowReceiveFriendRequests = *settings.AllowReceiveFriendRequests;
        if (settings.ClippingType)
            mine.ClippingType = *settings.ClippingType;
        // A nickname change, once given up, is never allowed again.
        if (settings.AllowNicknameChange == false)
            mine.AllowNicknameChange = false;
        book.Touch(call.PlayFabId);
        return SettingsReply(book, call.PlayFabId);
    });
    Register(title, "SocialGenerateFriendCode",
             [](Book& book, LocalTitle&, const LocalTitle::FunctionCall& call) {
                 auto& mine = book.Of(call.PlayFabId);
                 // The code is made once and later calls return the same one, so repeating the
                 // call does no harm. It is stored in two places, the player's state and the
                 // index, and both have to be marked: without the index entry nobody could find
                 // the player by it.
                 if (mine.FriendCode.empty()) {
                     mine.FriendCode = NewCode(book);
                     book.Codes()[mine.FriendCode] = call.PlayFabId;
                     book.TouchCodes();
                     book.Touch(call.PlayFabId);
                 }
                 return SettingsReply(book, call.PlayFabId);
             });
    Register(title, "SocialLookupFriendCode",
             [](Book& book, LocalTitle& t, const LocalTitle::FunctionCall& call) {
                 auto code = TextMember(call.Parameter, "FriendCode");
                 if (!code || !IsWellFormedCode(*code))
                     return Refused(Code::InvalidFriendCode);
                 auto other = book.PlayerWith(*code);
                 // Unlike in ResolveTarget, a well-formed code that nobody has is a success here,
                 // with a null FriendInfo. Only a malformed code is refused.
                 if (!other || !t.InternalData(*other, StateKey).is_object())
                     return Reply({{"FriendInfo", nullptr}});
                 return Reply({{"FriendInfo", book.View(call.PlayFabId, *other)}});
             });
    Register(title, "SocialCreateFriendRequest", Request);
    Register(title, "SocialAcceptFriendRequest", Accept);
    title.RegisterFunction(
        "SocialCancelFriendRequest",
        UnlinkHandler({&SocialState::Outgoing, &SocialState::Incoming, Code::FriendRequestNotFound, false}));
    title.RegisterFunction(
        "SocialDenyFriendRequest",
        UnlinkHandler({&SocialState::Incoming, &SocialState::Outgoing, Code::FriendRequestNotFound, true}));
    title.RegisterFunction("SocialRemoveFriend", UnlinkHandler({&SocialState::Friends, &SocialState::Friends,
                                                                Code::NotFriends, true}));
    Register(title, "SocialUnblockPerson", Unblock);
    Register(
        title, "SocialChangeNickname", [](Book& book, LocalTitle& t, const LocalTitle::FunctionCall& call) {
            auto configuration = ReadConfiguration(t);
            if (!configuration)
                return Refused(Code::InvalidConfig);
            auto nickname = TextMember(call.Parameter, "Nickname");
            if (!nickname || !IsCleanText(*nickname))
                return Refused(Code::InvalidInput);
            // Counts code points, not bytes: "Ånnabelle-Ørsted" has 16 and fits a limit of 16,
            // although it takes 18 bytes. Length comes before the permission, so a name that is
            // too short gets InvalidNicknameLength even if changes have been given up.
            auto length = Platform::Text::Utf8::CodePointCount(*nickname);
            if (length < MinNicknameLength || length > static_cast<size_t>(configuration->MaxNicknameLength))
                return Refused(Code::InvalidNicknameLength);
            auto& mine = book.Of(call.PlayFabId);
            if (!mine.AllowNicknameChange)
                return Refused(Code::NotAllowingNicknameChange);
            if (mine.Nickname == *nickname)
                return Refused(Code::SameNickname);
            mine.Nickname = *nickname;
            book.Touch(call.PlayFabId);
            return SettingsReply(book, call.PlayFabId);
        });
    title.OnAccountDeleted()
        .Add([](LocalTitle& t, const std::string& gone) { RemoveEverywhere(t, gone); })
        .Detach();
}

// Looks at playerA's list only, which is enough because Accept and the removal handler change both
// sides in the same call.
bool AreFriends(const LocalTitle& title, const std::string& playerA, const std::string& playerB) {
    auto stored = title.InternalData(playerA, StateKey);
    if (stored.is_null())
        return false;
    return Find(StateFrom(stored).Friends, playerB) != nullptr;
}

std::optional<std::string> FriendCodeOf(const LocalTitle& title, const std::string& player) {
    auto code = StateFrom(title.InternalData(player, StateKey)).FriendCode;
    if (code.empty())
        return std::nullopt;
    return code;
}

// Reads the index without a Book and changes nothing. An index or entry of the wrong type counts
// as no player here, whereas Book::Codes throws for it.
std::optional<std::string> PlayerWithCode(const LocalTitle& title, const std::string& code) {
    if (!IsWellFormedCode(code))
        return std::nullopt;
    auto index = title.TitleInternalData(CodeIndexKey);
    if (!index.is_object())
        return std::nullopt;
    auto it = index.find(code);
    if (it == index.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

// Keeps each effect once, in order of first arrival: rain, sun, sun leaves rain and sun. The 257th
// different effect pushes out the oldest. This stores the state directly, so a Book that had
// already loaded and touched the same player would overwrite the change when it commits.
void NoteGardenEffect(LocalTitle& title, const std::string& player, const std::string& effectId) {
    auto state = StateFrom(title.InternalData(player, StateKey));
    if (std::find(state.GardenEffects.begin(), state.GardenEffects.end(), effectId) !=
        state.GardenEffects.end())
        return;
    state.GardenEffects.push_back(effectId);
    if (state.GardenEffects.size() > MaxGardenEffects)
        state.GardenEffects.erase(state.GardenEffects.begin());
    title.SetInternalData(player, StateKey, StateToJson(state));
}

} // namespace Orvane::Tessary::Network::LocalFunctions
