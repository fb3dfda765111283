#include "game/Dialogue/VariableStore.h"

#include "game/Dialogue/DialogueTestSupport.h"
#include "game/Dialogue/Errors.h"
#include "game/Dialogue/SaveDataV1.h"
#include "game/Telemetry/RecordingBackend.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace Orvane::Tessary::Dialogue {
namespace {

using Platform::Yarn::Value;

// Just the dialogue-complete event of the manager.
struct Manager : IDialogueManager {
    Platform::Event<> complete;
    bool SeenDialogue(const std::string&) override { return false; }
    void StartDialogue(const std::string&) override {}
    bool TryStartDialogue(const std::string&) override { return false; }
    Platform::Async::Task<void> StartDialogueAsync(const std::string&) override {
        return Platform::Async::Task<void>::CompletedTask();
    }
    void StopDialogue() override {}
    Platform::Subscription OnLineAddedToHistory(std::function<void(const std::string&)>) override {
        return {};
    }
    using IDialogueManager::SetVariable;
    void SetVariable(const std::string&, const std::string&) override {}
    void SetVariable(const std::string&, float) override {}
    void SetVariable(const std::string&, bool) override {}
    Platform::Subscription OnCurrentDialogueComplete(std::function<void()> handler) override {
        return complete.Add(std::move(handler));
    }
    void MoveToTop() override {}
    void Reset() override {}
};

struct DialogueVariableStore : ::testing::Test {
    std::shared_ptr<SaveDataV1> save = std::make_shared<SaveDataV1>();
    std::shared_ptr<Testing::HeldLocalLoad> load = std::make_shared<Testing::HeldLocalLoad>();
    std::shared_ptr<Testing::CountingSaver> saver = std::make_shared<Testing::CountingSaver>();
    void SetUp() override { save->InjectDependencies(nullptr, saver); }
    std::shared_ptr<Manager> manager = std::make_shared<Manager>();
    std::shared_ptr<Telemetry::RecordingBackend> telemetry = std::make_shared<Telemetry::RecordingBackend>();

    std::unique_ptr<VariableStore> Make(std::vector<std::string> disk = {"Met_Fern", "count", "nickname"}) {
        std::vector<DiskVariable> list;
        for (auto& d : disk)
            list.push_back(DiskVariable{d, ""});
        auto store = std::make_unique<VariableStore>(list, save, load, manager, telemetry);
        store->OnEnable();
        return store;
    }
};

TEST_F(DialogueVariableStore, NamesAreCaseInsensitiveAndNeedTheirDollar) {
    auto store = Make();
    store->SetValue("$Name", "Moss");
    std::string text;
    ASSERT_TRUE(store->TryGetValue("$name", text));
    EXPECT_EQ(text, "Moss");
    EXPECT_TRUE(store->Contains("$NAME"));
    EXPECT_FALSE(store->Contains("$other"));
    try {
        store->SetValue("name", true);
        FAIL();
    } catch (const ArgumentException& e) {
        EXPECT_STREQ(e.what(), "name is not a valid variable name: Variable names must start with a '$'. "
                               "(Did you mean to use '$name'?)");
    }
    EXPECT_THROW(store->Contains("name"), ArgumentException);
}

TEST_F(DialogueVariableStore, TypedReadsAndTheWrongTypeError) {
    auto store = Make();
    store->SetValue("$greeting", "hello");
    float number = 0;
    try {
        store->TryGetValue("$Greeting", number);
        FAIL();
    } catch (const InvalidCastException& e) {
        EXPECT_STREQ(e.what(), "Variable $Greeting exists, but is the wrong type");
    }
    Value any;
    ASSERT_TRUE(store->TryGetValue("$greeting", any));
    EXPECT_EQ(any, Value("hello"));
    EXPECT_FALSE(store->TryGetValue("$missing", any));

    // One name may hold all three; any value prefers the bool, then the number, then the text.
    store->SetValue("$greeting", 3.0f);
    ASSERT_TRUE(store->TryGetValue("$greeting", any));
    EXPECT_EQ(any, Value(3.0f));
    store->SetValue("$greeting", false);
    ASSERT_TRUE(store->TryGetValue("$greeting", any));
    EXPECT_EQ(any, Value(false));
    std::string text;
    ASSERT_TRUE(store->TryGetValue("$greeting", text));
    EXPECT_EQ(text, "hello");
}

TEST_F(DialogueVariableStore, SetAllAndGetAll) {
    auto store = Make();
    store->SetValue("$Met_Fern", true);
    store->SetAllVariables({{"$Count", 2.0f}}, {{"$Who", "Fern"}}, {{"$ok", true}}, true);
    EXPECT_FALSE(store->Contains("$met_fern")); // cleared, disk variable too
    EXPECT_EQ(store->ModifiedDiskVariables(), std::set<std::string>{"met_fern"});
    store->SetAllVariables({}, {}, {{"$count", false}}, false); // no clear: adds beside
    auto all = store->GetAllVariables();
    EXPECT_EQ(all.floats, (std::map<std::string, float>{{"$count", 2.0f}}));
    EXPECT_EQ(all.strings, (std::map<std::string, std::string>{{"$who", "Fern"}}));
    EXPECT_EQ(all.bools, (std::map<std::string, bool>{{"$ok", true}, {"$count", false}}));
    EXPECT_EQ(store->ModifiedDiskVariables(), std::set<std::string>{"met_fern"}); // SetAll marks nothing
}

TEST_F(DialogueVariableStore, DiskVariablesArePersistedAtEachDialogueEnd) {
    load->Finish();
    auto store = Make();
    store->SetValue("$met_fern", true);
    store->SetValue("$count", 2.0f);
    store->SetValue("$not_on_disk", 5.0f);
    EXPECT_EQ(saver->dirtyMarks, 0); // only at the end of the dialogue
    manager->complete.Invoke();
    EXPECT_EQ(saver->dirtyMarks, 2);
    EXPECT_EQ(save->Variables().count("not_on_disk"), 0u);
    EXPECT_EQ(save->ToJson()["saveVariables"].dump(), "{\"count\":2.0,\"met_fern\":true}");

    // The same value in a later dialogue costs nothing; a change is stored.
    store->SetValue("$met_fern", true);
    manager->complete.Invoke();
    EXPECT_EQ(saver->dirtyMarks, 2);
    store->SetValue("$Met_Fern", false);
    manager->complete.Invoke();
    EXPECT_EQ(saver->dirtyMarks, 3);
    EXPECT_EQ(save->Variables().at("met_fern"), false);

    store->OnDisable();
    store->SetValue("$count", 9.0f);
    manager->complete.Invoke();
    EXPECT_EQ(save->Variables().at("count").get<double>(), 2.0);

    // A new store restores them: the float 2 comes back as the float 2.
    auto next = Make();
    float count = 0;
    ASSERT_TRUE(next->TryGetValue("$count", count));
    EXPECT_EQ(count, 2.0f);
    bool met = true;
    ASSERT_TRUE(next->TryGetValue("$met_fern", met));
    EXPECT_FALSE(met);
}

TEST_F(DialogueVariableStore, LoadSkipsWhatItCannotUseAndKeepsGoing) {
    save->FillFromJson(nlohmann::json::parse(
        R"({"saveVariables":{"count":3,"gone":true,"met_fern":null,"nickname":"Moss"}})"));
    auto store = Make();
    EXPECT_FALSE(store->Contains("$count")); // not before the local load is done
    // Set before the load: the in-memory value stays, and the load goes on with the rest.
    store->SetValue("$count", 7.0f);
    load->Finish();
    float count = 0;
    ASSERT_TRUE(store->TryGetValue("$count", count));
    EXPECT_EQ(count, 7.0f);
    std::string nickname;
    ASSERT_TRUE(store->TryGetValue("$nickname", nickname));
    EXPECT_EQ(nickname, "Moss");
    EXPECT_FALSE(store->Contains("$gone"));
    EXPECT_FALSE(store->Contains("$met_fern"));
    ASSERT_EQ(telemetry->messages.size(), 2u);
    EXPECT_EQ(telemetry->messages[0].message, "Save data contains variable gone that's not in list...");
    EXPECT_EQ(telemetry->messages[0].level, Telemetry::LogLevel::Info);
    EXPECT_EQ(telemetry->messages[1].message, "Unknown type for variable met_fern");
    EXPECT_EQ(telemetry->messages[1].level, Telemetry::LogLevel::Error);
    EXPECT_EQ(save->Variables().count("gone"), 1u); // left in the save data
}

TEST_F(DialogueVariableStore, ASavedNumberBeyondTheFloatRangeIsNotLoadedAndIsReplacedByTheNextSet) {
    save->FillFromJson(nlohmann::json::parse(R"({"saveVariables":{"count":1e39,"nickname":"Moss"}})"));
    auto store = Make();
    load->Finish();
    EXPECT_FALSE(store->Contains("$count"));
    EXPECT_TRUE(store->Contains("$nickname"));
    ASSERT_EQ(telemetry->messages.size(), 1u);
    EXPECT_EQ(telemetry->messages[0].message, "Unknown type for variable count");
    store->SetValue("$count", 3.0f);
    manager->complete.Invoke();
    EXPECT_EQ(save->Variables().at("count"), 3.0);
}

TEST_F(DialogueVariableStore, OneVariableSavedUnderAnotherTypeDoesNotStopTheOthers) {
    save->FillFromJson(nlohmann::json::parse(R"({"saveVariables":{"count":"three"}})"));
    auto store = Make(); // the local load is not done, so the saved text is not in memory
    store->SetValue("$count", 3.0f);
    store->SetValue("$nickname", "Moss");
    manager->complete.Invoke();
    EXPECT_EQ(save->Variables().at("count"), "three");
    EXPECT_EQ(save->Variables().at("nickname"), "Moss");
    EXPECT_EQ(telemetry->exceptions.size(), 1u);
}

TEST_F(DialogueVariableStore, StoreDestroyedBeforeTheLoadIsLeftAlone) {
    save->UpdateVariable("count", 1.0f);
    Make().reset();
    load->Finish(); // must not touch the destroyed store
    SUCCEED();
}

} // namespace
} // namespace Orvane::Tessary::Dialogue
