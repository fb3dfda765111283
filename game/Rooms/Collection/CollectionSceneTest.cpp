/*
 * Checks how long subject lines are cut and what the character panel lists for an unlocked
 * character. The fixture registers the real scene, reads the character data from the asset
 * catalogue and opens the panel through the same method the screen's button uses. Its own
 * character collection replaces the game manager's, so a test decides what is unlocked by changing
 * that collection before it opens the panel. Expectations are then read from the object tree by
 * name and child position, which ties these tests to the names and child order the scene builder
 * gives.
 */
#include "game/Rooms/Collection/CollectionScene.h"

#include "game/Item/ItemReaders.h"
#include "game/Item/NPCCollection.h"
#include "game/Letters/LetterTemplates.h"
#include "game/Letters/NPCLetterDisplayManager.h"
#include "game/SaveSystem/Classic/ClassicTestSupport.h"
#include "game/UI/UiSceneTestSupport.h"
#include "platform/Assets/Loader.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Text.h"

namespace {

using namespace Orvane::Tessary;
namespace Engine = Platform::Engine;

class CharacterPanel : public UI::Testing::UiSceneTest {
protected:
    // The base SetUp comes first because app_ is used right after it. The readers are registered
    // on the loader before it is asked for the character data. The loader itself is local and ends
    // with this method; only the collection built from its data stays.
    void SetUp() override {
        UiSceneTest::SetUp();
        Letters::RegisterLetterTemplates(*app_);
        Rooms::RegisterCollectionScene(*app_);
        Platform::Assets::Loader loader(
            Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder()));
        Item::RegisterReaders(loader);
        characters_ =
            std::make_shared<NPCCollection>(loader.ReadDataNow<NPCCollectionSO>("Data/Items/Characters"));
        characters_->Load();
    }
    // The collection screen with the character panel open over `characters_`.
    NPCCollectionDisplayManager* Open() {
        Load(CollectionUIManager::SceneName);
        Frame();
        auto* background = Find("Background");
        auto* manager = Find("CollectionUIManager");
        if (!background || !manager)
            return nullptr;
        // Null is returned when the screen or the panel isn't there, so callers assert on the
        // result before going on. The collection is set between opening the panel and the next
        // frame, as the panel turns to the game manager's characters when none is set.
        manager->GetComponent<CollectionUIManager>()->NPCPanelPressed();
        auto* panel = background->GetComponentInChildren<NPCCollectionDisplayManager>();
        if (panel)
            panel->Characters = characters_;
        Frame();
        return panel;
    }
    // Searches depth first, a parent before its children, so with duplicate names the first in
    // sibling order wins.
    static Engine::GameObject* FindIn(Engine::Transform& t, const std::string& name) {
        if (t.GetGameObject().Name() == name)
            return &t.GetGameObject();
        for (size_t i = 0; i < t.ChildCount(); ++i)
            if (auto* found = FindIn(t.GetChild(i), name))
                return found;
        return nullptr;
    }
    Engine::GameObject* Find(const std::string& name) const {
        for (auto* scene : app_->Scenes().LoadedScenes())
            for (auto* root : scene->RootObjects())
                if (auto* found = FindIn(root->GetTransform(), name))
                    return found;
        return nullptr;
    }
    // Reads entries by number from StoryEntry0 and stops at the first number not found, so a gap
    // in the numbering would shorten the result. Child 3 of an entry has to be its subject text.
    std::vector<std::string> Subjects() const {
        std::vector<std::string> subjects;
        for (int i = 0; auto* entry = Find("StoryEntry" + std::to_string(i)); ++i)
            subjects.push_back(entry->GetTransform()
                                   .GetChild(3)
                                   .GetGameObject()
                                   .GetComponent<Engine::UI::Text>()
                                   ->GetText());
        return subjects;
    }

    // As a member it exists before SetUp runs, and it is destroyed after characters_.
    SaveSystem::Classic::Testing::ScopedDataFolder folder_;
    std::shared_ptr<NPCCollection> characters_;
};

} // namespace

// The two subjects sit on either side of the limit: 24 characters pass unchanged, while 25 lose
// their last letter and gain three dots.
TEST(SubjectLine, From25CodePointsTheSubjectIsCut) {
    EXPECT_EQ(NPCCollectionDisplayManager::ShownSubject("See you at the allotment"),
              "See you at the allotment");
    EXPECT_EQ(NPCCollectionDisplayManager::ShownSubject("Hello from the windowsill"),
              "Hello from the windowsil...");
    // Code points, not bytes: 24 accented letters stay whole.
    const std::string wide = [] {
        // Each of these letters takes two bytes in UTF-8, 48 in all, so a limit counted in bytes
        // would cut this subject.
        std::string s;
        for (int i = 0; i < 24; ++i)
            s += "é";
        return s;
    }();
    EXPECT_EQ(NPCCollectionDisplayManager::ShownSubject(wide), wide);
}

TEST_F(CharacterPanel, ListsStoriesThenProgressionLettersAndSkipsAMissingOne) {
    characters_->UnlockItemByID(1);
    auto quilliam = characters_->GetNpc(1);
    quilliam->UnlockNextItem();
    quilliam->AddLetter(60);
    quilliam->AddLetter(99); // no such letter
    auto* panel = Open();
    ASSERT_NE(panel, nullptr);
    // Character 0's tab is the ready-made one; only Quilliam's is made.
    EXPECT_NE(Find("NPCTab0"), nullptr);
    EXPECT_NE(Find("NPCTab1"), nullptr);
    EXPECT_EQ(panel->TabRow->GetTransform().ChildCount(), 2u);
    EXPECT_EQ(panel->StoryEntryCount(), 0u) << "Marigold has no letter yet";

    // Recording covers just the switch to character 1, so the message about letter 99 has to be
    // logged during that call and not in a later frame.
    Platform::Core::Console::StartRecording();
    panel->DisplayNPCContentForId(true, 1);
    auto lines = Platform::Core::Console::StopRecording();
    Frame();
    // The first subject has 23 characters and stays whole. The second has 25 and is cut after 24.
    // Letter 99 leaves no entry and no gap in the numbers.
    EXPECT_EQ(Subjects(),
              (std::vector<std::string>{"A poem for a Dragontail", "A letter for a new frien..."}));
    bool logged = false;
    for (const auto& line : lines)
        logged = logged || line.text.find("Couldn't show letter in collection") != std::string::npos;
    EXPECT_TRUE(logged);
    // The progression letter asks a question: its entry shows the mark.
    EXPECT_TRUE(Find("StoryEntry1")->GetTransform().GetChild(4).GetGameObject().ActiveSelf());
    EXPECT_FALSE(Find("StoryEntry0")->GetTransform().GetChild(4).GetGameObject().ActiveSelf());

    // A letter opened from the list has no close callback: closing it sends nothing flying.
    panel->DisplayNPCStoryPanel(quilliam, std::make_shared<::Item>(quilliam->Data().GetLetter(60)));
    Frame();
    auto* letter = panel->UICanvas->GetComponentInChildren<NPCLetterDisplayManager>();
    ASSERT_NE(letter, nullptr);
    // The opened letter shows the full subject; the cut applies to the list alone.
    EXPECT_EQ(letter->SubjectLineText->GetText(), "A letter for a new friend");
}
