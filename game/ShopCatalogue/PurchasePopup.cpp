/*
 * Shows granted items one at a time and animates each into a destination icon. Open raises Called;
 * an enabled popup copies the queue, and Advance announces the front item and loads its picture. A
 * press on the button starts a chain: the destination icon slides in and raises Entered, the mini
 * icon flies to it, the icon leaves and raises Left, and Left calls Advance again. An empty queue
 * raises VisibilityChanged(false), and the background's fade then calls Close.
 */
#include "game/ShopCatalogue/PurchasePopup.h"

#include "game/Item/ItemSO.h"
#include "game/RewardService/Packs/RewardPackSO.h"
#include "game/Shop/PurchaseFinished.h"
#include "game/ShopCatalogue/ShopItemElement.h"
#include "game/ShopCatalogue/ShopItemViews.h"
#include "game/UI/BackButton/BackButtonManager.h"
#include "game/UI/LoadedSprite.h"
#include "game/Util/Log.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Engine/UI/UITweens.h"
#include "platform/Render/Sprite.h"
#include "platform/Tween/ColorTweens.h"
#include "platform/Tween/TransformTweens.h"

namespace Orvane::Tessary::Shop {

namespace {

namespace EngineUI = Platform::Engine::UI;
using Platform::Tween::Ease;
using Platform::Tween::Runner;

void SetBackButtonActive(bool active) {
    if (auto* back = BackButtonManager::Instance())
        back->SetIsActive(active);
}

} // namespace

// ---------------------------------------------------------------- the popup

Platform::Event<const PopupQueue&, const std::shared_ptr<const void>&>& PurchasePopup::Called() {
    static Platform::Event<const PopupQueue&, const std::shared_ptr<const void>&> called;
    // The comma expression registers the clearer and yields true, so the static's one-time
    // initialisation registers it exactly once, on first use. The lambda needs no capture because
    // `called` is static.
    static const bool cleared = (ClearAtRestart([] { called.Clear(); }), true);
    (void)cleared;
    return called;
}

Platform::Event<>& PurchasePopup::Closed() {
    static Platform::Event<> closed;
    static const bool cleared = (ClearAtRestart([] { closed.Clear(); }), true);
    (void)cleared;
    return closed;
}

// The queue holds plain pointers, so `owner` must be what keeps the definitions alive. The popup
// holds on to it until Close.
void PurchasePopup::Open(PopupQueue items, std::shared_ptr<const void> owner) {
    Called().Invoke(items, owner);
}

void PurchasePopup::InjectDependencies(Platform::DI::Optional<Platform::Assets::Loader> loader) {
    loader_ = loader;
}

void PurchasePopup::OnEnable() {
    if (auto* shown = container.Get())
        shown->SetActive(false);
    // The callbacks in these classes capture a Ref instead of `this` and ask it again when they
    // run, so one that fires after the object is gone does nothing.
    Platform::Engine::Ref<PurchasePopup> self(this);
    called_ = Called().Add([self](const PopupQueue& items, const std::shared_ptr<const void>& owner) {
        if (auto* popup = self.Get())
            popup->OnCalled(items, owner);
    });
}

void PurchasePopup::OnDisable() {
    called_.Reset();
}

void PurchasePopup::OnCalled(const PopupQueue& items, const std::shared_ptr<const void>& owner) {
    SetBackButtonActive(false);
    items_ = items;
    owner_ = owner;
    // Parts below the container subscribe when they are enabled, so it has to be active before
    // Advance raises ItemUpdated. VisibilityChanged(true) comes last, when the first item is
    // already in place.
    if (auto* shown = container.Get())
        shown->SetActive(true);
    Advance();
    VisibilityChanged.Invoke(true);
}

// Takes the next item off the queue. With A, null, B queued, the first call shows A, the second
// skips the null by calling itself and shows B, and the third finds the queue empty and starts the
// hiding.
void PurchasePopup::Advance() {
    isImageLoaded_ = false;
    picture_.Release();
    // Makes a late load harmless: a callback that captured request 3 finds 4 here after the next
    // Advance and returns, so an old picture is not announced for a new item.
    ++pictureRequest_;
    if (items_.empty()) {
        current_ = nullptr;
        // Only starts the hiding. The container stays active so that the background can fade, and
        // Close follows when that fade completes.
        VisibilityChanged.Invoke(false);
        return;
    }
    current_ = items_.front();
    items_.pop_front();
    if (!current_) {
        Advance();
        return;
    }
    ItemUpdated.Invoke(*current_);
    // Without a picture isImageLoaded_ stays false, and a press on the button then goes straight
    // to the next item.
    if (!loader_ || !current_->ItemSpriteReference().IsSet())
        return;
    picture_ = loader_->LoadAssetAsync(current_->ItemSpriteReference());
    Platform::Engine::Ref<PurchasePopup> self(this);
    const unsigned request = pictureRequest_;
    picture_.OnCompleted([self, request] {
        auto* popup = self.Get();
        if (!popup || popup->pictureRequest_ != request)
            return;
        if (popup->picture_.GetStatus() != Platform::Assets::Handle::Status::Succeeded)
            return;
        popup->isImageLoaded_ = true;
        popup->ImageLoaded.Invoke(popup->picture_);
    });
}

// Runs at the end of the hiding fade. Listeners of Closed are called while the container is still
// active and the owner still held; the owner goes last, since the item pointers depend on it.
void PurchasePopup::Close() {
    SetBackButtonActive(true);
    Closed().Invoke();
    if (auto* shown = container.Get())
        shown->SetActive(false);
    owner_.reset();
}

// ---------------------------------------------------------------- the parts' bases

void SetPopupToVisibilityBase::Subscribe() {
    Platform::Engine::Ref<SetPopupToVisibilityBase> self(this);
    if (auto* shown = popup.Get())
        visibility_ = shown->VisibilityChanged.Add([self](bool visible) {
            if (auto* part = self.Get())
                part->OnVisibilityChanged(visible);
        });
}

void SetPopupToVisibilityBase::Unsubscribe() {
    visibility_.Reset();
}

void SetPopupToVisibilityBase::OnEnable() {
    // A popup that is already set is kept; otherwise one is looked for among the parents. This has
    // to come before Subscribe, which does nothing without a popup.
    if (!popup)
        popup = GetGameObject().GetComponentInParent<PurchasePopup>(true);
    Subscribe();
    SetToDefault();
}

void SetPopupToVisibilityBase::OnDisable() {
    Unsubscribe();
}

void SetPopupToItemBase::Subscribe() {
    Platform::Engine::Ref<SetPopupToItemBase> self(this);
    if (auto* shown = Element())
        item_ = shown->ItemUpdated.Add([self](const ItemSO& item) {
            if (auto* part = self.Get())
                part->OnItemUpdated(item);
        });
}

void SetPopupToItemBase::Unsubscribe() {
    item_.Reset();
}

// ---------------------------------------------------------------- the destination icon

void PopupPurchaseDestination::Awake() {
    rect_ = GetComponent<EngineUI::RectTransform>();
    image_ = GetComponent<EngineUI::Image>();
    if (rect_) {
        // The place set in the scene is the shown one, and the hidden one mirrors it: y = 120
        // gives -120. Both must be read here, before ResetAnimatedIcons moves the icon.
        origInventoryPosition_ = rect_->AnchoredPosition().y;
        hiddenInventoryPositon_ = -origInventoryPosition_;
        defaultDestination_.xPosition = rect_->AnchoredPosition().x;
    }
    if (image_)
        defaultDestination_.icon = image_->spriteKey;
}

// Pets go to the collection and rooms to the house. Every other type uses the picture and x
// position the icon had in Awake.
const PopupPurchaseDestination::Destination&
PopupPurchaseDestination::GetDestination(const ItemSO& item) const {
    if (item.TypeOfItem == ItemType::Pet)
        return collection;
    if (item.TypeOfItem == ItemType::Room)
        return house;
    return defaultDestination_;
}

Platform::Core::Vector3 PopupPurchaseDestination::Position() const {
    return GetTransform().LocalPosition();
}

void PopupPurchaseDestination::ResetAnimatedIcons(const Destination& destination) {
    if (image_) {
        if (!destination.icon.empty())
            ShowShopSprite(*image_, destination.icon);
        image_->SetAlpha(0);
    }
    // The horizontal place is set at once while the icon is transparent and hidden, so the later
    // animations need to move only y.
    if (rect_)
        rect_->SetAnchoredPosition({destination.xPosition, hiddenInventoryPositon_});
}

void PopupPurchaseDestination::ReactiveSetup() {
    ResetAnimatedIcons(defaultDestination_);
}

void PopupPurchaseDestination::OnItemUpdated(const ItemSO& item) {
    ResetAnimatedIcons(GetDestination(item));
}

void PopupPurchaseDestination::AnimateIn() {
    if (!rect_ || !image_)
        return;
    Runner& runner = Runner::Current();
    EngineUI::FadeGraphic(runner, *image_, 1, 0.3).SetEase(Ease::OutQuart);
    Platform::Engine::Ref<PopupPurchaseDestination> self(this);
    // The target repeats the current x, so the icon moves straight to its shown height. Entered
    // waits for the end of this move because the mini icon aims at the position reached.
    EngineUI::AnchorPosTo(runner, *rect_, {rect_->AnchoredPosition().x, origInventoryPosition_}, 0.3)
        .SetEase(Ease::OutQuart)
        .OnComplete([self] {
            if (auto* icon = self.Get())
                icon->Entered.Invoke();
        });
}

void PopupPurchaseDestination::AnimateDelayedReaction() {
    Platform::Engine::Ref<PopupPurchaseDestination> self(this);
    Platform::Tween::ScaleTo(Runner::Current(), GetTransform(), GetTransform().LocalScale() * 1.5f, 0.5)
        .SetEase(Ease::Punch)
        .SetDelay(1)
        .OnComplete([self] {
            if (auto* icon = self.Get())
                icon->AnimateOut();
        });
}

void PopupPurchaseDestination::AnimateOut() {
    if (!rect_)
        return;
    Platform::Engine::Ref<PopupPurchaseDestination> self(this);
    // Left is raised 0.6 seconds after the call, 0.3 of delay and 0.3 of movement. The advance
    // button answers it with the next item, so the icon is back at its hidden height before it is
    // set up again.
    EngineUI::AnchorPosTo(Runner::Current(), *rect_, {rect_->AnchoredPosition().x, hiddenInventoryPositon_},
                          0.3)
        .SetEase(Ease::InQuart)
        .SetDelay(0.3)
        .OnComplete([self] {
            if (auto* icon = self.Get())
                icon->Left.Invoke();
        });
}

// ---------------------------------------------------------------- the advance button

void SetPurchasePopupAdvanceButton::Awake() {
    button_ = GetComponent<EngineUI::Button>();
    image_ = GetComponent<EngineUI::Image>();
    // Remembered before any animation, because the flight to the destination moves the mini icon
    // and each new item has to start from here.
    if (auto* icon = miniIcon.Get())
        origMiniIconPosition_ = icon->GetTransform().LocalPosition();
}

void SetPurchasePopupAdvanceButton::Subscribe() {
    SetPopupToItemBase::Subscribe();
    Platform::Engine::Ref<SetPurchasePopupAdvanceButton> self(this);
    if (auto* destination = destinationIcon.Get()) {
        entered_ = destination->Entered.Add([self] {
            if (auto* button = self.Get())
                button->AnimateIconToInventory();
        });
        // Closes the loop: the popup advances once the destination icon has gone, and the
        // ItemUpdated that follows makes the button ready for the next press.
        left_ = destination->Left.Add([self] {
            if (auto* button = self.Get())
                if (auto* shown = button->Element())
                    shown->Advance();
        });
    }
}

void SetPurchasePopupAdvanceButton::Unsubscribe() {
    SetPopupToItemBase::Unsubscribe();
    entered_.Reset();
    left_.Reset();
}

// Undoes the previous item's run: the button is opaque again, and the mini icon is back at its
// start with scale 0, which keeps it unseen until Entered.
void SetPurchasePopupAdvanceButton::ResetAnimatedIcons() {
    if (image_)
        image_->SetAlpha(1);
    if (auto* icon = miniIcon.Get()) {
        icon->GetTransform().SetLocalScale({0, 0, 0});
        icon->GetTransform().SetLocalPosition(origMiniIconPosition_);
    }
}

void SetPurchasePopupAdvanceButton::ReactiveSetup() {
    if (button_)
        button_->SetInteractable(false);
    ResetAnimatedIcons();
}

void SetPurchasePopupAdvanceButton::OnItemUpdated(const ItemSO&) {
    ResetAnimatedIcons();
    if (!button_)
        return;
    click_.Reset();
    // Clears every handler on the button, including any added elsewhere, so a press runs OnPressed
    // once however many items have been shown.
    button_->OnClick.Clear();
    Platform::Engine::Ref<SetPurchasePopupAdvanceButton> self(this);
    click_ = button_->OnClick.Add([self] {
        if (auto* button = self.Get())
            button->OnPressed();
    });
    button_->SetInteractable(true);
}

void SetPurchasePopupAdvanceButton::OnPressed() {
    // Switched off first so that a second press cannot start the animation again. OnItemUpdated
    // switches it back on with the next item.
    if (button_)
        button_->SetInteractable(false);
    PurchasePopup* shown = Element();
    if (!shown)
        return;
    auto* destination = destinationIcon.Get();
    // With no loaded picture or no destination icon the animation is left out, and the popup moves
    // on at once.
    if (!shown->IsImageLoaded() || !destination) {
        shown->Advance();
        return;
    }
    if (image_)
        EngineUI::FadeGraphic(Runner::Current(), *image_, 0, 0.3);
    destination->AnimateIn();
}

// Counted from Entered, the mini icon grows until 0.2 seconds, waits, and flies from 0.8 to 1.0.
// The destination's reaction has a delay of 1 second, so it begins as the mini icon arrives. It
// lasts until 1.5, and with AnimateOut's 0.6 Left comes at about 2.1. Changing one of these times
// means adjusting the others.
void SetPurchasePopupAdvanceButton::AnimateIconToInventory() {
    auto* icon = miniIcon.Get();
    auto* destination = destinationIcon.Get();
    if (!icon || !destination)
        return;
    Runner& runner = Runner::Current();
    Platform::Engine::Transform& t = icon->GetTransform();
    Platform::Tween::ScaleTo(runner, t, 1.0f, 0.2).SetEase(Ease::OutQuart);
    // Position() is a local position, so the flight ends on the destination only if both icons
    // share the same parent space.
    Platform::Tween::LocalMoveTo(runner, t, destination->Position(), 0.2).SetEase(Ease::InSine).SetDelay(0.8);
    Platform::Tween::ScaleTo(runner, t, 0.0f, 0.4).SetEase(Ease::InSine).SetDelay(0.8);
    destination->AnimateDelayedReaction();
}

// ---------------------------------------------------------------- the background

void AnimatePopupBackground::SetToDefault() {
    GetTransform().SetLocalScale({0.8f, 0.8f, 0.8f});
}

// Showing grows the background from the 0.8 of SetToDefault to 1; hiding shrinks it to 0.
void AnimatePopupBackground::OnVisibilityChanged(bool visible) {
    Platform::Tween::ScaleTo(Runner::Current(), GetTransform(), visible ? 1.0f : 0.0f, duration)
        .SetEase(Ease::InOutCirc);
}

void FadeInPurchasePopupBackground::Awake() {
    image_ = GetComponent<EngineUI::Image>();
    // The scene's alpha is kept as the target of the fade-in, so a half-transparent backdrop of
    // 0.5 returns to 0.5 and not to 1.
    if (image_)
        origColor_ = image_->Color();
}

void FadeInPurchasePopupBackground::SetToDefault() {
    if (image_)
        image_->SetColor(origColor_.WithAlpha(0));
}

void FadeInPurchasePopupBackground::OnVisibilityChanged(bool visible) {
    if (!image_)
        return;
    Platform::Engine::Ref<FadeInPurchasePopupBackground> self(this);
    auto fade = EngineUI::FadeGraphic(Runner::Current(), *image_, visible ? origColor_.a : 0.0f, duration)
                    .SetEase(Ease::InCirc);
    // This completion is what closes the popup after the last item. Without this part the
    // container would stay active and the back button switched off, because Close undoes both.
    if (!visible)
        fade.OnComplete([self] {
            if (auto* background = self.Get())
                if (auto* shown = background->popup.Get())
                    shown->Close();
        });
}

// ---------------------------------------------------------------- texts and picture

std::string SetPopupPurchaseTitle::KeyFor(const ItemSO& item) {
    switch (item.TypeOfItem) {
    case ItemType::Pot:
        return "Pot";
    case ItemType::Pet:
        return "Companion";
    case ItemType::Room:
        return "Room";
    default:
        return DefaultKey;
    }
}

void SetPopupPurchaseTextBase::Awake() {
    text_ = GetComponent<EngineUI::Text>();
}

// The base does the writing, and the derived parts supply the words through DefaultText and
// TextFor.
void SetPopupPurchaseTextBase::ReactiveSetup() {
    if (text_)
        text_->SetText(DefaultText());
}

void SetPopupPurchaseTextBase::OnItemUpdated(const ItemSO& item) {
    if (text_)
        text_->SetText(TextFor(item));
}

std::string SetPopupPurchaseName::TextFor(const ItemSO& item) const {
    return item.Title;
}

std::string SetPopupPurchaseDescription::TextFor(const ItemSO& item) const {
    return item.Description;
}

void SetPopupPurchaseImage::Awake() {
    image_ = GetComponent<EngineUI::Image>();
}

void SetPopupPurchaseImage::Subscribe() {
    SetPopupToItemBase::Subscribe();
    Platform::Engine::Ref<SetPopupPurchaseImage> self(this);
    // Advance raises ItemUpdated before it starts the load, so the image is hidden first. It is
    // enabled only after the new sprite has been set, which keeps the previous item's picture from
    // showing under the new name.
    if (auto* shown = Element())
        loaded_ = shown->ImageLoaded.Add([self](const Platform::Assets::Handle& picture) {
            auto* part = self.Get();
            if (part && part->image_ && SetLoadedSprite(picture, *part->image_))
                part->image_->SetEnabled(true);
        });
}

void SetPopupPurchaseImage::Unsubscribe() {
    SetPopupToItemBase::Unsubscribe();
    loaded_.Reset();
}

void SetPopupPurchaseImage::ReactiveSetup() {
    if (image_)
        image_->SetEnabled(false);
}

void SetPopupPurchaseImage::OnItemUpdated(const ItemSO&) {
    if (image_)
        image_->SetEnabled(false);
}

} // namespace Orvane::Tessary::Shop

namespace Orvane::Tessary {

void AwardItemsOnButton::OnPressed() {
    if (!rewardObject)
        return;
    const auto items = rewardObject->Items();
    // The items are granted before the popup opens, so closing or skipping it loses nothing. Null
    // entries are passed over here and again in Advance.
    for (const ItemSO* item : items)
        if (item)
            Shop::GrantShopItem(gameManager_.get(), *item);
    // The reward object goes along as the owner because the queue's pointers come from it.
    Shop::PurchasePopup::Open({items.begin(), items.end()}, rewardObject);
}

} // namespace Orvane::Tessary
