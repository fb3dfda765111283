/*
 * Runs the letter delivery in a composed test room, from the prop's tap to the stored reply. The
 * fixture builds a character collection with one unseen letter, installs a recording dialogue
 * manager and a fake progression, and wires the scene through AddLetterDelivery, so its tests
 * start from a waiting letter. They then call the delivery's and the panels' steps directly, and
 * Advance lets animations run before the prop, the panels or the saved file are checked. One plain
 * test covers the cutting of long replies.
 */
#include "game/Letters/LetterDelivery.h"
#include "game/Letters/IProgressionLetters.h"
#include "game/Letters/LetterTemplates.h"
#include "game/Letters/LoadStoryResponse.h"
#include "game/Letters/NPCLetterDisplayManager.h"
#include "game/Letters/ReceiveLetterUIManager.h"

#include "game/Dialogue/RecordingDialogueManager.h"
#include "game/Item/ItemReaders.h"
#include "game/Item/NPCCollection.h"
#include "game/SaveSystem/Classic/ClassicTestSupport.h"
#include "game/UI/UiSceneTestSupport.h"
#include "platform/Assets/Loader.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Media/Skeleton.h"

#include <nlohmann/json.hpp>

namespace {

using namespace Orvane::Tessary;
namespace Engine = Platform::Engine;

// A progression that has a letter pending until it is shown (or dropped unshown, as one it cannot find).
class PendingProgressionLetter final : public Letters::IProgressionLetters {
public:
    int ActiveLetter() const override { return active; }
    Platform::Event<>& RewardedLetter() override { return rewarded; }
    // Clearing the id here matters: the prop's exit handler leads to ActiveLetter again, and an id
    // left at 60 would bring the prop back for the same letter.
    void ShowLetter(ReceiveLetterUIManager&) override {
        ++shown;
        active = -1;
    }
    int active = -1;
    int shown = 0;
    Platform::Event<> rewarded;
};

// Binds the test's own dialogue manager and progression as shared instances, so a test can change
// or read the same objects that the scene was injected with.
class LetterDeliveryServices final : public Platform::DI::Installer {
public:
    LetterDeliveryServices(Engine::Application& app,
                           std::shared_ptr<Dialogue::Testing::RecordingDialogueManager> d,
                           std::shared_ptr<PendingProgressionLetter> progression)
        : app_(app), dialogue_(std::move(d)), progression_(std::move(progression)) {}
    void InstallBindings(Platform::DI::Container& c) override {
        auto loader = std::make_shared<Platform::Assets::Loader>(
            Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder()), nullptr,
            &app_.Scheduler());
        Item::RegisterReaders(*loader);
        c.Bind<Platform::Assets::Loader>().FromInstance(loader);
        c.Bind<Dialogue::IDialogueManager>().FromInstance(dialogue_);
        c.Bind<Letters::IProgressionLetters>().FromInstance(progression_);
    }

private:
    Engine::Application& app_;
    std::shared_ptr<Dialogue::Testing::RecordingDialogueManager> dialogue_;
    std::shared_ptr<PendingProgressionLetter> progression_;
};

class LetterDeliveryInTheRoom : public UI::Testing::UiSceneTest {
protected:
    // dialogue_ and progression_ get their values from their member initializers, so both exist
    // before SetUp starts.
    void ComposeProject(Engine::ProjectContext& context) override {
        context.PlainInstallers.push_back(
            std::make_shared<LetterDeliveryServices>(*app_, dialogue_, progression_));
    }
    void SetUp() override {
        UiSceneTest::SetUp();
        Letters::RegisterLetterTemplates(*app_);
        // Character 0 has an unseen letter.
        Platform::Assets::Loader loader(
            Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder()));
        Item::RegisterReaders(loader);
        collection_ =
            std::make_shared<NPCCollection>(loader.ReadDataNow<NPCCollectionSO>("Data/Items/Characters"));
        collection_->Load();
        collection_->GetNpc(0)->UnlockNextItem();
        pacing_ = std::make_shared<NPCLetterUnlockController>(collection_, nullptr);
        RegisterScene("Room", [this](Engine::Scene& scene, const UI::SceneCanvases& canvases) {
            auto& canvas = canvases.sceneRoot->GetGameObject();
            auto& icon = canvas.CreateChild("CollectionIcon").AddComponent<Engine::UI::RectTransform>();
            auto& parent = scene.CreateGameObject("LetterPropParent");
            Letters::AddLetterDelivery(parent, canvas, icon);
            presenterRef_ = parent.GetComponent<ReceiveLetterUIManager>();
            // The pacing has to be set before the delivery's Start asks for waiting letters; SetUp
            // raises neither of the events that would make UpdateState run later.
            presenterRef_->LetterUnlocks = pacing_;
            deliveryRef_ = parent.GetComponent<Letters::LetterDelivery>();
            canvas_ = &canvas;
        });
        Load("Room");
        Frame();
        // The raw pointers only spare the tests a Get; they hold as long as the room stays loaded.
        presenter_ = presenterRef_.Get();
        delivery_ = deliveryRef_.Get();
        ASSERT_TRUE(presenter_ && delivery_);
    }
    bool PropShown() const { return delivery_->Shown(); }
    // Searches below the canvas, so null means that no letter panel is there.
    NPCLetterDisplayManager* LetterPanel() const {
        return canvas_ ? canvas_->GetComponentInChildren<NPCLetterDisplayManager>() : nullptr;
    }
    // Parses the saved file instead of asking collection_, so a change that was never written
    // makes the test fail. The tests find a character's entry at its own index: 0 for GetNpc(0), 1
    // for GetNpc(1).
    nlohmann::json Stored() const {
        return nlohmann::json::parse(folder_.ReadClassic(NPCCollection::FileName));
    }

    SaveSystem::Classic::Testing::ScopedDataFolder folder_;
    std::shared_ptr<Dialogue::Testing::RecordingDialogueManager> dialogue_ =
        std::make_shared<Dialogue::Testing::RecordingDialogueManager>();
    std::shared_ptr<PendingProgressionLetter> progression_ = std::make_shared<PendingProgressionLetter>();
    std::shared_ptr<NPCCollection> collection_;
    std::shared_ptr<NPCLetterUnlockController> pacing_;
    Engine::Ref<ReceiveLetterUIManager> presenterRef_;
    Engine::Ref<Letters::LetterDelivery> deliveryRef_;
    Engine::Ref<Engine::GameObject> canvas_;
    ReceiveLetterUIManager* presenter_ = nullptr;
    Letters::LetterDelivery* delivery_ = nullptr;
};

} // namespace

// The running dialogue makes the presenter turn the handover down, so no node starts and nothing
// is marked seen. The prop begins its exit all the same; when that completes, Delivering is false
// and a story still waits, so UpdateState shows the prop again.
TEST_F(LetterDeliveryInTheRoom, ARefusedHandoverLeavesTheLetterWaitingAndThePropBack) {
    ASSERT_TRUE(PropShown());
    dialogue_->running = true;
    delivery_->ReceiveLetter();
    EXPECT_TRUE(dialogue_->started.empty());
    EXPECT_FALSE(presenter_->Delivering());
    EXPECT_TRUE(pacing_->HasStoriesToView());
    // The exit plays after the idle's loop, and the prop comes back for the letter that still waits.
    Advance(5);
    EXPECT_TRUE(PropShown());
}

// Walks through a whole delivery: tap, dialogue node, closed envelope, opened letter, close and
// flight. No dialogue really plays, so the test calls DeliverLetter itself to get from the node to
// the envelope.
TEST_F(LetterDeliveryInTheRoom, TheOpenedLetterIsSeenSavedAndItsCloseSendsTheEnvelopeFlying) {
    bool flown = false;
    auto flight = presenter_->FlightEnded.Add([&] { flown = true; });
    delivery_->ReceiveLetter();
    ASSERT_EQ(dialogue_->started, std::vector<std::string>{ReceiveLetterUIManager::DeliveryNode});
    // A second tap while Vuzu hands it over does nothing.
    delivery_->ReceiveLetter();
    EXPECT_EQ(dialogue_->started.size(), 1u);
    presenter_->DeliverLetter();
    ASSERT_NE(presenter_->EnvelopePanel(), nullptr);
    Advance(1);
    // Not opened yet: still waiting.
    EXPECT_TRUE(pacing_->HasStoriesToView());
    presenter_->OpenLetter();
    Advance(1);
    auto* letter = LetterPanel();
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(presenter_->EnvelopePanel(), nullptr);
    EXPECT_EQ(letter->SubjectLineText->GetText(), "Hello from the windowsill");
    EXPECT_NE(letter->ReplyElement(), nullptr) << "the first letter asks a question";
    // This check and the next come before CloseButtonPressed: the letter must count as seen, and
    // be saved as such, once it is opened, without waiting for the close.
    EXPECT_FALSE(pacing_->HasStoriesToView());
    EXPECT_EQ(Stored()[0]["HasUnlockedStoryToView"], false);
    letter->CloseButtonPressed();
    // Long enough for both the flight and the prop's exit. The only letter has been seen, so
    // nothing brings the prop back.
    Advance(5);
    EXPECT_TRUE(flown);
    EXPECT_FALSE(PropShown());
}

// The limit counts code points, not bytes. 174 letters pass unchanged, while 175 get the dots
// although nothing is dropped; a 176th is cut off. In UTF-8 each é takes two bytes, so 175 of them
// are 350 bytes, and a limit of 175 bytes would end inside the 88th.
TEST(LetterReplyCut, RepliesFrom175CodePointsAreCut) {
    const std::string under(174, 'a');
    EXPECT_EQ(NPCLetterDisplayManager::ShownReply(under), under);
    std::string wide;
    for (int i = 0; i < 175; ++i)
        wide += "é";
    EXPECT_EQ(NPCLetterDisplayManager::ShownReply(wide), wide + "...");
    EXPECT_EQ(NPCLetterDisplayManager::ShownReply(wide + "z"), wide + "...");
}

// Follows one reply from an empty field to the saved answer and back into the field. The letter
// panel is instantiated directly, without the presenter or a tap on the prop.
TEST_F(LetterDeliveryInTheRoom, AReplyIsSentOnlyOnceEditedAndKeptForAProgressionLetterToo) {
    // Quilliam has sent progression letter 60; its panel opens from the collection (no callback).
    collection_->UnlockItemByID(1);
    auto quilliam = collection_->GetNpc(1);
    quilliam->AddLetter(60);
    auto letterItem = std::make_shared<::Item>(quilliam->Data().GetLetter(60));
    auto& panelObject = app_->Instantiate(Letters::LetterPanelTemplate(), &canvas_->GetTransform());
    auto* letter = panelObject.GetComponent<NPCLetterDisplayManager>();
    bool closedWithCallback = false;
    letter->DisplayLetter(quilliam, letterItem, [&] { closedWithCallback = true; });
    ASSERT_NE(letter->ReplyElement(), nullptr);
    letter->DisplayResponsePanel(quilliam, letterItem);
    Advance(1);
    auto* reply = canvas_->GetComponentInChildren<LoadStoryResponse>();
    ASSERT_NE(reply, nullptr);
    // The test's installer binds no NPCCollection, so the panel is handed the one whose file is
    // read back below.
    reply->Characters = collection_;
    auto* button = reply->ReplyButton.Get();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->GetGameObject().ActiveSelf()) << "a letter not answered yet shows the button";
    EXPECT_FALSE(button->Interactable()) << "not before an edit";
    // The player starts editing (a tap on the field).
    reply->AnswerText->Selected.Invoke();
    reply->ResponseTextChanged();
    EXPECT_TRUE(button->GetGameObject().ActiveSelf());
    EXPECT_FALSE(button->Interactable()) << "empty";
    // The answer is stored as the letter's id, a bar and the text, so a bar inside the text must
    // survive: 60|Tea | and sunshine has to be split at its first bar only, or the reply shown
    // later would lose its beginning or its end.
    reply->AnswerText->SetText("Tea | and sunshine");
    EXPECT_TRUE(button->Interactable());
    reply->SendReplyButtonPressed();
    ASSERT_NE(reply->Confirmation(), nullptr);
    EXPECT_EQ(Stored()[1]["LetterResponses"], nlohmann::json::parse(R"(["60|Tea | and sunshine"])"));
    reply->ConfirmationClosed();
    Advance(2);
    // Sending a reply closes both panels, yet it does not run the callback that was given to
    // DisplayLetter.
    EXPECT_FALSE(closedWithCallback);
    EXPECT_EQ(LetterPanel(), nullptr);
    EXPECT_EQ(canvas_->GetComponentInChildren<LoadStoryResponse>(), nullptr);
    // Shown again, the letter carries the kept reply.
    auto& again = app_->Instantiate(Letters::LetterPanelTemplate(), &canvas_->GetTransform());
    again.GetComponent<NPCLetterDisplayManager>()->DisplayLetter(quilliam, letterItem, nullptr);
    auto* shown = again.GetComponent<NPCLetterDisplayManager>()
                      ->ReplyElement()
                      ->GetComponentInChildren<Engine::UI::Text>();
    EXPECT_EQ(shown->GetText(), "Tea | and sunshine");
    // With rich text off, markup typed by a player appears as plain characters and cannot change
    // how the reply looks.
    EXPECT_FALSE(shown->RichText());

    // Answering again: the kept answer is in the field, and the button waits for an edit.
    again.GetComponent<NPCLetterDisplayManager>()->DisplayResponsePanel(quilliam, letterItem);
    Advance(1);
    auto* second = canvas_->GetComponentInChildren<LoadStoryResponse>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->AnswerText->GetText(), "Tea | and sunshine");
    auto* secondButton = second->ReplyButton.Get();
    // A kept answer hides the button altogether, whereas an unanswered letter shows it disabled.
    // Changing the text brings it back, enabled.
    EXPECT_FALSE(secondButton->GetGameObject().ActiveSelf()) << "the kept answer is not sent again as it is";
    second->AnswerText->SetText("Tea and rain");
    EXPECT_TRUE(secondButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(secondButton->Interactable());
}

TEST_F(LetterDeliveryInTheRoom, ALetterWithoutAQuestionHasNoReplyElement) {
    auto marigold = collection_->GetNpc(0);
    marigold->UnlockNextItem(); // story 1 asks nothing
    auto& panelObject = app_->Instantiate(Letters::LetterPanelTemplate(), &canvas_->GetTransform());
    auto* letter = panelObject.GetComponent<NPCLetterDisplayManager>();
    // SetUp already unlocked one story, so the second unlock above is what makes item 1 available
    // here.
    letter->DisplayLetter(marigold, marigold->GetCollectionItemByID(1), nullptr);
    EXPECT_EQ(letter->ReplyElement(), nullptr);
    EXPECT_EQ(letter->LetterText->GetText().find("<b>"), std::string::npos);
}

TEST_F(LetterDeliveryInTheRoom, AProgressionLetterGoesFirstAndThePropReturnsForTheCharactersLetter) {
    // The prop is already up for the character's letter. The id is set without raising the event,
    // because ReceiveLetter asks for a progression letter at the moment of the tap.
    progression_->active = 60;
    ASSERT_TRUE(PropShown());
    delivery_->ReceiveLetter();
    EXPECT_EQ(progression_->shown, 1);
    EXPECT_TRUE(dialogue_->started.empty()) << "the character's letter waits its turn";
    // The exit plays; the character's letter brings the prop back.
    Advance(5);
    // ShowLetter has put the id back to -1, so only the story still held by the pacing can bring
    // the prop back.
    EXPECT_TRUE(PropShown());
    EXPECT_TRUE(pacing_->HasStoriesToView());
}

TEST_F(LetterDeliveryInTheRoom, AProgressionLetterAwardedWhileHiddenShowsTheProp) {
    // No character letter waits: after a delivery the prop leaves and stays away.
    pacing_->MarkLetterSeen(*collection_->GetNpc(0));
    progression_->active = 60;
    delivery_->ReceiveLetter();
    Advance(5);
    EXPECT_FALSE(PropShown());
    progression_->active = 61;
    // Setting the id alone changes nothing on screen; the delivery reacts to the event.
    progression_->rewarded.Invoke();
    EXPECT_TRUE(PropShown());
    // One the progression drops unshown: the exit still plays and the prop hides.
    delivery_->ReceiveLetter();
    Advance(5);
    EXPECT_FALSE(PropShown());
    // Once for letter 60 and once for letter 61.
    EXPECT_EQ(progression_->shown, 2);
}
