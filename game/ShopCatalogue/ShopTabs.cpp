/*
 * Switches the shop between tabs through one shared event that carries the chosen ShopTabObject.
 * Headers and pages compare that pointer with their own tabObject and react only when their state
 * changes. A header passes its change on through IsActiveChanged to the parts that restyle it,
 * while a page fades and takes over the scroll view. Since the event is the only link, a header or
 * page has to be enabled, and so subscribed, before a tab is activated. Preview popups are opened
 * and closed here too.
 */
#include "game/ShopCatalogue/ShopTabs.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Shop/PurchaseFinished.h"
#include "game/ShopCatalogue/ShopItemViews.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/ScrollRect.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Engine/UI/UITweens.h"
#include "platform/Tween/Runner.h"

namespace Orvane::Tessary::Shop {

namespace EngineUI = Platform::Engine::UI;
using Platform::Tween::Ease;
using Platform::Tween::Runner;

Platform::Event<const ShopTabObject*>& ShopTabObject::ActiveTabChanged() {
    static Platform::Event<const ShopTabObject*> changed;
    // The static initialiser registers the clearing just once, on the first call, however often
    // the event is asked for. The lambda needs no capture because changed is static too.
    static const bool cleared = (ClearAtRestart([] { changed.Clear(); }), true);
    (void)cleared;
    return changed;
}

void ShopTabObject::Activate() const {
    ActiveTabChanged().Invoke(this);
}

// ---------------------------------------------------------------- headers

void ShopTab::SetIsActive(bool active) {
    // Each activation reaches all enabled headers, so without this check unchanged ones would
    // raise IsActiveChanged again and restart their parts' animations.
    if (active == isActive_)
        return;
    isActive_ = active;
    IsActiveChanged.Invoke(active);
}

void ShopTab::OnEnable() {
    Platform::Engine::Ref<ShopTab> self(this);
    changed_ = ShopTabObject::ActiveTabChanged().Add([self](const ShopTabObject* tab) {
        // Activating null turns every listening header off, and a header without a tabObject never
        // becomes active, because tab is tested first.
        if (auto* header = self.Get())
            header->SetIsActive(tab && header->tabObject.get() == tab);
    });
}

void ShopTab::OnDisable() {
    changed_.Reset();
}

void ChangeShopTabBase::Subscribe() {
    Platform::Engine::Ref<ChangeShopTabBase> self(this);
    if (auto* header = Element())
        changed_ = header->IsActiveChanged.Add([self](bool active) {
            if (auto* part = self.Get())
                part->OnIsActiveChanged(active);
        });
}

void ChangeShopTabBase::Unsubscribe() {
    changed_.Reset();
}

// The resting sprite and size are taken before any tab change can replace them; deactivating
// restores exactly these.
void ChangeShopTabBackgroundOnActive::Awake() {
    image_ = GetComponent<EngineUI::Image>();
    if (image_) {
        origSprite_ = image_->spriteKey;
        origSize_ = image_->spriteSize;
    }
}

void ChangeShopTabBackgroundOnActive::OnIsActiveChanged(bool active) {
    if (!image_)
        return;
    // With no active sprite set, the header keeps its original look in both states.
    if (active && !activeSprite.empty())
        ShowShopSprite(*image_, activeSprite);
    else
        image_->SetSprite(origSprite_, origSize_);
}

// ---------------------------------------------------------------- pages

void TabContent::Awake() {
    rectTransform_ = GetComponent<EngineUI::RectTransform>();
    canvasGroup_ = GetComponent<EngineUI::CanvasGroup>();
    scrollRect_ = GetGameObject().GetComponentInParent<EngineUI::ScrollRect>(true);
    // The alpha is zeroed first, so the fade started by SetActive(false) runs from 0 to 0 and the
    // page does not flash up before the first tab is chosen.
    if (canvasGroup_)
        canvasGroup_->alpha = 0;
    SetActive(false);
}

void TabContent::OnEnable() {
    Platform::Engine::Ref<TabContent> self(this);
    changed_ = ShopTabObject::ActiveTabChanged().Add([self](const ShopTabObject* tab) {
        if (auto* page = self.Get())
            page->OnActiveTabChanged(tab);
    });
}

void TabContent::OnDisable() {
    changed_.Reset();
}

// Going from tab A to B, page A sees true then false and fades out, page B sees false then true
// and fades in, and page C sees no change and returns. Only the arriving page sets the scroll
// content, so the order in which pages are told does not matter.
void TabContent::OnActiveTabChanged(const ShopTabObject* tab) {
    const bool active = tab && tabObject.get() == tab;
    const bool previous = prevIsActive_;
    prevIsActive_ = active;
    if (active == previous)
        return;
    SetActive(active);
    if (active)
        if (auto* scroll = scrollRect_.Get())
            scroll->content = rectTransform_;
}

void TabContent::SetActive(bool active) {
    if (!canvasGroup_)
        return;
    // Taps follow at once; the look fades.
    canvasGroup_->interactable = active;
    canvasGroup_->blocksRaycasts = active;
    // With no tween runner the final alpha is set directly, so the page still ends up in the right
    // state.
    if (auto* runner = Runner::TryCurrent())
        EngineUI::FadeCanvasGroup(*runner, *canvasGroup_, active ? 1.0f : 0.0f, Duration)
            .SetEase(Ease::InOutCubic);
    else
        canvasGroup_->alpha = active ? 1.0f : 0.0f;
}

// ---------------------------------------------------------------- buttons and setters

void ActivateShopTabButton::Awake() {
    // This override replaces the base's Awake, so the base's own setup has to be called from here.
    UI::ClickListener::Awake();
    shopTab_ = GetGameObject().GetComponentInParent<ShopTab>(true);
}

// The header is not switched directly: the broadcast reaches it like any other, which also turns
// the previous tab off.
void ActivateShopTabButton::OnClick() {
    if (auto* header = shopTab_.Get())
        if (header->tabObject)
            header->tabObject->Activate();
}

void SetActiveShopTabOnEnable::OnEnable() {
    if (activeTab)
        activeTab->Activate();
}

// Set on enabling only; a tab without an icon leaves the image as it was.
void SetShopTabIcon::OnEnable() {
    auto* header = GetGameObject().GetComponentInParent<ShopTab>(true);
    auto* image = GetComponent<EngineUI::Image>();
    if (header && header->tabObject && image && !header->tabObject->icon.empty())
        ShowShopSprite(*image, header->tabObject->icon);
}

void SetShopTabText::OnEnable() {
    auto* header = GetGameObject().GetComponentInParent<ShopTab>(true);
    auto* text = GetComponent<EngineUI::Text>();
    if (header && header->tabObject && text)
        text->SetText(header->tabObject->title);
}

namespace PreviewPopup {

void ShowPreviewPopupOnButton::InjectDependencies(
    Platform::DI::Optional<DependencyInjection::SceneObjectFactory> factory) {
    factory_ = factory;
}

void ShowPreviewPopupOnButton::OnClick() {
    if (!factory_ || !popupTemplate.IsValid())
        return;
    // Climbs to the topmost ancestor, so the popup belongs to the whole screen and not to the cell
    // or page holding the button. A button with no parent is its own top.
    Platform::Engine::Transform* top = &GetTransform();
    while (top->Parent())
        top = top->Parent();
    factory_->Instantiate(popupTemplate, *top);
}

void DestroyPreviewPopupOnButton::OnClick() {
    // Disabled before the popup is destroyed, so a second tap in between does nothing.
    if (auto* button = OwnButton())
        button->SetInteractable(false);
    if (auto* popup = root.Get())
        popup->Destroy();
}

} // namespace PreviewPopup

} // namespace Orvane::Tessary::Shop

namespace Orvane::Tessary {

// The resting height is read once here, so a header whose animation is cut short still returns to
// its full original height and not to a halfway value.
void ChangeShopTabHeightOnActive::Awake() {
    rectTransform_ = GetComponent<Platform::Engine::UI::RectTransform>();
    if (rectTransform_)
        origHeight_ = rectTransform_->SizeDelta().y;
}

void ChangeShopTabHeightOnActive::OnIsActiveChanged(bool active) {
    if (!rectTransform_)
        return;
    // Only the height changes; the target takes the current width, so the tween leaves it as it
    // stands.
    const Platform::Core::Vector2 end{rectTransform_->SizeDelta().x, active ? ActiveHeight : origHeight_};
    Platform::Engine::UI::SizeDeltaTo(Platform::Tween::Runner::Current(), *rectTransform_, end, duration)
        .SetEase(Platform::Tween::Ease::InOutCubic);
}

} // namespace Orvane::Tessary
