#include "game/Dialogue/ClassicDialogueReader.h"

#include "game/Dialogue/SaveDataV1.h"
#include "game/SaveSystem/Classic/ClassicTestSupport.h"

#include <gtest/gtest.h>

namespace Orvane::Tessary::Dialogue {
namespace {

using SaveSystem::Classic::Testing::ScopedDataFolder;

TEST(DialogueClassicMigration, ReadsTheEncryptedClassicFileAndDeletesItAfterwards) {
    ScopedDataFolder folder;
    auto classic = folder.File("DialogueSaveData.dat");
    SaveAndLoadData::SaveAndEncryptFileString(classic, R"(["FTUE_Control_Step_2","VuzuGivesNPCLetter"])");

    SaveDataV1 data(std::make_shared<ClassicDataFolder>(), std::make_shared<ClassicDialogueReader>());
    ASSERT_TRUE(data.DoesClassicDataExist());
    data.MigrateFromClassicData();
    EXPECT_EQ(data.SeenNodes(), (std::vector<std::string>{"FTUE_Control_Step_2", "VuzuGivesNPCLetter"}));
    EXPECT_EQ(data.ToJson()["seenNodes"].dump(), R"(["FTUE_Control_Step_2","VuzuGivesNPCLetter"])");
    data.CleanUpPostMigration();
    EXPECT_FALSE(Platform::Files::Exists(classic));
}

TEST(DialogueClassicMigration, DamagedOrUnexpectedFilesFail) {
    ScopedDataFolder folder;
    ClassicDialogueReader reader;
    auto file = folder.File("DialogueSaveData.dat");
    SaveAndLoadData::SaveAndEncryptFileString(file, R"({"seenNodes":["A"]})");
    EXPECT_THROW(reader.LoadSeenNodes(file), std::runtime_error);
    SaveAndLoadData::SaveAndEncryptFileString(file, R"(["A", 3])");
    EXPECT_THROW(reader.LoadSeenNodes(file), std::runtime_error);
    Platform::Files::WriteAllText(file, "not encrypted at all");
    EXPECT_ANY_THROW(reader.LoadSeenNodes(file));
    EXPECT_TRUE(reader.LoadSeenNodes(folder.File("Missing.dat")).empty());
}

} // namespace
} // namespace Orvane::Tessary::Dialogue
