#pragma once
// BlossomBoosts::SaveData: the device's record of when the player last watered each friend of the
// friendship garden, and whether the garden's non-player friend Vuzu is there. An installer of the
// garden scene that binds itself as the single SaveData of the scene's context.
//
// The file "BlossomBoost.json" in the data folder: one JSON object, plain text, from a key to a
// date-time in ISO-8601 text (the trimmed form: up to seven fractional digits, the local offset; the
// minimum date-time as "0001-01-01T00:00:00"). Keys: a friend code -> the last watering of that
// friend; "Vuzu" -> the last watering of the non-player friend; "FriendsWithVuzu" -> when Vuzu
// joined the garden, or the minimum once the player removed Vuzu. Friend codes are 8 upper-case
// letters and digits, so they never meet the two named keys. Every change rewrites the whole file
// (a temporary name, then a rename); it is never deleted.
//
// The file is outside input: it is read once, bounded in size and depth; a file that cannot be read
// or parsed is reported and moved aside (never written over; the record starts empty), and a member
// that is no date-time is skipped with a log line while the rest are kept.

#include "platform/Core/DateTime.h"
#include "platform/Engine/Contexts.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Platform::Core {
class IClock;
}

namespace Orvane::Tessary::BlossomBoosts {

class SaveData final : public Platform::Engine::ComponentInstaller {
public:
    static constexpr const char* FileName = "BlossomBoost.json";
    static constexpr const char* VuzuKey = "Vuzu";
    static constexpr const char* FriendsWithVuzuKey = "FriendsWithVuzu";
    static constexpr const char* NoDataMessage = "No friend watering data to load.";
    // A larger file is refused as damaged: the record holds a handful of entries.
    static constexpr size_t MaxFileBytes = 256 * 1024;

    using WateringInfo = std::map<std::string, Platform::Core::DateTime>;

    // `clock` gives "now"; without one the context's clock is taken when the bindings are installed.
    explicit SaveData(std::shared_ptr<Platform::Core::IClock> clock = nullptr);

    // The data folder followed by "/BlossomBoost.json".
    static std::filesystem::path Path();

    // Binds this record as the scene's single SaveData and loads the file (once).
    void InstallBindings(Platform::DI::Container& container) override;
    // Reads the file into the record, the first time only.
    void Load();

    // Stores now (local time) as the last watering of the friend and rewrites the file.
    void Save(const std::string& friendCode);
    std::optional<Platform::Core::DateTime> GetInfo(const std::string& friendCode) const;
    // Without a file: adds "FriendsWithVuzu" = now in memory (when absent) and answers true. With a
    // file: rereads it when the record is empty, and answers whether "FriendsWithVuzu" holds anything
    // but the minimum date-time.
    bool ShouldShowVuzu();
    // Marks Vuzu removed ("FriendsWithVuzu" = the minimum) when the key is there, and rewrites the file.
    void RemoveVuzu();

    const WateringInfo& Info() const { return wateringInfo_; }

    // The watering rule of the garden's plots: after a watering at `last`, the next is allowed once the
    // next clock hour has begun (last + 1 hour, minutes and below set to zero) and is strictly past.
    static Platform::Core::DateTime NextWateringTime(Platform::Core::DateTime last);
    static bool IsWateringAllowed(std::optional<Platform::Core::DateTime> last, Platform::Core::DateTime now);
    // "hh:mm tt" in the invariant culture: "11:00 AM", "03:00 PM".
    static std::string TwelveHourText(Platform::Core::DateTime time);

    // The file's text and its reading. Parse throws std::runtime_error for text that is not one JSON
    // object (or is too large or too deep); members that are no date-time go to `skipped`.
    static std::string Serialize(const WateringInfo& info);
    // A time as the file writes it: the ISO-8601 round-trip text without trailing zeros of the
    // fraction (nor its point when it is zero): 2025-03-04T10:05:00+01:00, 0001-01-01T00:00:00.
    static std::string TimeText(Platform::Core::DateTime time);
    static WateringInfo Parse(const std::string& text, std::vector<std::string>* skipped = nullptr);

private:
    void ReadFile();
    void WriteFile();
    Platform::Core::DateTime Now() const;

    std::shared_ptr<Platform::Core::IClock> clock_;
    WateringInfo wateringInfo_;
    bool loaded_ = false;
};

} // namespace Orvane::Tessary::BlossomBoosts
