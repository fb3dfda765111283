#include "game/PotGifts/LoadReceivingGiftPanel.h"

#include "platform/Engine/GameObject.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Tween/Runner.h"
#include "platform/Tween/TransformTweens.h"

namespace Engine = Platform::Engine;
using Platform::Tween::Ease;
using Platform::Tween::LoopType;

void LoadReceivingGiftPanel::Start() {
    auto* gift = GiftObject.Get();
    auto* runner = Platform::Tween::Runner::TryCurrent();
    if (!gift || !runner)
        return;
    auto& transform = gift->GetTransform();
    punch_ = Platform::Tween::ScaleTo(*runner, transform, 1.6f, 0.75).SetLoops(2, LoopType::Yoyo);
    pulse_ =
        Platform::Tween::ScaleTo(*runner, transform, 1.2f, 1.2).SetLoops(-1, LoopType::Yoyo).SetDelay(1.5);
}

void LoadReceivingGiftPanel::OpenLetterButtonPressed() {
    if (opened_)
        return;
    opened_ = true;
    auto* gift = GiftObject.Get();
    auto* runner = Platform::Tween::Runner::TryCurrent();
    Engine::Ref<LoadReceivingGiftPanel> self(this);
    auto open = [self] {
        auto* panel = self.Get();
        if (!panel)
            return;
        if (auto* g = panel->GiftObject.Get())
            g->SetActive(false);
        if (panel->LetterButtonPressedCallback)
            panel->LetterButtonPressedCallback();
    };
    if (!gift || !runner) {
        open();
        return;
    }
    punch_.Kill();
    pulse_.Kill();
    Platform::Tween::ScaleTo(*runner, gift->GetTransform(), 0.f, 0.6).SetEase(Ease::OutExpo).OnComplete(open);
}

void LoadReceivingLetterPanel::DisplayLetter(const std::string& message, const std::string& from) {
    // Another player's words: shown exactly as written, never read as markup.
    if (auto* text = MessageText.Get()) {
        text->SetRichText(false);
        text->SetText(message);
    }
    if (auto* text = FromText.Get()) {
        text->SetRichText(false);
        text->SetText(from);
    }
}

void LoadReceivingLetterPanel::Start() {
    auto* runner = Platform::Tween::Runner::TryCurrent();
    auto* group = GetComponent<Engine::UI::CanvasGroup>();
    if (!runner)
        return;
    if (group) {
        group->alpha = 0;
        Engine::Ref<Engine::UI::CanvasGroup> ref(group);
        runner
            ->To<float>(std::function<float()>([ref] { return ref ? ref->alpha : 1.f; }),
                        std::function<void(float)>([ref](float a) {
                            if (auto* g = ref.Get())
                                g->alpha = a;
                        }),
                        1.f, 0.3)
            .SetEase(Ease::InCirc)
            .SetTarget(group);
    }
    auto& transform = GetGameObject().GetTransform();
    transform.SetLocalScale({0.8f, 0.8f, 1});
    Engine::Ref<LoadReceivingLetterPanel> self(this);
    Platform::Tween::ScaleTo(*runner, transform, 1.f, 0.5)
        .SetEase(Ease::InOutCirc)
        .OnComplete([self, runner] {
            auto* panel = self.Get();
            auto* button = panel ? panel->GiftButton.Get() : nullptr;
            if (!button)
                return;
            auto& buttonTransform = button->GetTransform();
            buttonTransform.SetLocalScale({0, 0, 1});
            button->SetActive(true);
            Platform::Tween::ScaleTo(*runner, buttonTransform, 1.f, 0.3).SetEase(Ease::InOutQuart);
            Platform::Tween::ScaleTo(*runner, buttonTransform, 1.2f, 0.8)
                .SetEase(Ease::InSine)
                .SetDelay(0.6)
                .SetLoops(-1, LoopType::Yoyo);
        });
}

void LoadReceivingLetterPanel::GiftButtonPressed() {
    if (pressed_)
        return;
    pressed_ = true;
    if (GiftButtonPressedCallback)
        GiftButtonPressedCallback();
    GetGameObject().Destroy();
}
