#include "game/Plants/PlaceholderNPCDialogue.h"

#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/BackButton/BackButtonManager.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Tween/TransformTweens.h"

namespace Engine = Platform::Engine;
namespace EngineUI = Platform::Engine::UI;
using Platform::Tween::Ease;

void PlaceholderNPCDialogue::SetBackButton(bool on) {
    if (auto* manager = Orvane::Tessary::BackButtonManager::Instance())
        manager->SetIsActive(on);
}

void PlaceholderNPCDialogue::OnNextTap(std::function<void()> next) {
    auto once = std::make_shared<std::function<void()>>(std::move(next));
    auto run = [this, once] {
        // Taken out before the subscriptions (which hold this handler) go.
        auto f = std::exchange(*once, {});
        nextTap_ = {};
        panelTap_ = {};
        if (f)
            f();
    };
    if (auto* button = NextButton.Get())
        nextTap_ = button->OnClick.Add(run);
    if (auto* panel = Panel.Get())
        if (auto* button = panel->GetComponent<EngineUI::Button>())
            panelTap_ = button->OnClick.Add(run);
}

void PlaceholderNPCDialogue::DisplayStartDialogue(const std::string& startText,
                                                  std::function<void()> endDialogueCallback) {
    if (auto* picture = CharacterPicture.Get())
        picture->SetActive(false);
    if (auto* header = Header.Get())
        header->SetActive(false);
    if (auto* text = LineText.Get())
        text->SetText(startText);
    Engine::Ref<PlaceholderNPCDialogue> self(this);
    OnNextTap([self, end = std::move(endDialogueCallback)] {
        if (!self)
            return;
        self->SetBackButton(true);
        Engine::GameObject* panel = self->Panel.Get();
        if (!panel) {
            if (end)
                end();
            return;
        }
        Engine::Transform& t = panel->GetTransform();
        const auto size = t.LocalScale();
        Platform::Tween::ScaleTo(self->App().Tweens(), t, size * PulseScale, PulseSeconds)
            .SetEase(Ease::OutSine)
            .SetLoops(2, Platform::Tween::LoopType::Yoyo)
            .OnComplete([end] {
                if (end)
                    end();
            });
    });
}

void PlaceholderNPCDialogue::DisplayDialogueStep(int stepNo, int endDialogueStepNo,
                                                 std::function<void()> endDialogueCallback, bool animateText,
                                                 bool destroyDialogue, const std::string& addedSprite) {
    if (stepNo >= endDialogueStepNo || stepNo < 0 ||
        static_cast<size_t>(stepNo) >= data_.DialogueTexts.size()) {
        SetBackButton(true);
        if (endDialogueCallback)
            endDialogueCallback();
        if (destroyDialogue)
            GetGameObject().Destroy();
        return;
    }
    SetBackButton(false);
    if (auto* icon = ItemIcon.Get(); icon && !addedSprite.empty()) {
        icon->spriteKey = addedSprite;
        icon->GetGameObject().SetActive(true);
    }
    if (auto* text = LineText.Get()) {
        App().Tweens().KillAll(text); // the previous line's typing, when the player tapped through it
        text->SetMaxVisibleCharacters(-1);
        text->SetText(data_.DialogueTexts[static_cast<size_t>(stepNo)]);
        if (AnimationHelper* helper = AnimationHelper::instance.Get(); helper && animateText)
            helper->PlayTypingTextAnimation(*text, {});
    }
    Engine::Ref<PlaceholderNPCDialogue> self(this);
    OnNextTap([=, end = std::move(endDialogueCallback)] {
        if (self)
            self->DisplayDialogueStep(stepNo + 1, endDialogueStepNo, end, animateText, destroyDialogue,
                                      addedSprite);
    });
}

void PlaceholderNPCDialogue::ShowNPCAndHeader() {
    if (auto* picture = CharacterPicture.Get())
        picture->SetActive(true);
    if (auto* header = Header.Get())
        header->SetActive(true);
}
