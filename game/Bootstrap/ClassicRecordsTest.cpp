#include "game/Bootstrap/ClassicRecords.h"

#include "game/SaveSystem/Classic/ClassicTestSupport.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"

#include <gtest/gtest.h>

using namespace Orvane::Tessary;
using SaveSystem::Classic::Testing::ScopedDataFolder;

// The sand jar and the emotional-naming texts are read after the account record: their damage must
// still reach the record, in memory and in "AccountInfo.dat", or the next start forgets it.
TEST(ClassicRecords, DamageFoundAfterTheAccountIsLoadedMarksTheAccount) {
    struct Case {
        const char* name;
        const char* file;
        void (*read)();
    };
    const Case cases[] = {
        {"sand jar", "SandJar.dat", [] { (void)SaveAndLoadData::LoadSandJarInfo(false); }},
        {"emotional texts", "EmotionalWordDetail.dat",
         [] {
             std::string categories, details;
             SaveAndLoadData::LoadEmotionalFiles(categories, details);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedDataFolder folder;
        Bootstrap::ClassicRecords records;
        records.LoadAccount();
        ASSERT_FALSE(records.Account().AreSaveFilesCorrupted);
        folder.WriteCutClassic(c.file, "a|b|c|||||");
        c.read();
        EXPECT_TRUE(records.Account().AreSaveFilesCorrupted);
        EXPECT_TRUE(SaveAndLoadData::LoadGameAccountInfo().AreSaveFilesCorrupted);
    }
}
