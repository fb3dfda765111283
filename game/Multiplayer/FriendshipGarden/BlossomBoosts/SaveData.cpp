/*
 * Keeps a map from key to date-time in memory and mirrors it to one JSON file. Load fills the map
 * through ReadFile and Parse; Save and RemoveVuzu change one entry and write the whole map back
 * through Serialize. Faults in reading or writing the file are logged instead of thrown, so the
 * garden goes on with what is in memory.
 */
#include "game/Multiplayer/FriendshipGarden/BlossomBoosts/SaveData.h"

#include "game/SaveSystem/Constants.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Console.h"
#include "platform/Core/JsonInput.h"
#include "platform/DI/Container.h"
#include "platform/Files/Files.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <stdexcept>

namespace Orvane::Tessary::BlossomBoosts {

using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;
using Platform::Core::TimeSpan;

SaveData::SaveData(std::shared_ptr<Platform::Core::IClock> clock) : clock_(std::move(clock)) {}

std::filesystem::path SaveData::Path() {
    return SaveSystem::Constants::PersistentDataPath() / FileName;
}

void SaveData::InstallBindings(Platform::DI::Container& container) {
    // A clock given to the constructor wins over the container's; with neither, Now falls back on
    // the system clock.
    if (!clock_)
        clock_ = container.TryResolve<Platform::Core::IClock>();
    container.Bind<SaveData>().FromInstance(Platform::Engine::NonOwning(*this));
    Load();
}

void SaveData::Load() {
    if (loaded_)
        return;
    // Set before reading, so a missing or damaged file is not tried again by each later Load.
    loaded_ = true;
    ReadFile();
}

DateTime SaveData::Now() const {
    return clock_ ? clock_->Now() : Platform::Core::SystemClock().Now();
}

void SaveData::ReadFile() {
    const auto path = Path();
    if (!Platform::Files::Exists(path)) {
        Platform::Core::Console::Log(NoDataMessage);
        return;
    }
    std::string fault;
    try {
        auto text = Platform::Files::ReadAllText(path);
        if (!text)
            throw std::runtime_error("the file cannot be read");
        std::vector<std::string> skipped;
        // Skipped members never enter the map, so the next WriteFile leaves them out of the file.
        wateringInfo_ = Parse(*text, &skipped);
        for (const auto& key : skipped)
            Platform::Core::Console::Warning("The friend watering time of '" + key + "' in " + path.string() +
                                             " is no date-time; it is skipped.");
        return;
    } catch (const std::exception& e) {
        fault = e.what();
    }
    wateringInfo_.clear();
    std::string where;
    try {
        where = " It was moved to " + Platform::Files::MoveAside(path).string() + ".";
    } catch (const Platform::Files::FileError& e) {
        where = " It could not be moved aside (" + e.Cause() + ").";
    }
    Platform::Core::Console::Error("The friend watering data " + path.string() + " is damaged: " + fault +
                                   "." + where);
}

// After a failed write the map keeps the change, and the next write that succeeds carries it,
// since the whole map is written each time.
void SaveData::WriteFile() {
    try {
        Platform::Files::WriteAllText(Path(), Serialize(wateringInfo_));
    } catch (const Platform::Files::FileError& e) {
        Platform::Core::Console::Error("The friend watering data could not be saved: " + e.Cause());
    } catch (const std::exception& e) {
        Platform::Core::Console::Error(std::string("The friend watering data could not be saved: ") +
                                       e.what());
    }
}

void SaveData::Save(const std::string& friendCode) {
    // Without the load, WriteFile would replace the stored entries with this one alone.
    Load();
    // This key shares the map with the friend codes; storing now under it would overwrite the join
    // time, or bring a removed Vuzu back.
    if (friendCode == FriendsWithVuzuKey) {
        Platform::Core::Console::Error("A watering of '" + friendCode +
                                       "' is not recorded: the key is Vuzu's.");
        return;
    }
    wateringInfo_[friendCode] = Now();
    WriteFile();
}

// Does not load: before the first Load every key answers nullopt.
std::optional<DateTime> SaveData::GetInfo(const std::string& friendCode) const {
    auto it = wateringInfo_.find(friendCode);
    return it == wateringInfo_.end() ? std::nullopt : std::optional<DateTime>(it->second);
}

bool SaveData::ShouldShowVuzu() {
    Load();
    if (!Platform::Files::Exists(Path())) {
        // try_emplace keeps the join time of an earlier call. Nothing is written here; the entry
        // reaches the file with the next Save or RemoveVuzu.
        wateringInfo_.try_emplace(FriendsWithVuzuKey, Now());
        return true;
    }
    if (wateringInfo_.empty())
        ReadFile();
    auto it = wateringInfo_.find(FriendsWithVuzuKey);
    return it != wateringInfo_.end() && it->second != DateTime::MinValue();
}

void SaveData::RemoveVuzu() {
    Load();
    auto it = wateringInfo_.find(FriendsWithVuzuKey);
    // Returning without a write matters: a file created here without the key would make
    // ShouldShowVuzu answer false from then on.
    if (it == wateringInfo_.end())
        return;
    it->second = DateTime::MinValue();
    WriteFile();
}

// For 10:05 the sum is 11:05, and taking off the five minutes beyond the full hour gives 11:00.
DateTime SaveData::NextWateringTime(DateTime last) {
    DateTime next = last.AddHours(1);
    return next.AddTicks(-(next.Ticks() % TimeSpan::TicksPerHour));
}

bool SaveData::IsWateringAllowed(std::optional<DateTime> last, DateTime now) {
    return !last || NextWateringTime(*last) < now;
}

std::string SaveData::TwelveHourText(DateTime time) {
    // Hours 0 and 12 both leave 0, which is shown as 12; 15 leaves 3.
    int hour = time.Hour() % 12;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d %s", hour == 0 ? 12 : hour, time.Minute(),
                  time.Hour() < 12 ? "AM" : "PM");
    return text;
}

std::string SaveData::TimeText(DateTime time) {
    std::string text = time.ToIsoString();
    // "yyyy-MM-ddTHH:mm:ss" is 19 characters for every year a DateTime holds; the point and seven
    // digits follow.
    constexpr size_t point = 19;
    // `end` is one past the last digit kept. For ".2500000" it moves from 27 to 22 and five zeros
    // are erased; for ".0000000" it stops at 20, right after the point, and is set back to 19 so
    // the point goes too. Any offset or "Z" behind the digits stays.
    size_t end = point + 8;
    while (end > point + 1 && text[end - 1] == '0')
        --end;
    if (end == point + 1)
        end = point;
    text.erase(end, point + 8 - end);
    return text;
}

std::string SaveData::Serialize(const WateringInfo& info) {
    // The ordered object keeps the map's sorted key order, so equal records give equal text.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, time] : info)
        object[key] = TimeText(time);
    return object.dump();
}

SaveData::WateringInfo SaveData::Parse(const std::string& text, std::vector<std::string>* skipped) {
    // Checked before parsing, so an oversized text costs no parser work.
    if (text.size() > MaxFileBytes)
        throw std::runtime_error("the file is larger than " + std::to_string(MaxFileBytes) + " bytes");
    nlohmann::json value;
    try {
        value = Platform::JsonInput::Parse(text);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("it is no JSON (") + e.what() + ")");
    }
    if (!value.is_object())
        throw std::runtime_error("it is no JSON object");
    WateringInfo info;
    for (const auto& [key, member] : value.items()) {
        std::optional<DateTime> time;
        if (member.is_string())
            time = DateTime::TryParseIso(member.get_ref<const std::string&>());
        if (time)
            info[key] = *time;
        else if (skipped)
            skipped->push_back(key);
    }
    return info;
}

} // namespace Orvane::Tessary::BlossomBoosts
