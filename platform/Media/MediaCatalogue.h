#pragma once
// MediaCatalogue: the lengths and start values that media components read by key.
//
// One table file, "media/catalogue.json" under the assets folder:
//   "clips"      audio clip key -> length in seconds
//   "videos"     video clip key -> length in seconds
//   "materials"  material key -> { float property name -> start value }
//   "sheets"     sprite sheet key -> { "count", "width", "height" } (cells of one size, by index)
//   "mixers"     audio mixer key -> { "parameters": { exposed name -> start level in dB (-80 to 20) },
//                                     "groups": { group name -> the exposed parameter setting its level,
//                                                 "" for none } }
//   "animators"  animator key -> { "start": state, "states": { name -> { "length" (seconds),
//                                   "events": { event name -> time in seconds }, "next": state } },
//                                   "transitions": [ { "from" (optional: any other state), "bool",
//                                                      "value", "to" } ],
//                                   "jumps": [ { "trigger", "bool", "value", "to" } ] }
// Keys are looked up in these tables and nothing else: a key is never turned into a path, so a key
// read from a save file cannot reach a file outside the assets.

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform::Media {

class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SheetInfo {
    int count = 0;
    int width = 100;
    int height = 100;
};

struct MixerInfo {
    std::map<std::string, float, std::less<>> parameters;   // exposed name -> start level in dB
    std::map<std::string, std::string, std::less<>> groups; // group name -> its parameter ("" none)
};

// One state of an animator: how long it plays, the events it passes, and where it goes when it ends
// ("" rests in it).
struct AnimatorStateInfo {
    double length = 0;
    std::vector<std::pair<std::string, double>> events; // by time, earliest first
    std::string next;
};

// Moves to `to` while the bool parameter holds `value` (from `from`, or from any other state when empty).
struct AnimatorTransition {
    std::string from;
    std::string parameter;
    bool value = false;
    std::string to;
};

// The trigger jumps at once to the end of `to` while the bool parameter holds `value`.
struct AnimatorJump {
    std::string trigger;
    std::string parameter;
    bool value = false;
    std::string to;
};

struct AnimatorInfo {
    std::string start;
    std::map<std::string, AnimatorStateInfo, std::less<>> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<AnimatorJump> jumps;
};

class MediaCatalogue {
public:
    MediaCatalogue() = default;

    // Throws CatalogueError naming what is wrong (nesting deeper than a table needs, a value that is
    // not a number in range, a table of the wrong kind).
    static MediaCatalogue Parse(std::string_view json);
    // Throws CatalogueError when the file cannot be read or parsed.
    static MediaCatalogue Load(const std::filesystem::path& file);

    // The catalogue of the game's assets, read on first use. A damaged or missing file is reported on
    // the console once and reads as an empty catalogue.
    static const MediaCatalogue& Default();
    // Tests: replaces what Default() returns (nullopt: read the assets again on next use).
    static void SetDefaultForTesting(std::optional<MediaCatalogue> catalogue);

    std::optional<double> ClipLength(std::string_view key) const;
    std::optional<double> VideoLength(std::string_view key) const;
    std::optional<float> MaterialFloat(std::string_view material, std::string_view property) const;
    std::optional<SheetInfo> Sheet(std::string_view key) const;
    std::optional<MixerInfo> Mixer(std::string_view key) const;
    const AnimatorInfo* Animator(std::string_view key) const;

private:
    std::map<std::string, double, std::less<>> clips_;
    std::map<std::string, double, std::less<>> videos_;
    std::map<std::string, std::map<std::string, float, std::less<>>, std::less<>> materials_;
    std::map<std::string, SheetInfo, std::less<>> sheets_;
    std::map<std::string, MixerInfo, std::less<>> mixers_;
    std::map<std::string, AnimatorInfo, std::less<>> animators_;
};

} // namespace Platform::Media
