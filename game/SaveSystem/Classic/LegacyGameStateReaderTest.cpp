/*
 * Writes a small binary object stream by hand and checks what becomes of it as an old save.
 * StreamBuilder appends records to one byte buffer, and LegacyFixture uses it to assemble a
 * complete GameState stream. The reader tests pass that stream, whole, cut short or altered,
 * straight to LegacyGameStateReader. The Upgrade tests write it to a temporary data folder as
 * GameState.dat and load through SaveAndLoadData, where the other files in the folder decide
 * whether the old values are used. The builder checks nothing, so ids, member order and value
 * counts have to agree by hand.
 */
#include "game/SaveSystem/Classic/LegacyGameStateReader.h"

#include "game/SaveSystem/Classic/ClassicTestSupport.h"
#include "game/SaveSystem/Classic/GameAccount.h"
#include "game/SaveSystem/Classic/Loader.h"
#include "platform/Core/Console.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Orvane::Tessary::SaveSystem::Classic {
namespace {

using Testing::ScopedDataFolder;

// Builds a binary object stream record by record, as the published record format lays them out.
class StreamBuilder {
public:
    // One column of a class layout. Types 0 and 7 add the primitive code, 3 and 4 add a type name,
    // and the others, such as 1 for a string or the 2 in the nesting test, add nothing.
    struct Member {
        std::string name;
        uint8_t type;         // 0 primitive, 1 string, 3 system class, 4 class, 7 primitive array
        uint8_t primitive;    // for 0 and 7: 1 bool, 8 int32, 11 single
        std::string typeName; // for 3 and 4
    };
    // Class and ClassArray write this id on their own, so a stream has to declare its library with
    // BinaryLibrary(2, ...) first.
    static constexpr int32_t Library = 2;

    // rootId must be the id of the record that holds the whole object, which is the GameState
    // record 1 in LegacyFixture.
    StreamBuilder& Header(int32_t rootId) {
        U8(0);
        I32(rootId);
        I32(-1);
        I32(1);
        I32(0);
        return *this;
    }
    StreamBuilder& BinaryLibrary(int32_t id, const std::string& name) {
        U8(12);
        I32(id);
        Str(name);
        return *this;
    }
    // Writes only the layout and no values. The caller must append exactly one value or record per
    // member straight after it, in member order, because values carry no names and a missing one
    // shifts all that follow.
    StreamBuilder& Class(int32_t id, const std::string& name, const std::vector<Member>& members,
                         bool system = false) {
        U8(system ? 4 : 5);
        I32(id);
        Str(name);
        I32(static_cast<int32_t>(members.size()));
        // Names, type codes and extra type information form three separate runs, so the loops
        // can't be merged into one pass over the members.
        for (const auto& m : members)
            Str(m.name);
        for (const auto& m : members)
            U8(m.type);
        for (const auto& m : members) {
            if (m.type == 0 || m.type == 7)
                U8(m.primitive);
            if (m.type == 3)
                Str(m.typeName);
            // A class from a library is named together with its library id, while a system class
            // (3) needs the name alone.
            if (m.type == 4) {
                Str(m.typeName);
                I32(Library);
            }
        }
        // Must agree with the record code chosen at the top: code 4 has no library id and code 5
        // ends with one.
        if (!system)
            I32(Library);
        return *this;
    }
    // Starts another object with the layout of an earlier Class record, so only values follow.
    // ClassWithId(18, 15) is object 18 with the four members that were described for object 15.
    StreamBuilder& ClassWithId(int32_t id, int32_t metadataId) {
        U8(1);
        I32(id);
        I32(metadataId);
        return *this;
    }
    StreamBuilder& String(int32_t id, const std::string& text) {
        U8(6);
        I32(id);
        Str(text);
        return *this;
    }
    // The id may belong to a record that comes later in the stream: the root refers to lists 10
    // and 12 before either is written.
    StreamBuilder& Ref(int32_t id) {
        U8(9);
        I32(id);
        return *this;
    }
    StreamBuilder& Null() {
        U8(10);
        return *this;
    }
    // Fills count array slots with a single record. The count is one byte, so one record covers at
    // most 255 slots.
    StreamBuilder& Nulls(uint8_t count) {
        U8(13);
        U8(count);
        return *this;
    }
    // The elements are bare four-byte values with no record code of their own. The 8 after the
    // length is the same int32 code that Member uses.
    StreamBuilder& Int32Array(int32_t id, const std::vector<int32_t>& values) {
        U8(15);
        I32(id);
        I32(static_cast<int32_t>(values.size()));
        U8(8);
        for (int32_t v : values)
            I32(v);
        return *this;
    }
    // Writes the array's head only. The caller must then fill all length slots with objects,
    // references or nulls, where Nulls(n) counts as n slots.
    StreamBuilder& ClassArray(int32_t id, int32_t length, const std::string& elementType) {
        U8(7);
        I32(id);
        U8(0); // single-dimensional
        I32(1);
        I32(length);
        U8(4);
        Str(elementType);
        I32(Library);
        return *this;
    }
    StreamBuilder& End() {
        U8(11);
        return *this;
    }
    // Bool, Int and Single append bare member values with no record code, so they make sense only
    // where the current layout expects that primitive.
    StreamBuilder& Bool(bool v) {
        U8(v ? 1 : 0);
        return *this;
    }
    StreamBuilder& Int(int32_t v) {
        I32(v);
        return *this;
    }
    StreamBuilder& Single(float v) {
        uint32_t bits;
        // Copies the bit pattern instead of converting the number: 0.75f becomes 0x3F400000 and
        // goes out as 00 00 40 3F.
        std::memcpy(&bits, &v, 4);
        I32(static_cast<int32_t>(bits));
        return *this;
    }
    Bytes Build() const { return bytes_; }

private:
    void U8(uint8_t v) { bytes_.push_back(v); }
    // Lowest byte first. The unsigned copy keeps the shifts well defined for negative ids: -3 is
    // written as FD FF FF FF.
    void I32(int32_t v) {
        auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            bytes_.push_back(static_cast<uint8_t>(u >> (8 * i)));
    }
    // The length in bytes comes first, seven bits at a time from the low end, with the top bit set
    // while more follow. A length of 200 is written as C8 01. The loop body runs at least once, so
    // an empty text still gets its single zero byte.
    void Str(const std::string& s) {
        size_t n = s.size();
        do {
            uint8_t b = n & 0x7F;
            n >>= 7;
            bytes_.push_back(n ? (b | 0x80) : b);
        } while (n);
        bytes_.insert(bytes_.end(), s.begin(), s.end());
    }
    Bytes bytes_;
};

// Each list name is used twice, as the member's type name in the owning layout and as the class
// name of the list's own record, so both places share one constant.
const std::string CardList = "System.Collections.Generic.List`1[[PlantCardUnlockSave, Assembly-CSharp, "
                             "Version=0.0.0.0, Culture=neutral, "
                             "PublicKeyToken=null]]";
const std::string ReminderList =
    "System.Collections.Generic.List`1[[ReminderSave, Assembly-CSharp, Version=0.0.0.0, Culture=neutral, "
    "PublicKeyToken=null]]";
const std::string IntList = "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, "
                            "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";

// Gives boolean members (type 0, primitive 1). With backingFields set, a name such as
// FirstSnapDisplayed becomes <FirstSnapDisplayed>k__BackingField, the name C# gives the field
// behind an automatic property.
std::vector<StreamBuilder::Member> Bools(std::initializer_list<const char*> names,
                                         bool backingFields = false) {
    std::vector<StreamBuilder::Member> m;
    for (const char* n : names)
        m.push_back({backingFields ? "<" + std::string(n) + ">k__BackingField" : n, 0, 1, ""});
    return m;
}

// A legacy game state with every kind of record the upgrade meets: a boxed enumeration and a plain one,
// a nested record with property backing fields, strings (one shared), generic lists with spare capacity,
// arrays with null runs, and records that reuse an earlier record's layout.
Bytes LegacyFixture() {
    // The order here is the order in which the values are appended below. Adding or moving a
    // member means doing the same in the value list.
    std::vector<StreamBuilder::Member> root = {
        {"CurrentTutorialState", 4, 0, "TutorialState"},
        {"OtherTutorialElementState", 4, 0, "IndividualTutorial"},
        {"CurrentEndSceneState", 0, 8, ""},
    };
    for (auto& m : Bools({"SnapFilled", "ShowPostCardGlow", "ShowEventCardGlow", "MorningGloryReward",
                          "PrivacyBeenDisplayed", "SelectNewPlantTutorialDisplayed"}))
        root.push_back(m);
    root.push_back({"NextUnlockedPlant", 0, 8, ""});
    for (auto& m : Bools({"SwitchedToLSystemPlant", "AccountTutorialDisplayed"}))
        root.push_back(m);
    root.push_back({"MusicVolume", 0, 11, ""});
    root.push_back({"SoundVolume", 0, 11, ""});
    for (auto& m : Bools({"NewPlantNotification", "RoomAnnouncementDisplayed"}))
        root.push_back(m);
    root.push_back({"PlantUnlockdAndClaimIDs", 3, 0, CardList});
    root.push_back({"DogTreatAmount", 0, 8, ""});
    root.push_back({"LastRoomSubScene", 1, 0, ""});
    root.push_back({"Reminders", 3, 0, ReminderList});
    for (auto& m : Bools({"RoomUnlocked", "GreenhouseUnlocked", "CollectionUnlocked",
                          "EmotionalNamingUnlocked", "DogTreatUnlocked", "SnapUnlocked", "SaveFileUpgraded"}))
        root.push_back(m);
    root.push_back({"TotalNumberOfSessions", 0, 8, ""});

    StreamBuilder s;
    // The library record has to precede the classes, since their layouts refer to id 2.
    s.Header(1).BinaryLibrary(2, "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    s.Class(1, "GameState", root);
    // CurrentTutorialState: boxed enumeration
    s.Class(-3, "TutorialState", {{"value__", 0, 8, ""}}).Int(2);
    // OtherTutorialElementState
    s.Class(
        4, "IndividualTutorial",
        Bools({"ViewCommunityGratitudeTutorialMessage", "SelectNewPlantTutorialDisplayed",
               "FirstPlantTutorialDisplayed", "FirstCardStarDisplayed", "FirstSnapDisplayed",
               "DisplayEmotionalNamingTutorial", "DisplayReminderTutorial", "DisplayDecorationRoomTutorial"},
              true));
    // One value per flag in layout order. The values are mixed, so a reader that is off by one
    // member fails the checks.
    s.Bool(true).Bool(false).Bool(true).Bool(false).Bool(false).Bool(true).Bool(false).Bool(true);
    // A plain int32 with no record around it, unlike the tutorial state above, which is wrapped in
    // a class with a value__ member. The test expects 4 to read as GameFinished.
    s.Int(4);                                                             // CurrentEndSceneState
    s.Bool(true).Bool(false).Bool(true).Bool(true).Bool(true).Bool(true); // SnapFilled .. SelectNewPlant..
    s.Int(6);                                                             // NextUnlockedPlant
    s.Bool(true).Bool(false);                                             // SwitchedTo.., AccountTutorial..
    s.Single(0.75f).Single(0.25f);
    s.Bool(true).Bool(false);
    // A forward reference: list 10 follows only after the root's last value, so the reader can't
    // resolve it at this point.
    s.Ref(10);              // PlantUnlockdAndClaimIDs
    s.Int(120);             // DogTreatAmount
    s.String(11, "Garden"); // LastRoomSubScene
    s.Ref(12);              // Reminders
    s.Bool(true).Bool(true).Bool(false).Bool(true).Bool(false).Bool(true).Bool(false);
    s.Int(14); // TotalNumberOfSessions

    // The card list and its array: two entries in an array of four.
    s.Class(10, CardList,
            {{"_items", 4, 0, "PlantCardUnlockSave[]"}, {"_size", 0, 8, ""}, {"_version", 0, 8, ""}}, true);
    // Members _items, _size and _version. The array has four slots, but _size 2 means that only
    // the first two are entries.
    s.Ref(13).Int(2).Int(2);
    // Its four slots are filled by object 15, object 18 and a run of two nulls.
    s.ClassArray(13, 4, "PlantCardUnlockSave");
    s.Class(15, "PlantCardUnlockSave",
            {{"PlantID", 0, 8, ""},
             {"PlantCardJustUnlocked", 0, 1, ""},
             {"UnlockedStageIDs", 3, 0, IntList},
             {"UnclaimedStageIDs", 3, 0, IntList}});
    // Plant 0, just unlocked, with stages from list 16 ({1, 2}) and unclaimed stages from list 17
    // (empty).
    s.Int(0).Bool(true).Ref(16).Ref(17);
    // Plant 3 with stages from list 19 ({4}). The null in place of the second list is expected to
    // read as an empty list.
    s.ClassWithId(18, 15).Int(3).Bool(false).Ref(19).Null();
    s.Nulls(2);

    // The reminder list: two entries sharing one string.
    s.Class(12, ReminderList,
            {{"_items", 4, 0, "ReminderSave[]"}, {"_size", 0, 8, ""}, {"_version", 0, 8, ""}}, true);
    s.Ref(14).Int(2).Int(2);
    s.ClassArray(14, 2, "ReminderSave");
    s.Class(20, "ReminderSave",
            {{"IsOn", 0, 1, ""},
             {"ReminderTime", 1, 0, ""},
             {"iOSNotificationID", 1, 0, ""},
             {"AndroidNotificationID", 0, 8, ""}});
    // String 21 is defined here in the middle of the values, and the next reminder refers back to
    // it.
    s.Bool(true).String(21, "07:00").String(22, "ios-a").Int(5);
    // The null notification id is expected to read as empty text, and the time comes from string
    // 21, so it is "07:00" again.
    s.ClassWithId(23, 20).Bool(false).Ref(21).Null().Int(0);

    // The stage-id lists.
    s.Class(16, IntList, {{"_items", 7, 8, ""}, {"_size", 0, 8, ""}, {"_version", 0, 8, ""}}, true);
    s.Ref(24).Int(2).Int(2);
    // Spare capacity shows up as trailing zeros, not nulls. With _size 2 the list is {1, 2}, and a
    // reader that ignored _size would return four stages.
    s.Int32Array(24, {1, 2, 0, 0});
    // An empty list still has an array, here of length zero, which is a different case from the
    // null list of plant 3.
    s.ClassWithId(17, 16).Ref(25).Int(0).Int(0);
    s.Int32Array(25, {});
    s.ClassWithId(19, 16).Ref(26).Int(1).Int(1);
    s.Int32Array(26, {4});
    s.End();
    return s.Build();
}

// Each expectation matches one value appended in LegacyFixture, so a change there needs the same
// change here.
TEST(LegacyGameStateReader, ReadsEveryMemberTheUpgradeNeeds) {
    GameState s = LegacyGameStateReader::Read(LegacyFixture());
    EXPECT_EQ(s.CurrentTutorialState, TutorialState::TutorialWateringFinished);
    const auto& t = s.OtherTutorialElementState;
    EXPECT_TRUE(t.ViewCommunityGratitudeTutorialMessage);
    EXPECT_FALSE(t.SelectNewPlantTutorialDisplayed);
    EXPECT_TRUE(t.FirstPlantTutorialDisplayed);
    EXPECT_FALSE(t.FirstCardStarDisplayed);
    EXPECT_FALSE(t.FirstSnapDisplayed);
    EXPECT_TRUE(t.DisplayEmotionalNamingTutorial);
    EXPECT_FALSE(t.DisplayReminderTutorial);
    EXPECT_TRUE(t.DisplayDecorationRoomTutorial);
    EXPECT_EQ(s.CurrentEndSceneState, EndSceneState::GameFinished);
    EXPECT_TRUE(s.SnapFilled);
    EXPECT_FALSE(s.ShowPostCardGlow);
    EXPECT_TRUE(s.ShowEventCardGlow && s.MorningGloryReward && s.PrivacyBeenDisplayed &&
                s.SelectNewPlantTutorialDisplayed);
    EXPECT_EQ(s.NextUnlockedPlant, 6);
    EXPECT_TRUE(s.SwitchedToLSystemPlant);
    EXPECT_FALSE(s.AccountTutorialDisplayed);
    // Exact comparison works because 0.75 and 0.25 have exact binary forms.
    EXPECT_EQ(s.MusicVolume, 0.75f);
    EXPECT_EQ(s.SoundVolume, 0.25f);
    EXPECT_TRUE(s.NewPlantNotification);
    EXPECT_FALSE(s.RoomAnnouncementDisplayed);
    // Must be an ASSERT, since the next check dereferences the optional.
    ASSERT_TRUE(s.PlantUnlockdAndClaimIDs.has_value());
    EXPECT_EQ(*s.PlantUnlockdAndClaimIDs,
              (std::vector<PlantCardUnlockSave>{{0, true, {1, 2}, {}}, {3, false, {4}, {}}}));
    EXPECT_EQ(s.DogTreatAmount, 120);
    EXPECT_EQ(s.LastRoomSubScene, "Garden");
    ASSERT_TRUE(s.Reminders.has_value());
    EXPECT_EQ(*s.Reminders,
              (std::vector<ReminderSave>{{true, "07:00", "ios-a", 5}, {false, "07:00", "", 0}}));
    EXPECT_TRUE(s.RoomUnlocked && s.GreenhouseUnlocked && s.EmotionalNamingUnlocked && s.SnapUnlocked);
    EXPECT_FALSE(s.CollectionUnlocked || s.DogTreatUnlocked || s.SaveFileUpgraded);
    EXPECT_EQ(s.TotalNumberOfSessions, 14);
}

TEST(LegacyGameStateReader, CutOrMalformedStreamsAreErrorsNeverCrashes) {
    const Bytes good = LegacyFixture();
    // Tries every proper prefix, from no bytes at all to a stream that lacks only its end record.
    // Even that last one must be refused, though all values are present by then.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        Bytes b(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(LegacyGameStateReader::Read(b), BinaryFormatError) << "cut at " << cut;
    }
    // Every single-byte change is either read or refused with the format's error.
    for (size_t i = 0; i < good.size(); ++i) {
        Bytes b = good;
        // XOR with a non-zero mask changes the byte whatever its value was.
        b[i] ^= 0xA5;
        // A changed byte may still give a readable stream, so no error is demanded. An exception
        // of another type escapes the catch and fails the test.
        try {
            LegacyGameStateReader::Read(b);
        } catch (const BinaryFormatError&) {
        }
    }
    // This stream is complete and well formed, but its root is a PlantState, which must be refused
    // as a game state.
    StreamBuilder other;
    other.Header(1).BinaryLibrary(2, "Game").Class(1, "PlantState", {{"x", 0, 8, ""}}).Int(1).End();
    EXPECT_THROW(LegacyGameStateReader::Read(other.Build()), BinaryFormatError);
}

TEST(LegacyGameStateReader, LibraryRecordsCountTowardsTheNestingGuard) {
    // Each library record read before a value is one level: a long run of them is refused, not
    // followed down the stack.
    StreamBuilder s;
    // Type 2 adds no type information to the layout. The library records that follow all stand
    // between the layout and the child's value, which is the null at the end.
    s.Header(1).BinaryLibrary(2, "Game").Class(1, "GameState", {{"child", 2, 0, ""}});
    for (int32_t i = 0; i < 100000; ++i)
        s.BinaryLibrary(3 + i, "L");
    s.Null().End();
    // Checks the message as well as the type, because a BinaryFormatError raised for some other
    // reason would not prove that the guard stopped the run.
    try {
        LegacyGameStateReader::Read(s.Build());
        FAIL() << "read";
    } catch (const BinaryFormatError& e) {
        EXPECT_NE(std::string(e.what()).find("nested too deeply"), std::string::npos) << e.what();
    }
}

// Gives each test its own data folder and a quiet, recording console, which lets a test look up
// logged messages. TearDown has to undo both console settings because they are static and would
// carry over into later tests.
class Upgrade : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Core::Console::SetQuiet(true);
        Platform::Core::Console::StartRecording();
    }
    void TearDown() override {
        Platform::Core::Console::StopRecording();
        Platform::Core::Console::SetQuiet(false);
    }
    ScopedDataFolder folder;
};

TEST_F(Upgrade, LegacyValuesAreCopiedAndWrittenByTheFirstChange) {
    // Written raw because the old save is the binary stream itself, while the newer files go
    // through WriteClassic.
    folder.WriteRaw("GameState.dat", LegacyFixture());
    GameStateNew state = SaveAndLoadData::LoadGameState();
    EXPECT_EQ(state.TotalNumberOfSessions, 14);
    EXPECT_EQ(state.DogTreatAmount, 120);
    EXPECT_EQ(state.CurrentTutorialState, TutorialState::TutorialWateringFinished);
    EXPECT_TRUE(state.OtherTutorialElementState.FirstPlantTutorialDisplayed);
    EXPECT_EQ(state.CurrentEndSceneState, EndSceneState::NoEndScene); // not among the copied members
    // Loading only copies the values in memory. The new file appears with the first
    // SetGameStateValue.
    EXPECT_FALSE(folder.Has("GameStateNew.dat"));
    state.SetGameStateValue("TotalNumberOfSessions", state.TotalNumberOfSessions + 1);
    // 15 can only come from the newly written file, since the old one still says 14.
    EXPECT_EQ(SaveAndLoadData::LoadGameState().TotalNumberOfSessions, 15);
    EXPECT_TRUE(folder.Has("GameState.dat")); // the old file stays
}

// With NewPlantSave.dat present and NPC.dat absent, the old values are dropped and the initial
// ones used. MorningGloryReward, true in the fixture, is the one value kept, and SaveFileUpgraded
// is set.
TEST_F(Upgrade, NewerPlantWithoutCharactersStartsFreshWithTheRewardCarriedOver) {
    folder.WriteRaw("GameState.dat", LegacyFixture());
    folder.WriteClassic("NewPlantSave.dat", "{}");
    GameStateNew state = SaveAndLoadData::LoadGameState();
    GameStateNew expected = SaveAndLoadData::SetGameStateInitialValues();
    expected.MorningGloryReward = true;
    expected.SaveFileUpgraded = true;
    EXPECT_EQ(state, expected);
    // Unlike the plain upgrade, this path writes GameStateNew.dat during the load itself, so the
    // stored copy is compared too.
    GameStateNew stored;
    ASSERT_TRUE(SaveAndLoadData::ReadJsonFileInto(folder.File("GameStateNew.dat"), stored));
    EXPECT_EQ(stored, expected);
}

// Differs from the previous test only by NPC.dat, whose presence is enough to have the old values
// copied.
TEST_F(Upgrade, NewerPlantWithCharactersCopiesTheLegacyValues) {
    folder.WriteRaw("GameState.dat", LegacyFixture());
    folder.WriteClassic("NewPlantSave.dat", "{}");
    folder.WriteClassic("NPC.dat", "[]");
    EXPECT_EQ(SaveAndLoadData::LoadGameState().TotalNumberOfSessions, 14);
}

TEST_F(Upgrade, CurrentFileWinsOverTheLegacyOne) {
    folder.WriteRaw("GameState.dat", LegacyFixture());
    // 40 differs from the fixture's 14, so the result shows which file was read.
    folder.WriteClassic("GameStateNew.dat", R"({"TotalNumberOfSessions":40})");
    EXPECT_EQ(SaveAndLoadData::LoadGameState().TotalNumberOfSessions, 40);
}

TEST_F(Upgrade, UnreadableLegacyFileIsHandledLikeAnUnreadableGameState) {
    Bytes cut = LegacyFixture();
    // Half a stream is certain to be refused, as the cut test shows for every shorter length.
    cut.resize(cut.size() / 2);
    folder.WriteRaw("GameState.dat", cut);
    EXPECT_EQ(SaveAndLoadData::LoadGameState(), SaveAndLoadData::SetGameStateInitialValues());
    EXPECT_TRUE(Platform::Core::Console::Contains("Game state save file loading error: "));
    // The failure is also stored in the account record, under the flag that
    // Loader::AccountRemembersDamage reads at the next start-up check.
    EXPECT_TRUE(SaveAndLoadData::LoadGameAccountInfo().AreSaveFilesCorrupted);
}

} // namespace
} // namespace Orvane::Tessary::SaveSystem::Classic
