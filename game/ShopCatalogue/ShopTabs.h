#pragma once
// The shop's tabs: one ShopTabObject per tab; activating it announces it to every header and page at
// once (the static ActiveTabChanged), so headers and pages need no references to each other.
//   ShopTabObject               a tab: title, icon; the same object is the same tab
//   ShopTab                     a header: active exactly when its tab was announced last
//   ChangeShopTabBackgroundOnActive, ChangeShopTabHeightOnActive   the header's look when active
//   TabContent                  a page: fades in and takes taps when its tab is announced, and becomes
//                               the scroll view's content; it stops taking taps at once when another is
//   ActivateShopTabButton, SetActiveShopTabOnEnable, SetShopTabIcon, SetShopTabText
//   ShowPreviewPopupOnButton, DestroyPreviewPopupOnButton          the preview popup
// ActiveTabChanged is cleared at a full restart.

#include "game/ShopCatalogue/ReactToParentComponentBase.h"
#include "game/UI/ClickListener.h"
#include "platform/Core/Event.h"
#include "platform/Core/Vector.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <memory>
#include <string>

namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}
namespace Platform::Engine {
class GameObject;
namespace UI {
class CanvasGroup;
class Image;
class RectTransform;
class ScrollRect;
class Text;
} // namespace UI
} // namespace Platform::Engine

namespace Orvane::Tessary::Shop {

class ShopTabObject final {
public:
    std::string title;
    std::string icon; // sprite key

    // Raised with the newly active tab (null for none).
    static Platform::Event<const ShopTabObject*>& ActiveTabChanged();
    void Activate() const;
};

class ShopTab final : public Platform::Engine::Component {
public:
    std::shared_ptr<const ShopTabObject> tabObject;
    Platform::Event<bool> IsActiveChanged;

    bool IsActive() const { return isActive_; }
    void SetIsActive(bool active);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool isActive_ = false;
    Platform::Subscription changed_;
};

class ChangeShopTabBase : public ReactToParentComponentBase<ShopTab> {
protected:
    void Subscribe() override;
    void Unsubscribe() override;
    void ReactiveSetup() override {}
    virtual void OnIsActiveChanged(bool active) = 0;

private:
    Platform::Subscription changed_;
};

class ChangeShopTabBackgroundOnActive final : public ChangeShopTabBase {
public:
    std::string activeSprite;

protected:
    void Awake() override;
    void OnIsActiveChanged(bool active) override;

private:
    Platform::Engine::UI::Image* image_ = nullptr;
    std::string origSprite_;
    Platform::Core::Vector2 origSize_{};
};

class TabContent final : public Platform::Engine::Component {
public:
    static constexpr double Duration = 0.3;
    std::shared_ptr<const ShopTabObject> tabObject;

    void SetActive(bool active);
    bool PrevIsActive() const { return prevIsActive_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnActiveTabChanged(const ShopTabObject* tab);

    Platform::Engine::UI::RectTransform* rectTransform_ = nullptr;
    Platform::Engine::UI::CanvasGroup* canvasGroup_ = nullptr;
    Platform::Engine::Ref<Platform::Engine::UI::ScrollRect> scrollRect_;
    bool prevIsActive_ = false;
    Platform::Subscription changed_;
};

class ActivateShopTabButton final : public UI::ClickListener {
protected:
    void Awake() override;
    void OnClick() override;

private:
    Platform::Engine::Ref<ShopTab> shopTab_;
};

class SetActiveShopTabOnEnable final : public Platform::Engine::Component {
public:
    std::shared_ptr<const ShopTabObject> activeTab;

protected:
    void OnEnable() override;
};

class SetShopTabIcon final : public Platform::Engine::Component {
protected:
    void OnEnable() override;
};

class SetShopTabText final : public Platform::Engine::Component {
protected:
    void OnEnable() override;
};

namespace PreviewPopup {

class ShowPreviewPopupOnButton final : public UI::ClickListener {
public:
    Platform::Engine::Template popupTemplate;
    void InjectDependencies(Platform::DI::Optional<DependencyInjection::SceneObjectFactory> factory);

protected:
    void OnClick() override;

private:
    std::shared_ptr<DependencyInjection::SceneObjectFactory> factory_;
};

class DestroyPreviewPopupOnButton final : public UI::ClickListener {
public:
    Platform::Engine::Ref<Platform::Engine::GameObject> root;

protected:
    void OnClick() override;
};

} // namespace PreviewPopup

} // namespace Orvane::Tessary::Shop

namespace Orvane::Tessary {

class ChangeShopTabHeightOnActive final : public Shop::ChangeShopTabBase {
public:
    static constexpr float ActiveHeight = 120;
    double duration = 0.3;

protected:
    void Awake() override;
    void OnIsActiveChanged(bool active) override;

private:
    Platform::Engine::UI::RectTransform* rectTransform_ = nullptr;
    float origHeight_ = 0;
};

} // namespace Orvane::Tessary
