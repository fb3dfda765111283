#pragma once
// ConfigJson: the JSON forms of the remote configuration.
//   Write / Read     a ConfigRoot in snake case (the backend's merge) or with the member names as
//                    written (the disk cache). Reading fills a default ConfigRoot: objects are filled
//                    in, maps keep the entries the JSON does not name, lists are replaced; a member of
//                    the wrong type or out of range fails the whole read (Model::Json::ReadError).
//                    Rewards go through the reward converter; `Reward` travels as its name, time
//                    spans as "hh:mm:ss" text, dates as ISO-8601 text.
//   ParseObject      text -> a JSON object, nesting at most MaxDepth deep; anything else throws
//   Merge            fills `target` from `incoming`: objects member by member, arrays index by index
//                    (extra elements appended), any other value replaces; nulls change nothing

#include "game/Config/ConfigRoot.h"

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace Orvane::Tessary::Config::ConfigJson {

using Value = nlohmann::ordered_json;

enum class Names { SnakeCase, AsWritten };

inline constexpr int MaxDepth = 64;

Value Write(const ConfigRoot& config, Names names);
ConfigRoot Read(const Value& json, Names names);

Value ParseObject(std::string_view text);
void Merge(Value& target, const Value& incoming);

} // namespace Orvane::Tessary::Config::ConfigJson
