#include "dev/TutorialPiecesGallery.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/GameManager.h"
#include "game/Kindness/ActivityWidgets.h"
#include "game/Plants/PlantCard.h"
#include "game/Plants/PlantCardRepository.h"
#include "game/Tutorial/TutorialNamingUIManager.h"
#include "game/Tutorial/TutorialPanelTemplates.h"
#include "game/Tutorial/TutorialPieces.h"
#include "game/UI/SceneCanvases.h"
#include "game/Util/Log.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Text.h"

#include <string>

namespace Orvane::Tessary::Dev {

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using KindnessActivities::MakeActivityButton;
using Platform::Core::Color;

const Color Ink{0.2f, 0.22f, 0.28f, 1};
const Color Leaf{0.36f, 0.62f, 0.45f, 1};

std::shared_ptr<DependencyInjection::SceneObjectFactory> Factory(Application& app) {
    return app.ProjectContainer()->Resolve<DependencyInjection::SceneObjectFactory>();
}

void Build(Scene& scene) {
    scene.CreateGameObject("SceneContext").AddComponent<SceneContext>();
    UI::SceneCanvases canvases = UI::AddSceneCanvases(scene);
    GameObject& canvas = canvases.sceneRoot->GetGameObject();
    GameObject& background = canvas.CreateChild("TutorialGalleryBackground");
    background.AddComponent<RectTransform>().Stretch();
    background.AddComponent<Image>().SetColor({0.9f, 0.86f, 0.78f, 1});
    GameObject& statusObject = canvas.CreateChild("TutorialGalleryStatus");
    KindnessActivities::PlaceChild(statusObject, {0.5f, 1}, {0, -140}, {960, 120});
    Text& status = KindnessActivities::AddCentredText(statusObject, 48, Ink);
    status.SetText("Tutorial pieces");

    auto& gallery = scene.CreateGameObject("TutorialPiecesGallery").AddComponent<TutorialPiecesGallery>();
    gallery.canvas = &canvas;
    gallery.status = &status;
    Ref<TutorialPiecesGallery> self(&gallery);
    struct Entry {
        const char* name;
        const char* label;
        std::function<void(TutorialPiecesGallery&)> open;
    };
    const Entry entries[] = {
        {"NewCardButton", "New card", [](TutorialPiecesGallery& g) { g.ShowNewCard(); }},
        {"RewardButton", "Reward", [](TutorialPiecesGallery& g) { g.ShowReward(); }},
        {"NamingButton", "Naming", [](TutorialPiecesGallery& g) { g.ShowNaming(); }},
        {"PegsButton", "Pegs", [](TutorialPiecesGallery& g) { g.ShowPanel(0); }},
        {"PolaroidButton", "Polaroid", [](TutorialPiecesGallery& g) { g.ShowPanel(1); }},
        {"MessageButton", "Message", [](TutorialPiecesGallery& g) { g.ShowPanel(2); }},
        {"AccountButton", "Account", [](TutorialPiecesGallery& g) { g.ShowPanel(3); }},
    };
    float y = -320;
    for (const Entry& entry : entries) {
        auto open = entry.open;
        auto made = MakeActivityButton(canvas, entry.name, {0.5f, 1}, {0, y}, {520, 130}, Leaf,
                                       SceneResponse{[self, open] {
                                           if (self)
                                               open(*self);
                                       }});
        made.label.SetText(entry.label);
        y -= 170;
    }
}

} // namespace

void TutorialPiecesGallery::Advanced() {
    ++advances_;
    if (auto* text = status.Get())
        text->SetText("Moved on: " + std::to_string(advances_));
}

void TutorialPiecesGallery::ShowNewCard() {
    GameManager* manager = GameManager::instance.Get();
    auto* repository =
        manager ? dynamic_cast<PlantCardRepository*>(manager->plantCardRepository.get()) : nullptr;
    std::shared_ptr<PlantCard> card = repository ? repository->FindCardByID(0) : nullptr;
    if (!card || !canvas) {
        Log::Error("The tutorial gallery finds no Monstera card");
        return;
    }
    auto* unlock = GetGameObject().GetComponent<TutorialUnlockNewPlantCard>();
    if (!unlock) {
        unlock = &GetGameObject().AddComponent<TutorialUnlockNewPlantCard>();
        unlock->advance = [self = Ref<TutorialPiecesGallery>(this)] {
            if (self)
                self->Advanced();
        };
    }
    unlock->ShowNewCardImage(card, canvas->GetTransform());
}

void TutorialPiecesGallery::ShowReward() {
    if (!canvas)
        return;
    GameObject& dialogue =
        Factory(App())->Instantiate(TutorialRewardDialogueTemplate(), canvas->GetTransform());
    if (auto* reward = dialogue.GetComponent<TutorialDisplayReward>()) {
        reward->advance = [self = Ref<TutorialPiecesGallery>(this)] {
            if (self)
                self->Advanced();
        };
        reward->Show();
    }
}

void TutorialPiecesGallery::ShowNaming() {
    if (!canvas)
        return;
    GameObject& screen = Factory(App())->Instantiate(TutorialNamingScreenTemplate(), canvas->GetTransform());
    if (auto* naming = screen.GetComponent<TutorialNamingUIManager>()) {
        naming->tutorialRunning = [] { return true; };
        naming->advance = [self = Ref<TutorialPiecesGallery>(this)] {
            if (self)
                self->Advanced();
        };
    }
}

void TutorialPiecesGallery::ShowPanel(int which) {
    if (!canvas)
        return;
    const Template panels[] = {Tutorial::TutorialRoomPegsTemplate(), Tutorial::TutorialPolaroidTemplate(),
                               Tutorial::TutorialMessageBottomPanelTemplate(),
                               Tutorial::AccountTutorialBottomPanelTemplate()};
    if (which >= 0 && which < 4)
        Factory(App())->Instantiate(panels[which], canvas->GetTransform());
}

void RegisterTutorialPiecesGallery(SceneManager& scenes) {
    scenes.Register(TutorialPiecesGallerySceneName, &Build);
}

} // namespace Orvane::Tessary::Dev
