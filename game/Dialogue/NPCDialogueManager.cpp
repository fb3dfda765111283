#include "game/Dialogue/NPCDialogueManager.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/BackButton/BackButtonManager.h"
#include "game/Util/Log.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Tween/TransformTweens.h"

namespace Engine = Platform::Engine;
namespace EngineUI = Platform::Engine::UI;

void NPCDialogueManager::InjectDependencies(
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory) {
    factory_ = std::move(factory);
}

void NPCDialogueManager::SetBackButton(bool on) {
    backButtonOff_ = !on;
    if (auto* manager = Orvane::Tessary::BackButtonManager::Instance())
        manager->SetIsActive(on);
}

void NPCDialogueManager::ReplaceTaps(const std::function<void()>& tap) {
    taps_.Clear();
    AddTaps(tap);
}

void NPCDialogueManager::AddTaps(const std::function<void()>& tap) {
    if (auto* next = NextButton.Get())
        taps_.Add(next->OnClick.Add(tap));
    if (auto* panel = DialoguePanel.Get())
        if (auto* button = panel->GetComponent<EngineUI::Button>())
            taps_.Add(button->OnClick.Add(tap));
}

void NPCDialogueManager::ShowText(const std::string& text, bool animate, std::function<void()> typed) {
    typing_.Kill();
    auto* field = DialogueText.Get();
    if (!field)
        return;
    field->SetMaxVisibleCharacters(-1);
    field->SetText(text);
    if (AnimationHelper* helper = AnimationHelper::instance.Get(); helper && animate)
        typing_ = helper->PlayTypingTextAnimation(*field, std::move(typed));
}

bool NPCDialogueManager::FinishTyping() {
    if (!typing_.IsActive())
        return false;
    typing_.Kill();
    auto* field = DialogueText.Get();
    if (!field)
        return false;
    // The count rounds up to the whole text a moment before the typing ends: a text already shown
    // whole needs no tap to complete it.
    const int shown = field->MaxVisibleCharacters();
    field->SetMaxVisibleCharacters(-1);
    return shown >= 0 && shown < field->CharacterCount();
}

void NPCDialogueManager::PlayDialogueAnimation(Engine::GameObject& object, std::function<void()> callback) {
    Engine::Transform& t = object.GetTransform();
    Engine::Ref<NPCDialogueManager> self(this);
    Engine::Ref<Engine::GameObject> target(&object);
    bump_ =
        Platform::Tween::ScaleTo(App().Tweens(), t, t.LocalScale() * BumpScale, BumpSeconds)
            .SetEase(Platform::Tween::Ease::OutSine)
            .SetLoops(2, Platform::Tween::LoopType::Yoyo)
            .SetTarget(&t)
            .SetLink([self, target] { return self && target && !self->GetGameObject().IsDestroyPending(); })
            .OnComplete([callback = std::move(callback)] {
                if (callback)
                    callback();
            });
}

void NPCDialogueManager::AnimateAndEndDialogue(std::function<void()> endDialogueCallback) {
    SetBackButton(true);
    Engine::GameObject* panel = DialoguePanel.Get();
    if (!panel) {
        if (endDialogueCallback)
            endDialogueCallback();
        return;
    }
    bumping_ = true;
    Engine::Ref<NPCDialogueManager> self(this);
    PlayDialogueAnimation(*panel, [self, end = std::move(endDialogueCallback)] {
        if (!self)
            return;
        self->bumping_ = false;
        if (end)
            end();
    });
}

void NPCDialogueManager::DisplayStartDialogue(const std::string& startText,
                                              std::function<void()> endDialogueCallback) {
    if (auto* image = NPCImage.Get())
        image->SetActive(false);
    if (auto* header = Header.Get())
        header->SetActive(false);
    ShowText(startText, false, {});
    // Each start dialogue ends once, however often its listeners are tapped.
    auto pending = std::make_shared<std::function<void()>>(std::move(endDialogueCallback));
    Engine::Ref<NPCDialogueManager> self(this);
    AddTaps([self, pending] {
        if (!self || self->bumping_ || !*pending)
            return;
        self->AnimateAndEndDialogue(std::exchange(*pending, {}));
    });
}

void NPCDialogueManager::ShowNPCAndHeader() {
    if (auto* image = NPCImage.Get())
        image->SetActive(true);
    if (auto* header = Header.Get())
        header->SetActive(true);
}

bool NPCDialogueManager::IsChoiceStep(int stepNo) const {
    const auto& branch = DialogueData.Branch;
    return choiceStepIndex >= 0 && static_cast<size_t>(choiceStepIndex) < branch.size() &&
           branch[static_cast<size_t>(choiceStepIndex)].DialogueIndex == stepNo &&
           !branch[static_cast<size_t>(choiceStepIndex)].BranchData.empty();
}

void NPCDialogueManager::EndDialogue(const std::function<void()>& callback, bool destroy) {
    taps_.Clear();
    SetBackButton(true);
    if (callback)
        callback();
    if (destroy && !GetGameObject().IsDestroyPending())
        GetGameObject().Destroy();
}

void NPCDialogueManager::DisplayDialogueStep(int stepNo, int endDialogueStepNo,
                                             std::function<void()> endDialogueCallback, bool animateText,
                                             bool destroyDialogue,
                                             std::optional<Platform::Render::Sprite> addedSprite) {
    SetBackButton(false);
    const size_t texts = DialogueData.DialogueTexts.size();
    if (stepNo >= endDialogueStepNo) {
        EndDialogue(endDialogueCallback, destroyDialogue);
        return;
    }
    if (stepNo < 0 || static_cast<size_t>(stepNo) >= texts) {
        Log::Error("The character dialogue has no text for step " + std::to_string(stepNo) + " (it has " +
                   std::to_string(texts) + ", the end step is " + std::to_string(endDialogueStepNo) +
                   "); it ends here");
        EndDialogue(endDialogueCallback, destroyDialogue);
        return;
    }
    auto range = std::make_shared<const Range>(
        Range{endDialogueStepNo, std::move(endDialogueCallback), animateText, destroyDialogue});
    Engine::Ref<NPCDialogueManager> self(this);
    const std::string& text = DialogueData.DialogueTexts[static_cast<size_t>(stepNo)];
    if (IsChoiceStep(stepNo)) {
        auto offer = [self, stepNo, range] {
            if (self)
                self->OfferChoices(stepNo, range);
        };
        ShowText(text, animateText, offer);
        ReplaceTaps(offer);
    } else {
        ShowText(text, animateText, {});
        ReplaceTaps([self, stepNo, range] {
            if (self)
                self->Advance(stepNo, range);
        });
    }
    if (auto* icon = ItemIcon.Get()) {
        if (addedSprite)
            icon->SetSprite(addedSprite->key, {static_cast<float>(addedSprite->pixelWidth),
                                               static_cast<float>(addedSprite->pixelHeight)});
        icon->GetGameObject().SetActive(addedSprite.has_value());
    }
}

void NPCDialogueManager::Advance(int stepNo, const RangePtr& range) {
    if (bumping_)
        return;
    if (range->animate && FinishTyping())
        return;
    Engine::GameObject* panel = DialoguePanel.Get();
    Engine::Ref<NPCDialogueManager> self(this);
    auto next = [self, stepNo, range] {
        if (!self)
            return;
        self->bumping_ = false;
        self->DisplayDialogueStep(stepNo + 1, range->end, range->callback, range->animate, range->destroy,
                                  std::nullopt);
    };
    if (!panel) {
        next();
        return;
    }
    bumping_ = true;
    PlayDialogueAnimation(*panel, next);
}

void NPCDialogueManager::OfferChoices(int stepNo, const RangePtr& range) {
    if (bumping_ || !IsChoiceStep(stepNo))
        return;
    FinishTyping();
    Engine::GameObject* content = DialogueChoiceContent.Get();
    if (!factory_ || !content || !ChoiceTemplate.IsValid()) {
        Log::Error("The character dialogue cannot show its choices; it goes on to the next step");
        ++choiceStepIndex;
        Advance(stepNo, range);
        return;
    }
    const NPCDialogueBranchSO branch = DialogueData.Branch[static_cast<size_t>(choiceStepIndex)];
    Engine::Transform& box = GetGameObject().GetTransform();
    if (Engine::Transform* parent = box.Parent(); parent && DimmingTemplate.IsValid()) {
        DestroyDimming();
        Engine::GameObject& dimming = factory_->Instantiate(DimmingTemplate, *parent);
        if (auto* graphic = dimming.GetComponent<EngineUI::Graphic>())
            graphic->SetColor({0, 0, 0, DimmingAlpha});
        // At the box's place, which moves the box one up: the dimming lies behind it.
        dimming.GetTransform().SetSiblingIndex(box.GetSiblingIndex());
        dimming_ = &dimming;
    }
    if (auto* next = NextButton.Get())
        next->GetGameObject().SetActive(false);
    taps_.Clear();
    choiceTaps_.Clear();
    Engine::Ref<NPCDialogueManager> self(this);
    for (size_t i = 0; i < branch.BranchData.size(); ++i) {
        const NPCDialogueNodeSO& node = branch.BranchData[i];
        Engine::GameObject& choice = factory_->Instantiate(ChoiceTemplate, content->GetTransform());
        choice.SetName(choice.Name() + std::to_string(i + 1)); // "DialogueChoice1", ... for play scripts
        if (auto* label = choice.GetComponentInChildren<EngineUI::Text>(true))
            label->SetText(node.QuestionText);
        auto* button = choice.GetComponent<EngineUI::Button>();
        if (!button)
            button = choice.GetComponentInChildren<EngineUI::Button>(true);
        if (!button)
            continue;
        Engine::Ref<Engine::GameObject> choiceRef(&choice);
        choiceTaps_.Add(button->OnClick.Add([self, choiceRef, answer = node.AnswerText, stepNo, range] {
            if (self && choiceRef)
                self->Choose(*choiceRef, answer, stepNo, range);
        }));
    }
    ++choiceStepIndex;
}

void NPCDialogueManager::Choose(Engine::GameObject& choice, const std::string& answer, int stepNo,
                                const RangePtr& range) {
    if (bumping_)
        return;
    bumping_ = true;
    DestroyDimming();
    Engine::Ref<NPCDialogueManager> self(this);
    PlayDialogueAnimation(choice, [self, answer, stepNo, range] {
        if (!self)
            return;
        self->bumping_ = false;
        self->ShowReply(answer, stepNo, range);
    });
}

void NPCDialogueManager::ShowReply(const std::string& answer, int stepNo, const RangePtr& range) {
    if (auto* next = NextButton.Get())
        next->GetGameObject().SetActive(true);
    choiceTaps_.Clear();
    if (auto* content = DialogueChoiceContent.Get())
        for (auto* child : content->GetTransform().Children())
            child->GetGameObject().Destroy();
    ShowText(answer, range->animate, {});
    Engine::Ref<NPCDialogueManager> self(this);
    ReplaceTaps([self, stepNo, range] {
        if (self)
            self->Advance(stepNo, range);
    });
}

void NPCDialogueManager::DestroyDimming() {
    if (auto* dimming = dimming_.Get())
        dimming->Destroy();
    dimming_ = nullptr;
}

void NPCDialogueManager::OnDestroy() {
    typing_.Kill();
    bump_.Kill();
    taps_.Clear();
    choiceTaps_.Clear();
    DestroyDimming();
    // A box that goes in the middle of its steps gives the back button back.
    if (backButtonOff_)
        SetBackButton(true);
}
