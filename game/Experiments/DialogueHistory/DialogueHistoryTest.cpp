#include "game/Experiments/DialogueHistory/DialogueHistory.h"

#include "game/Dialogue/DialogueDisplay.h"
#include "game/Dialogue/DialogueManager.h"
#include "game/Dialogue/HistoricalDialogueRunner.h"
#include "game/Dialogue/LineView.h"
#include "game/Dialogue/SaveDataV1.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/SceneTestSupport.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/ScrollRect.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Localization/StringTables.h"
#include "platform/Yarn/Compiler.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Orvane::Tessary::Experiments::DialogueHistory {
namespace {

using Platform::Engine::GameObject;
using Texts = std::vector<std::string>;

constexpr double Frame = 1.0 / 60;

const char* kScript = R"(title: Three
---
One.
Two.
Three.
===
title: Pause
---
One.
Two.
<<continue>>
Three.
===
title: Clear
---
L1.
L2.
L3.
L4.
<<clearHistory>>
L5.
L6.
===
title: Long
---
A line long enough to wrap onto a second row of the history panel, or very nearly so, at this size.
Short.
Another line long enough to wrap onto a second row of the history panel, or nearly so, at this size.
The end.
===
)";

// The string tables the continue button's label reads.
class Strings final : public Platform::DI::Installer {
public:
    void InstallBindings(Platform::DI::Container& c) override {
        c.Bind<Platform::Localization::StringTables>().FromInstance(
            std::make_shared<Platform::Localization::StringTables>());
    }
};

// The dialogue display with its history panel over a manager and a recording runner, as the
// project-wide composition makes them.
class DialogueHistoryTest : public Platform::Engine::Testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        LoadScene(
            [](Platform::Engine::Scene& scene) {
                scene.CreateGameObject("Context")
                    .AddComponent<Platform::Engine::SceneContext>()
                    .PlainInstallers.push_back(std::make_shared<Strings>());
                scene.CreateGameObject("Owner");
            },
            Frame);
        GameObject* owner = app_->Scenes().ActiveScene()->RootObjects().back();
        runner->SetProgram(Platform::Yarn::Compile(Platform::Yarn::SourceFile{"History.yarn", kScript}));
        display = Dialogue::DialogueDisplay::Create(*app_, *owner);
        display->Attach(runner);
        runner->Enable();
        manager = std::make_shared<Dialogue::DialogueManager>(display, runner, &runner->OnLineAddedToHistory);
        manager->SetSaveDataResolver([this] { return std::static_pointer_cast<Dialogue::ISaveData>(save); });
        manager->OnEnable();
        panel = &app_->Instantiate(DialogueHistoryPanelTemplate(), &display->Root()->GetTransform());
        history = panel->GetComponentInChildren<DialogueHistory>(true);
        history->SetSources(manager, runner);
    }
    void TearDown() override {
        manager->OnDisable();
        SceneTest::TearDown();
    }
    // A tap shows the typed line whole, the next goes on; then a frame passes.
    void NextLine() {
        display->Lines()->Tap();
        display->Lines()->Tap();
        app_->Tick(Frame);
    }
    GameObject& ContinueButton() {
        return panel->GetTransform().Find(DialogueHistory::ContinueButtonName)->GetGameObject();
    }

    std::shared_ptr<Dialogue::HistoricalDialogueRunner> runner =
        std::make_shared<Dialogue::HistoricalDialogueRunner>();
    std::shared_ptr<Dialogue::SaveDataV1> save = std::make_shared<Dialogue::SaveDataV1>();
    std::shared_ptr<Dialogue::DialogueDisplay> display;
    std::shared_ptr<Dialogue::DialogueManager> manager;
    GameObject* panel = nullptr;
    DialogueHistory* history = nullptr;
};

TEST_F(DialogueHistoryTest, LinesJoinThePanelAsTheNextReplacesThemAndTheLastAtTheEnd) {
    manager->StartDialogue("Three");
    app_->Tick(Frame);
    EXPECT_TRUE(runner->HasCommandHandler("showHistory")) << "held while the display is up";
    NextLine();
    NextLine();
    EXPECT_EQ(history->EntryTexts(), (Texts{"One.", "Two."})) << "line 3 is on screen";
    NextLine();
    EXPECT_EQ(history->EntryTexts(), (Texts{"One.", "Two.", "Three."}));
    EXPECT_FALSE(runner->HasCommandHandler("showHistory")) << "the hidden display holds no commands";
}

TEST_F(DialogueHistoryTest, ContinueShowsTheLineOnScreenWaitsForTheButtonThenEmptiesThePanel) {
    manager->StartDialogue("Pause");
    app_->Tick(Frame);
    NextLine();
    NextLine(); // the continue command, with line 2 on screen
    ASSERT_TRUE(runner->IsWaitingForCommand());
    EXPECT_EQ(history->EntryTexts(), (Texts{"One.", "Two."}));
    app_->Tick(1);
    EXPECT_TRUE(runner->IsWaitingForCommand()) << "it waits for the button";

    ContinueButton().GetComponent<Platform::Engine::UI::Button>()->Press();
    app_->Tick(Frame);
    app_->Tick(Frame);
    EXPECT_TRUE(runner->IsWaitingForLine());
    EXPECT_TRUE(history->EntryTexts().empty());
    NextLine(); // line 3 ends the dialogue: line 2's report was skipped, line 3 comes at the end
    EXPECT_EQ(history->EntryTexts(), Texts{"Three."});
}

TEST_F(DialogueHistoryTest, ClearHistoryEmptiesThePanelAndSkipsTheLineThatWasOnScreen) {
    manager->StartDialogue("Clear");
    app_->Tick(Frame);
    for (int i = 0; i < 4; ++i)
        NextLine(); // past L4: clearHistory, then L5
    EXPECT_TRUE(history->EntryTexts().empty()) << "L4 is not added when L5 arrives";
    NextLine();
    EXPECT_EQ(history->EntryTexts(), Texts{"L5."});
}

TEST_F(DialogueHistoryTest, AContinueEndsWithoutTouchingThePanelWhenTheDialogueStops) {
    manager->StartDialogue("Pause");
    app_->Tick(Frame);
    NextLine();
    NextLine();
    ASSERT_TRUE(runner->IsWaitingForCommand());
    manager->StopDialogue();
    app_->Tick(Frame);
    app_->Tick(Frame);
    EXPECT_FALSE(runner->IsDialogueRunning());
    // The line shown at the stop was reported once more; the continue's entries stay.
    EXPECT_EQ(history->EntryTexts(), (Texts{"One.", "Two."}));
}

// A short history sits at the top of its panel, its first line whole below the panel's edge.
TEST_F(DialogueHistoryTest, AShortHistoryStartsAtTheTopOfThePanel) {
    manager->StartDialogue("Long");
    app_->Tick(Frame);
    for (int i = 0; i < 3; ++i)
        NextLine();
    for (int i = 0; i < 3; ++i)
        app_->Tick(Frame);
    ASSERT_EQ(history->EntryTexts().size(), 3u);
    auto top = [](Platform::Engine::Transform& t) {
        return t.GetGameObject().GetComponent<Platform::Engine::UI::RectTransform>()->GetWorldCorners()[1].y;
    };
    auto& view = history->scrollRect->GetGameObject().GetTransform();
    auto& content = history->scrollRect->content->GetTransform();
    EXPECT_NEAR(top(*content.Children().front()), top(view), 0.5f);
}

} // namespace
} // namespace Orvane::Tessary::Experiments::DialogueHistory
