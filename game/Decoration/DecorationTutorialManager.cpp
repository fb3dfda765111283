#include "game/Decoration/DecorationTutorialManager.h"

#include "game/Decoration/CameraZoomManager.h"
#include "game/Decoration/DecorationDisplayManager.h"
#include "game/Decoration/DecorationUIManager.h"
#include "game/Decoration/LoadDecorationMenuItems.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Dialogue/NPCDialogueManager.h"
#include "game/Hub/GameManager.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/BackButton/BackButtonManager.h"
#include "game/Util/MetricsLog.h"
#include "platform/Async/Scheduler.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/StateDrivenCamera.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Screen.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/VirtualCamera.h"

using Platform::Engine::GameObject;
namespace EngineUI = Platform::Engine::UI;

void DecorationTutorialManager::InjectDependencies(
    std::shared_ptr<Platform::DI::Container> container,
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory) {
    gameManager_ = container ? container->TryResolve<GameManager>() : nullptr;
    factory_ = std::move(factory);
}

void DecorationTutorialManager::InstallBindings(Platform::DI::Container& container) {
    container.Bind<IDecorationTutorial>().FromInstance(
        std::static_pointer_cast<IDecorationTutorial>(Platform::Engine::NonOwning(*this)));
}

bool DecorationTutorialManager::TutorialRequested() const {
    return gameManager_ && gameManager_->GameStateData &&
           gameManager_->GameStateData->OtherTutorialElementState.DisplayDecorationRoomTutorial;
}

CameraZoomManager* DecorationTutorialManager::Zoom() const {
    return GetComponent<CameraZoomManager>();
}

void DecorationTutorialManager::SetBackButton(bool on) {
    if (auto* back = Orvane::Tessary::BackButtonManager::Instance())
        back->SetIsActive(on);
}

void DecorationTutorialManager::Start() {
    if (!TutorialRequested())
        return;
    running_ = true;
    SetBackButton(false);
    if (GameObject* panel = ButtonPanel.Get())
        panel->SetActive(false);
    if (GameObject* top = TopZoomButton.Get())
        top->SetActive(false);
    OpenAfterDelay().Forget();
}

Platform::Async::Task<void> DecorationTutorialManager::OpenAfterDelay() {
    Ref<DecorationTutorialManager> self(this);
    co_await Platform::Async::Delay(StartDelaySeconds, false, DestroyToken());
    if (self)
        self->DisplayTutorialDialogue();
}

GameObject* DecorationTutorialManager::MakePanel(const Platform::Engine::Template& t,
                                                 const NPCDialogueSO& data, bool active) {
    if (!t.IsValid() || !OverlayCanvas)
        return nullptr;
    GameObject& made = factory_ ? factory_->Instantiate(t, OverlayCanvas->GetTransform())
                                : App().Instantiate(t, &OverlayCanvas->GetTransform());
    if (auto* dialogue = made.GetComponentInChildren<NPCDialogueManager>(true))
        dialogue->SetDialogueData(data);
    made.SetActive(active);
    return &made;
}

void DecorationTutorialManager::Speak(GameObject* panel, int first, int end, std::function<void()> done) {
    auto* dialogue = panel ? panel->GetComponentInChildren<NPCDialogueManager>(true) : nullptr;
    if (!dialogue) {
        if (done)
            done();
        return;
    }
    dialogue->DisplayDialogueStep(first, end, std::move(done), false, false, std::nullopt);
}

void DecorationTutorialManager::DestroyPanels() {
    for (Ref<GameObject>* panel : {&quilliam_, &vuzu_, &finalQuilliam_, &finalVuzu_}) {
        if (GameObject* o = panel->Get())
            o->Destroy();
        panel->Reset();
    }
}

void DecorationTutorialManager::DisplayTutorialDialogue() {
    DestroyPanels();
    quilliam_ = MakePanel(QuilliamTutorialDialogue, QuilliamTutorialData, true);
    vuzu_ = MakePanel(VuzuTutorialDialogue, VuzuTutorialData, false);
    DisplayTutorialStep(0, quilliam_.Get(), vuzu_.Get());
}

void DecorationTutorialManager::DisplayTutorialStep(int step, GameObject* quilliamDialogue,
                                                    GameObject* vuzuDialogue) {
    struct GuidedStep {
        bool vuzu;  // who speaks
        bool shown; // the speaker shown and the other panel hidden
        int first, end;
    };
    static constexpr GuidedStep steps[] = {{false, false, 0, 1}, {true, true, 8, 9},   {false, true, 1, 2},
                                           {true, true, 9, 11},  {false, false, 2, 3}, {true, true, 11, 12},
                                           {false, true, 3, 4}};
    if (step < 0 || step >= static_cast<int>(std::size(steps)))
        return;
    const GuidedStep& s = steps[step];
    GameObject* speaker = s.vuzu ? vuzuDialogue : quilliamDialogue;
    GameObject* other = s.vuzu ? quilliamDialogue : vuzuDialogue;
    if (s.shown) {
        if (speaker)
            speaker->SetActive(true);
        if (other)
            other->SetActive(false);
    }
    Ref<DecorationTutorialManager> self(this);
    Ref<GameObject> q(quilliamDialogue), v(vuzuDialogue);
    Speak(speaker, s.first, s.end, [self, step, q, v] {
        if (!self)
            return;
        switch (step) {
        case 3:
            self->TutorialZoomInAndShowDecoButton();
            break;
        case 6:
            self->TutorialDisplayDepthControlInfo();
            break;
        default:
            self->DisplayTutorialStep(step + 1, q.Get(), v.Get());
            break;
        }
    });
}

void DecorationTutorialManager::TutorialZoomInAndShowDecoButton() {
    DestroyPanels();
    CameraZoomManager* zoom = Zoom();
    if (zoom)
        zoom->ZoomInSubScene(TutorialSubScene);
    if (GameObject* panel = ButtonPanel.Get())
        panel->SetActive(true);
    if (!TutorialHandTemplate.IsValid())
        return;
    DestroyHandObject();
    GameObject& hand = SceneElements ? App().Instantiate(TutorialHandTemplate, &SceneElements->GetTransform())
                                     : App().Instantiate(TutorialHandTemplate);
    TutorialHandObject = &hand;
    auto& t = hand.GetTransform();
    t.SetLocalScale({HandScale, HandScale, HandScale});
    t.SetLocalEulerAngles({0, 0, HandRotation});
    // The button's top-left corner in the room, as the view zoomed into will show it.
    float y = 0;
    auto* rect = DecorationButton ? DecorationButton->GetComponent<EngineUI::RectTransform>() : nullptr;
    if (rect) {
        const auto corner = rect->GetWorldCorners()[1];
        const auto* live = zoom && zoom->GroupCamera() ? zoom->GroupCamera()->LiveChild() : nullptr;
        const float height = EngineUI::Screen::Of(App()).Height();
        if (live && height > 0)
            y = live->GetTransform().Position().y + (corner.y / height - 0.5f) * 2 * live->orthographicSize;
        else if (auto* camera = Platform::Engine::Camera::Main())
            y = camera->ScreenToWorldPoint({corner.x, corner.y, 0}).y;
    }
    t.SetLocalPosition({HandX, y + HandAboveButton, 0});
}

void DecorationTutorialManager::DestroyHandObject() {
    if (GameObject* hand = TutorialHandObject.Get())
        hand->Destroy();
    TutorialHandObject.Reset();
}

void DecorationTutorialManager::DisplayPostDecorationTutorial() {
    if (!running_ || postDecorationShown_)
        return;
    postDecorationShown_ = true;
    DestroyPanels();
    quilliam_ = MakePanel(QuilliamTutorialDialogue, QuilliamTutorialData, true);
    vuzu_ = MakePanel(VuzuTutorialDialogue, VuzuTutorialData, false);
    DisplayTutorialStep(4, quilliam_.Get(), vuzu_.Get());
}

void DecorationTutorialManager::TutorialDisplayDepthControlInfo() {
    DestroyPanels();
    if (!DecorationDepthTutorialTemplate.IsValid() || !OverlayCanvas) {
        StartTutorialFreeDecoration();
        return;
    }
    GameObject& popup =
        factory_ ? factory_->Instantiate(DecorationDepthTutorialTemplate, OverlayCanvas->GetTransform())
                 : App().Instantiate(DecorationDepthTutorialTemplate, &OverlayCanvas->GetTransform());
    depthPopup_ = &popup;
    auto& t = popup.GetTransform();
    if (AnimationHelper* helper = AnimationHelper::instance.Get(); helper && t.ChildCount() > 1)
        helper->ObjectScaleAndGreyBackgroundFadeIn(t.GetChild(1).GetGameObject(),
                                                   t.GetChild(0).GetGameObject());
    auto* button = popup.GetComponentInChildren<EngineUI::Button>(true);
    if (!button)
        return;
    Ref<DecorationTutorialManager> self(this);
    Ref<GameObject> popupRef(&popup);
    auto pressed = std::make_shared<bool>(false);
    button->OnClick
        .Add([self, popupRef, pressed] {
            if (*pressed)
                return;
            *pressed = true;
            if (self)
                self->StartTutorialFreeDecoration();
            if (popupRef)
                popupRef->Destroy();
        })
        .Detach();
}

void DecorationTutorialManager::StartTutorialFreeDecoration() {
    if (DecorationUIManager* screen = DecorationUIManager::instance.Get()) {
        screen->PrepareForDecorationMode();
        screen->MoveItemPanelUp();
    }
    if (GameObject* close = CloseButton.Get())
        close->SetActive(true);
}

void DecorationTutorialManager::DisplayFinalTutorialDialogue() {
    if (!running_ || finalShown_)
        return;
    finalShown_ = true;
    if (CameraZoomManager* zoom = Zoom())
        zoom->ZoomInOrOut(CameraZoomManager::ZoomButtonState::ZoomOut);
    if (DecorationUIManager* screen = DecorationUIManager::instance.Get())
        screen->HideTopZoomButton();
    else if (GameObject* top = TopZoomButton.Get())
        top->SetActive(false);
    DestroyPanels();
    quilliam_ = MakePanel(QuilliamTutorialDialogue, QuilliamTutorialData, true);
    finalQuilliam_ = MakePanel(FinalQuilliamTutorialDialogue, QuilliamTutorialData, false);
    vuzu_ = MakePanel(VuzuTutorialDialogue, VuzuTutorialData, false);
    finalVuzu_ = MakePanel(FinalVuzuTutorialDialogue, VuzuTutorialData, false);
    DisplayFinalTutorialStep(0, quilliam_.Get(), finalQuilliam_.Get(), vuzu_.Get(), finalVuzu_.Get());
}

void DecorationTutorialManager::DisplayFinalTutorialStep(int step, GameObject* quilliam,
                                                         GameObject* finalQuilliam, GameObject* vuzu,
                                                         GameObject* finalVuzu) {
    struct ClosingStep {
        int speaker;  // 0 Quilliam, 1 final Quilliam, 2 Vuzu, 3 final Vuzu
        int previous; // the panel switched off (-1: none)
        int first, end;
    };
    static constexpr ClosingStep steps[] = {
        {0, -1, 4, 5}, {1, 0, 5, 6}, {2, 1, 12, 13}, {3, 2, 13, 14}, {0, 3, 6, 8}};
    if (step == static_cast<int>(std::size(steps))) {
        // The end of the tour.
        SetBackButton(true);
        DestroyPanels();
        ResetDecoStatusAfterTutorial();
        return;
    }
    if (step < 0 || step > static_cast<int>(std::size(steps)))
        return;
    GameObject* panels[] = {quilliam, finalQuilliam, vuzu, finalVuzu};
    const ClosingStep& s = steps[step];
    if (s.previous >= 0 && panels[s.previous])
        panels[s.previous]->SetActive(false);
    if (panels[s.speaker])
        panels[s.speaker]->SetActive(true);
    Ref<DecorationTutorialManager> self(this);
    Ref<GameObject> q(quilliam), fq(finalQuilliam), v(vuzu), fv(finalVuzu);
    Speak(panels[s.speaker], s.first, s.end, [self, step, q, fq, v, fv] {
        if (self)
            self->DisplayFinalTutorialStep(step + 1, q.Get(), fq.Get(), v.Get(), fv.Get());
    });
}

void DecorationTutorialManager::ResetDecoStatusAfterTutorial() {
    if (gameManager_ && gameManager_->GameStateData) {
        GameStateNew& state = *gameManager_->GameStateData;
        state.SetGameStateValue("DisplayDecorationRoomTutorial", false, true);
        state.SetGameStateValue("DogTreatUnlocked", true);
    }
    if (GameObject* panel = ButtonPanel.Get())
        panel->SetActive(true);
    if (GameObject* top = TopZoomButton.Get())
        top->SetActive(true);
    if (LoadDecorationMenuItems* menu = LoadDecorationMenuItems::instance.Get())
        menu->SetTabButtonToState(true);
    MetricsLog::Event("OnDemandTutorialTriggered",
                      {{"TutorialName", std::string("DecorationRoomTutorialDone")}});
    running_ = false;
    finished_ = true;
}
