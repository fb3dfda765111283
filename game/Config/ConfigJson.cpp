/*
 * Turns the configuration into JSON and back, and lays one JSON configuration over another. The
 * form of each value is chosen at compile time from its type; a struct lists its members in
 * ConfigMembers, and that one list drives both the Writer and the Reader, so the two directions
 * cannot drift apart. Merging works on plain JSON and knows nothing of the types. Content that
 * does not fit is reported as a ReadError.
 */
#include "game/Config/ConfigJson.h"

#include "game/Model/Json/WireJson.h"
#include "game/Model/Shared/Rewards/Rewards.h"
#include "platform/Core/TypeTraits.h"

#include <type_traits>

namespace Orvane::Tessary::Config::ConfigJson {

namespace {

using Model::Json::ReadError;
using RewardType = PlayerState::IProgressionConfig::RewardType;

using Platform::Core::IsMap;
using Platform::Core::IsVector;

std::string Key(const char* declared, Names names) {
    return Model::Json::JsonName(declared, names == Names::SnakeCase ? Model::Json::Naming::SnakeCase
                                                                     : Model::Json::Naming::Declared);
}

// Any value other than Plant is written as "Letter", so a new reward type needs a case here and in
// the candidates of ReadValue.
const char* NameOf(RewardType reward) {
    return reward == RewardType::Plant ? "Plant" : "Letter";
}

// Declared ahead because Writer and WriteValue call each other for nested structs.
template <class T>
Value WriteValue(const T& value, Names names);

// Visitor for ConfigMembers that collects each member under its converted name. It starts as an
// object, so a struct without members is written as {} and not as null.
struct Writer {
    Names names;
    Value out = Value::object();
    template <class T>
    void operator()(const char* name, const T& value) {
        out[Key(name, names)] = WriteValue(value, names);
    }
};

template <class T>
Value WriteValue(const T& value, Names names) {
    if constexpr (std::is_same_v<T, RewardType>) {
        return NameOf(value);
    } else if constexpr (std::is_same_v<T, Platform::Core::TimeSpan>) {
        return value.ToString();
    } else if constexpr (IsVector<T>::value) {
        Value out = Value::array();
        for (const auto& element : value)
            out.push_back(WriteValue(element, names));
        return out;
    } else if constexpr (IsMap<T>::value) {
        Value out = Value::object();
        for (const auto& [key, element] : value)
            out[key] = WriteValue(element, names); // map keys are written as they are
        return out;
    } else if constexpr (requires(Writer & w) { T::ConfigMembers(value, w); }) {
        Writer writer{names};
        T::ConfigMembers(value, writer);
        // The move is needed: out is a member of a local variable, which a plain return would
        // copy.
        return std::move(writer.out);
    } else {
        return Model::Json::Write(value);
    }
}

template <class T>
void ReadValue(const Value& json, T& value, Names names);

// Visitor for ConfigMembers that reads each member from one JSON object, which it only points to.
struct Reader {
    Names names;
    const Value* json;
    template <class T>
    void operator()(const char* name, T& value) {
        const Value* member = Model::Json::FindMember(*json, Key(name, names));
        if (!member || member->is_null())
            return; // absent or null: the member keeps its value
        try {
            ReadValue(*member, value, names);
        } catch (const ReadError& e) {
            // Each level puts its own key in front, so an error two structs down reads like
            // "outer: inner: expected an array".
            throw ReadError(Key(name, names) + ": " + e.what());
        }
    }
};

template <class T>
void ReadElement(const Value& json, T& value, Names names) {
    if constexpr (std::is_same_v<T, std::shared_ptr<Model::Shared::Rewards::IReward>>) {
        // A null, untyped or unknown reward stays an empty element, as the converter reads it.
        Model::Json::ReadInto(json, value);
    } else {
        // A null in a list is an error, unlike in a map or a struct: skipping it would move later
        // elements to other positions.
        if (json.is_null())
            throw ReadError("a list element is null");
        ReadValue(json, value, names);
    }
}

// Reads into an existing value, so whatever the JSON leaves out keeps what the value held before.
template <class T>
void ReadValue(const Value& json, T& value, Names names) {
    if constexpr (std::is_same_v<T, RewardType>) {
        if (json.is_string()) {
            const auto& text = json.get_ref<const std::string&>();
            // Names match in any case, so "plant" is read as Plant. Numbers are accepted too, but
            // only 0 and 1.
            for (RewardType candidate : {RewardType::Letter, RewardType::Plant}) {
                if (Model::Json::EqualsIgnoreCase(text, NameOf(candidate))) {
                    value = candidate;
                    return;
                }
            }
            throw ReadError("unknown reward type '" + text + "'");
        }
        int32_t raw = 0;
        Model::Json::ReadInto(json, raw);
        if (raw != 0 && raw != 1)
            throw ReadError("unknown reward type " + std::to_string(raw));
        value = static_cast<RewardType>(raw);
    } else if constexpr (std::is_same_v<T, Platform::Core::TimeSpan>) {
        if (!json.is_string())
            throw ReadError("expected a time span");
        auto parsed = Platform::Core::TimeSpan::TryParse(json.get_ref<const std::string&>());
        if (!parsed)
            throw ReadError("expected a time span as \"[-][d.]hh:mm:ss[.fffffff]\"");
        value = *parsed;
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array())
            throw ReadError("expected an array");
        // A list is replaced as a whole. It is built aside first, so an element that fails leaves
        // the old list in place.
        T list;
        list.reserve(json.size());
        for (const auto& element : json) {
            typename T::value_type item{};
            ReadElement(element, item, names);
            list.push_back(std::move(item));
        }
        value = std::move(list);
    } else if constexpr (IsMap<T>::value) {
        if (!json.is_object())
            throw ReadError("expected an object");
        // A map is added to, not replaced. With a=1 and b=2 held, reading {"b": 5, "c": null}
        // gives a=1 and b=5. An entry that is present starts from a fresh item, not from the old
        // one.
        for (const auto& [key, element] : json.items()) {
            if (element.is_null())
                continue;
            typename T::mapped_type item{};
            ReadValue(element, item, names);
            value.insert_or_assign(key, std::move(item));
        }
    } else if constexpr (requires(Reader & r) { T::ConfigMembers(value, r); }) {
        if (!json.is_object())
            throw ReadError("expected an object");
        Reader reader{names, &json};
        T::ConfigMembers(value, reader);
    } else {
        Model::Json::ReadInto(json, value);
    }
}

// Merges objects by key and arrays by position; any other pairing leaves the target as it is. The
// depth check bounds the recursion.
void MergeAt(Value& target, const Value& incoming, int depth) {
    if (depth > MaxDepth)
        throw ReadError("the configuration is nested too deeply");
    // Null means "no change". Two objects or two arrays are merged further; anything else,
    // including a change of type, is overwritten.
    auto mergeInto = [&](Value& existing, const Value& item) {
        if (item.is_null())
            return;
        if (existing.is_structured() && existing.type() == item.type())
            MergeAt(existing, item, depth + 1);
        else
            existing = item;
    };
    if (target.is_object() && incoming.is_object()) {
        for (auto it = incoming.begin(); it != incoming.end(); ++it) {
            auto found = target.find(it.key());
            if (found == target.end()) {
                if (!it.value().is_null())
                    target[it.key()] = it.value();
            } else {
                mergeInto(*found, it.value());
            }
        }
    } else if (target.is_array() && incoming.is_array()) {
        // Arrays never get shorter: [1, 2, 3] merged with [9, null] gives [9, 2, 3], and with [9,
        // null, 7, 4] it gives [9, 2, 7, 4].
        for (size_t i = 0; i < incoming.size(); ++i) {
            if (i < target.size())
                mergeInto(target[i], incoming[i]);
            else
                target.push_back(incoming[i]);
        }
    }
}

} // namespace

Value Write(const ConfigRoot& config, Names names) {
    return WriteValue(config, names);
}

// Starts from a default ConfigRoot, so its defaults stand for everything the JSON omits.
ConfigRoot Read(const Value& json, Names names) {
    ConfigRoot config;
    ReadValue(json, config, names);
    return config;
}

Value ParseObject(std::string_view text) {
    // Runs while the text is being parsed, so input that is too deep stops at once and the
    // recursive functions above never see it. Returning true keeps every value. Malformed text
    // raises the JSON library's own exception, not ReadError.
    auto bounded = [](int depth, Value::parse_event_t, Value&) {
        if (depth > MaxDepth)
            throw ReadError("the configuration is nested too deeply");
        return true;
    };
    Value parsed = Value::parse(text.begin(), text.end(), bounded);
    if (!parsed.is_object())
        throw ReadError("expected a JSON object");
    return parsed;
}

// Changes target in place; if the depth limit throws, what was merged up to then remains.
void Merge(Value& target, const Value& incoming) {
    MergeAt(target, incoming, 0);
}

} // namespace Orvane::Tessary::Config::ConfigJson
