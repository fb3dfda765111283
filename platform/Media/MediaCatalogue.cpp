/*
 * Turns the JSON table of media lengths, start values and animators into typed maps and answers
 * lookups by key. Nesting is limited while the text is parsed, then one table after another is
 * read; the first fault throws a CatalogueError, so a caller of Parse gets a whole catalogue or
 * none. A missing table leaves its map empty. Ranges, event order and state names are settled
 * here, so the animator can play a state without testing them again. The small readers take a text
 * that says where the value stands, and it opens their error messages.
 */
#include "platform/Media/MediaCatalogue.h"

#include "platform/Core/Console.h"
#include "platform/Files/Files.h"
#include "platform/Media/TableJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace Platform::Media {

namespace Detail {

// Turns the library's exceptions into CatalogueError, so callers have one type to catch. The depth
// error thrown in the callback is not a json exception and passes the catch unchanged.
nlohmann::json ParseTable(std::string_view text, int maxDepth, const std::string& what) {
    try {
        nlohmann::json::parser_callback_t limit = [maxDepth, &what](int depth, nlohmann::json::parse_event_t,
                                                                    nlohmann::json&) {
            // Depth counts the containers open around a value, 0 for the root. Throwing here stops
            // the parse at once instead of after the whole tree is built.
            if (depth > maxDepth)
                throw CatalogueError(what + ": nested deeper than " + std::to_string(maxDepth) + " levels");
            // False would drop the value from the result without an error.
            return true;
        };
        return nlohmann::json::parse(text.begin(), text.end(), limit);
    } catch (const nlohmann::json::exception& e) {
        throw CatalogueError(what + ": " + e.what());
    }
}

double NumberIn(const nlohmann::json& value, double min, double max, const std::string& where) {
    if (!value.is_number())
        throw CatalogueError(where + " is not a number");
    double v = value.get<double>();
    // Both limits are allowed values. NaN compares false with either of them, so the finite test
    // has to stay.
    if (!std::isfinite(v) || v < min || v > max)
        throw CatalogueError(where + " is out of range (" + std::to_string(min) + " to " +
                             std::to_string(max) + ")");
    return v;
}

// Hands back its argument, not a copy, so a loop can run over the checked object directly; the
// value has to outlive that use.
const nlohmann::json& ObjectAt(const nlohmann::json& value, const std::string& where) {
    if (!value.is_object())
        throw CatalogueError(where + " is not an object");
    return value;
}

// A file that cannot be read gives the same exception type as a fault in its text, so a loader can
// treat both alike.
std::string ReadTableFile(const std::filesystem::path& file, const std::string& what) {
    auto text = Files::ReadAllText(file);
    if (!text)
        throw CatalogueError("cannot read " + what + " " + file.string());
    return *text;
}

void ReportTableFault(const CatalogueError& e) {
    Core::Console::Error(e.what());
}

} // namespace Detail

namespace {

constexpr double MaxLength = 24 * 60 * 60; // a day: longer is a typing error, not a clip
constexpr char CatalogueFile[] = "media/catalogue.json";

// The one catalogue behind Default and SetDefaultForTesting.
Detail::DefaultTable<MediaCatalogue> defaultCatalogue(CatalogueFile);

// Returns a copy, so the result does not depend on the map afterwards. The maps compare with
// std::less<>, which lets find take the string_view without building a string.
template <typename Map>
std::optional<typename Map::mapped_type> Find(const Map& map, std::string_view key) {
    auto it = map.find(key);
    if (it == map.end())
        return std::nullopt;
    return it->second;
}

// Null fails here too, which is how a missing required field is refused: the reader of transitions
// and jumps passes null as its default.
std::string TextAt(const nlohmann::json& value, const std::string& where) {
    if (!value.is_string())
        throw CatalogueError(where + " is not a text");
    return value.get<std::string>();
}

// A number does not stand in for a bool, so 1 is refused.
bool BoolAt(const nlohmann::json& value, const std::string& where) {
    if (!value.is_boolean())
        throw CatalogueError(where + " is not true or false");
    return value.get<bool>();
}

void CheckState(const AnimatorInfo& info, const std::string& state, const std::string& where) {
    if (!info.states.contains(state))
        throw CatalogueError(where + " names no state \"" + state + "\"");
}

// Reads all states before it checks the names that refer to them, since start, next, from and to
// may name a state that comes later in the table.
AnimatorInfo ReadAnimator(const nlohmann::json& value, const std::string& where) {
    using Detail::NumberIn;
    using Detail::ObjectAt;
    ObjectAt(value, where);
    AnimatorInfo info;
    // Asked before the access, as operator[] on a const json must not be used with a missing key.
    if (!value.contains("states"))
        throw CatalogueError(where + " has no states");
    for (auto& [name, s] : ObjectAt(value["states"], where + " states").items()) {
        const std::string at = where + " state \"" + name + "\"";
        // The value() call below throws the library's own type error on anything but an object, so
        // the kind is checked first.
        ObjectAt(s, at);
        AnimatorStateInfo state;
        // A state without a length gets 0, and its events can then lie at 0 only.
        state.length = NumberIn(s.value("length", nlohmann::json(0)), 0, MaxLength, at + " length");
        // The state's own length is the upper limit for its events: with a length of 0.4, a time
        // of 0.5 is refused, as the state ends before it.
        if (s.contains("events"))
            for (auto& [event, time] : ObjectAt(s["events"], at + " events").items())
                state.events.emplace_back(event,
                                          NumberIn(time, 0, state.length, at + " event \"" + event + "\""));
        // The library hands out object members in name order, while the animator's cursor needs
        // the earliest event first. Shown at 0.4 and Sliding at 0.1 arrive in that order and are
        // swapped here; equal times keep their name order.
        std::stable_sort(state.events.begin(), state.events.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
        if (s.contains("next"))
            state.next = TextAt(s["next"], at + " next");
        info.states[name] = std::move(state);
    }
    // Catches an empty states object, for which begin() below would have no element to give.
    if (info.states.empty())
        throw CatalogueError(where + " has no states");
    // Without a start the first name in map order is used: with In and Hidden it is Hidden,
    // whichever is written first.
    info.start =
        value.contains("start") ? TextAt(value["start"], where + " start") : info.states.begin()->first;
    CheckState(info, info.start, where + " start");
    // Has to wait for the loop above: In may lead to Shown, which is not in the map yet when In is
    // read.
    for (auto& [name, state] : info.states)
        if (!state.next.empty())
            CheckState(info, state.next, where + " state \"" + name + "\" next");
    // Reads transitions and jumps alike: it checks to, bool and value, which both have, and the
    // text under first, then hands them to add. The order of the list is kept, because the
    // animator takes the first entry that matches.
    auto list = [&](const char* table, const std::string& first, auto&& add) {
        if (!value.contains(table))
            return;
        if (!value[table].is_array())
            throw CatalogueError(where + " " + table + " is not a list");
        int i = 0;
        for (auto& entry : value[table]) {
            // Entries are counted from 0 in messages, so the second transition is "transitions 1".
            const std::string at = where + " " + table + " " + std::to_string(i++);
            ObjectAt(entry, at);
            std::string to = TextAt(entry.value("to", nlohmann::json()), at + " to");
            CheckState(info, to, at + " to");
            add(entry, at, TextAt(entry.value(first, nlohmann::json()), at + " " + first),
                TextAt(entry.value("bool", nlohmann::json()), at + " bool"),
                BoolAt(entry.value("value", nlohmann::json()), at + " value"), std::move(to));
        }
    };
    // Transitions have no trigger, so bool is passed as first as well, and that second copy is
    // left unnamed.
    list("transitions", "bool", [&](auto& entry, auto& at, auto, auto parameter, bool on, auto to) {
        // A missing from and an empty one mean the same, and neither is checked against the
        // states.
        std::string from = entry.contains("from") ? TextAt(entry["from"], at + " from") : std::string();
        if (!from.empty())
            CheckState(info, from, at + " from");
        info.transitions.push_back({std::move(from), std::move(parameter), on, std::move(to)});
    });
    list("jumps", "trigger", [&](auto&, auto&, auto trigger, auto parameter, bool on, auto to) {
        info.jumps.push_back({std::move(trigger), std::move(parameter), on, std::move(to)});
    });
    return info;
}

} // namespace

MediaCatalogue MediaCatalogue::Parse(std::string_view text) {
    using Detail::NumberIn;
    using Detail::ObjectAt;
    const std::string what = "media catalogue";
    // Six levels are just enough for an event time: root, animators, one animator, states, one
    // state and events stand around it. An object in place of the time would have its first key at
    // depth 7 and be refused.
    nlohmann::json root = Detail::ParseTable(text, 6, what);
    ObjectAt(root, what);
    MediaCatalogue c;
    // The clips and videos tables have the same form, so one reader serves both and the table's
    // name goes into the message.
    auto lengths = [&](const char* table, auto& into) {
        if (!root.contains(table))
            return;
        for (auto& [key, value] : ObjectAt(root[table], table).items())
            into[key] = NumberIn(value, 0, MaxLength, std::string(table) + " \"" + key + "\"");
    };
    lengths("clips", c.clips_);
    lengths("videos", c.videos_);
    if (root.contains("materials"))
        for (auto& [key, props] : ObjectAt(root["materials"], "materials").items()) {
            auto& into = c.materials_[key];
            // The limits lie well inside the range of float, so the cast cannot overflow.
            for (auto& [name, value] : ObjectAt(props, "material \"" + key + "\"").items())
                into[name] = static_cast<float>(
                    NumberIn(value, -1e6, 1e6, "material \"" + key + "\" property \"" + name + "\""));
        }
    if (root.contains("sheets"))
        for (auto& [key, value] : ObjectAt(root["sheets"], "sheets").items()) {
            std::string where = "sheet \"" + key + "\"";
            ObjectAt(value, where);
            SheetInfo s;
            // The cast cuts off a fraction after the range check, so a count of 2.9 becomes 2.
            // Width and height start at 1, so a sheet has no empty cells.
            s.count = static_cast<int>(
                NumberIn(value.value("count", nlohmann::json(0)), 0, 4096, where + " count"));
            s.width = static_cast<int>(
                NumberIn(value.value("width", nlohmann::json(100)), 1, 8192, where + " width"));
            s.height = static_cast<int>(
                NumberIn(value.value("height", nlohmann::json(100)), 1, 8192, where + " height"));
            c.sheets_[key] = s;
        }
    if (root.contains("mixers"))
        for (auto& [key, value] : ObjectAt(root["mixers"], "mixers").items()) {
            const std::string where = "mixer \"" + key + "\"";
            ObjectAt(value, where);
            MixerInfo m;
            // Parameters are read first, because the groups are checked against them.
            if (value.contains("parameters"))
                for (auto& [name, db] : ObjectAt(value["parameters"], where + " parameters").items())
                    m.parameters[name] =
                        static_cast<float>(NumberIn(db, -80, 20, where + " parameter \"" + name + "\""));
            if (value.contains("groups"))
                for (auto& [name, parameter] : ObjectAt(value["groups"], where + " groups").items()) {
                    const std::string group = where + " group \"" + name + "\"";
                    if (!parameter.is_string())
                        throw CatalogueError(group + " is not the name of a parameter");
                    auto p = parameter.get<std::string>();
                    // An empty name passes without a match; any other has to be among this mixer's
                    // parameters.
                    if (!p.empty() && !m.parameters.contains(p))
                        throw CatalogueError(group + " names no exposed parameter \"" + p + "\"");
                    m.groups[name] = std::move(p);
                }
            c.mixers_[key] = std::move(m);
        }
    if (root.contains("animators"))
        for (auto& [key, value] : ObjectAt(root["animators"], "animators").items())
            c.animators_[key] = ReadAnimator(value, "animator \"" + key + "\"");
    return c;
}

MediaCatalogue MediaCatalogue::Load(const std::filesystem::path& file) {
    return Detail::LoadTable<MediaCatalogue>(file, "media catalogue");
}

const MediaCatalogue& MediaCatalogue::Default() {
    return defaultCatalogue.Get();
}

void MediaCatalogue::SetDefaultForTesting(std::optional<MediaCatalogue> catalogue) {
    defaultCatalogue.Set(std::move(catalogue));
}

std::optional<double> MediaCatalogue::ClipLength(std::string_view key) const {
    return Find(clips_, key);
}

std::optional<double> MediaCatalogue::VideoLength(std::string_view key) const {
    return Find(videos_, key);
}

// An unknown material and an unknown property give the same empty result.
std::optional<float> MediaCatalogue::MaterialFloat(std::string_view material,
                                                   std::string_view property) const {
    auto it = materials_.find(material);
    if (it == materials_.end())
        return std::nullopt;
    return Find(it->second, property);
}

std::optional<SheetInfo> MediaCatalogue::Sheet(std::string_view key) const {
    return Find(sheets_, key);
}

// The result is a copy with both of the mixer's maps, so a caller that needs it often should keep
// it.
std::optional<MixerInfo> MediaCatalogue::Mixer(std::string_view key) const {
    return Find(mixers_, key);
}

// Points into this catalogue, where the other lookups copy, so the result is valid only while the
// catalogue lives and keeps the entry. Null means an unknown key, which SetController reports.
const AnimatorInfo* MediaCatalogue::Animator(std::string_view key) const {
    auto it = animators_.find(key);
    return it == animators_.end() ? nullptr : &it->second;
}

} // namespace Platform::Media
