// watering_record: "BlossomBoost.json" as the friendship garden's watering record reads it, and a garden
// effect timetable as the garden's data gives it. The first byte picks which; the rest is the file.
// The record: loading never throws and never changes the file (one it cannot read lies aside as
// "BlossomBoost.json.unreadable", byte for byte, and one that reads as a JSON object stays where it is);
// every member kept is a date-time that a watering rewrites unchanged, next to the new watering. The
// timetable: read or refused with an exception, and when read it holds 24 entries.
#include "fuzz/FuzzTarget.h"

#include "game/Multiplayer/FriendshipGarden/BlossomBoosts/GardenEffect.h"
#include "game/Multiplayer/FriendshipGarden/BlossomBoosts/SaveData.h"
#include "game/SaveSystem/Constants.h"
#include "platform/Core/Clock.h"
#include "platform/Core/JsonInput.h"
#include "platform/Files/Files.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace {
constexpr const char* Name = "watering_record";
using Orvane::Tessary::BlossomBoosts::GardenEffectTimetable;
using Orvane::Tessary::BlossomBoosts::SaveData;

void FuzzTimetable(const std::string& text) {
    Platform::Engine::Template effect("Effect", [](Platform::Engine::GameObject&) {});
    try {
        auto table = GardenEffectTimetable::Read(
            text, [&](const std::string& name) { return name == "Effect" ? &effect : nullptr; });
        TessaryFuzz::Check(table.GardenEffects().size() == GardenEffectTimetable::HoursPerDay, Name,
                           "a timetable without 24 entries");
    } catch (const std::exception&) {
    }
}
} // namespace

TESSARY_FUZZ_TARGET(WateringRecord) {
    static const TessaryFuzz::ScratchFolder folder(Name);
    folder.Reset();
    TessaryFuzz::Input in(data, size);
    const uint8_t selector = in.Byte();
    const std::string text = in.RestText();
    if (selector & 1) {
        FuzzTimetable(text);
        return 0;
    }
    Orvane::Tessary::SaveSystem::Constants::Init(folder.Path());
    folder.Write(SaveData::FileName, text);
    const auto path = SaveData::Path();
    auto aside = path;
    aside += ".unreadable";

    auto clock = std::make_shared<Platform::Core::ManualClock>(
        Platform::Core::DateTime(2025, 3, 4, 10, 5, 0, 0, Platform::Core::DateTimeKind::Utc));
    SaveData record(clock);
    record.Load();
    const bool movedAside = !Platform::Files::Exists(path);
    const auto kept = Platform::Files::ReadAllText(movedAside ? aside : path);
    TessaryFuzz::Check(kept && *kept == text, Name, "reading the record changed its file");
    bool readable = false;
    try {
        readable = text.size() <= SaveData::MaxFileBytes && Platform::JsonInput::Parse(text).is_object();
    } catch (const std::exception&) {
    }
    TessaryFuzz::Check(movedAside != readable, Name,
                       "a file was set aside that reads, or kept that does not");

    const auto before = record.Info();
    record.Save("ABCD2345");
    const auto written = Platform::Files::ReadAllText(path);
    TessaryFuzz::Check(written.has_value(), Name, "a watering wrote no file");
    const auto after = SaveData::Parse(*written);
    TessaryFuzz::Check(after.contains("ABCD2345"), Name, "the watering is not in the file");
    for (const auto& [key, time] : before)
        if (key != "ABCD2345")
            TessaryFuzz::Check(after.contains(key) && after.at(key) == time, Name, "a kept watering changed");
    if (movedAside) {
        const auto still = Platform::Files::ReadAllText(aside);
        TessaryFuzz::Check(still && *still == text, Name, "the damaged file was written over");
    }
    return 0;
}
