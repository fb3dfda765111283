#include "game/UI/Popups.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Util/Log.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Engine/UI/UITweens.h"
#include "platform/Tween/Ease.h"
#include "platform/Tween/TransformTweens.h"

using Platform::Engine::GameObject;
using Platform::Engine::Ref;
namespace EngineUI = Platform::Engine::UI;

// ---------------------------------------------------------------- CloseablePopup

void CloseablePopup::Start() {
    auto* target = panel.Get();
    if (!target)
        return;
    target->GetTransform().SetLocalScale({StartScale, StartScale, StartScale});
    Platform::Tween::ScaleTo(App().Tweens(), target->GetTransform(), 1.0f, ScaleSeconds)
        .SetEase(Platform::Tween::Ease::InOutCirc);
}

void CloseablePopup::Cancel() {
    if (cancelling_)
        return;
    cancelling_ = true;
    cancelled_.Invoke();
    auto* target = panel.Get();
    if (!target) {
        GetGameObject().Destroy();
        return;
    }
    App().Tweens().KillAll(target);
    Ref<GameObject> root = &GetGameObject();
    Platform::Tween::ScaleTo(App().Tweens(), target->GetTransform(), 0.0f, ScaleSeconds)
        .SetEase(Platform::Tween::Ease::InOutCirc)
        .OnComplete([root] {
            if (auto* o = root.Get())
                o->Destroy();
        });
}

// ---------------------------------------------------------------- ShowSimplePopup

void ShowSimplePopup::InjectDependencies(
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory) {
    factory_ = std::move(factory);
}

void FadeBlackPanelIn(GameObject& panel, float alpha, double seconds) {
    if (auto* image = panel.GetComponent<EngineUI::Image>()) {
        image->SetAlpha(0);
        EngineUI::FadeGraphic(panel.App().Tweens(), *image, alpha, seconds)
            .SetEase(Platform::Tween::Ease::Linear);
    }
}

void FadeBlackPanelOutAndDestroy(GameObject& panel, double seconds) {
    Ref<GameObject> target = &panel;
    auto* image = panel.GetComponent<EngineUI::Image>();
    if (!image) {
        panel.Destroy();
        return;
    }
    panel.App().Tweens().KillAll(image);
    EngineUI::FadeGraphic(panel.App().Tweens(), *image, 0, seconds)
        .SetEase(Platform::Tween::Ease::Linear)
        .OnComplete([target] {
            if (auto* o = target.Get())
                o->Destroy();
        });
}

void ShowSimplePopup::Awake() {
    if (auto* canvas = GetGameObject().GetComponentInParent<EngineUI::Canvas>(true))
        parent_ = &canvas->GetGameObject();
}

void ShowSimplePopup::OnDestroy() {
    cancelled_.Reset();
}

void ShowSimplePopup::Open() {
    ShowBlackPanel();
    ShowPopup();
}

void ShowSimplePopup::ShowBlackPanel() {
    auto* parent = parent_.Get();
    if (!parent || !factory_ || !blackPanelTemplate.IsValid())
        return;
    GameObject& panel = factory_->Instantiate(blackPanelTemplate, parent->GetTransform());
    blackPanel_ = &panel;
    FadeBlackPanelIn(panel, blackPanelAlpha, FadeDuration);
}

void ShowSimplePopup::ShowPopup() {
    auto* parent = parent_.Get();
    if (!parent || !factory_ || !popupTemplate.IsValid())
        return;
    OnShowPopup(factory_->Instantiate(popupTemplate, parent->GetTransform()));
}

void ShowSimplePopup::OnShowPopup(GameObject& popup) {
    auto* cancellable = popup.GetComponent<ICancellable>();
    if (!cancellable) {
        Log::Error(NotCancellableError);
        Close();
        return;
    }
    cancellablePopup_ = cancellable;
    cancelled_ = cancellable->Cancelled().Add([this] { Cancelled(); });
    Opened.Invoke(popup);
}

void ShowSimplePopup::Cancelled() {
    cancelled_.Reset();
    Close();
}

void ShowSimplePopup::Close() {
    if (auto* panel = blackPanel_.Get())
        FadeBlackPanelOutAndDestroy(*panel, FadeDuration);
}

void ShowErrorPopup::OnShowPopup(GameObject& popup) {
    ShowSimplePopup::OnShowPopup(popup);
    if (auto* text = popup.GetComponent<PopupWithHeaderAndBody>())
        text->SetText(*this);
}

// ---------------------------------------------------------------- popup contents

void PopupWithHeaderAndBody::SetText(const IPopupText& text) {
    if (auto* h = header.Get())
        h->SetText(text.PopupHeader());
    if (auto* b = body.Get())
        b->SetText(text.PopupBody());
}

void PopupWithImage::SetImage(const Platform::Render::Sprite& sprite) {
    auto* target = image.Get();
    if (!target)
        return;
    target->SetSprite(sprite.key,
                      {static_cast<float>(sprite.pixelWidth), static_cast<float>(sprite.pixelHeight)});
    target->GetGameObject().SetActive(true); // a template may keep it hidden until one is set
}

void SetPopupImage::OnEnable() {
    if (auto* popup = GetComponent<ShowSimplePopup>())
        opened_ = popup->Opened.Add([this](GameObject& copy) {
            if (auto* withImage = copy.GetComponentInChildren<PopupWithImage>(true))
                withImage->SetImage(sprite);
        });
}

void SetPopupImage::OnDisable() {
    opened_.Reset();
}
