/*
 * Turns the event's JSON text into one checked content value, and picks and formats texts taken
 * from it. Load reads the file and hands its text to Read, which goes through the document section
 * by section with small typed getters. The first field that does not fit throws, so no partly
 * filled content gets out. Load puts the path in front of that message. Shipped keeps one loaded
 * result for the rest of the program.
 */
#include "game/SpecialEvents/KindClippings/KindClippingsContent.h"

#include "platform/Core/JsonInput.h"
#include "platform/Core/Random.h"
#include "platform/Files/Files.h"

#include <nlohmann/json.hpp>

namespace Orvane::Tessary::SpecialEvents::KindClippings {

namespace {

using Json = nlohmann::json;

// The file nests three levels; anything deeper is not ours.
constexpr int ContentDepth = 6;

// Never returns, which lets the getters below use their iterator right after the check without an
// else branch.
[[noreturn]] void Refuse(const std::string& field, const std::string& what) {
    throw KindClippingsContentError("\"" + field + "\" " + what);
}

// The result points into `parent`, so the parsed document must outlive it; Read keeps the document
// in a local until it returns. `path` is used in the message and must end with its own dot.
const Json& Object(const Json& parent, const char* name, const std::string& path) {
    auto it = parent.find(name);
    if (it == parent.end() || !it->is_object())
        Refuse(path + name, "is missing or not an object");
    return *it;
}

std::string Text(const Json& parent, const char* name, const std::string& path) {
    auto it = parent.find(name);
    if (it == parent.end() || !it->is_string())
        Refuse(path + name, "is missing or not a text");
    return it->get<std::string>();
}

// An empty list is accepted, but one entry of another type refuses the whole list. Order and
// duplicates are kept, so a picture listed twice is twice as likely to be drawn by RandomEntry.
std::vector<std::string> Texts(const Json& parent, const char* name, const std::string& path) {
    auto it = parent.find(name);
    if (it == parent.end() || !it->is_array())
        Refuse(path + name, "is missing or not a list");
    std::vector<std::string> out;
    for (const auto& entry : *it) {
        if (!entry.is_string())
            Refuse(path + name, "holds an entry that is not a text");
        out.push_back(entry.get<std::string>());
    }
    return out;
}

// Both parts are required. The full path goes into the message, as in
// "popups.ownCodeErrorText.body".
PopupText Popup(const Json& popups, const char* name) {
    const Json& popup = Object(popups, name, "popups.");
    PopupText text;
    text.header = Text(popup, "header", std::string("popups.") + name + ".");
    text.body = Text(popup, "body", std::string("popups.") + name + ".");
    return text;
}

} // namespace

KindClippingsContent KindClippingsContent::Read(std::string_view text) {
    Json json;
    try {
        json = Platform::JsonInput::Parse(text, ContentDepth);
    } catch (const Json::exception& e) {
        // The JSON library's exceptions are turned into the content error here because Load
        // catches that type alone when it adds the path.
        throw KindClippingsContentError(std::string("cannot be read: ") + e.what());
    }
    // Without this check a top-level list would be reported as lacking communityGoals, since find
    // on a non-object gives end().
    if (!json.is_object())
        throw KindClippingsContentError("is not a JSON object");
    KindClippingsContent content;

    auto goals = json.find("communityGoals");
    if (goals == json.end() || !goals->is_array())
        Refuse("communityGoals", "is missing or not a list");
    // The count must match exactly, because the loop below uses one index for both the JSON list
    // and the fixed array.
    if (goals->size() != content.communityGoals.size())
        Refuse("communityGoals", "must hold five thresholds, holds " + std::to_string(goals->size()));
    for (size_t i = 0; i < content.communityGoals.size(); ++i) {
        // An empty result is refused with its zero-based index: a bad third threshold is reported
        // as communityGoals[2].
        auto goal = Platform::JsonInput::WholeNumber<uint32_t>((*goals)[i]);
        if (!goal)
            Refuse("communityGoals[" + std::to_string(i) + "]", "is not a whole number from 0 to 4294967295");
        content.communityGoals[i] = *goal;
    }

    content.messageBody.sharedString = Text(json, "shareText", "");

    const Json& date = Object(json, "dateData", "");
    auto& d = content.dateData;
    d.eventRootKey = Text(date, "eventRootKey", "dateData.");
    d.keyEntry = Text(date, "keyEntry", "dateData.");
    d.headerTextActive = Text(date, "headerTextActive", "dateData.");
    d.headerTextEnded = Text(date, "headerTextEnded", "dateData.");
    d.communityTextEnded = Text(date, "communityTextEnded", "dateData.");
    d.referTextEnded = Text(date, "referTextEnded", "dateData.");
    d.communityTextActive = Text(date, "communityTextActive", "dateData.");
    d.referTextActive = Text(date, "referTextActive", "dateData.");

    const Json& popups = Object(json, "popups", "");
    auto& p = content.popups;
    p.connectionErrorText = Popup(popups, "connectionErrorText");
    p.notFoundErrorText = Popup(popups, "notFoundErrorText");
    p.notEligibleErrorText = Popup(popups, "notEligibleErrorText");
    p.onlyOnceErrorText = Popup(popups, "onlyOnceErrorText");
    p.eventFinishedErrorText = Popup(popups, "eventFinishedErrorText");
    p.ownCodeErrorText = Popup(popups, "ownCodeErrorText");
    p.noRedemptionsRemaining = Popup(popups, "noRedemptionsRemaining");
    p.unknownVoucherTypeText = Popup(popups, "unknownVoucherTypeText");

    const Json& visitors = Object(json, "visitors", "");
    content.visitors.groundSprites = Texts(visitors, "groundSprites", "visitors.");
    content.visitors.airSprites = Texts(visitors, "airSprites", "visitors.");
    auto ratio = visitors.find("groundToAirRatio");
    auto ratioValue = ratio == visitors.end() ? std::nullopt : Platform::JsonInput::FloatNumber(*ratio);
    // The emptiness test comes first because the other two read the value. Exactly 0 and exactly 1
    // are accepted.
    if (!ratioValue || *ratioValue < 0.0f || *ratioValue > 1.0f)
        Refuse("visitors.groundToAirRatio", "must be a number from 0 to 1");
    content.groundToAirRatio = *ratioValue;
    auto spawns = Platform::JsonInput::WholeNumberField<int32_t>(visitors, "maxSpawns");
    // Both ends are allowed: 0 and 64 pass, -1 and 65 are refused.
    if (!spawns || *spawns < 0 || *spawns > 64)
        Refuse("visitors.maxSpawns", "must be a whole number from 0 to 64");
    content.maxSpawns = *spawns;
    return content;
}

KindClippingsContent KindClippingsContent::Load(const std::filesystem::path& assetsFolder) {
    const auto path = assetsFolder / ShippedFile;
    const auto text = Platform::Files::ReadAllText(path);
    if (!text)
        throw KindClippingsContentError(path.string() + ": cannot be read");
    try {
        return Read(*text);
    } catch (const KindClippingsContentError& e) {
        // Read's message names the field, and this adds the file, giving a text such as: path:
        // "shareText" is missing or not a text.
        throw KindClippingsContentError(path.string() + ": " + e.what());
    }
}

namespace {
std::string RandomEntry(const std::vector<std::string>& list) {
    // An empty list has no index to draw, so it is answered before the random call.
    if (list.empty())
        return {};
    // Relies on Range leaving out its upper bound: with three entries the index must be 0, 1 or 2.
    return list[static_cast<size_t>(Platform::Core::Random::Range(0, static_cast<int>(list.size())))];
}
} // namespace

std::string KindClippingsVisitors::GetRandomGroundVisitor() const {
    return RandomEntry(groundSprites);
}

std::string KindClippingsVisitors::GetRandomAirVisitor() const {
    return RandomEntry(airSprites);
}

// Works in one pass from left to right. Inserted arguments go straight to the output and are not
// scanned again, so an argument that itself contains "{0}" appears as it is. An index is a single
// digit, so "{10}" is copied unchanged.
std::string FormatIndexed(const std::string& format, const std::vector<std::string>& args) {
    std::string out;
    for (size_t at = 0; at < format.size();) {
        // The length test must come before the reads at +1 and +2. The digit must also name an
        // existing argument: "{0}d {7}" with the single argument "3" gives "3d {7}".
        if (format[at] == '{' && at + 2 < format.size() && format[at + 2] == '}' && format[at + 1] >= '0' &&
            format[at + 1] <= '9' && static_cast<size_t>(format[at + 1] - '0') < args.size()) {
            out += args[static_cast<size_t>(format[at + 1] - '0')];
            at += 3;
        } else {
            // Copies just one character, so a placeholder may start right after a stray brace:
            // "{{0}" with "x" gives "{x".
            out += format[at++];
        }
    }
    return out;
}

// The local static is filled on the first call. If Load throws, it stays unset and the next call
// reads the file again.
const KindClippingsContent& KindClippingsContent::Shipped() {
    static const KindClippingsContent content = Load(TESSARY_ASSETS_DIR);
    return content;
}

} // namespace Orvane::Tessary::SpecialEvents::KindClippings
