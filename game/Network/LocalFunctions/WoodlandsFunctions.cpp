/*
 * Answers the three woodlands calls of the offline title from a fixed set of moments and from
 * state kept in the title's internal data. The seed section is read and checked first, then turned
 * at registration into one read-only catalogue that the three handlers share. Handlers remember
 * nothing between calls: they load what is stored, check it, and write back what they changed.
 * Refusals with a code travel as ordinary replies, while a stored count of the wrong form throws
 * and ends the call.
 */
#include "game/Network/LocalFunctions/WoodlandsFunctions.h"

#include "game/Config/ConfigJson.h"
#include "game/Config/ConfigRoot.h"
#include "game/Network/LocalFunctions/FunctionSupport.h"
#include "platform/Text/Utf8.h"

#include <algorithm>
#include <limits>
#include <map>
#include <stdexcept>

namespace Orvane::Tessary::Network::LocalFunctions {

namespace {

namespace Shared = Model::Shared::Moments;
using Platform::Core::DateTime;

constexpr const char* CountKey = "WoodlandsGlobalCount";
constexpr const char* PlayerKey = "Woodlands";
constexpr size_t MaxSeedEntries = 1000;
constexpr int32_t InvalidPayloadCode = 2;
constexpr int32_t UnknownPathwordCode = 404;
constexpr int32_t NoClueCode = 0;

// The code points with Unicode's White_Space property, so wide spaces such as U+3000 are trimmed
// as well. U+200B, the zero-width space, lies just past the 0x200A bound and counts as text.
bool IsSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// Lower case for the letters of the Latin, Greek and Cyrillic blocks (what pathwords are written in);
// every other code point stays as it is.
char32_t Lower(char32_t c) {
    // 0xD7 is the multiplication sign, which sits among the capitals but has no lower case. É goes
    // from 0xC9 to 0xE9.
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 0x20;
    // In these two ranges capitals are even and the small letter follows, so setting the low bit
    // maps 0x100 to 0x101 and leaves 0x101 alone.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return c | 1;
    // Here the pairing is the other way round: capitals are odd, so 0x139 becomes 0x13A while
    // 0x13A stays.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? c + 1 : c;
    // The small form of Ÿ lies back in the Latin-1 block, so neither pairing rule fits it.
    if (c == 0x178)
        return 0xFF;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2)
        return c + 0x20;
    if (c >= 0x410 && c <= 0x42F)
        return c + 0x20;
    // Ё, 0x401, becomes 0x451; this row lies 0x50 below its small letters, not 0x20 as the main
    // alphabet does.
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    return c;
}

// Decodes before trimming because a space may take several bytes. For text of nothing but spaces
// the forward search stops at the end and the backward one at the start, so first < last fails and
// the result is empty.
std::u32string Trimmed(std::string_view text) {
    auto decoded = Platform::Text::Utf8::Decode(text);
    auto first = std::find_if_not(decoded.begin(), decoded.end(), IsSpace);
    auto last = std::find_if_not(decoded.rbegin(), decoded.rend(), IsSpace).base();
    return first < last ? std::u32string(first, last) : std::u32string();
}

// A pathword's key when the text is one: valid UTF-8, 1 to 64 code points after trimming.
std::optional<std::string> KeyIfFit(std::string_view text) {
    if (!Platform::Text::Utf8::IsValid(text))
        return std::nullopt;
    auto trimmed = Trimmed(text);
    // The size counts code points, not bytes, so 64 letters é pass although they take 128 bytes.
    if (trimmed.empty() || trimmed.size() > MaxPathwordLength)
        return std::nullopt;
    return PathwordKey(text);
}

struct Catalogue {
    std::map<std::string, std::shared_ptr<const Shared::IMoment>> byKey;
    std::vector<std::string> cluePathwords;
    int32_t seedCount = 0;
};
using SharedCatalogue = std::shared_ptr<const Catalogue>;

// The seed's count holds only while nothing is stored; from the first counted redemption on, the
// stored value wins, even if the seed later changes.
int32_t GlobalCount(const LocalTitle& title, const Catalogue& catalogue) {
    Json stored = title.TitleInternalData(CountKey);
    if (stored.is_null())
        return catalogue.seedCount;
    auto count = Platform::JsonInput::WholeNumber<int32_t>(stored);
    if (!count || *count < 0)
        throw StoredShapeError("the stored community count is not a whole number in range");
    return *count;
}

// The expedition's window: the title's "gameConfig" dates where it gives readable ones, else the
// configuration's defaults.
Config::Data::Woodlands Window(const LocalTitle& title) {
    auto text = title.TitleDataValue("gameConfig");
    if (!text)
        return Config::Data::Woodlands();
    try {
        auto config = Config::ConfigJson::ParseObject(*text);
        auto woodlands = config.find("woodlands");
        if (woodlands == config.end() || !woodlands->is_object())
            return Config::Data::Woodlands();
        // Only the two dates are carried over, so any other setting under "woodlands" is ignored
        // here and cannot spoil the reading.
        Config::ConfigJson::Value dates = Config::ConfigJson::Value::object();
        for (const char* key : {"expedition_start", "expedition_end"})
            if (auto it = woodlands->find(key); it != woodlands->end())
                dates[key] = *it;
        return Config::ConfigJson::Read({{"woodlands", dates}}, Config::ConfigJson::Names::SnakeCase)
            .Woodlands;
    } catch (const std::exception&) {
        return Config::Data::Woodlands();
    }
}

// Both fields are read and their values dropped, so each caller goes through both reads before it
// changes anything, not just the read of its own field.
Json PlayerState(const LocalTitle& title, const std::string& player) {
    Json state = title.InternalData(player, PlayerKey);
    if (state.is_null())
        return Json::object();
    StoredArray(state, "Redeemed");
    StoredWhole(state, "ClueCounter", 0);
    return state;
}

LocalTitle::FunctionReply Submit(LocalTitle& title, const LocalTitle::FunctionCall& call,
                                 const SharedCatalogue& catalogue) {
    auto invalid = [] { return LocalTitle::FunctionReply::Ok(Reply(Json::object(), InvalidPayloadCode)); };
    if (!call.Parameter.is_object())
        return invalid();
    const Json* given = Member(call.Parameter, "Pathword");
    if (!given || !given->is_string())
        return invalid();
    auto key = KeyIfFit(given->get<std::string>());
    if (!key)
        return invalid();
    // The lookup comes before any stored state is read, so an unknown pathword leaves the title
    // untouched.
    auto found = catalogue->byKey.find(*key);
    if (found == catalogue->byKey.end())
        return LocalTitle::FunctionReply::Ok(Reply(Json::object(), UnknownPathwordCode));
    const bool participant = BoolMember(call.Parameter, "IsZuzidOzavirodorParticipant", false);

    Json state = PlayerState(title, call.PlayFabId);
    Json redeemed = StoredArray(state, "Redeemed");
    const bool firstTime = std::find(redeemed.begin(), redeemed.end(), Json(*key)) == redeemed.end();
    // Read even when nothing will be counted, since the reply carries it. It must stay ahead of
    // both writes: a bad stored count throws here, before the redemption is recorded.
    int32_t count = GlobalCount(title, *catalogue);
    // The order of the tests means the title's configuration is parsed only for a participant's
    // first redemption.
    const bool counted = firstTime && participant && Window(title).IsZuzidOzavirodorRunning(title.UtcNow());
    if (counted) {
        // At the largest int32_t the count stays put, because a signed increment past it is
        // undefined.
        if (count < std::numeric_limits<int32_t>::max())
            ++count;
        title.SetTitleInternalData(CountKey, count);
    }
    // Recorded whether or not it counted, so a pathword first redeemed without the flag or outside
    // the window can't be counted for that player later. Only "Redeemed" is replaced, which keeps
    // the clue counter.
    if (firstTime) {
        redeemed.push_back(*key);
        state["Redeemed"] = std::move(redeemed);
        title.SetInternalData(call.PlayFabId, PlayerKey, std::move(state));
    }
    return LocalTitle::FunctionReply::Ok(
        Reply({{"Moment", Model::Json::Write(std::const_pointer_cast<Shared::IMoment>(found->second))},
               {"IsFirstTimeSubmission", firstTime},
               {"ZuzidOzavirodor", {{"DidContributeToGlobalCount", counted}, {"GlobalCount", count}}}}));
}

LocalTitle::FunctionReply Progress(LocalTitle& title, const SharedCatalogue& catalogue) {
    return LocalTitle::FunctionReply::Ok(Reply({{"GlobalCount", GlobalCount(title, *catalogue)}}));
}

LocalTitle::FunctionReply NextClue(LocalTitle& title, const LocalTitle::FunctionCall& call,
                                   const SharedCatalogue& catalogue) {
    const auto& clues = catalogue->cluePathwords;
    if (clues.empty())
        return LocalTitle::FunctionReply::Ok(Reply(Json::object(), NoClueCode));
    Json state = PlayerState(title, call.PlayFabId);
    int32_t counter = StoredWhole(state, "ClueCounter", 0);
    // Checked before the cast below, which would turn a negative counter into a huge index.
    if (counter < 0)
        throw StoredShapeError("the stored clue counter is negative");
    // The remainder also covers a list that has become shorter: a stored counter of 5 with 3 clues
    // gives index 2, and 0 is stored for the next call.
    const auto index = static_cast<size_t>(counter) % clues.size();
    state["ClueCounter"] = static_cast<int32_t>((index + 1) % clues.size());
    title.SetInternalData(call.PlayFabId, PlayerKey, std::move(state));
    return LocalTitle::FunctionReply::Ok(Reply({{"Pathword", clues[index]}}));
}

} // namespace

std::string PathwordKey(std::string_view pathword) {
    auto trimmed = Trimmed(pathword);
    for (auto& c : trimmed)
        c = Lower(c);
    return Platform::Text::Utf8::Encode(std::u32string_view(trimmed));
}

// Checks the section in order and throws at the first fault, so a caller gets a complete seed or
// none. Moments are read before clues because each clue is looked up among their keys.
WoodlandsSeed ReadWoodlandsSeed(const Json& section) {
    if (!section.is_object())
        throw std::invalid_argument("Woodlands is not an object");
    WoodlandsSeed seed;
    auto count = Platform::JsonInput::WholeNumberField<int32_t>(section, "GlobalCount");
    if (!count || *count < 0)
        throw std::invalid_argument("Woodlands' GlobalCount is not a whole number from 0");
    seed.GlobalCount = *count;

    const Json* moments = Member(section, "Moments");
    if (!moments || !moments->is_array() || moments->size() > MaxSeedEntries)
        throw std::invalid_argument("Woodlands' Moments is not a list of at most " +
                                    std::to_string(MaxSeedEntries));
    // Maps each key to the moment's own spelling; it finds repeated pathwords and resolves the
    // clues.
    std::map<std::string, std::string> keys;
    for (const auto& entry : *moments) {
        if (!entry.is_object())
            throw std::invalid_argument("a woodlands moment is not an object");
        auto moment = Shared::MomentConverter().ReadJson(entry);
        if (!moment)
            throw std::invalid_argument("a woodlands moment is of an unknown type");
        auto key = KeyIfFit(moment->Pathword);
        if (!key || !IsCleanText(moment->Pathword) || !Platform::Text::Utf8::IsValid(moment->BodyText) ||
            !Platform::Text::Utf8::IsValid(moment->Author))
            throw std::invalid_argument("the woodlands moment \"" +
                                        Platform::Text::Utf8::Sanitize(moment->Pathword) +
                                        "\" is not a valid moment");
        // Compares keys, not spellings, so "Oak" and "oak " clash.
        if (!keys.emplace(*key, moment->Pathword).second)
            throw std::invalid_argument("the pathword \"" + moment->Pathword + "\" is used twice");
        seed.Moments.push_back(std::move(moment));
    }

    // Unlike the moments, the clue list may be absent, which leaves it empty.
    const Json* clues = Member(section, "CluePathwords");
    if (clues) {
        if (!clues->is_array() || clues->size() > MaxSeedEntries)
            throw std::invalid_argument("Woodlands' CluePathwords is not a list of at most " +
                                        std::to_string(MaxSeedEntries));
        for (const auto& clue : *clues) {
            auto key = clue.is_string() ? KeyIfFit(clue.get<std::string>()) : std::nullopt;
            if (!key || !keys.contains(*key))
                throw std::invalid_argument("a clue's pathword is not the pathword of a woodlands moment");
            // Stores the moment's spelling rather than the clue's: a clue "lantern" for the moment
            // "Lantern" is handed out as "Lantern".
            seed.CluePathwords.push_back(keys.at(*key));
        }
    }
    return seed;
}

void RegisterWoodlandsFunctions(LocalTitle& title, WoodlandsSeed seed) {
    auto catalogue = std::make_shared<Catalogue>();
    // Skips null moments, and keeps the first of two with the same key, as emplace doesn't
    // overwrite. The key is complete before the pointer is moved from, since std::move alone moves
    // nothing.
    for (auto& moment : seed.Moments)
        if (moment)
            catalogue->byKey.emplace(PathwordKey(moment->Pathword), std::move(moment));
    catalogue->cluePathwords = std::move(seed.CluePathwords);
    catalogue->seedCount = seed.GlobalCount;
    // Each handler holds a share of the catalogue, which keeps it alive as long as any of them is
    // registered.
    SharedCatalogue shared = catalogue;
    title.RegisterFunction(
        "MomentsSubmitPathword",
        [shared](LocalTitle& t, const LocalTitle::FunctionCall& call) { return Submit(t, call, shared); });
    title.RegisterFunction(
        "ZuzidOzavirodorGetProgress",
        [shared](LocalTitle& t, const LocalTitle::FunctionCall&) { return Progress(t, shared); });
    title.RegisterFunction(
        "ZuzidOzavirodorGetPathwordFromClue",
        [shared](LocalTitle& t, const LocalTitle::FunctionCall& call) { return NextClue(t, call, shared); });
}

} // namespace Orvane::Tessary::Network::LocalFunctions
