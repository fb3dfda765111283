#pragma once
// The older scenes' popups: a popup over a dimming black panel, opened by a component on a button and
// closed by the popup itself.
//   ICancellable            Cancelled, Cancel
//   CloseablePopup          grows from 0.8 to 1 in 0.3 s (in-out circ) on its first frame; Cancel
//                           raises Cancelled, shrinks the panel to 0 the same way and destroys the popup
//   IPopupText, PopupText   a header and a body
//   ShowSimplePopup         Open = ShowBlackPanel (a copy of the panel under the nearest canvas, its
//                           alpha from 0 to blackPanelAlpha over 0.5 s, linear) + ShowPopup (a copy of
//                           the popup above it, then OnShowPopup). OnShowPopup listens to the popup's
//                           Cancelled and raises Opened; a popup without a CloseablePopup logs
//                           "Popup isn't an ICancellable." and closes. Close fades the panel out over
//                           0.5 s and destroys it.
//   ShowErrorPopup          also puts its header and body into the popup's PopupWithHeaderAndBody
//   PopupWithHeaderAndBody  two texts set from an IPopupText
//   PopupWithImage          an image set from a sprite (its object shown when set)
//   SetPopupImage           while enabled, sets its sprite on each popup its ShowSimplePopup opens

#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"
#include "platform/Render/Sprite.h"

#include <memory>
#include <string>

namespace Platform::Engine {
class GameObject;
class Transform;
namespace UI {
class Image;
class Text;
} // namespace UI
} // namespace Platform::Engine
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}

// The dimming panel's fades (linear): its image from clear to `alpha`; and back to clear, then the
// panel destroyed (at once when it has no image).
void FadeBlackPanelIn(Platform::Engine::GameObject& panel, float alpha, double seconds);
void FadeBlackPanelOutAndDestroy(Platform::Engine::GameObject& panel, double seconds);

class ICancellable {
public:
    virtual ~ICancellable() = default;
    virtual Platform::Event<>& Cancelled() = 0;
    virtual void Cancel() = 0;
};

class CloseablePopup final : public Platform::Engine::Component, public ICancellable {
public:
    static constexpr float StartScale = 0.8f;
    static constexpr double ScaleSeconds = 0.3;

    Platform::Engine::Ref<Platform::Engine::GameObject> panel;

    Platform::Event<>& Cancelled() override { return cancelled_; }
    void Cancel() override;

protected:
    void Start() override;

private:
    Platform::Event<> cancelled_;
    bool cancelling_ = false;
};

class IPopupText {
public:
    virtual ~IPopupText() = default;
    virtual std::string PopupHeader() const = 0;
    virtual std::string PopupBody() const = 0;
};

class PopupText final : public IPopupText {
public:
    std::string header;
    std::string body;
    std::string PopupHeader() const override { return header; }
    std::string PopupBody() const override { return body; }
};

class ShowSimplePopup : public Platform::Engine::Component {
public:
    static constexpr double FadeDuration = 0.5;
    static constexpr const char* NotCancellableError = "Popup isn't an ICancellable.";

    Platform::Engine::Template popupTemplate;
    Platform::Engine::Template blackPanelTemplate;
    float blackPanelAlpha = 0.49f;

    Platform::Event<Platform::Engine::GameObject&> Opened;

    void
    InjectDependencies(std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory);

    void Open();
    void ShowBlackPanel();
    void ShowPopup();
    void Close();

    Platform::Engine::GameObject* BlackPanel() const { return blackPanel_.Get(); }
    ICancellable* CancellablePopup() const { return cancellablePopup_.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;
    virtual void OnShowPopup(Platform::Engine::GameObject& popup);

private:
    void Cancelled();

    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
    Platform::Engine::Ref<Platform::Engine::GameObject> parent_;
    Platform::Engine::Ref<Platform::Engine::GameObject> blackPanel_;
    Platform::Engine::Ref<ICancellable> cancellablePopup_;
    Platform::Subscription cancelled_;
};

class ShowErrorPopup final : public ShowSimplePopup, public IPopupText {
public:
    std::string header;
    std::string body;
    std::string PopupHeader() const override { return header; }
    std::string PopupBody() const override { return body; }

protected:
    void OnShowPopup(Platform::Engine::GameObject& popup) override;
};

class PopupWithHeaderAndBody final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::UI::Text> header;
    Platform::Engine::Ref<Platform::Engine::UI::Text> body;
    void SetText(const IPopupText& text);
};

class PopupWithImage final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::UI::Image> image;
    void SetImage(const Platform::Render::Sprite& sprite);
};

class SetPopupImage final : public Platform::Engine::Component {
public:
    Platform::Render::Sprite sprite;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Subscription opened_;
};
