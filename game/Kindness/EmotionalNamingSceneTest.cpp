/*
 * Opens the two sand jar scenes on a fake host and drives them as a player would: taps go through
 * button click events, time moves by Advance and Frame, and results are read from the scene's
 * objects, the saved jar text and the screens the host recorded. Most tests start at Open, which
 * prepares the previous screen and the jar model before it loads the naming scene. Sand pictures
 * and the community text come from a held provider, so they arrive or fail when a test says so.
 * The saved-data folder and the end-of-naming event are static state, set or cleared around each
 * test.
 */
#include "game/Kindness/EmotionalNamingButtons.h"
#include "game/Kindness/EmotionalNamingScenes.h"
#include "game/Kindness/EmotionalNamingUIManager.h"
#include "game/Kindness/Experiments.h"
#include "game/Kindness/KindnessTestSupport.h"
#include "game/Kindness/SandJarDisplayManager.h"
#include "game/Kindness/StartingWateringButton.h"
#include "game/Plants/PlantCloseUpUIManager.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"

#include "platform/Assets/Catalogue.h"
#include "platform/Assets/Loader.h"
#include "platform/Core/Console.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using Orvane::Tessary::UI::Testing::FindNamed;
using Platform::Engine::GameObject;
using Platform::Engine::Ref;
namespace EngineUI = Platform::Engine::UI;

// One line per category: its name first, then the words listed under it. "Joy|Happy|Excited" gives
// a Joy button whose list shows Happy and Excited, without Joy itself.
const std::string Categories = "Joy|Happy|Excited\nCalm|Peaceful\nFear|Scared";
// One line per word or category with its colour in hex. The pouring test expects Scared's 826FB8
// on the sand layer.
const std::string Details =
    "Joy|F6C744\nHappy|F8D25C\nExcited|F4B740\nCalm|7FC8A9\nPeaceful|86CFB0\nFear|8E7CC3\nScared|826FB8";
// Five word slots, then the pattern's name and two more fields. All five slots hold a word here,
// which makes the jar full; "|||||Pattern1||" is the same layout with no word poured.
const std::string FullJar = "Joy|Happy|Calm|Peaceful|Fear|Pattern1||ABCDEF";
const std::string SandPrefix = CategoryButton::SandSpritePrefix;

// The naming and community scenes over a fake host whose jar model the test makes, a held asset
// loader over the shipped catalogue, and a data folder of the test's own.
class NamingScene : public KindnessTesting::KindnessSceneTest {
protected:
    // Binds an asset loader whose provider completes nothing by itself, so a test can look at the
    // scene both before and after a picture arrives. The catalogue is the shipped one, which lets
    // a key outside it fail as it would in the game.
    void ComposeProject(Platform::Engine::ProjectContext& context) override {
        KindnessSceneTest::ComposeProject(context);
        struct Loaders final : Platform::DI::Installer {
            // A local struct cannot reach the fixture's members, so the provider is passed in. The
            // loader and the fixture then share one object, and what a test finishes is what the
            // loader was waiting for.
            explicit Loaders(std::shared_ptr<Platform::Assets::HeldProvider> h) : held(std::move(h)) {}
            void InstallBindings(Platform::DI::Container& c) override {
                c.Bind<Platform::Assets::Loader>().FromInstance(std::make_shared<Platform::Assets::Loader>(
                    Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder()), held,
                    &Platform::Engine::Application::Current().Scheduler()));
            }
            std::shared_ptr<Platform::Assets::HeldProvider> held;
        };
        context.PlainInstallers.push_back(std::make_shared<Loaders>(held));
    }
    // The base runs first, since dir_ and app_ are its members and are used below.
    void SetUp() override {
        KindnessSceneTest::SetUp();
        // The lambda captures this copy of the path and not the fixture, so the static provider
        // holds nothing that points into the test object.
        auto folder = dir_;
        std::filesystem::create_directories(folder);
        SaveAndLoadData::SetDataFolderProvider([folder] { return folder; });
        RegisterKindnessScenes(*app_);
        // These two are registered by name alone. They serve as places to arrive at, so a test can
        // check which scene a button leads to.
        RegisterScene(PlantCloseUpUIManager::SceneName);
        RegisterScene(EmotionalNamingUIManager::RoomScene);
    }
    // Undoes the static state before the base is torn down. A data folder or a listener left
    // behind would carry over into the next test in the same process.
    void TearDown() override {
        SaveAndLoadData::SetDataFolderProvider(nullptr);
        StartingWateringButton::FinishedEmotionalNaming.Clear();
        KindnessSceneTest::TearDown();
    }

    // The naming scene after `previous`, over a jar of `jarText` (none: no model yet).
    EmotionalNamingUIManager& Open(const std::string& previous, std::optional<std::string> jarText) {
        // The screen stack decides the mode: with the room's name on it the scene opens as a jar
        // viewer, without it as the naming exercise. An empty name adds nothing, so a test may
        // fill the stack by other means first.
        if (!previous.empty())
            host->screens.AddToPreviousScreens(previous);
        // Without a text host->jar is left as it is, so a test can put its own model there
        // beforehand and pass nullopt.
        if (jarText)
            host->jar = std::make_shared<SandJarModel>(Categories, Details, *jarText);
        // The stack and the jar are in place before the load, so the scene's first frame already
        // sees them.
        Load(EmotionalNamingUIManager::SceneName);
        Frame();
        return *EmotionalNamingUIManager::instance;
    }
    // Every waiting sand picture loads, except the category's named.
    void FinishSand(const std::string& failing = "") {
        // The name is matched against the whole key, so it must be written as in the file name:
        // "calm" fails the picture of the Calm button, while "Calm" would match nothing and let
        // every waiting load finish.
        for (const std::string& key : held->Waiting()) {
            if (!failing.empty() && key == SandPrefix + failing + ".png")
                held->Fail(key, "no such picture");
            else
                held->Finish(key, "");
        }
        Frame();
    }
    // Labels of the visible grid cells in child order. A cell without a CategoryButton is reported
    // as "<spacer>", so the gap is checked and counted too.
    std::vector<std::string> GridLabels(EmotionalNamingUIManager& m) {
        std::vector<std::string> labels;
        for (auto* child : m.CategoryGrid->GetTransform().Children()) {
            if (!child->GetGameObject().ActiveSelf())
                continue;
            auto* button = child->GetGameObject().GetComponent<CategoryButton>();
            labels.push_back(button ? button->CategoryName() : "<spacer>");
        }
        return labels;
    }
    // Finds the first button of that name, hidden ones included, unlike GridLabels. Returns null
    // when there is none, so a test that is unsure of the button asserts on the result before
    // using it.
    CategoryButton* CategoryNamed(EmotionalNamingUIManager& m, const std::string& name) {
        for (auto* child : m.CategoryGrid->GetTransform().Children())
            if (auto* button = child->GetGameObject().GetComponent<CategoryButton>();
                button && button->CategoryName() == name)
                return button;
        return nullptr;
    }
    // Raises the click event directly, with no pointer and no check that the button is visible or
    // enabled. A test can therefore press a hidden or disabled button and see whether the handler
    // itself refuses. The assertion leaves only this helper on null; the calling test goes on.
    static void Tap(GameObject* o) {
        ASSERT_NE(o, nullptr);
        o->GetComponent<EngineUI::Button>()->OnClick.Invoke();
    }
    SandJarDisplayManager& View() { return *SandJarDisplayManager::instance; }
    bool PanelShown(EmotionalNamingUIManager& m) { return m.StartWateringPanelObject() != nullptr; }

    // Created with the fixture, before SetUp, so it exists by the time the installer passes it on.
    std::shared_ptr<Platform::Assets::HeldProvider> held = std::make_shared<Platform::Assets::HeldProvider>();
};

// The jar has no words yet, so the grid is offered. In three columns Joy, Calm and Fear fill the
// first row, the spacer takes the fourth cell, and "Not sure" lands in the middle of the second
// row.
TEST_F(NamingScene, FromTheChooserTheGridListsTheCategoriesWithASpacerBeforeNotSure) {
    auto& m = Open("", FullJar.substr(0, 0) + "|||||Pattern1||");
    EXPECT_EQ(GridLabels(m), (std::vector<std::string>{"Joy", "Calm", "Fear", "<spacer>", "Not sure"}));
    // The arrow marks a category that opens a list of words. "Not sure" has none and leads
    // straight to the bowl.
    EXPECT_TRUE(CategoryNamed(m, "Joy")->Arrow->ActiveSelf());
    EXPECT_FALSE(CategoryNamed(m, "Not sure")->Arrow->ActiveSelf());
    EXPECT_FALSE(CategoryNamed(m, "Joy")->SandImage->GetGameObject().ActiveSelf()) << "hidden until loaded";
    // One failed picture must not affect the others: Calm keeps its button without an image, while
    // Joy and "Not sure" show theirs.
    FinishSand("calm");
    EXPECT_TRUE(CategoryNamed(m, "Joy")->SandImage->GetGameObject().ActiveSelf());
    EXPECT_EQ(CategoryNamed(m, "Joy")->SandImage->spriteKey, SandPrefix + "joy.png");
    EXPECT_FALSE(CategoryNamed(m, "Calm")->SandImage->GetGameObject().ActiveSelf()) << "its picture failed";
    EXPECT_TRUE(CategoryNamed(m, "Calm")->GetGameObject().ActiveSelf()) << "the button stays";
    EXPECT_TRUE(CategoryNamed(m, "Not sure")->SandImage->GetGameObject().ActiveSelf());
}

TEST_F(NamingScene, ACategoryNameFromTheFileIsOnlyEverACatalogueKey) {
    // Names full of path signs and markup stand where category names belong. The first only forms
    // a key that the catalogue does not hold, so its load fails, and the second appears on the
    // label with its tags visible.
    host->jar = std::make_shared<SandJarModel>("../../etc/passwd|x\n<b>Bold</b>", "", "|||||Pattern1||");
    auto& m = Open("", std::nullopt);
    FinishSand();
    auto* odd = CategoryNamed(m, "../../etc/passwd");
    ASSERT_NE(odd, nullptr);
    EXPECT_FALSE(odd->SandImage->GetGameObject().ActiveSelf()) << "an unknown key fails the load";
    auto* bold = CategoryNamed(m, "<b>Bold</b>");
    ASSERT_NE(bold, nullptr);
    EXPECT_FALSE(bold->Label->RichText()) << "shown as written";
}

// With no previous screen and a full jar there is no slot left to pour into, so the grid stays
// empty and the full-jar panel takes its place.
TEST_F(NamingScene, AFullJarFromTheChooserOffersANewJarAndItsCloseReopensTheChooser) {
    auto& m = Open("", FullJar);
    EXPECT_FALSE(m.CategoryPanel->ActiveSelf());
    EXPECT_TRUE(GridLabels(m).empty());
    ASSERT_NE(m.ResetJarBottomPanelObject(), nullptr);
    Tap(FindNamed(*m.ResetJarBottomPanelObject(), "CloseButton"));
    EXPECT_EQ(host->TakeScreens(), std::vector<std::string>{EmotionalNamingUIManager::ClosedScreen});
    // The recorded screen name is what the close-up goes by on return. This one sends the player
    // back to the kindness chooser, while the name left after a pour leads to the pouring step.
    EXPECT_EQ(HandOffForScreen(EmotionalNamingUIManager::ClosedScreen), CloseUpHandOff::KindnessChooser);
    Advance(0.6);
    Frame();
    EXPECT_EQ(app_->Scenes().ActiveSceneName(), PlantCloseUpUIManager::SceneName);
}

// Follows the ritual in steps: after 1.6 s the panel is gone and the emptied jar is saved, after
// 3.2 s the grid is still empty, and after 3.8 s it is filled.
TEST_F(NamingScene, TheNewJarRitualDrawsAnEmptyJarAndBringsTheGridBack) {
    auto& m = Open("", FullJar);
    Tap(FindNamed(*m.ResetJarBottomPanelObject(), "NewJarButton"));
    Advance(1.6);
    EXPECT_EQ(m.ResetJarBottomPanelObject(), nullptr);
    EXPECT_FALSE(host->jar->PlayerJar->IsFull());
    // The new jar's pattern is read back from the model, since the test does not know which one
    // was drawn. The five slots before it and the two fields after it must be empty.
    EXPECT_EQ(SaveAndLoadData::LoadSandJarInfo(false), "|||||" + host->jar->PlayerJar->Pattern + "||");
    Advance(1.6);
    EXPECT_TRUE(GridLabels(m).empty()) << "not before half a second more";
    Advance(0.6);
    // Five cells: three categories, the spacer and "Not sure".
    EXPECT_EQ(GridLabels(m).size(), 5u);
    EXPECT_TRUE(m.Title->ActiveSelf());
}

// Inside the first-time tutorial a full jar is emptied to go on: no close button leads out of the
// exercise, on the screen or on the full jar's panel, and a close that comes anyway is refused.
TEST_F(NamingScene, KeptToTheExerciseAFullJarOffersOnlyItsNewJar) {
    auto& m = Open("", FullJar);
    // Called after the scene has opened with its full-jar panel up, so it must also hide close
    // buttons that are already on the screen.
    m.KeepToTheExercise();
    GameObject* bottom = m.ResetJarBottomPanelObject();
    ASSERT_NE(bottom, nullptr);
    EXPECT_FALSE(FindNamed(*bottom, "CloseButton")->ActiveSelf());
    // The screen and the full-jar panel each have a child called CloseButton, so each one is
    // looked up from its own parent.
    EXPECT_FALSE(m.GetTransform().Find("CloseButton")->GetGameObject().ActiveSelf());
    EXPECT_TRUE(FindNamed(*bottom, "NewJarButton")->ActiveSelf());

    Platform::Core::Console::SetQuiet(true);
    // The button is hidden, but Tap still raises its click, so this and the direct call below
    // reach the handlers, which must turn the close down.
    Tap(FindNamed(*bottom, "CloseButton"));
    m.CloseButtonPressed();
    Platform::Core::Console::SetQuiet(false);
    Advance(0.6);
    EXPECT_TRUE(host->TakeScreens().empty());
    EXPECT_EQ(app_->Scenes().ActiveSceneName(), EmotionalNamingUIManager::SceneName);
    ASSERT_EQ(m.ResetJarBottomPanelObject(), bottom) << "the panel stays";

    Tap(FindNamed(*bottom, "NewJarButton"));
    // The same 3.8 s that the ritual takes in the test above, 1.6 + 1.6 + 0.6, in one step.
    Advance(3.8);
    EXPECT_FALSE(host->jar->PlayerJar->IsFull());
    EXPECT_EQ(GridLabels(m).size(), 5u);
    EXPECT_FALSE(m.GetTransform().Find("CloseButton")->GetGameObject().ActiveSelf());
}

// A jar to open from the room, and whether the button for starting a new jar should be offered
// with it.
struct RoomRow {
    const char* name;
    const char* jar;
    bool resetButton;
};

// GoogleTest finds this overload by the row's type and prints the name; without it a failure would
// show the struct as raw bytes.
void PrintTo(const RoomRow& row, std::ostream* os) {
    *os << row.name;
}

class FromTheRoom : public NamingScene, public ::testing::WithParamInterface<RoomRow> {};

// In viewer mode neither jar brings up the grid or the full-jar panel. A full jar differs only in
// the extra reset button.
TEST_P(FromTheRoom, ShowsOnlyTheJarAndItsPanel) {
    auto& m = Open(EmotionalNamingUIManager::RoomScene, GetParam().jar);
    EXPECT_TRUE(m.InJarViewerMode());
    EXPECT_TRUE(GridLabels(m).empty());
    EXPECT_FALSE(m.Title->ActiveSelf());
    EXPECT_NE(m.JarViewerBottomPanelObject(), nullptr);
    EXPECT_EQ(m.ResetJarButtonObject() != nullptr, GetParam().resetButton);
    EXPECT_EQ(m.ResetJarBottomPanelObject(), nullptr);
}

// One filled slot out of five gives no reset button, five out of five give it. The row's name
// becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Jars, FromTheRoom,
    ::testing::Values(RoomRow{"JarNotFull", "Joy|||||Pattern2||", false},
                      RoomRow{"FullJar", "Joy|Happy|Calm|Peaceful|Fear|Pattern1||ABCDEF", true}),
    [](const ::testing::TestParamInfo<RoomRow>& info) { return std::string(info.param.name); });

TEST_F(NamingScene, TheRoomsJarOpensTheViewerWhosePanelLeadsToTheCommunityJars) {
    Load(EmotionalNamingUIManager::RoomScene);
    GameObject& jar = RootCanvas().CreateChild("Jar");
    // The press puts one screen on the stack, and Open is then called with no previous screen. The
    // viewer mode checked below can therefore come only from the press.
    jar.AddComponent<JarPressed>().Pressed();
    EXPECT_EQ(host->screens.Count(), 1u);
    auto& m = Open("", "Joy|||||Pattern2||");
    ASSERT_TRUE(m.InJarViewerMode()) << "the room's name was on the stack";
    Tap(FindNamed(*m.JarViewerBottomPanelObject(), "CommunityJarButton"));
    Advance(0.6);
    Frame();
    EXPECT_EQ(app_->Scenes().ActiveSceneName(), LoadCommunityJar::SceneName);
}

TEST_F(NamingScene, NotSureGoesStraightToTheBowlInItsColour) {
    auto& m = Open("", "|||||Pattern1||");
    // With no words to choose from, the tap skips the list: the bowl and the jar controls come up,
    // and the grid and its prompt go away.
    Tap(&CategoryNamed(m, "Not sure")->GetGameObject());
    EXPECT_EQ(m.RelatedWords(), nullptr);
    EXPECT_TRUE(m.Bowl->ActiveSelf());
    EXPECT_TRUE(m.JarControls->ActiveSelf());
    EXPECT_FALSE(m.CategoryGrid->ActiveSelf());
    EXPECT_FALSE(m.BottomDialogueTitle->ActiveSelf());
    EXPECT_EQ(m.WordLabel->GetText(), "Not sure");
    // The template gives the bowl one child, BowlSand, and that is the graphic which takes the
    // word's colour. Details has no entry for "Not sure", so the colour expected below does not
    // come from the jar's texts.
    auto* sand = m.Bowl->GetTransform().Children()[0]->GetGameObject().GetComponent<EngineUI::Graphic>();
    EXPECT_EQ(sand->Color(), *ParseWordColour("ba9d9c"));
    EXPECT_TRUE(View().JarShine->ActiveSelf());
}

TEST_F(NamingScene, ACategoryWithWordsOpensItsListAndAWordGoesToTheBowl) {
    auto& m = Open("", "|||||Pattern1||");
    Tap(&CategoryNamed(m, "Joy")->GetGameObject());
    EXPECT_TRUE(View().JarSparkle->ActiveSelf());
    ASSERT_NE(m.RelatedWords(), nullptr);
    auto* list = m.RelatedWords()->GetComponent<LoadRelatedWordChoices>();
    EXPECT_EQ(list->WordsShown(), (std::vector<std::string>{"Happy", "Excited"}));
    EXPECT_EQ(list->TitleText->GetText(), "Joy");
    Tap(FindNamed(*list->WordList, "Word Happy"));
    // The word's tap closes the list, and a frame passes before the test checks that its object is
    // gone.
    Frame();
    EXPECT_EQ(m.RelatedWords(), nullptr);
    EXPECT_EQ(m.WordLabel->GetText(), "Happy");
    ASSERT_NE(m.CurrentWordSelected, nullptr);
    EXPECT_EQ(m.CurrentWordSelected->WordText, "Happy");
}

// The category panel is not left live under the words: it hides while they are up, and shows again
// when the words go back to the categories or a word is chosen (behind the bowl, its grid hidden).
TEST_F(NamingScene, TheCategoryPanelHidesWhileTheWordsAreUp) {
    auto& m = Open("", "|||||Pattern1||");
    Tap(&CategoryNamed(m, "Joy")->GetGameObject());
    ASSERT_NE(m.RelatedWords(), nullptr);
    EXPECT_FALSE(m.CategoryPanel->ActiveSelf());
    auto* list = m.RelatedWords()->GetComponent<LoadRelatedWordChoices>();
    // Going back shows the categories at once, while the list needs up to half a second to leave.
    // Both exist in between, so the two checks stand on either side of the wait.
    Tap(&list->CategoriesButton->GetGameObject());
    EXPECT_TRUE(m.CategoryPanel->ActiveSelf()) << "shown under the words as they slide away";
    Advance(0.5);
    EXPECT_EQ(m.RelatedWords(), nullptr);
    EXPECT_TRUE(m.CategoryGrid->ActiveSelf());

    Tap(&CategoryNamed(m, "Joy")->GetGameObject());
    EXPECT_FALSE(m.CategoryPanel->ActiveSelf());
    Tap(FindNamed(*m.RelatedWords()->GetComponent<LoadRelatedWordChoices>()->WordList, "Word Happy"));
    EXPECT_TRUE(m.CategoryPanel->ActiveSelf());
    EXPECT_FALSE(m.CategoryGrid->ActiveSelf());
    Tap(FindNamed(*m.JarControls, "FillJarBackButton"));
    EXPECT_TRUE(m.CategoryGrid->ActiveSelf()) << "back from the bowl, the categories are there";
}

TEST_F(NamingScene, ThePlayersOwnWordIsRefusedInTheDialogueOrAddedFirst) {
    auto& m = Open("", "|||||Pattern1||");
    Tap(&CategoryNamed(m, "Joy")->GetGameObject());
    auto* list = m.RelatedWords()->GetComponent<LoadRelatedWordChoices>();
    // A missing button is passed on as null, so that Tap reports it and nothing is dereferenced.
    Tap(list->EnterWordButton.Get() ? &list->EnterWordButton->GetGameObject() : nullptr);
    Frame();
    ASSERT_NE(m.CustomWordDialogueObject(), nullptr);
    auto* dialogue = m.CustomWordDialogueObject()->GetComponent<LoadEnterCustomWordDialogue>();
    EXPECT_NE(dialogue->DescriptionText->GetText().find(" This will be added to your <b>Joy</b> list."),
              std::string::npos);
    // Nothing has been typed yet, so there is nothing to confirm. Any text enables the button, and
    // the word itself is judged only when it is confirmed.
    EXPECT_FALSE(dialogue->ConfirmButton->Interactable());
    // The bar separates fields in the jar's texts, so a word containing one would be read back as
    // two.
    dialogue->Input->SetText("a|b");
    EXPECT_TRUE(dialogue->ConfirmButton->Interactable());
    Tap(&dialogue->ConfirmButton->GetGameObject());
    EXPECT_EQ(dialogue->ErrorText->GetText(),
              "<b>Cannot add word:</b> Words cannot contain | or line breaks.");
    // The dialogue was opened from Joy, yet the word is looked for in all categories and without
    // regard to case: "scared" matches Scared under Fear.
    dialogue->Input->SetText("scared");
    EXPECT_EQ(dialogue->ErrorText->GetText(), "") << "typing clears the error";
    Tap(&dialogue->ConfirmButton->GetGameObject());
    EXPECT_EQ(dialogue->ErrorText->GetText(),
              "<b>Cannot add word:</b> This word can be found in the <b>Fear</b> category.");
    // An accepted word gets a capital letter and goes to the head of the list: "glad" becomes
    // Glad, before Happy and Excited.
    dialogue->Input->SetText("glad");
    Tap(&dialogue->ConfirmButton->GetGameObject());
    Frame();
    EXPECT_EQ(m.CustomWordDialogueObject(), nullptr);
    EXPECT_EQ(list->WordsShown(), (std::vector<std::string>{"Glad", "Happy", "Excited"}));
    EXPECT_EQ(m.WordLabel->GetText(), "") << "the new word is not chosen by itself";
}

// Pouring: the sand of a layer settles in 1.4 s (0.35 at 0.25 a second).
struct PourRow {
    const char* name;
    const char* jar;
    // True when this pour takes the fifth and last slot, which adds the succulent's colouring
    // between the sand and the watering panel.
    bool fills;
};

void PrintTo(const PourRow& row, std::ostream* os) {
    *os << row.name;
}

class Pouring : public NamingScene, public ::testing::WithParamInterface<PourRow> {};

TEST_P(Pouring, TheSandSettlesThenTheSucculentColoursBeforeTheWateringPanel) {
    auto& m = Open("", GetParam().jar);
    // One audio source serves both the view and the host, so the looping sand sound can be read
    // from it whichever of them plays it.
    auto& clips = RootCanvas().CreateChild("Clips").AddComponent<Platform::Audio::AudioSource>();
    View().ClipPlayer = &clips;
    host->clipPlayer = &clips;
    Tap(&CategoryNamed(m, "Fear")->GetGameObject());
    Tap(FindNamed(*m.RelatedWords()->GetComponent<LoadRelatedWordChoices>()->WordList, "Word Scared"));
    Tap(FindNamed(*m.JarControls, "FillJarButton"));
    // The word goes into the first empty slot, and the layer has the same index: 0 for an empty
    // jar, 4 when four words are already there.
    const int layer = GetParam().fills ? 4 : 0;
    EXPECT_NE(SaveAndLoadData::LoadSandJarInfo(false).find("Scared"), std::string::npos) << "saved at once";
    EXPECT_FALSE(m.Bowl->ActiveSelf());
    EXPECT_FALSE(m.CategoryPanel->ActiveSelf()) << "the screen's own children are hidden";
    ASSERT_NE(View().PatternObject(), nullptr);
    auto* sprite = View()
                       .PatternObject()
                       ->GetTransform()
                       .Children()[layer]
                       ->GetGameObject()
                       .GetComponent<Platform::Render::SpriteRenderer>();
    EXPECT_TRUE(sprite->GetGameObject().ActiveSelf());
    EXPECT_EQ(sprite->Color(), *ParseWordColour("826FB8"));
    // Layers lie behind the glass, each one further back than the layer below it. With the jar at
    // order 10, layer 0 gets 9 and layer 4 gets 5.
    EXPECT_EQ(sprite->SortingOrder(), View().JarOutside->SortingOrder() - 1 - layer);
    EXPECT_TRUE(host->clipPlayer->Loop()) << "the sand sound loops";
    // Half of the 1.4 s: 0.7 x 0.25 = 0.175.
    Advance(0.7);
    EXPECT_NEAR(sprite->Material().GetFloat(SandJarDisplayManager::FadeAmount), 0.175f, 0.02f);
    // Now 1.45 s in, just past the end. The value must stop at 0.35 exactly and not run on to
    // 0.3625.
    Advance(0.75);
    EXPECT_FLOAT_EQ(sprite->Material().GetFloat(SandJarDisplayManager::FadeAmount), 0.35f);
    EXPECT_FALSE(host->clipPlayer->Loop());
    EXPECT_TRUE(View().JarSparkle->ActiveSelf());
    if (!GetParam().fills) {
        // At 1.85 s the half second after the sand is not over, at 2.0 s it is. The two checks
        // bracket the moment at 1.9 s.
        Advance(0.4);
        EXPECT_FALSE(PanelShown(m));
        Advance(0.15);
        EXPECT_TRUE(PanelShown(m)) << "half a second after the sand";
        return;
    }
    EXPECT_TRUE(View().SucculentAnimating());
    // Partway through the colouring, so the succulent is neither white any more nor in its final
    // colour. A further 2.55 s completes it.
    Advance(2.5);
    const auto halfway = View().Succulent->Color();
    EXPECT_NE(halfway, Platform::Core::Color::White());
    EXPECT_NE(halfway, *ParseWordColour(host->jar->PlayerJar->SucculentColour));
    Advance(2.55);
    EXPECT_EQ(View().Succulent->Color(), *ParseWordColour(host->jar->PlayerJar->SucculentColour));
    EXPECT_TRUE(View().SucculentSparkle->ActiveSelf());
    EXPECT_FALSE(PanelShown(m));
    Advance(0.55);
    EXPECT_TRUE(PanelShown(m)) << "half a second after the succulent";
}

INSTANTIATE_TEST_SUITE_P(Pours, Pouring,
                         ::testing::Values(PourRow{"FirstPour", "|||||Pattern2||", false},
                                           PourRow{"FifthPour", "Joy|Happy|Calm|Peaceful||Pattern3||", true}),
                         [](const ::testing::TestParamInfo<PourRow>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(NamingScene, StartWateringAfterTheTutorialHandsTheJarBackToTheCloseUp) {
    // The tutorial state decides what the button does. Once the tutorial is finished it leaves for
    // the close-up, which resumes at its pouring step.
    host->state.CurrentTutorialState = TutorialState::TutorialFinished;
    auto& m = Open("", "|||||Pattern2||");
    // Brings the panel up directly, without pouring first, since only its button matters here.
    m.DisplayStartWateringPanel();
    Tap(FindNamed(*m.StartWateringPanelObject(), "StartWateringButton"));
    EXPECT_EQ(host->TakeScreens(), std::vector<std::string>{EmotionalNamingUIManager::PouredScreen});
    EXPECT_EQ(HandOffForScreen(EmotionalNamingUIManager::PouredScreen), CloseUpHandOff::PouringStep);
    Advance(0.6);
    Frame();
    EXPECT_EQ(app_->Scenes().ActiveSceneName(), PlantCloseUpUIManager::SceneName);
}

// During the tutorial the same button changes no scene and records no screen. It raises the event
// after a delay, and the tutorial's own pieces react to it.
TEST_F(NamingScene, StartWateringDuringTheTutorialEndsNamingHalfASecondLater) {
    host->state.CurrentTutorialState = TutorialState::TutorialWateringFinished;
    auto& m = Open("", "|||||Pattern2||");
    GameObject& tutorialPiece = RootCanvas().CreateChild("TutorialPiece");
    tutorialPiece.AddComponent<Orvane::Tessary::Experiments::DestroyAfterWatering>();
    // A Ref turns false once its object is destroyed, so it can still be asked afterwards, when
    // the plain reference must no longer be used.
    Ref<GameObject> piece = &tutorialPiece;
    int finished = 0;
    // The subscription is held to the end of the test so that the listener stays registered.
    auto listening = StartingWateringButton::FinishedEmotionalNaming.Add([&] { ++finished; });
    m.DisplayStartWateringPanel();
    Tap(FindNamed(*m.StartWateringPanelObject(), "StartWateringButton"));
    EXPECT_TRUE(host->TakeScreens().empty());
    // The event is due at 0.5 s: nothing at 0.4 s, exactly one call by 0.55 s.
    Advance(0.4);
    EXPECT_EQ(finished, 0);
    Advance(0.15);
    Frame();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(piece);
    EXPECT_EQ(app_->Scenes().ActiveSceneName(), EmotionalNamingUIManager::SceneName);
}

// The scene can open before the jar has been read. It keeps looking for the model and fills the
// grid soon after one appears, with no call from outside.
TEST_F(NamingScene, WithoutAJarModelTheGridWaitsAndCloseStillLeadsBack) {
    auto& m = Open("", std::nullopt);
    EXPECT_TRUE(GridLabels(m).empty());
    Advance(1);
    EXPECT_TRUE(GridLabels(m).empty());
    host->jar = std::make_shared<SandJarModel>(Categories, Details, "|||||Pattern1||");
    Advance(0.6);
    EXPECT_EQ(GridLabels(m).size(), 5u) << "filled once the model is there";
}

// Closing must not depend on the model, or a player whose jar never arrived could not leave the
// screen.
TEST_F(NamingScene, WithoutAJarModelTheCloseButtonReturnsToTheChooser) {
    auto& m = Open("", std::nullopt);
    Tap(FindNamed(m.GetGameObject(), "CloseButton"));
    EXPECT_EQ(host->TakeScreens(), std::vector<std::string>{EmotionalNamingUIManager::ClosedScreen});
    Advance(0.6);
    Frame();
    EXPECT_EQ(app_->Scenes().ActiveSceneName(), PlantCloseUpUIManager::SceneName);
}

// One line per jar with no line break at the end, so zero jars give an empty text. Each line holds
// five words, their five colours in the same order, the pattern, the message and two more fields,
// the last of which differs per jar: P0, P1 and so on.
std::string CommunityText(int jars) {
    std::string text;
    for (int i = 0; i < jars; ++i)
        text += (i ? "\n" : "") +
                std::string("Happy|Calm|Joy|Fear|Peaceful|F8D25C|7FC8A9|F6C744|8E7CC3|86CFB0|Pattern2|"
                            "Be <b>kind</b>.|ABCDEF|P") +
                std::to_string(i);
    return text;
}

TEST_F(NamingScene, TheCommunityButtonsStopAtTheEnds) {
    host->jar = std::make_shared<SandJarModel>(Categories, Details, "|||||Pattern1||");
    Load(LoadCommunityJar::SceneName);
    Frame();
    // The text is held like the pictures, so the view stays without jars until this line delivers
    // it.
    ASSERT_TRUE(held->Finish(SandJarDisplayManager::CommunityJarTextKey, CommunityText(4)));
    Frame();
    auto& view = View();
    EXPECT_FALSE(view.PreviousButton->Interactable()) << "disabled on arrival";
    EXPECT_TRUE(view.NextButton->Interactable());
    auto* information = view.GetComponent<SandJarInformationDisplayManager>();
    EXPECT_EQ(information->MessageText->GetText(), "Be <b>kind</b>.");
    EXPECT_FALSE(information->MessageText->RichText()) << "another player's words are plain text";
    Tap(&view.NextButton->GetGameObject());
    EXPECT_TRUE(view.PreviousButton->Interactable());
    EXPECT_TRUE(view.NextButton->Interactable());
    // The second step reaches the end although the text has four jars: the player goes through
    // three of them.
    Tap(&view.NextButton->GetGameObject());
    EXPECT_FALSE(view.NextButton->Interactable());
    EXPECT_TRUE(view.PreviousButton->Interactable());
    EXPECT_EQ(host->events, std::vector<GameEventType>(2, GameEventType::PaperShuffled));
    Tap(FindNamed(RootCanvas(), "CloseButton"));
    EXPECT_EQ(host->TakeScreens(), std::vector<std::string>{EmotionalNamingUIManager::RoomScene});
}

// A number of community jars below the three that can be stepped through, with what the screen
// should show on arrival.
struct FewJarsRow {
    const char* name;
    int jars;
    bool nextEnabled;
    bool patternDrawn;
};

void PrintTo(const FewJarsRow& row, std::ostream* os) {
    *os << row.name;
}

class FewCommunityJars : public NamingScene, public ::testing::WithParamInterface<FewJarsRow> {};

// Covers the short lists, down to an empty one, where no pattern is drawn and both buttons stay
// disabled.
TEST_P(FewCommunityJars, ShowWhatThereIs) {
    host->jar = std::make_shared<SandJarModel>(Categories, Details, "|||||Pattern1||");
    Load(LoadCommunityJar::SceneName);
    Frame();
    ASSERT_TRUE(held->Finish(SandJarDisplayManager::CommunityJarTextKey, CommunityText(GetParam().jars)));
    Frame();
    auto& view = View();
    EXPECT_EQ(view.PatternObject() != nullptr, GetParam().patternDrawn);
    EXPECT_FALSE(view.PreviousButton->Interactable());
    EXPECT_EQ(view.NextButton->Interactable(), GetParam().nextEnabled);
    // Three presses are more than these lists have steps. Tap ignores the disabled state, so the
    // extra ones check that the view itself does not move past its last jar.
    for (int i = 0; i < 3; ++i)
        Tap(&view.NextButton->GetGameObject());
    EXPECT_FALSE(view.NextButton->Interactable());
    // Previous is enabled only if there was a jar to move on from. With none or one the view never
    // left its start.
    EXPECT_EQ(view.PreviousButton->Interactable(), GetParam().jars > 1);
}

INSTANTIATE_TEST_SUITE_P(Counts, FewCommunityJars,
                         ::testing::Values(FewJarsRow{"None", 0, false, false},
                                           FewJarsRow{"One", 1, false, true},
                                           FewJarsRow{"Two", 2, true, true}),
                         [](const ::testing::TestParamInfo<FewJarsRow>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
