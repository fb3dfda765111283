/*
 * Exercises save objects on their own, without running a save. The fixture's harness hands its
 * loader and saver to two real objects, and the tests then check what a setter reports to the
 * saver, what a clone copies, and which JSON and file names come out. The last tests cover loading
 * through the classic cipher and an object that is both stored locally and synced.
 */
#include "game/SaveSystem/Classic/ClassicCipher.h"
#include "game/SaveSystem/Classic/Loader.h"
#include "game/SaveSystem/Default/SaveSystemTestSupport.h"
#include "game/SaveSystem/Default/SyncerLocalStateV1.h"
#include "game/SaveSystem/Storage/Serialization.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Orvane::Tessary::SaveSystem;
using namespace Orvane::Tessary::SaveSystem::Testing;
using SaveState = ISaveSystem::SaveState;

namespace {
struct SaveObjects : ::testing::Test {
    SaveSystemHarness h{TestFolder()};
    std::shared_ptr<Notes> notes = std::make_shared<Notes>();
    std::shared_ptr<Default::SyncerLocalStateV1> syncer = std::make_shared<Default::SyncerLocalStateV1>();
    // Build passes the loader and saver to both objects, and the dirty checks below depend on that
    // link.
    void SetUp() override { h.Build({notes, syncer}); }
};
} // namespace

TEST_F(SaveObjects, SetWithTheCurrentValueMarksNothingAndCallsNothing) {
    int calls = 0;
    notes->SetCount(0, [&](const int&) { ++calls; });
    notes->SetText("");
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(h.saver->IsDirty(*notes));
    EXPECT_EQ(h.saver->LocalSaveState(), SaveState::Idle);

    notes->SetCount(4, [&](const int& v) {
        ++calls;
        EXPECT_EQ(v, 4);
    });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(h.saver->IsDirty(*notes));
    // No frame is run here, so the state stops at WaitingForSave and no write begins.
    EXPECT_EQ(h.saver->LocalSaveState(), SaveState::WaitingForSave);
}

TEST_F(SaveObjects, ObjectFieldsCompareByReference) {
    auto error = std::make_shared<UpSyncError>();
    error->ErrorCode = "E";
    syncer->SetLastUpSyncError(error);
    EXPECT_TRUE(h.saver->IsDirty(*syncer));

    // The same error object again changes nothing; an equal copy is a new value.
    Default::SyncerLocalStateV1 other;
    // This object was never given a loader or saver, so the setter is also shown to work on an
    // object that stands alone.
    other.SetLastUpSyncError(error);
    other.SetLastUpSyncError(error);
    EXPECT_EQ(other.LastUpSyncError(), error);
    other.SetLastUpSyncError(error->Clone());
    EXPECT_NE(other.LastUpSyncError(), error);
}

TEST_F(SaveObjects, CloneToNeedsTheSameClassAndCopiesTheSavedFields) {
    notes->SetCount(7);
    notes->SetText("seven");
    Notes copy;
    // The cast to the base picks the overload that checks the class at run time instead of the
    // typed one.
    notes->CloneTo(static_cast<ISaveSystemData&>(copy));
    EXPECT_EQ(copy.Count(), 7);
    EXPECT_EQ(copy.Text(), "seven");

    try {
        notes->CloneTo(static_cast<ISaveSystemData&>(*syncer));
        // Reached only when nothing was thrown; without it a missing check would pass unnoticed.
        ADD_FAILURE() << "cloned into another class";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "dst must be this type!");
    }

    auto error = std::make_shared<UpSyncError>();
    error->ErrorMessage = "down";
    syncer->SetLastUpSyncError(error);
    // The saver writes from such a clone on another thread, so the error must be copied and not
    // shared with the live object.
    Default::SyncerLocalStateV1 snapshot;
    syncer->CloneTo(snapshot);
    ASSERT_TRUE(snapshot.LastUpSyncError());
    EXPECT_NE(snapshot.LastUpSyncError(), error); // a copy, not the same object
    EXPECT_EQ(snapshot.LastUpSyncError()->ErrorMessage, "down");
}

TEST_F(SaveObjects, SyncerStateJsonAndFileNames) {
    // An unset error is left out altogether, not written as null.
    EXPECT_EQ(syncer->ToJson().dump(), "{}");
    auto error = std::make_shared<UpSyncError>();
    error->ErrorCode = "429";
    error->ErrorMessage = "Too many";
    syncer->SetLastUpSyncError(error);
    EXPECT_EQ(syncer->ToJson().dump(),
              R"({"lastUpSyncError":{"ErrorCode":"429","ErrorMessage":"Too many"}})");

    Default::SyncerLocalStateV1 read;
    read.FillFromJson(nlohmann::json::parse(R"({"lastUpSyncError":{"ErrorMessage":"m"}})"));
    ASSERT_TRUE(read.LastUpSyncError());
    // A member missing from the nested object stays unset, which differs from an empty text.
    EXPECT_FALSE(read.LastUpSyncError()->ErrorCode);
    EXPECT_EQ(read.LastUpSyncError()->ErrorMessage, "m");
    read.FillFromJson(nlohmann::json::parse("{}")); // members not in the text keep their values
    EXPECT_TRUE(read.LastUpSyncError());

    EXPECT_EQ(syncer->FileName(), "SyncerState.json");
    EXPECT_EQ(syncer->GetMetadataFileName(), "SyncerState.json.meta");
    auto [data, metadata] = syncer->GetFilePaths();
    EXPECT_EQ(data, h.Path("SyncerState.json"));
    EXPECT_EQ(metadata, h.Path("SyncerState.json.meta"));
    EXPECT_EQ(syncer->GetMetadataFilePath(), metadata);
}

TEST_F(SaveObjects, TheClassicLoaderReadsAnObjectThroughTheClassicCipher) {
    // Only the data file is written, with no metadata beside it, so the load has to take the
    // classic cipher from the loader.
    Classic::ClassicCipher::EncryptTextToFile(h.Path("TestNotes.json"), R"({"count":3,"text":"old"})");
    auto folder = h.Folder();
    auto loader = h.loader;
    // The first callback supplies the folder, the second does the actual load. Both capture
    // copies, so neither refers back to the fixture.
    Classic::Loader classicLoader(
        [folder] { return folder; },
        [loader](Storage::ILocalData& d) { Default::Loader::LoadWithClassicContext(*loader, d); });
    classicLoader.Load(*notes);
    EXPECT_EQ(notes->Count(), 3);
    EXPECT_EQ(notes->Text(), "old");
}

namespace {
// A save object that is also backed up: both bases share one save-object and one JSON face.
class BackedUpNotes final : public LocalFileJsonData<BackedUpNotes>, public Storage::ISyncedData {
public:
    std::string FileKey() const override { return "BackedUpNotes"; }
    int Version() const override { return 1; }
    using LocalFileJsonData<BackedUpNotes>::CloneTo;
    // Empty bodies are enough, since the test looks only at the types, the version and the empty
    // JSON object.
    void CloneTo(BackedUpNotes&) const override {}
    nlohmann::ordered_json ToJson() const override { return nlohmann::ordered_json::object(); }
    void FillFromJson(const nlohmann::json&) override {}
};
} // namespace

TEST(SaveObjectCapabilities, ASyncedObjectIsOneSaveObjectWithOneSerializer) {
    auto object = std::make_shared<BackedUpNotes>();
    // This conversion compiles only while ISaveSystemData is an unambiguous base, so two separate
    // copies of it would break the build here.
    std::shared_ptr<ISaveSystemData> asData = object;
    EXPECT_NE(dynamic_cast<Storage::ISyncedData*>(asData.get()), nullptr);
    EXPECT_NE(dynamic_cast<Storage::IStoreInLocalFile*>(asData.get()), nullptr);
    EXPECT_EQ(Storage::SerializeForSave(*object), (std::vector<uint8_t>{'{', '}'}));
    // Only the version appears, as no encryption context has been attached to this metadata.
    EXPECT_EQ(Storage::Metadata::ForServerSyncedData(*object).ToJsonText(), R"({"DataVersion":1})");
    EXPECT_EQ(dynamic_cast<Default::SyncerLocalStateV1*>(asData.get()), nullptr);
}
