#pragma once
// The breathing activity's data: what the player may pick and what the scene says and plays.
//   BreathingTimeData      one exercise length on a time card
//   JustBreatheSettings    the header, the time options in display order, the five sounds, the card
//                          template and the scene's texts
//   FormatBreathingHeader  the header with the plant's name put in as a value
//   BreathingSettingsError the values file cannot be used

#include "platform/Audio/AudioClip.h"
#include "platform/Engine/Template.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Localization {
class StringTables;
}

namespace Orvane::Tessary::KindnessActivities::Breathing {

struct BreathingTimeData {
    std::string text; // the card's label
    uint32_t durationInSeconds = 0;
    bool operator==(const BreathingTimeData&) const = default;
};

class BreathingSettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct JustBreatheSettings {
    static constexpr const char* StringTable = "Breathing";

    // "{0}" stands for the current plant's name.
    std::string HeaderText = "{0}";
    std::vector<BreathingTimeData> BreathTimeOptions;
    Platform::Audio::AudioClip StartExercise;
    Platform::Audio::AudioClip EndExercise;
    Platform::Audio::AudioClip InhaleBegin;
    Platform::Audio::AudioClip ExhaleBegin;
    Platform::Audio::AudioClip Ambience;
    Platform::Engine::Template timeCardTemplate;

    // The texts the scene binds to its channels and shows in its panels.
    std::string InhaleText, HoldText, ExhaleText, ExplanationText, SkipText, EndPopupText, WateringText,
        BackText;

    // Reads the values file (texts by their keys in the "Breathing" table; the key itself without
    // tables). Throws BreathingSettingsError for text that is not JSON, nests too deep, lacks an option
    // list, or gives a length that is no whole number of seconds in 0 .. 2^32 - 1.
    static JustBreatheSettings Parse(std::string_view json,
                                     const Platform::Localization::StringTables* strings);
    static JustBreatheSettings Load(const std::filesystem::path& file,
                                    const Platform::Localization::StringTables* strings);
    static std::filesystem::path DefaultFile();
};

// `format` with each "{0}" replaced by `plantName`. The name is a value, never part of the format;
// for a rich-text header it is escaped so its markup shows as written.
std::string FormatBreathingHeader(std::string_view format, std::string_view plantName, bool richText);

} // namespace Orvane::Tessary::KindnessActivities::Breathing
