#include "game/Dialogue/SaveDataV1.h"

#include "game/Dialogue/Errors.h"
#include "platform/Files/Files.h"

#include <gtest/gtest.h>
#include <limits>

namespace Orvane::Tessary::Dialogue {
namespace {

TEST(DialogueSaveData, FileKeyVersionAndJsonLayout) {
    SaveDataV1 data;
    EXPECT_EQ(data.FileKey(), "DialogueData");
    EXPECT_EQ(data.Version(), 1);
    data.UpdateVariable("count", 2.0f);
    data.UpdateVariable("tenth", 0.1f);
    data.UpdateVariable("met_fern", true);
    data.UpdateVariable("nickname", "Moss");
    data.MarkNodeSeen("B");
    data.MarkNodeSeen("A");
    EXPECT_EQ(data.ToJson().dump(),
              "{\"saveVariables\":{\"count\":2.0,\"met_fern\":true,\"nickname\":\"Moss\","
              "\"tenth\":0.1},\"seenNodes\":[\"B\",\"A\"]}");
}

TEST(DialogueSaveData, ReadsIntegersAsFloatsAndKeepsUnknownValues) {
    SaveDataV1 data;
    data.FromJson(nlohmann::json::parse(R"({"saveVariables":{"n":3,"big":4000000000,"f":2.5,"b":false,
        "s":"x","odd":{"a":1},"none":null},"seenNodes":["A","A","B"]})"));
    const auto& v = data.Variables();
    EXPECT_TRUE(v.at("n").is_number_float());
    EXPECT_EQ(v.at("n").get<double>(), 3.0);
    EXPECT_TRUE(v.at("big").is_number_float());
    EXPECT_EQ(v.at("f").get<double>(), 2.5);
    EXPECT_TRUE(v.at("odd").is_object());
    EXPECT_TRUE(v.at("none").is_null());
    EXPECT_EQ(data.SeenNodes(), (std::vector<std::string>{"A", "B"}));
    // Written back, the integer now has its decimal point and the unknown values are kept.
    EXPECT_EQ(data.ToJson()["saveVariables"].dump().find("\"n\":3.0") != std::string::npos, true);
    EXPECT_TRUE(data.ToJson()["saveVariables"]["odd"].is_object());
    EXPECT_FALSE(data.IsDirty());
}

TEST(DialogueSaveData, UpdateRules) {
    SaveDataV1 data;
    data.FromJson(nlohmann::json::parse(R"({"saveVariables":{"b":true,"s":"x","f":1.5,"odd":null}})"));
    struct Case {
        const char* name;
        std::function<void()> update;
        bool dirty;
        bool throws;
    };
    const Case cases[] = {
        {"same bool", [&] { data.UpdateVariable("b", true); }, false, false},
        {"same text", [&] { data.UpdateVariable("s", "x"); }, false, false},
        {"near float", [&] { data.UpdateVariable("f", 1.5000001f); }, false, false},
        {"changed bool", [&] { data.UpdateVariable("b", false); }, true, false},
        {"changed text", [&] { data.UpdateVariable("s", "y"); }, true, false},
        {"changed float", [&] { data.UpdateVariable("f", 1.6f); }, true, false},
        {"new name", [&] { data.UpdateVariable("fresh", 1.0f); }, true, false},
        {"text over bool", [&] { data.UpdateVariable("b", "y"); }, false, true},
        {"bool over text", [&] { data.UpdateVariable("s", true); }, false, true},
        {"bool over float", [&] { data.UpdateVariable("f", true); }, false, true},
        {"float over text", [&] { data.UpdateVariable("s", 2.0f); }, false, true},
        {"float over bool", [&] { data.UpdateVariable("b", 2.0f); }, false, true},
        {"float over unknown", [&] { data.UpdateVariable("odd", 2.0f); }, false, true},
    };
    for (const auto& c : cases) {
        data.ClearDirty();
        auto before = data.ToJson();
        if (c.throws) {
            EXPECT_THROW(c.update(), InvalidCastException) << c.name;
            EXPECT_EQ(data.ToJson(), before) << c.name;
        } else {
            c.update();
        }
        EXPECT_EQ(data.IsDirty(), c.dirty) << c.name;
    }
    EXPECT_EQ(data.Variables().at("b"), false);
    EXPECT_EQ(data.Variables().at("s"), "y");
    EXPECT_FLOAT_EQ(static_cast<float>(data.Variables().at("f").get<double>()), 1.6f);
}

TEST(DialogueSaveData, ApproximateFloatComparison) {
    const float tiny = std::numeric_limits<float>::denorm_min();
    struct Case {
        float a, b;
        bool equal;
    };
    const Case cases[] = {
        {0.0f, 0.0f, true},       {0.0f, tiny * 7, true},   // below eight of the smallest denormal
        {0.0f, tiny * 8, false},                            // not below
        {0.0f, 1e-40f, false},    {1.0f, 1.0000005f, true}, // under a millionth
        {1.0f, 1.000002f, false}, {1e6f, 1e6f + 0.5f, true}, {1e6f, 1e6f + 2.0f, false}, {-3.0f, 3.0f, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Approximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
        EXPECT_EQ(Approximately(c.b, c.a), c.equal) << c.b << " vs " << c.a;
    }
}

TEST(DialogueSaveData, SeenNodesAreExactAndMarkedOnce) {
    SaveDataV1 data;
    data.MarkNodeSeen("FernsTent_StoryBeat_1");
    EXPECT_EQ(data.DirtyMarks(), 1);
    data.MarkNodeSeen("FernsTent_StoryBeat_1");
    EXPECT_EQ(data.DirtyMarks(), 1);
    EXPECT_TRUE(data.WasNodeSeen("FernsTent_StoryBeat_1"));
    EXPECT_FALSE(data.WasNodeSeen("fernstent_storybeat_1"));

    SaveDataV1 copy;
    copy.UpdateVariable("stale", true);
    copy.MarkNodeSeen("Stale");
    data.UpdateVariable("kept", 4.0f);
    data.CloneTo(copy);
    EXPECT_EQ(copy.ToJson(), data.ToJson());
}

struct Folder : ISaveFolder {
    std::filesystem::path root;
    std::filesystem::path GetDataFilePath(const std::string& fileName) const override {
        return root / fileName;
    }
};

struct ClassicReader : IClassicDialogueReader {
    std::vector<std::string> nodes;
    std::vector<std::filesystem::path> read;
    std::vector<std::string> LoadSeenNodes(const std::filesystem::path& file) override {
        read.push_back(file);
        return nodes;
    }
};

TEST(DialogueSaveData, MigratesSeenNodesFromTheClassicFileAndDeletesIt) {
    auto folder = std::make_shared<Folder>();
    folder->root =
        std::filesystem::temp_directory_path() / ("dialogue-migration-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder->root);
    auto reader = std::make_shared<ClassicReader>();
    reader->nodes = {"VuzuGivesNPCLetter", "FTUE_Control_Step_2"};
    SaveDataV1 data(folder, reader);

    EXPECT_FALSE(data.DoesClassicDataExist());
    auto classic = folder->root / "DialogueSaveData.dat";
    Platform::Files::WriteAllText(classic, "classic bytes");
    EXPECT_TRUE(data.DoesClassicDataExist());

    data.UpdateVariable("kept", true);
    data.MarkNodeSeen("Old");
    data.MigrateFromClassicData();
    EXPECT_EQ(reader->read, std::vector<std::filesystem::path>{classic});
    EXPECT_EQ(data.SeenNodes(), reader->nodes);
    EXPECT_TRUE(data.WasNodeSeen("VuzuGivesNPCLetter"));
    EXPECT_EQ(data.Variables().count("kept"), 1u); // variables are not migrated, nor dropped
    EXPECT_TRUE(data.IsDirty());

    data.CleanUpPostMigration();
    EXPECT_FALSE(Platform::Files::Exists(classic));
    EXPECT_FALSE(data.DoesClassicDataExist());
    data.CleanUpPostMigration(); // nothing left to delete
    std::filesystem::remove_all(folder->root);
}

} // namespace
} // namespace Orvane::Tessary::Dialogue
