/*
 * Turns the quest file's JSON into series, quests and objectives, and picks the series whose
 * quests are active. Reading is strict: the small readers check one field each and throw through
 * Refuse with the position in the file, so a single bad entry rejects the whole text. The
 * container's factory method reads the file, supplies a room lookup and builds the manager from
 * the result. After that the series list does not change, and each query compares it with the
 * clock afresh.
 */
#include "game/QuestLog/QuestLogManager.h"

#include "game/Item/ItemSO.h"
#include "platform/Assets/Loader.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Console.h"
#include "platform/Core/JsonInput.h"
#include "platform/DI/Container.h"
#include "platform/Files/Files.h"

#include <nlohmann/json.hpp>

namespace Orvane::Tessary::QuestLog {

namespace {

using Json = nlohmann::json;

// The position grows as the readers descend, giving messages such as "series 0, quest 2, objective
// 1: is not an object". Being noreturn, it can end a function that has no value left to return.
[[noreturn]] void Refuse(const std::string& where, const std::string& what) {
    throw QuestLogError(where + ": " + what);
}

// The result refers into the given object, so it must not outlive the parsed document.
const Json& Member(const Json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end())
        Refuse(where, std::string("has no \"") + key + "\"");
    return *it;
}

// Only an absent key yields the fallback. A key that is present with another type, null included,
// is refused.
std::string Text(const Json& object, const char* key, const std::string& where, const std::string& fallback) {
    auto it = object.find(key);
    if (it == object.end())
        return fallback;
    if (!it->is_string())
        Refuse(where, std::string("\"") + key + "\" is not a text");
    return it->get<std::string>();
}

int32_t Whole(const Json& object, const char* key, const std::string& where) {
    auto value = Platform::JsonInput::WholeNumber<int32_t>(Member(object, key, where));
    if (!value)
        Refuse(where, std::string("\"") + key + "\" is not a 32-bit whole number");
    return *value;
}

// Matches case-sensitively against the table's names: "Fern" gives MeetableCharacter::Fern, while
// "fern" is refused. A value that is not a string skips the search and meets the same refusal. The
// return type is the table's enumeration, deduced from the one return statement.
template <class Table>
auto ByName(const Json& object, const char* key, const std::string& where, const Table& table) {
    const Json& value = Member(object, key, where);
    if (value.is_string())
        for (const auto& [enumValue, name] : table)
            if (value.get<std::string>() == name)
                return enumValue;
    Refuse(where, std::string("\"") + key + "\" is not one of the names it may hold");
}

// These names are the file's vocabulary. An enumerator without a row here cannot be used in a
// quest file, and renaming a row breaks files that use the old name.
constexpr std::pair<MeetableCharacter, const char*> Characters[] = {{MeetableCharacter::Vuzu, "Vuzu"},
                                                                    {MeetableCharacter::Quilliam, "Quilliam"},
                                                                    {MeetableCharacter::Fern, "Fern"}};
constexpr std::pair<Features, const char*> FeatureNames[] = {{Features::GreenHouse, "GreenHouse"},
                                                             {Features::Room, "Room"},
                                                             {Features::Collection, "Collection"},
                                                             {Features::DogTreat, "DogTreat"}};
constexpr std::pair<RoomActions, const char*> RoomActionNames[] = {
    {RoomActions::FullyCleaned, "FullyCleaned"}};

// An absent sprite is allowed and gives nullopt, but one that is present must be complete: a
// non-empty key and exactly two size numbers.
std::optional<QuestSprite> Sprite(const Json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end())
        return std::nullopt;
    if (!it->is_object())
        Refuse(where, std::string("\"") + key + "\" is not a sprite");
    QuestSprite sprite;
    sprite.key = Text(*it, "key", where, "");
    const Json& size = Member(*it, "size", where);
    if (sprite.key.empty() || !size.is_array() || size.size() != 2)
        Refuse(where, std::string("\"") + key + "\" needs a key and a size [width, height]");
    // Index 0 is the width and goes to x, index 1 is the height and goes to y.
    for (int i = 0; i < 2; ++i) {
        auto v = Platform::JsonInput::FloatNumber(size[static_cast<size_t>(i)]);
        if (!v || *v <= 0 || *v > 4096)
            Refuse(where, std::string("\"") + key + "\" has a size outside 1..4096");
        (i == 0 ? sprite.size.x : sprite.size.y) = *v;
    }
    return sprite;
}

// "kind" decides which class is built and which further fields are required. A missing kind reads
// as an empty text, matches no branch and is refused at the end of the chain.
std::shared_ptr<Objective> ReadObjective(const Json& json, const std::string& where,
                                         const RoomResolver& rooms) {
    if (!json.is_object())
        Refuse(where, "is not an object");
    const std::string kind = Text(json, "kind", where, "");
    std::shared_ptr<Objective> objective;
    if (kind == "CharacterMet") {
        auto o = std::make_shared<CharacterMetObjective>();
        o->goalCharacter = ByName(json, "goalCharacter", where, Characters);
        objective = o;
    } else if (kind == "Currency") {
        auto o = std::make_shared<CurrencyObjective>();
        o->goalCurrency = Whole(json, "goalCurrency", where);
        objective = o;
    } else if (kind == "FeatureUnlocked") {
        auto o = std::make_shared<FeatureUnlockedObjective>();
        o->feature = ByName(json, "feature", where, FeatureNames);
        objective = o;
    } else if (kind == "PlantGrown") {
        auto o = std::make_shared<PlantGrownObjective>();
        o->plantType = ByName(json, "plantType", where, ClassicEnumTable(PlantType{}));
        o->plantCondition =
            ByName(json, "plantCondition", where, ClassicEnumTable(PlantStageUnlockConditionType{}));
        o->comparison.Operator = ByName(json, "comparison", where, ComparisonOperatorNames());
        o->objectiveQuantity = Whole(json, "objectiveQuantity", where);
        objective = o;
    } else if (kind == "Room") {
        auto o = std::make_shared<RoomObjective>();
        const std::string key = Text(json, "room", where, "");
        // An empty key or an empty resolver counts as no room, so the resolver is called only when
        // it exists and has a key to look up. Either way the refusal below sees a null room.
        o->room = key.empty() || !rooms ? nullptr : rooms(key);
        if (!o->room)
            Refuse(where, "\"room\" names no room: \"" + key + "\"");
        o->roomAction = ByName(json, "roomAction", where, RoomActionNames);
        objective = o;
    } else {
        Refuse(where, "\"kind\" is not a kind of objective: \"" + kind + "\"");
    }
    // Shared by all kinds, so it comes after the branches. Without an id in the file the objective
    // keeps the one it was constructed with.
    objective->objectiveId = Text(json, "objectiveId", where, objective->objectiveId);
    return objective;
}

} // namespace

QuestLogManager::QuestLogManager(std::vector<Series> questLogSeries,
                                 std::shared_ptr<Platform::Core::IClock> clock)
    : questLogSeries_(std::move(questLogSeries)), clock_(std::move(clock)) {}

// The first series is the candidate even if it has not started. A later one replaces it only if it
// has started and its start is earlier than the candidate's. With starts 100, 50 and 200 at time
// 120, the 200 is skipped and 50 wins; at time 40 both later ones are skipped and the first stays.
// The pointer leads into questLogSeries_, so it is valid only while the manager lives.
const Series* QuestLogManager::GetActiveSeries() const {
    if (questLogSeries_.empty())
        return nullptr;
    // Clock ticks are 100 nanoseconds, so ten million make a second. The division drops the
    // fraction, which puts now in the whole Unix seconds that startTime uses.
    const int64_t now = (clock_->UtcNow().Ticks() - Platform::Core::DateTime::UnixEpochTicks) / 10'000'000;
    const Series* candidate = &questLogSeries_.front();
    for (size_t i = 1; i < questLogSeries_.size(); ++i) {
        const Series& series = questLogSeries_[i];
        if (series.startTime > now)
            continue;
        // The comparison is strict, so of two equal start times the one listed first stays.
        if (series.startTime < candidate->startTime)
            candidate = &series;
    }
    return candidate;
}

// The returned list is a copy, but its quests are shared with the manager, so a change to a quest
// is seen by every holder.
std::vector<std::shared_ptr<Quest>> QuestLogManager::GetAllActiveSeriesQuests() {
    const Series* active = GetActiveSeries();
    if (!active) {
        Platform::Core::Console::Error(
            "Quest log: the quest log manager on the project context needs at least one series of quests");
        return {};
    }
    return active->quests;
}

// All or nothing: the first refusal leaves by exception and the series read so far are discarded.
std::vector<Series> ReadQuestLog(const std::string& text, const RoomResolver& rooms) {
    Json json;
    try {
        json = Platform::JsonInput::Parse(text);
    } catch (const std::exception& e) {
        throw QuestLogError(std::string("the quest file is not JSON: ") + e.what());
    }
    // The order of the tests matters. On a non-const JSON object, indexing an absent key would
    // insert it, so contains comes first.
    if (!json.is_object() || !json.contains("series") || !json["series"].is_array())
        throw QuestLogError("the quest file is not an object with a \"series\" list");
    std::vector<Series> all;
    for (const Json& s : json["series"]) {
        // Positions count from zero, since each item is added to its list only after it has been
        // read.
        const std::string where = "series " + std::to_string(all.size());
        if (!s.is_object())
            Refuse(where, "is not an object");
        Series series;
        series.seriesId = Text(s, "seriesId", where, series.seriesId);
        series.startTime = Whole(s, "startTime", where);
        const Json& quests = Member(s, "quests", where);
        if (!quests.is_array())
            Refuse(where, "\"quests\" is not a list");
        for (const Json& q : quests) {
            const std::string questWhere = where + ", quest " + std::to_string(series.quests.size());
            if (!q.is_object())
                Refuse(questWhere, "is not an object");
            auto quest = std::make_shared<Quest>();
            quest->questId = Text(q, "questId", questWhere, quest->questId);
            quest->questTitle = Text(q, "questTitle", questWhere, "");
            quest->questDescription = Text(q, "questDescription", questWhere, "");
            quest->questTypeIcon = Sprite(q, "questTypeIcon", questWhere);
            // Objectives may be left out, unlike the series' "quests" list. An empty list gives
            // the same quest without objectives.
            if (auto it = q.find("objectives"); it != q.end()) {
                if (!it->is_array())
                    Refuse(questWhere, "\"objectives\" is not a list");
                for (const Json& o : *it)
                    quest->objectives.push_back(ReadObjective(
                        o, questWhere + ", objective " + std::to_string(quest->objectives.size()), rooms));
            }
            series.quests.push_back(std::move(quest));
        }
        all.push_back(std::move(series));
    }
    return all;
}

std::filesystem::path QuestLogInstaller::ShippedFile() {
    return std::filesystem::path(TESSARY_ASSETS_DIR) / "questlog" / "QuestLog.json";
}

// Nothing is read here. The file is opened when the container runs this method to build the
// manager, so a bad quest file fails at that point.
void QuestLogInstaller::InstallBindings(Platform::DI::Container& container) {
    container.Bind<IQuestLogManager<Quest>, QuestLogManager>().FromMethod<QuestLogManager>(
        [](Platform::DI::Container& c) {
            const auto file = ShippedFile();
            auto text = Platform::Files::ReadAllText(file);
            if (!text)
                throw QuestLogError("cannot read " + file.string());
            auto loader = c.Resolve<Platform::Assets::Loader>();
            // A failed load becomes null, so ReadObjective can report the key together with the
            // quest and objective that named it.
            RoomResolver rooms = [loader](const std::string& key) -> std::shared_ptr<const ::RoomSO> {
                try {
                    return loader->ReadDataNow<::RoomSO>(key);
                } catch (const std::exception&) {
                    return nullptr;
                }
            };
            try {
                return std::make_shared<QuestLogManager>(ReadQuestLog(*text, rooms),
                                                         c.Resolve<Platform::Core::IClock>());
            } catch (const QuestLogError& e) {
                // The readers know the position within the text but not the file, so its path is
                // put in front here. Other exceptions pass through unchanged.
                throw QuestLogError(file.string() + ": " + e.what());
            }
        });
}

} // namespace Orvane::Tessary::QuestLog
