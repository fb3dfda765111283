/*
 * Tests the watering record against real files in a temporary folder, and the effect timetables
 * with them. The fixture fixes the time zone, the clock and the data folder, so expected file
 * texts can be written out in full. Most checks save through one record and read back through a
 * second one from Fresh, which shows that the value went through the file and not just through
 * memory.
 */
#include "game/Multiplayer/FriendshipGarden/BlossomBoosts/SaveData.h"

#include "game/Multiplayer/FriendshipGarden/BlossomBoosts/GardenEffect.h"
#include "game/SaveSystem/Constants.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Console.h"
#include "platform/Core/TestTimeZone.h"
#include "platform/Files/Files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Orvane::Tessary::BlossomBoosts {
namespace {

using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;

// All times fall on one winter day, when Berlin is one hour ahead of UTC; hence the +01:00 in the
// expected texts.
DateTime WateringLocal(int hour, int minute, int second = 0) {
    return DateTime(2025, 3, 4, hour, minute, second, 0, DateTimeKind::Local);
}

// The zone, folder and clock are members, so they exist before SetUp uses them and outlast
// TearDown.
class WateringRecord : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Core::Console::SetQuiet(true);
        Platform::Core::Console::StartRecording();
        // Also clears what an aborted earlier run may have left, since the folder name is fixed.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        // SaveData::Path builds on this folder, so it has to be set before the first record loads.
        SaveSystem::Constants::Init(folder_);
        clock_->Set(WateringLocal(10, 5));
    }
    void TearDown() override {
        Platform::Core::Console::StopRecording();
        Platform::Core::Console::SetQuiet(false);
        std::filesystem::remove_all(folder_);
    }
    // A record as a freshly loaded garden scene has it.
    std::unique_ptr<SaveData> Fresh() {
        // Each record shares clock_, so a test can move the time of records that already exist.
        auto record = std::make_unique<SaveData>(clock_);
        record->Load();
        return record;
    }
    static std::string FileText() {
        return Platform::Files::ReadAllText(SaveData::Path()).value_or("<none>");
    }

    Platform::Core::Testing::ScopedTimeZone zone_{Platform::Core::Testing::Berlin};
    std::filesystem::path folder_ = std::filesystem::temp_directory_path() / "tessary-watering-record";
    std::shared_ptr<Platform::Core::ManualClock> clock_ = std::make_shared<Platform::Core::ManualClock>();
};

TEST_F(WateringRecord, AWateringIsStoredAndTheNextAllowedOnceTheNextHourHasBegun) {
    auto record = Fresh();
    EXPECT_TRUE(Platform::Core::Console::Contains(SaveData::NoDataMessage));
    record->Save("ABCD2345");
    EXPECT_EQ(FileText(), R"({"ABCD2345":"2025-03-04T10:05:00+01:00"})");
    // A second record has nothing in memory, so this value can only come from the file.
    auto stored = Fresh()->GetInfo("ABCD2345");
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, WateringLocal(10, 5));
    EXPECT_EQ(stored->Kind(), DateTimeKind::Local);

    EXPECT_EQ(SaveData::NextWateringTime(*stored), WateringLocal(11, 0));
    EXPECT_EQ(SaveData::TwelveHourText(SaveData::NextWateringTime(*stored)), "11:00 AM");
    EXPECT_FALSE(SaveData::IsWateringAllowed(stored, WateringLocal(10, 59, 59)));
    EXPECT_FALSE(SaveData::IsWateringAllowed(stored, WateringLocal(11, 0))) << "11:00:00 exactly";
    // The comparison is strict: at 11:00:00 watering is still refused, and one tick later it is
    // allowed.
    EXPECT_TRUE(SaveData::IsWateringAllowed(stored, WateringLocal(11, 0).AddTicks(1)));
    EXPECT_TRUE(SaveData::IsWateringAllowed(std::nullopt, WateringLocal(10, 6))) << "never watered";
    // Midnight has to read 12, not 00; the next line covers the afternoon, where 15 becomes 03.
    EXPECT_EQ(SaveData::TwelveHourText(WateringLocal(0, 7)), "12:07 AM");
    EXPECT_EQ(SaveData::TwelveHourText(WateringLocal(15, 0)), "03:00 PM");
}

TEST_F(WateringRecord, TimesAreWrittenWithoutTrailingZerosAndReadBack) {
    struct Row {
        const char* name;
        DateTime time;
        const char* text;
    };
    const DateTime base = WateringLocal(7, 5, 9);
    // The rows cover each way the fraction can end: dropped with its point, cut after some digits,
    // kept whole, and kept because only the last digit is not zero. They also cover a numeric
    // offset, "Z" and no suffix.
    const Row rows[] = {
        {"whole second, local", base, "2025-03-04T07:05:09+01:00"},
        {"some digits", base.AddTicks(2500000), "2025-03-04T07:05:09.25+01:00"},
        {"all seven, universal", base.AddTicks(1234567).WithKind(DateTimeKind::Utc),
         "2025-03-04T07:05:09.1234567Z"},
        {"last tick, no kind", base.AddTicks(1).WithKind(DateTimeKind::Unspecified),
         "2025-03-04T07:05:09.0000001"},
        {"minimum", DateTime::MinValue(), "0001-01-01T00:00:00"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(SaveData::TimeText(row.time), row.text) << row.name;
        auto back = SaveData::Parse(SaveData::Serialize({{"K", row.time}}));
        ASSERT_TRUE(back.contains("K")) << row.name;
        // Only the ticks are compared, so the row says nothing about the kind that comes back.
        EXPECT_EQ(back.at("K").Ticks(), row.time.Ticks()) << row.name;
    }
}

TEST_F(WateringRecord, VuzuStaysGoneOnceRemoved) {
    auto record = Fresh();
    EXPECT_TRUE(record->ShouldShowVuzu());
    EXPECT_FALSE(Platform::Files::Exists(SaveData::Path())) << "only in memory";
    EXPECT_TRUE(record->GetInfo(SaveData::FriendsWithVuzuKey));
    // The entry exists only in memory until here; marking it as removed is what first creates the
    // file.
    record->RemoveVuzu();
    EXPECT_EQ(FileText(), R"({"FriendsWithVuzu":"0001-01-01T00:00:00"})");
    // The file now exists, so the answer comes from the stored minimum and no longer from the
    // branch for a missing file.
    EXPECT_FALSE(record->ShouldShowVuzu());
    EXPECT_FALSE(Fresh()->ShouldShowVuzu()) << "a fresh scene";

    // A file written before the key existed answers false too.
    Platform::Files::WriteAllText(SaveData::Path(), R"({"ABCD2345":"2025-03-04T09:00:00+01:00"})");
    // With a file present, a missing key is not added, unlike the case without a file.
    EXPECT_FALSE(Fresh()->ShouldShowVuzu());
    // A watering writes the join time kept in memory.
    std::filesystem::remove(SaveData::Path());
    auto joined = Fresh();
    EXPECT_TRUE(joined->ShouldShowVuzu());
    // Moving the clock tells the two times apart: the join time must stay 10:05 while the watering
    // gets 10:30.
    clock_->Set(WateringLocal(10, 30));
    joined->Save(SaveData::VuzuKey);
    EXPECT_EQ(FileText(),
              R"({"FriendsWithVuzu":"2025-03-04T10:05:00+01:00","Vuzu":"2025-03-04T10:30:00+01:00"})");
    EXPECT_TRUE(Fresh()->ShouldShowVuzu());
}

TEST_F(WateringRecord, ADamagedFileIsMovedAsideAndNeverWrittenOver) {
    struct Row {
        const char* name;
        std::string text;
    };
    // The last row is well-formed and passes the limit by only the eight characters around the
    // filler. Without the size check its member would merely be skipped as no date-time, and the
    // file would not count as damaged.
    const Row rows[] = {
        {"not JSON", "{\"ABCD2345\": \"2025-03-04T"},
        {"not an object", R"(["2025-03-04T10:05:00+01:00"])"},
        {"too deep", std::string(200, '[') + std::string(200, ']')},
        {"too large", "{\"A\":\"" + std::string(SaveData::MaxFileBytes, 'x') + "\"}"},
    };
    for (const auto& row : rows) {
        // An empty folder for each row makes sure the file found aside belongs to this row.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        Platform::Files::WriteAllText(SaveData::Path(), row.text);
        auto record = Fresh();
        EXPECT_TRUE(record->Info().empty()) << row.name;
        auto aside = SaveData::Path();
        aside += ".unreadable";
        EXPECT_EQ(Platform::Files::ReadAllText(aside), row.text) << row.name << ": kept aside";
        EXPECT_TRUE(Platform::Core::Console::Contains("is damaged")) << row.name;
        // The damaged file has left its path, so this save creates a new one; the last check shows
        // that the copy aside is untouched by it.
        record->Save("ABCD2345");
        EXPECT_EQ(FileText(), R"({"ABCD2345":"2025-03-04T10:05:00+01:00"})") << row.name << ": a fresh file";
        EXPECT_EQ(Platform::Files::ReadAllText(aside), row.text) << row.name;
    }
}

TEST_F(WateringRecord, AMemberThatIsNoDateTimeIsSkippedAndTheRestKept) {
    // One good member and three bad ones: a number and an object, refused for not being strings,
    // and a string that does not parse as a date-time.
    Platform::Files::WriteAllText(
        SaveData::Path(),
        R"({"ABCD2345":"2025-03-04T09:00:00.25+01:00","EFGH2345":5,"JKLM2345":"yesterday","Vuzu":{"a":1}})");
    auto record = Fresh();
    ASSERT_EQ(record->Info().size(), 1u);
    // A quarter of a second is 2,500,000 ticks of 100 nanoseconds.
    EXPECT_EQ(record->GetInfo("ABCD2345"), WateringLocal(9, 0).AddTicks(2500000));
    EXPECT_TRUE(Platform::Core::Console::Contains("'JKLM2345'"));
    EXPECT_TRUE(Platform::Files::Exists(SaveData::Path())) << "the file stays where it is";
}

TEST_F(WateringRecord, TimetablesHoldTwentyFourEntriesAndGiveTheLocalHoursEffect) {
    Platform::Engine::Template rain("RainEffect", [](Platform::Engine::GameObject&) {});
    auto lookup = [&](const std::string& name) { return name == "RainEffect" ? &rain : nullptr; };
    // Each id carries its list index, so an id read back tells which hour's slot it came from.
    auto effects = [](int count) {
        std::string list;
        for (int i = 0; i < count; ++i)
            list += (i ? "," : "") + std::string(R"({"effectId":"E)") + std::to_string(i) +
                    R"(","effectName":"Effect","effectTemplate":"RainEffect"})";
        return R"({"gardenEffects":[)" + list + "]}";
    };
    auto shortTable = GardenEffectTimetable::Read(effects(3), lookup);
    ASSERT_TRUE(shortTable.GardenEffects()[2]);
    EXPECT_EQ(shortTable.GardenEffects()[2]->EffectId(), "E2");
    EXPECT_EQ(shortTable.GardenEffects()[2]->EffectTemplate().Name(), "RainEffect");
    EXPECT_FALSE(shortTable.GardenEffects()[3]) << "padded with empty entries";
    // Of 30 items E0 to E29, the last slot must hold E23.
    auto longTable = GardenEffectTimetable::Read(effects(30), lookup);
    EXPECT_EQ(longTable.GardenEffects()[23]->EffectId(), "E23") << "cut at 24";

    // 23:10 and 0:30 test both ends of the array.
    clock_->Set(WateringLocal(23, 10));
    EXPECT_EQ(longTable.GetCurrentEffect(*clock_)->EffectId(), "E23");
    clock_->Set(WateringLocal(0, 30));
    EXPECT_EQ(longTable.GetCurrentEffect(*clock_)->EffectId(), "E0");
    EXPECT_EQ(shortTable.GetCurrentEffect(*clock_)->EffectId(), "E0");
    clock_->Set(WateringLocal(7, 45));
    // Hour 7 lies past the three entries given, so the padding answers with null instead of an
    // error.
    EXPECT_EQ(shortTable.GetCurrentEffect(*clock_), nullptr);

    // A 5 is neither null nor an object, so it is refused instead of leaving an empty hour; the
    // next text fails earlier, as its top level is a list.
    EXPECT_THROW(GardenEffectTimetable::Read(R"({"gardenEffects":[5]})", lookup), std::runtime_error);
    EXPECT_THROW(GardenEffectTimetable::Read(R"([])", lookup), std::runtime_error);
}

} // namespace
} // namespace Orvane::Tessary::BlossomBoosts
