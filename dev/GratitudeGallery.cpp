#include "dev/GratitudeGallery.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Kindness/ActivityWidgets.h"
#include "game/Kindness/GratitudeDisplayManager.h"
#include "game/PlayerState/IProvider.h"
#include "game/UI/SceneCanvases.h"
#include "platform/Assets/Loader.h"
#include "platform/Core/Clock.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Text.h"

namespace Orvane::Tessary::Dev {

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using KindnessActivities::Gratitude::IGratitudeCloseUp;

constexpr Platform::Core::Color Ink{0.2f, 0.22f, 0.28f, 1};

void Build(Scene& scene) {
    scene.CreateGameObject("SceneContext").AddComponent<SceneContext>();
    UI::SceneCanvases canvases = UI::AddSceneCanvases(scene);
    GameObject& canvas = canvases.sceneRoot->GetGameObject();
    GameObject& background = canvas.CreateChild("GratitudeGalleryBackground");
    background.AddComponent<RectTransform>().Stretch();
    background.AddComponent<Image>().SetColor({0.84f, 0.9f, 0.84f, 1});
    GameObject& statusObject = canvas.CreateChild("GratitudeGalleryStatus");
    KindnessActivities::PlaceChild(statusObject, {0.5f, 0}, {0, 640}, {960, 120});
    Text& status = KindnessActivities::AddCentredText(statusObject, 48, Ink);

    scene.CreateGameObject("Gratitude").AddComponent<GratitudeDisplayManager>();
    auto& standIn = scene.CreateGameObject("CloseUpStandIn").AddComponent<GratitudeCloseUpStandIn>();
    standIn.canvas = &canvas;
    standIn.status = &status;
}

} // namespace

void GratitudeCloseUpStandIn::Awake() {
    IGratitudeCloseUp::Finder() = [self = Ref<GratitudeCloseUpStandIn>(this)]() -> IGratitudeCloseUp* {
        return self.Get();
    };
}

void GratitudeCloseUpStandIn::OnDestroy() {
    IGratitudeCloseUp::Finder() = nullptr;
}

// The chooser's gratitude card: the explanation in a new bottom panel, which opens the input.
void GratitudeCloseUpStandIn::Start() {
    if (auto* manager = GratitudeDisplayManager::instance.Get())
        manager->OpenGratitudeExplanationUI(MakeBottomPanel());
}

GameObject& GratitudeCloseUpStandIn::MakeBottomPanel() {
    CloseBottomPanel();
    GameObject& panel = canvas->CreateChild("CloseUpBottomPanel");
    KindnessActivities::PlaceChild(panel, {0.5f, 0}, {0, 260}, {1080, 520});
    panel.AddComponent<Image>().SetColor({0.98f, 0.96f, 0.9f, 1});
    GameObject& line = panel.CreateChild("CloseUpBottomPanelLine");
    KindnessActivities::PlaceChild(line, {0.5f, 1}, {0, -80}, {980, 120});
    KindnessActivities::AddCentredText(line, 50, Ink).SetBold(true);
    bottomPanel_ = &panel;
    return panel;
}

void GratitudeCloseUpStandIn::CloseBottomPanel() {
    if (auto* panel = bottomPanel_.Get())
        panel->Destroy();
    bottomPanel_ = nullptr;
}

void GratitudeCloseUpStandIn::Say(const char* text) {
    if (auto* t = status.Get())
        t->SetText(text);
}

void GratitudeCloseUpStandIn::OpenGratitudeInputUI() {
    if (auto* manager = GratitudeDisplayManager::instance.Get())
        manager->OpenGratitudeTopUI(*canvas);
    CloseBottomPanel();
    Say("");
}

void GratitudeCloseUpStandIn::OpenGratitudeCommunityMessageUI() {
    if (auto* manager = GratitudeDisplayManager::instance.Get()) {
        manager->OpenGratitudeCommunityMessageUI(*canvas);
        if (!manager->CommunityTutorialDue())
            CloseBottomPanel();
    }
}

void GratitudeCloseUpStandIn::OpenGratitudeBottomTutorialUI() {
    if (auto* manager = GratitudeDisplayManager::instance.Get(); manager && manager->CommunityTutorialDue())
        manager->OpenGratitudeCommunityTutorialUI(MakeBottomPanel(), *canvas);
}

// The answer is not kept: it only moves the activity on.
void GratitudeCloseUpStandIn::FinishEnteringGratitudeMessage(const std::string&) {
    if (bottomPanel_)
        return;
    if (auto* manager = GratitudeDisplayManager::instance.Get())
        manager->OpenGratitudeFinishWateringUI(MakeBottomPanel());
}

void GratitudeCloseUpStandIn::EnrichWater() {
    Say("The water sparkles");
}

void GratitudeCloseUpStandIn::FinishWithGratitude() {
    if (auto* manager = GratitudeDisplayManager::instance.Get()) {
        manager->SaveGratitudeMessage();
        manager->DestroyAllGratitudeUI();
    }
}

void GratitudeCloseUpStandIn::StartEnrichWatering() {
    CloseBottomPanel();
    Say("Pouring enriched water");
}

void GratitudeCloseUpStandIn::ShowBackToKindnessActivityButton() {}

void RegisterGratitudeGallery(SceneManager& scenes) {
    scenes.Register(GratitudeGallerySceneName, &Build);
}

} // namespace Orvane::Tessary::Dev
