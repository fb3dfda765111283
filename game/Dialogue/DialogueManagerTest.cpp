#include "game/Dialogue/DialogueManager.h"

#include "game/Dialogue/SaveDataV1.h"
#include "game/Dialogue/VariableStore.h"
#include "platform/Core/Console.h"
#include "platform/DI/Container.h"
#include "platform/Yarn/Compiler.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Orvane::Tessary::Dialogue {
namespace {

struct Display : IDialogueDisplay {
    bool active = true;
    bool canvas = true;
    int32_t order = 5;
    void SetActive(bool a) override { active = a; }
    bool IsActive() const override { return active; }
    bool HasCanvas() const override { return canvas; }
    int32_t SortingOrder() const override { return order; }
    void SetSortingOrder(int32_t o) override { order = o; }
};

const char* kScript = R"(title: Hello
---
Vuzu: Hello!
<<seen>>
Vuzu: Bye!
===
title: Other
---
Fern: Other node.
===
)";

Platform::Async::Task<void> CountWhenDone(Platform::Async::Task<void> task, int* counter) {
    co_await task;
    ++*counter;
}

struct DialogueManagerTest : ::testing::Test {
    std::shared_ptr<Display> display = std::make_shared<Display>();
    std::shared_ptr<Platform::Yarn::DialogueRunner> runner =
        std::make_shared<Platform::Yarn::DialogueRunner>();
    std::shared_ptr<SaveDataV1> save = std::make_shared<SaveDataV1>();
    Platform::Event<const std::string&> history;
    std::shared_ptr<DialogueManager> manager;
    std::vector<std::string> lines;
    int saveResolutions = 0;
    Platform::Yarn::Registration seenCommand;

    void SetUp() override {
        runner->SetProgram(Platform::Yarn::Compile(Platform::Yarn::SourceFile{"Test.yarn", kScript}));
        runner->SetLineHandler([this](const Platform::Yarn::LocalizedLine& l) { lines.push_back(l.text); });
        seenCommand =
            runner->AddCommandHandler("seen", [this] { save->MarkNodeSeen(runner->CurrentNodeName()); });
        manager = std::make_shared<DialogueManager>(display, runner, &history);
        manager->SetSaveDataResolver([this] {
            ++saveResolutions;
            return std::static_pointer_cast<ISaveData>(save);
        });
        manager->OnEnable();
    }
    void PlayToEnd() {
        while (runner->IsDialogueRunning())
            runner->Continue();
    }
    // What `run` says on the console, kept off the test's output.
    template <typename F>
    auto Recorded(F run) {
        Platform::Core::Console::SetQuiet(true);
        Platform::Core::Console::StartRecording();
        run();
        auto console = Platform::Core::Console::StopRecording();
        Platform::Core::Console::SetQuiet(false);
        return console;
    }
    // The dialogue ended as every dialogue ends: hidden, no longer running, its waiter resumed and its
    // end raised once.
    void ExpectEndedOnce(int resumed, int ends) const {
        EXPECT_FALSE(display->active);
        EXPECT_FALSE(runner->IsDialogueRunning());
        EXPECT_EQ(resumed, 1);
        EXPECT_EQ(ends, 1);
    }
};

TEST_F(DialogueManagerTest, ShowsTheDisplayWhileADialogueRunsAndReportsItsEnd) {
    EXPECT_FALSE(display->active); // hidden when created
    EXPECT_EQ(saveResolutions, 0); // the save data is resolved when first needed
    std::vector<std::string> order;
    auto s =
        manager->OnCurrentDialogueComplete([&] { order.push_back(display->active ? "shown" : "hidden"); });
    manager->StartDialogue("Hello");
    EXPECT_EQ(saveResolutions, 1);
    EXPECT_TRUE(display->active);
    EXPECT_EQ(lines, std::vector<std::string>{"Hello!"});
    PlayToEnd();
    EXPECT_FALSE(display->active);
    EXPECT_EQ(order, std::vector<std::string>{"hidden"}); // hidden before the listeners hear of it
    EXPECT_TRUE(manager->SeenDialogue("Hello"));
    EXPECT_FALSE(manager->SeenDialogue("hello"));
}

TEST_F(DialogueManagerTest, RefusesStartsWhileRunningAndForSeenNodes) {
    manager->StartDialogue("Other");
    manager->StartDialogue("Hello"); // refused: Other runs
    EXPECT_EQ(runner->CurrentNodeName(), "Other");
    PlayToEnd();
    EXPECT_EQ(lines, std::vector<std::string>{"Other node."});

    save->MarkNodeSeen("Other");
    lines.clear();
    manager->StartDialogue("Other"); // refused: seen
    EXPECT_FALSE(runner->IsDialogueRunning());
    EXPECT_FALSE(display->active);
    EXPECT_TRUE(lines.empty());
    auto task = manager->StartDialogueAsync("Other");
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

// TryStartDialogue answers whether the node started; a refused or unknown node raises no end, so a
// caller waiting for "its" dialogue's end is not handed another's.
TEST_F(DialogueManagerTest, TryStartAnswersWhetherTheNodeStarted) {
    struct Case {
        const char* name;
        std::function<void(DialogueManagerTest&)> before;
        const char* node;
        bool started;
        bool reported;
    };
    const Case cases[] = {
        {"Free", [](DialogueManagerTest&) {}, "Other", true, false},
        {"WhileAnotherRuns", [](DialogueManagerTest& t) { t.manager->StartDialogue("Hello"); }, "Other",
         false, false},
        {"Seen", [](DialogueManagerTest& t) { t.save->MarkNodeSeen("Other"); }, "Other", false, false},
        {"Missing", [](DialogueManagerTest&) {}, "Nowhere", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runner = std::make_shared<Platform::Yarn::DialogueRunner>();
        save = std::make_shared<SaveDataV1>();
        SetUp();
        c.before(*this);
        const bool wasRunning = runner->IsDialogueRunning();
        int ends = 0;
        auto s = manager->OnCurrentDialogueComplete([&] { ++ends; });
        bool started = false;
        auto console = Recorded([&] { started = manager->TryStartDialogue(c.node); });
        EXPECT_EQ(started, c.started);
        EXPECT_EQ(console.size() == 1, c.reported) << ::testing::PrintToString(console);
        EXPECT_EQ(ends, 0);
        EXPECT_EQ(runner->IsDialogueRunning(), c.started || wasRunning);
        if (c.started) {
            EXPECT_EQ(runner->CurrentNodeName(), c.node);
        }
        PlayToEnd();
    }
}

TEST_F(DialogueManagerTest, AsyncStartCompletesWhenItsDialogueEnds) {
    auto task = manager->StartDialogueAsync("Hello");
    EXPECT_FALSE(task.IsCompleted());
    runner->Continue();
    EXPECT_FALSE(task.IsCompleted());
    runner->Continue();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(DialogueManagerTest, EveryWaiterResumesWhenTheRunningDialogueEnds) {
    int resumed = 0;
    auto first = CountWhenDone(manager->StartDialogueAsync("Hello"), &resumed);
    // Refused while Hello runs: these wait for Hello's end, and Other never plays.
    auto second = CountWhenDone(manager->StartDialogueAsync("Other"), &resumed);
    auto third = CountWhenDone(manager->StartDialogueAsync("Hello"), &resumed);
    EXPECT_EQ(resumed, 0);
    PlayToEnd();
    EXPECT_EQ(resumed, 3);
    EXPECT_EQ(lines, (std::vector<std::string>{"Hello!", "Bye!"}));

    // After the end, a refused start on a synchronous start's dialogue waits for that one.
    manager->StartDialogue("Other");
    auto fourth = CountWhenDone(manager->StartDialogueAsync("Other"), &resumed);
    EXPECT_EQ(resumed, 3);
    PlayToEnd();
    EXPECT_EQ(resumed, 4);
}

Platform::Async::Task<void> PlayInTurn(DialogueManager* manager, std::vector<std::string> nodes,
                                       std::vector<std::string>* ended) {
    for (const auto& node : nodes) {
        co_await manager->StartDialogueAsync(node);
        ended->push_back(node);
    }
}

TEST_F(DialogueManagerTest, AWaiterThatStartsTheNextDialogueWaitsForThatOne) {
    // Resumed inside the end of the first dialogue, the waiter starts the second at once.
    std::vector<std::string> ended;
    int completes = 0;
    auto s = manager->OnCurrentDialogueComplete([&] { ++completes; });
    auto chain = PlayInTurn(manager.get(), {"Hello", "Other"}, &ended);
    runner->Continue();
    runner->Continue(); // Hello ends; Other starts from the waiter
    EXPECT_EQ(ended, std::vector<std::string>{"Hello"});
    EXPECT_EQ(runner->CurrentNodeName(), "Other");
    EXPECT_TRUE(display->active);
    EXPECT_FALSE(chain.IsCompleted());
    PlayToEnd();
    EXPECT_EQ(ended, (std::vector<std::string>{"Hello", "Other"}));
    EXPECT_TRUE(chain.IsCompletedSuccessfully());
    EXPECT_FALSE(display->active);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(lines, (std::vector<std::string>{"Hello!", "Bye!", "Other node."}));
}

TEST_F(DialogueManagerTest, StopHidesAndReleasesWaitersOnlyWhenRunning) {
    display->active = true;
    manager->StopDialogue(); // nothing runs: the display stays as it is
    EXPECT_TRUE(display->active);

    int resumed = 0;
    auto waiter = CountWhenDone(manager->StartDialogueAsync("Hello"), &resumed);
    manager->StopDialogue();
    EXPECT_FALSE(runner->IsDialogueRunning());
    EXPECT_FALSE(display->active);
    EXPECT_EQ(resumed, 1);
}

// A start that cannot run is reported and ends that dialogue, as every dialogue ends: the caller gets
// no exception, the display hides, waiters resume and the end is raised once; the next start plays.
TEST_F(DialogueManagerTest, AStartThatCannotRunIsReportedAndEndsThatDialogue) {
    struct Row {
        const char* name;
        const char* node;
    };
    runner->SetProgram(
        Platform::Yarn::Compile(Platform::Yarn::SourceFile{"Test.yarn", std::string(kScript) + R"(title: Loop
---
<<jump Loop>>
===
)"}));
    for (const Row& row : {Row{"UnknownNode", "Missing"}, Row{"ScriptThatLoopsWithoutEnd", "Loop"}}) {
        SCOPED_TRACE(row.name);
        int ends = 0;
        auto counting = manager->OnCurrentDialogueComplete([&] { ++ends; });
        int resumed = 0;
        auto console = Recorded([&] {
            EXPECT_NO_THROW(
                { auto waiter = CountWhenDone(manager->StartDialogueAsync(row.node), &resumed); });
        });
        ExpectEndedOnce(resumed, ends);
        ASSERT_EQ(console.size(), 1u);
        EXPECT_EQ(console[0].level, Platform::Core::ConsoleLevel::Error);
        EXPECT_NE(console[0].text.find(std::string("\"") + row.node + "\""), std::string::npos)
            << console[0].text;

        lines.clear();
        manager->StartDialogue("Other");
        EXPECT_EQ(lines, std::vector<std::string>{"Other node."});
        PlayToEnd();
    }
}

// A failure later in a dialogue, when the line view goes on, ends it as a start that cannot run does:
// reported, the display hidden, waiters resumed and the end raised once; the caller gets nothing.
TEST_F(DialogueManagerTest, AFailureAfterALineIsReportedAndEndsThatDialogue) {
    struct Row {
        const char* name;
        const char* node;
    };
    auto held2 =
        runner->AddFunction("broken", []() -> int32_t { throw std::runtime_error("the function broke"); });
    runner->SetProgram(
        Platform::Yarn::Compile(Platform::Yarn::SourceFile{"Test.yarn", std::string(kScript) + R"(title: Loop
---
<<jump Loop>>
===
title: Spins
---
Vuzu: One.
<<jump Loop>>
===
title: Jumps
---
Vuzu: One.
<<set $next to "Nowhere">>
<<jump {$next}>>
===
title: Throws
---
Vuzu: One.
Vuzu: {broken() + 1}
===
)"}));
    for (const Row& row : {Row{"LoopsWithoutEnd", "Spins"}, Row{"JumpsToAMissingNode", "Jumps"},
                           Row{"AFunctionThrows", "Throws"}}) {
        SCOPED_TRACE(row.name);
        int ends = 0;
        auto counting = manager->OnCurrentDialogueComplete([&] { ++ends; });
        int resumed = 0;
        lines.clear();
        auto waiter = CountWhenDone(manager->StartDialogueAsync(row.node), &resumed);
        ASSERT_EQ(lines, std::vector<std::string>{"One."});
        ASSERT_TRUE(display->active);
        auto console = Recorded([&] { EXPECT_NO_THROW(runner->Continue()); });
        ExpectEndedOnce(resumed, ends);
        ASSERT_FALSE(console.empty());
        EXPECT_EQ(console.back().level, Platform::Core::ConsoleLevel::Error);
        EXPECT_NE(console.back().text.find("Dialogue stopped"), std::string::npos) << console.back().text;

        lines.clear();
        manager->StartDialogue("Other");
        EXPECT_EQ(lines, std::vector<std::string>{"Other node."});
        PlayToEnd();
    }
}

TEST_F(DialogueManagerTest, SetVariableWithOrWithoutDollarReachesOneVariable) {
    auto store =
        std::make_shared<VariableStore>(std::vector<DiskVariable>{}, save, nullptr, nullptr, nullptr);
    runner->SetVariableStorage(store);
    manager->SetVariable("eventEnded", true);
    bool value = false;
    ASSERT_TRUE(store->TryGetValue("$eventended", value));
    EXPECT_TRUE(value);
    manager->SetVariable("$eventEnded", false);
    ASSERT_TRUE(store->TryGetValue("$EventEnded", value));
    EXPECT_FALSE(value);
    manager->SetVariable("score", 2.5f);
    manager->SetVariable("$who", "Fern");
    auto all = store->GetAllVariables();
    EXPECT_EQ(all.bools.size(), 1u);
    EXPECT_EQ(all.floats.at("$score"), 2.5f);
    EXPECT_EQ(all.strings.at("$who"), "Fern");
}

TEST_F(DialogueManagerTest, MoveToTopAndResetUseTheOrderFoundAtCreation) {
    display->order = 7; // changed after creation
    manager->MoveToTop();
    EXPECT_EQ(display->order, 3000);
    manager->Reset();
    EXPECT_EQ(display->order, 5);

    auto bare = std::make_shared<Display>();
    bare->canvas = false;
    DialogueManager noCanvas(bare, runner);
    EXPECT_THROW(noCanvas.MoveToTop(), std::logic_error);
    EXPECT_THROW(noCanvas.Reset(), std::logic_error);
}

TEST_F(DialogueManagerTest, ForwardsLineHistoryAndStopsListeningWhenDisabled) {
    std::vector<std::string> forwarded;
    int completes = 0;
    auto a = manager->OnLineAddedToHistory([&](const std::string& t) { forwarded.push_back(t); });
    auto b = manager->OnCurrentDialogueComplete([&] { ++completes; });
    history.Invoke("Hello!");
    EXPECT_EQ(forwarded, std::vector<std::string>{"Hello!"});

    manager->OnDisable();
    history.Invoke("ignored");
    manager->StartDialogue("Other");
    PlayToEnd();
    EXPECT_EQ(forwarded.size(), 1u);
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(display->active); // the hide handler is gone too

    manager->OnEnable();
    manager->StartDialogue("Other");
    PlayToEnd();
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(display->active);
}

TEST_F(DialogueManagerTest, BindsTheSaveDataItselfAndTheRunnerInTheProjectContext) {
    auto container = Platform::DI::Container::Create();
    auto installed = std::make_shared<DialogueManager>(display, runner);
    container->Install(*installed);
    container->Inject(*installed);
    container->Start();
    EXPECT_EQ(container->Resolve<IDialogueManager>().get(), installed.get());
    EXPECT_EQ(container->Resolve<Platform::Yarn::DialogueRunner>(), runner);
    auto data = container->Resolve<SaveDataV1>();
    EXPECT_EQ(container->Resolve<ISaveData>().get(), static_cast<ISaveData*>(data.get()));
    EXPECT_EQ(container->Resolve<SaveSystem::IMigratesFromClassicData>().get(),
              static_cast<SaveSystem::IMigratesFromClassicData*>(data.get()));
    // The save system takes its objects from the project context.
    auto objects = container->ResolveAll<SaveSystem::ISaveSystemData>();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].get(), static_cast<SaveSystem::ISaveSystemData*>(data.get()));
    EXPECT_EQ(container->Resolve<SaveSystem::Storage::ISyncedData>().get(),
              static_cast<SaveSystem::Storage::ISyncedData*>(data.get()));
    data->MarkNodeSeen("Other");
    EXPECT_TRUE(installed->SeenDialogue("Other")); // resolved from the container when first needed
}

} // namespace
} // namespace Orvane::Tessary::Dialogue
