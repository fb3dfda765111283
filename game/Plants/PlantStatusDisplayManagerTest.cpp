/*
 * Checks the status and name labels on a small scene that SetUp builds before each test. The scene
 * gives the component a status image only, so the name test adds its own image. PlantStatusSprite
 * is left unset, which makes DisplayStatus return before any icon load: these tests cover the text
 * alone.
 */
#include "game/Plants/PlantStatusDisplayManager.h"

#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/SceneTestSupport.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Text.h"

#include <gtest/gtest.h>

namespace {

class PlantStatusText : public Platform::Engine::Testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        LoadScene(
            [this](Platform::Engine::Scene& scene) {
                scene.CreateGameObject("Context").AddComponent<Platform::Engine::SceneContext>();
                auto& root = scene.CreateGameObject("Status");
                status = &root.AddComponent<PlantStatusDisplayManager>();
                auto& image = root.CreateChild("StatusImage");
                status->PlantStatusTextImage = &image.AddComponent<Platform::Engine::UI::Image>();
                // The label sits on a child of the image, where the lookup through
                // GetComponentInChildren reaches it.
                text = &image.CreateChild("Label").AddComponent<Platform::Engine::UI::Text>();
            },
            1.0 / 60);
    }
    PlantStatusDisplayManager* status = nullptr;
    Platform::Engine::UI::Text* text = nullptr;
};

TEST_F(PlantStatusText, ShowsContentOrThirstyAndKeepsItWhileWatering) {
    status->DisplayStatus(PlantStatus::Thirsty);
    EXPECT_EQ(text->GetText(), "Thirsty");
    // Watering matches neither text branch, so the earlier Thirsty has to be there first for this
    // check to mean anything.
    status->DisplayStatus(PlantStatus::Watering);
    EXPECT_EQ(text->GetText(), "Thirsty");
    status->DisplayStatus(PlantStatus::Content);
    EXPECT_EQ(text->GetText(), "Content");
}

TEST_F(PlantStatusText, ATypedNameShowsAsWrittenNotAsMarkup) {
    auto& image = status->GetGameObject().CreateChild("NameImage");
    status->PlantNameTextImage = &image.AddComponent<Platform::Engine::UI::Image>();
    auto& name = image.CreateChild("Label").AddComponent<Platform::Engine::UI::Text>();
    status->DisplayName("<b>Cleo</b>");
    EXPECT_EQ(name.GetText(), "<b>Cleo</b>");
    EXPECT_FALSE(name.RichText()) << "the name's tags would style it instead of showing";
}

TEST_F(PlantStatusText, MissingPartsAreSkipped) {
    // The name image was never assigned in SetUp, so after this reset both calls below meet an
    // empty reference.
    status->PlantStatusTextImage.Reset();
    EXPECT_NO_THROW(status->DisplayStatus(PlantStatus::Thirsty));
    EXPECT_NO_THROW(status->DisplayName("Pip"));
}

} // namespace
