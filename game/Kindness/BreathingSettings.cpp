/*
 * Builds the breathing activity's settings from JSON text and puts a plant's name into a header
 * format. Load reads a file and passes its text to Parse, which takes the fields in turn through
 * two helpers, one for texts and one for sounds. The first missing or ill-typed field throws, so a
 * caller gets a filled object or none at all. The card template is not part of the JSON and stays
 * as constructed, for other code to set.
 */
#include "game/Kindness/BreathingSettings.h"

#include "platform/Core/JsonInput.h"
#include "platform/Files/Files.h"
#include "platform/Localization/StringTables.h"
#include "platform/Text/RichText.h"

#include <nlohmann/json.hpp>

namespace Orvane::Tessary::KindnessActivities::Breathing {

namespace {

// The fields read below nest three levels (the root, the option list, one option), so this leaves
// room to spare.
constexpr int MaxDepth = 6;

// The root may be any object that holds the key: Parse passes the whole document for scene texts
// and a single option for a card's label.
std::string TextOf(const nlohmann::json& root, const char* key,
                   const Platform::Localization::StringTables* strings) {
    auto it = root.find(key);
    if (it == root.end() || !it->is_string())
        throw BreathingSettingsError(std::string("breathing values: \"") + key + "\" must be a text key");
    const std::string textKey = it->get<std::string>();
    return strings ? strings->GetLocalizedString(JustBreatheSettings::StringTable, textKey) : textKey;
}

Platform::Audio::AudioClip ClipOf(const nlohmann::json& sounds, const char* key) {
    auto it = sounds.find(key);
    if (it == sounds.end() || !it->is_string())
        throw BreathingSettingsError(std::string("breathing values: the sound \"") + key + "\" is missing");
    return Platform::Audio::AudioClip::FromKey(it->get<std::string>());
}

} // namespace

JustBreatheSettings JustBreatheSettings::Parse(std::string_view json,
                                               const Platform::Localization::StringTables* strings) {
    nlohmann::json root;
    try {
        // Only JSON library errors are turned into BreathingSettingsError here, so callers can
        // catch one type for bad text and bad fields alike.
        root = Platform::JsonInput::Parse(json, MaxDepth);
    } catch (const nlohmann::json::exception& e) {
        throw BreathingSettingsError(std::string("breathing values cannot be read: ") + e.what());
    }
    if (!root.is_object())
        throw BreathingSettingsError("breathing values: not an object");
    JustBreatheSettings settings;
    settings.HeaderText = TextOf(root, "HeaderText", strings);
    auto options = root.find("BreathTimeOptions");
    if (options == root.end() || !options->is_array())
        throw BreathingSettingsError("breathing values: \"BreathTimeOptions\" must be a list");
    for (const auto& option : *options) {
        // The contains check must pass before the lookup below: on a const json value, operator[]
        // with an absent key is undefined behaviour.
        if (!option.is_object() || !option.contains("DurationInSeconds"))
            throw BreathingSettingsError("breathing values: a time option needs a text and a length");
        auto seconds = Platform::JsonInput::WholeNumber<uint32_t>(option["DurationInSeconds"]);
        // Zero is a valid length and passes, since the test is on the optional and not on the
        // number in it.
        if (!seconds)
            throw BreathingSettingsError("breathing values: a length is no whole number of seconds");
        settings.BreathTimeOptions.push_back({TextOf(option, "Text", strings), *seconds});
    }
    auto sounds = root.find("Sounds");
    if (sounds == root.end() || !sounds->is_object())
        throw BreathingSettingsError("breathing values: \"Sounds\" must be an object");
    settings.StartExercise = ClipOf(*sounds, "StartExercise");
    settings.EndExercise = ClipOf(*sounds, "EndExercise");
    settings.InhaleBegin = ClipOf(*sounds, "InhaleBegin");
    settings.ExhaleBegin = ClipOf(*sounds, "ExhaleBegin");
    settings.Ambience = ClipOf(*sounds, "Ambience");
    settings.InhaleText = TextOf(root, "InhaleText", strings);
    settings.HoldText = TextOf(root, "HoldText", strings);
    settings.ExhaleText = TextOf(root, "ExhaleText", strings);
    settings.ExplanationText = TextOf(root, "ExplanationText", strings);
    settings.SkipText = TextOf(root, "SkipText", strings);
    settings.EndPopupText = TextOf(root, "EndPopupText", strings);
    settings.WateringText = TextOf(root, "WateringText", strings);
    settings.BackText = TextOf(root, "BackText", strings);
    return settings;
}

JustBreatheSettings JustBreatheSettings::Load(const std::filesystem::path& file,
                                              const Platform::Localization::StringTables* strings) {
    auto text = Platform::Files::ReadAllText(file);
    if (!text)
        throw BreathingSettingsError("breathing values cannot be read: " + file.string());
    return Parse(*text, strings);
}

std::filesystem::path JustBreatheSettings::DefaultFile() {
    return std::filesystem::path(TESSARY_ASSETS_DIR) / "ui" / "Breathing.json";
}

// The search runs over the format only and resumes after each hole, so a name that itself reads
// "{0}" is not filled again. For "{0} and {0}" with Ivy the holes are at 0 and 8; the search goes
// on from 3 and then from 11, the end, and the result is "Ivy and Ivy".
std::string FormatBreathingHeader(std::string_view format, std::string_view plantName, bool richText) {
    const std::string name = richText ? Platform::Text::RichText::Escape(plantName) : std::string(plantName);
    std::string out;
    size_t at = 0;
    while (true) {
        size_t hole = format.find("{0}", at);
        // After a hole at the very end, at equals the format's size; substr accepts that position
        // and gives an empty piece.
        out.append(format.substr(at, hole == std::string_view::npos ? std::string_view::npos : hole - at));
        if (hole == std::string_view::npos)
            break;
        out += name;
        at = hole + 3;
    }
    return out;
}

} // namespace Orvane::Tessary::KindnessActivities::Breathing
