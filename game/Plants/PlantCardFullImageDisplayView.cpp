#include "game/Plants/PlantCardFullImageDisplayView.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Dialogue/INPCDialogueManager.h"
#include "game/Hub/GameManager.h"
#include "game/Plants/PlantCard.h"
#include "game/Plants/PlantCardDisplayView.h"
#include "game/RewardService/Packs/GiveRewardHelper.h"
#include "game/RewardService/Packs/RewardPackSO.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/Util/Log.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Engine/UI/UITweens.h"
#include "platform/Tween/TransformTweens.h"

#include <algorithm>

namespace Engine = Platform::Engine;
namespace EngineUI = Platform::Engine::UI;
using Platform::Tween::Ease;

// PlantCardDetailAnimationHelpher

void PlantCardDetailAnimationHelpher::Start() {
    Engine::GameObject* information = PlantInformationObject.Get();
    Engine::GameObject* parent = CardImageParentObject.Get();
    if (!information)
        return;
    if (parent && parent->GetTransform().ChildCount() > 0) {
        Engine::Transform& picture = parent->GetTransform().GetChild(0);
        picture.SetLocalEulerAngles({0, 90, 0});
        EngineUI::RotateAxisTo(App().Tweens(), picture, EngineUI::Axis::Y, 0, TurnSeconds)
            .SetEase(Ease::OutQuart);
    }
    for (auto* graphic : information->GetComponentsInChildren<EngineUI::Graphic>(true)) {
        const float alpha = graphic->Alpha();
        graphic->SetAlpha(0);
        EngineUI::FadeGraphic(App().Tweens(), *graphic, alpha, TurnSeconds)
            .SetEase(Ease::OutQuart)
            .SetDelay(InformationDelaySeconds);
    }
}

void PlantCardDetailAnimationHelpher::UnlockPanelAnimation(Engine::GameObject& panel,
                                                           std::function<void()> typingDone) {
    Engine::Transform& t = panel.GetTransform();
    if (t.ChildCount() > 0 && t.GetChild(0).ChildCount() > 0) {
        Engine::Transform& grandchild = t.GetChild(0).GetChild(0);
        Platform::Tween::ScaleTo(App().Tweens(), grandchild, grandchild.LocalScale() * 2.0f, PunchSeconds)
            .SetEase(Ease::Punch);
    }
    auto* text = panel.GetComponentInChildren<EngineUI::Text>(true);
    AnimationHelper* helper = AnimationHelper::instance.Get();
    if (text && helper)
        helper->PlayTypingTextAnimation(*text, std::move(typingDone));
    else if (typingDone)
        typingDone();
}

// PlantCardFullImageDisplayView

void PlantCardFullImageDisplayView::InjectDependencies(
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory,
    Platform::DI::Optional<Platform::Assets::Loader> loader) {
    factory_ = std::move(factory);
    loader_ = loader.Ptr();
}

void PlantCardFullImageDisplayView::OnDestroy() {
    pack_.Release();
}

void PlantCardFullImageDisplayView::ChangeCurrentStageToUnlocked(int stageIndex,
                                                                 const std::string& stageText) {
    stage_ = stageIndex;
    Engine::GameObject* panel = CurrentStage.Get();
    if (!panel) {
        StartDissolve();
        return;
    }
    panel->SetActive(true);
    if (auto* text = panel->GetComponentInChildren<EngineUI::Text>(true))
        text->SetText(stageText);
    Engine::Ref<PlantCardFullImageDisplayView> self(this);
    auto dissolve = [self] {
        if (self)
            self->StartDissolve();
    };
    if (auto* helper = panel->GetComponent<PlantCardDetailAnimationHelpher>())
        helper->UnlockPanelAnimation(*panel, dissolve);
    else
        dissolve();
}

void PlantCardFullImageDisplayView::StartDissolve() {
    auto* view = baseViewObject.Get();
    if (!view || stage_ < 0)
        return;
    if (!view->CardPicture()) {
        // A full image just copied draws its picture on its first frame; the dissolve waits for it.
        waitingForPicture_ = true;
        SetFrameCalls(Engine::FrameCall::Update);
        return;
    }
    waitingForPicture_ = false;
    const auto covers = view->Covers();
    if (static_cast<size_t>(stage_) >= covers.size()) {
        Log::Error("The full card image has no cover for stage " + std::to_string(stage_));
        return;
    }
    Engine::GameObject& cover = *covers[static_cast<size_t>(stage_)];
    auto* material = cover.GetComponent<ImageMaterial>();
    if (!material)
        material = &cover.AddComponent<ImageMaterial>();
    material->material = Platform::Render::MaterialParameters(DisappearMaterial);
    material->material.SetFloat(LevelProperty, 0);
    cover_ = &cover;
    currentDisappearAmount_ = 0;
    coverAnimating_ = true;
    SetFrameCalls(Engine::FrameCall::Update);
}

void PlantCardFullImageDisplayView::Update() {
    if (waitingForPicture_) {
        auto* view = baseViewObject.Get();
        if (view && view->CardPicture())
            StartDissolve();
        else if (!view)
            SetFrameCalls(Engine::FrameCall::None);
        return;
    }
    if (!coverAnimating_)
        return;
    Engine::GameObject* cover = cover_.Get();
    if (!cover) {
        coverAnimating_ = false;
        SetFrameCalls(Engine::FrameCall::None);
        return;
    }
    currentDisappearAmount_ =
        std::min(1.0f, currentDisappearAmount_ + App().Time().deltaTime * DisappearPerSecond);
    if (auto* material = cover->GetComponent<ImageMaterial>())
        material->material.SetFloat(LevelProperty, currentDisappearAmount_);
    if (currentDisappearAmount_ < 1)
        return;
    coverAnimating_ = false;
    SetFrameCalls(Engine::FrameCall::None);
    cover->SetActive(false);
    if (controller && controller->CurrentCard()->GetStageFromNumber(stage_).IsSpecialGift() &&
        SpecialGiftButton)
        RewardIconObject = SpecialGiftButton;
    ShowRewardIcon();
}

void PlantCardFullImageDisplayView::ShowRewardIcon() {
    EngineUI::Button* icon = RewardIconObject.Get();
    if (!icon)
        return;
    Engine::Transform& t = icon->GetGameObject().GetTransform();
    t.SetLocalScale({0, 0, 0});
    icon->GetGameObject().SetActive(true);
    icon->SetInteractable(true);
    rewardTaken_ = false;
    Platform::Tween::ScaleTo(App().Tweens(), t, 1.0f, IconGrowSeconds)
        .SetEase(Ease::InOutQuart)
        .OnComplete([this, icon = Engine::Ref<EngineUI::Button>(icon)] {
            if (!icon)
                return;
            Platform::Tween::ScaleTo(App().Tweens(), icon->GetGameObject().GetTransform(), IconPulseScale,
                                     IconPulseSeconds)
                .SetEase(Ease::InSine)
                .SetDelay(IconPulseDelaySeconds)
                .SetLoops(-1, Platform::Tween::LoopType::Yoyo);
        });
    iconTap_ = icon->OnClick.Add([this] { GiveReward(); });
}

void PlantCardFullImageDisplayView::GiveReward() {
    // One tap grants once: the icon stops listening before anything else runs.
    if (rewardTaken_)
        return;
    rewardTaken_ = true;
    if (auto* icon = RewardIconObject.Get())
        icon->SetInteractable(false);
    iconTap_ = {};
    App().Tweens().KillAll();
    if (!controller)
        return;
    const std::string& key = controller->CurrentCard()->GetStageFromNumber(stage_).GetRewardData();
    if (!loader_ || !factory_ || !GetGameObject().Parent()) {
        Log::Error("The card stage's reward pack '" + key +
                   "' has no loader or place to be shown; the stage stays unclaimed");
        ShowRewardIcon();
        return;
    }
    pack_.Release();
    pack_ = loader_->LoadAssetAsync(key, Platform::Assets::AssetKind::Data);
    pack_.OnCompleted([self = Engine::Ref<PlantCardFullImageDisplayView>(this)] {
        if (self)
            self->PackLoaded();
    });
}

// The pack is shown and granted by a helper on this image; its finish claims the stage. A pack that
// did not load leaves the stage unclaimed and brings the icon back, so the reward is never lost.
void PlantCardFullImageDisplayView::PackLoaded() {
    const std::string key = pack_.Key();
    auto asset = pack_.Result();
    auto pack = asset ? asset->As<RewardPackSO>() : nullptr;
    Engine::GameObject* parent = GetGameObject().Parent();
    if (!pack || !parent) {
        std::string why = "it is not a reward pack";
        if (auto error = pack_.Error()) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                why = e.what();
            }
        }
        Log::Error("The card stage's reward pack '" + key + "' cannot be loaded (" + why +
                   "); the stage stays unclaimed");
        ShowRewardIcon();
        return;
    }
    auto& helper = factory_->AddComponent<GiveRewardHelper>(GetGameObject());
    Engine::Ref<PlantCardFullImageDisplayView> self(this);
    helper.GiveReward(pack, *parent, DecorationRoomTutorialCallback, [self] {
        if (self)
            self->Claim();
    });
}

void PlantCardFullImageDisplayView::Claim() {
    if (!controller)
        return;
    if (controller->ClaimCurrentStage(stage_)) {
        ShowCompletion();
        return;
    }
    if (ClosePlantCardCallback)
        ClosePlantCardCallback();
    if (controller->Host().GameState().OtherTutorialElementState.DisplayDecorationRoomTutorial &&
        DecorationRoomTutorialCallback)
        DecorationRoomTutorialCallback();
    GetGameObject().Destroy();
}

Engine::GameObject* PlantCardFullImageDisplayView::CopyPanel(const Engine::Template& original) {
    Engine::GameObject* parent = GetGameObject().Parent();
    if (!factory_ || !parent || !original.IsValid())
        return nullptr;
    return &factory_->Instantiate(original, parent->GetTransform());
}

EngineUI::Graphic* PlantCardFullImageDisplayView::CopyWhiteFlash() {
    Engine::GameObject* flash = CopyPanel(whitePanelTemplate);
    EngineUI::Graphic* graphic = flash ? flash->GetComponent<EngineUI::Graphic>() : nullptr;
    if (!graphic) {
        if (flash)
            flash->Destroy();
        return nullptr;
    }
    graphic->SetColor({1, 1, 1, 0});
    return graphic;
}

void PlantCardFullImageDisplayView::ShowCompletion() {
    completed_ = true;
    // The spent reward icon goes; the celebration takes its place.
    if (auto* icon = RewardIconObject.Get())
        icon->GetGameObject().SetActive(false);
    Engine::Ref<PlantCardFullImageDisplayView> self(this);
    auto swapPanels = [self] {
        if (!self)
            return;
        if (auto* stage = self->CurrentStage.Get())
            stage->SetActive(false);
        if (auto* panel = self->FullyUnlockPanel.Get())
            panel->SetActive(true);
    };
    EngineUI::Graphic* graphic = CopyWhiteFlash();
    if (!graphic) {
        swapPanels();
        GrowStars();
        return;
    }
    Engine::Ref<Engine::GameObject> flashRef(&graphic->GetGameObject());
    Engine::Ref<EngineUI::Graphic> graphicRef(graphic);
    EngineUI::FadeGraphic(App().Tweens(), *graphic, 1, FlashSeconds)
        .SetEase(Ease::OutCirc)
        .OnComplete([self, swapPanels, flashRef, graphicRef] {
            swapPanels();
            if (!self || !graphicRef)
                return;
            EngineUI::FadeGraphic(self->App().Tweens(), *graphicRef, 0, FlashSeconds)
                .SetEase(Ease::OutCirc)
                .SetDelay(FlashSeconds)
                .OnComplete([self, flashRef] {
                    if (flashRef)
                        flashRef->Destroy();
                    if (self)
                        self->GrowStars();
                });
        });
}

void PlantCardFullImageDisplayView::GrowStars() {
    ChangeStarDisplay(stage_);
    PlantCardDisplayView* view = baseViewObject.Get();
    std::vector<Engine::GameObject*> stars;
    for (int i = 0; view && view->Star(i); ++i)
        stars.push_back(view->Star(i));
    if (stars.empty()) {
        FlashWhite();
        return;
    }
    for (Engine::GameObject* star : stars)
        star->GetTransform().SetLocalScale({0, 0, 0});
    if (auto* row = view->StarObject.Get())
        row->SetActive(true);
    Engine::Ref<PlantCardFullImageDisplayView> self(this);
    for (size_t i = 0; i < stars.size(); ++i) {
        auto grow = Platform::Tween::ScaleTo(App().Tweens(), stars[i]->GetTransform(), 1.0f, StarGrowSeconds)
                        .SetEase(Ease::OutBack)
                        .SetDelay(static_cast<double>(i) * StarGrowSeconds);
        if (i + 1 == stars.size())
            grow.OnComplete([self] {
                if (self)
                    self->FlashWhite();
            });
    }
}

void PlantCardFullImageDisplayView::FlashWhite() {
    EngineUI::Graphic* graphic = CopyWhiteFlash();
    if (!graphic) {
        ShowContinue();
        return;
    }
    Engine::GameObject* flash = &graphic->GetGameObject();
    Engine::Ref<PlantCardFullImageDisplayView> self(this);
    EngineUI::FadeGraphic(App().Tweens(), *graphic, WhiteFlashAlpha, WhiteFlashSeconds)
        .SetEase(Ease::InOutSine)
        .SetLoops(2, Platform::Tween::LoopType::Yoyo)
        .OnComplete([self, flashRef = Engine::Ref<Engine::GameObject>(flash)] {
            if (flashRef)
                flashRef->Destroy();
            if (self)
                self->ShowContinue();
        });
}

void PlantCardFullImageDisplayView::ShowContinue() {
    AddCardFrame();
    if (Engine::GameObject* text = ContinueText.Get()) {
        text->SetActive(true);
        for (auto* graphic : text->GetComponentsInChildren<EngineUI::Graphic>(true)) {
            graphic->SetAlpha(0);
            Engine::Ref<EngineUI::Graphic> ref(graphic);
            EngineUI::FadeGraphic(App().Tweens(), *graphic, 1, ContinueFadeSeconds)
                .SetEase(Ease::InSine)
                .OnComplete([ref, self = Engine::Ref<PlantCardFullImageDisplayView>(this)] {
                    if (!ref || !self)
                        return;
                    EngineUI::FadeGraphic(self->App().Tweens(), *ref, 0.5f, ContinuePulseSeconds)
                        .SetDelay(ContinuePulseDelaySeconds - ContinueFadeSeconds)
                        .SetLoops(-1, Platform::Tween::LoopType::Yoyo);
                });
        }
    }
    auto* button = GetGameObject().GetComponent<EngineUI::Button>();
    if (!button)
        button = &GetGameObject().AddComponent<EngineUI::Button>();
    completionTap_ = button->OnClick.Add([this] {
        completionTap_ = {};
        if (controller)
            controller->ShowPostCardCompletionNPCDialogue();
    });
}

void PlantCardFullImageDisplayView::ShowNPCDialogue(const std::string& dialogueTemplate,
                                                    const NPCDialogueSO& dialogueData) {
    NPCDialogueRequested.Invoke(dialogueTemplate, dialogueData);
    Engine::GameObject* copy = nullptr;
    if (App().Templates().Has(dialogueTemplate))
        copy = CopyPanel(App().Templates().Get(dialogueTemplate));
    else
        Log::Error("No character dialogue named '" + dialogueTemplate + "'");
    INPCDialogueManager* dialogue = copy ? copy->GetComponentInChildren<INPCDialogueManager>(true) : nullptr;
    if (!dialogue) {
        if (copy)
            copy->Destroy();
        CloseAfterDialogue();
        return;
    }
    dialogue->SetDialogueData(dialogueData);
    const int lines = static_cast<int>(dialogueData.DialogueTexts.size());
    Engine::Ref<PlantCardFullImageDisplayView> self(this);
    Engine::Ref<Engine::GameObject> copyRef(copy);
    dialogue->DisplayStartDialogue(KnockKnockText, [self, copyRef, dialogue, lines] {
        if (!copyRef)
            return;
        dialogue->ShowNPCAndHeader();
        dialogue->DisplayDialogueStep(
            0, lines,
            [self] {
                if (self)
                    self->CloseAfterDialogue();
            },
            true, true, std::nullopt);
    });
}

void PlantCardFullImageDisplayView::CloseAfterDialogue() {
    Engine::Ref<PlantCardFullImageDisplayView> self(this);
    auto close = [self] {
        if (!self)
            return;
        Engine::GameObject& image = self->GetGameObject();
        if (Engine::GameObject* parent = image.Parent()) {
            const size_t place = image.GetTransform().GetSiblingIndex();
            if (place > 0)
                parent->GetTransform().GetChild(place - 1).GetGameObject().SetActive(true);
        }
        image.Destroy();
    };
    AnimationHelper* helper = AnimationHelper::instance.Get();
    const Engine::Template& panelTemplate =
        blackPanelTemplate.IsValid() || !helper ? blackPanelTemplate : helper->GenericBlackPanel();
    Engine::GameObject* panel = CopyPanel(panelTemplate);
    if (!helper || !panel) {
        if (panel)
            panel->Destroy();
        close();
        return;
    }
    helper->FadeSceneInAndOut(*panel, close);
}
