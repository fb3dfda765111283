#pragma once
// The purchase popup: the items a purchase (or a gift button) granted, one at a time, each flying to
// its destination icon (the house for rooms, the collection for companions, the inventory for the
// rest) before the next; an empty queue shrinks and fades the background, then the popup closes.
//   PurchasePopup                  Open (static: any enabled popup shows the queue), Advance, Close;
//                                  the back key is off while it is open
//   SetPopupToVisibilityBase       a part that follows the popup's VisibilityChanged
//   SetPopupToItemBase             a part that follows the popup's ItemUpdated
//   PopupPurchaseDestination       the destination icon: in, a punch, out (then Left)
//   SetPurchasePopupAdvanceButton  the button: the mini icon's flight, or straight on when the
//                                  picture has not loaded
//   AnimatePopupBackground, FadeInPurchasePopupBackground   the background's scale and colour; the
//                                  fade's end closes the popup
//   SetPopupPurchaseTitle/Name/Description/Image           the texts and the picture
// Called and Closed are cleared at a full restart.

#include "game/ShopCatalogue/ReactToParentComponentBase.h"
#include "game/UI/OnButtonBase.h"
#include "platform/Assets/Loader.h"
#include "platform/Core/Color.h"
#include "platform/Core/Event.h"
#include "platform/Core/Vector.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <deque>
#include <memory>
#include <string>

class GameManager;
class ItemSO;
class MixedRewardPackSO;
namespace Platform::Engine {
class GameObject;
namespace UI {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace UI
} // namespace Platform::Engine

namespace Orvane::Tessary::Shop {

using PopupQueue = std::deque<const ItemSO*>;

class PurchasePopup final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::GameObject> container;

    // `owner` keeps the items' definitions alive while they are shown.
    static void Open(PopupQueue items, std::shared_ptr<const void> owner = nullptr);
    static Platform::Event<const PopupQueue&, const std::shared_ptr<const void>&>& Called();
    static Platform::Event<>& Closed();

    Platform::Event<bool> VisibilityChanged;
    Platform::Event<const ItemSO&> ItemUpdated;
    Platform::Event<const Platform::Assets::Handle&> ImageLoaded;

    void InjectDependencies(Platform::DI::Optional<Platform::Assets::Loader> loader);

    bool IsImageLoaded() const { return isImageLoaded_; }
    const ItemSO* CurrentItem() const { return current_; }
    size_t Remaining() const { return items_.size(); }
    void Advance();
    void Close();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnCalled(const PopupQueue& items, const std::shared_ptr<const void>& owner);

    std::shared_ptr<Platform::Assets::Loader> loader_;
    PopupQueue items_;
    std::shared_ptr<const void> owner_;
    const ItemSO* current_ = nullptr;
    bool isImageLoaded_ = false;
    Platform::Assets::Handle picture_;
    unsigned pictureRequest_ = 0;
    Platform::Subscription called_;
};

class SetPopupToVisibilityBase : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<PurchasePopup> popup;

protected:
    virtual void Subscribe();
    virtual void Unsubscribe();
    virtual void SetToDefault() = 0;
    virtual void OnVisibilityChanged(bool visible) = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Subscription visibility_;
};

class SetPopupToItemBase : public ReactToParentComponentBase<PurchasePopup> {
protected:
    void Subscribe() override;
    void Unsubscribe() override;
    virtual void OnItemUpdated(const ItemSO& item) = 0;

private:
    Platform::Subscription item_;
};

class PopupPurchaseDestination final : public SetPopupToItemBase {
public:
    struct Destination {
        std::string icon; // sprite key
        float xPosition = 0;
    };
    Destination house, collection;
    Platform::Event<> Entered;
    Platform::Event<> Left;

    const Destination& DefaultDestination() const { return defaultDestination_; }
    // In place of the one made at creation from the icon as it was.
    void SetDefaultDestination(Destination destination) { defaultDestination_ = std::move(destination); }
    const Destination& GetDestination(const ItemSO& item) const;
    Platform::Core::Vector3 Position() const;
    float ShownPosition() const { return origInventoryPosition_; }
    float HiddenPosition() const { return hiddenInventoryPositon_; }

    void ResetAnimatedIcons(const Destination& destination);
    void AnimateIn();
    void AnimateDelayedReaction();
    void AnimateOut();

protected:
    void Awake() override;
    void ReactiveSetup() override;
    void OnItemUpdated(const ItemSO& item) override;

private:
    Platform::Engine::UI::RectTransform* rect_ = nullptr;
    Platform::Engine::UI::Image* image_ = nullptr;
    Destination defaultDestination_;
    float origInventoryPosition_ = 0;
    float hiddenInventoryPositon_ = 0;
};

class SetPurchasePopupAdvanceButton final : public SetPopupToItemBase {
public:
    Platform::Engine::Ref<Platform::Engine::UI::RectTransform> miniIcon;
    Platform::Engine::Ref<PopupPurchaseDestination> destinationIcon;

    void OnPressed();

protected:
    void Awake() override;
    void Subscribe() override;
    void Unsubscribe() override;
    void ReactiveSetup() override;
    void OnItemUpdated(const ItemSO& item) override;

private:
    void ResetAnimatedIcons();
    void AnimateIconToInventory();

    Platform::Engine::UI::Button* button_ = nullptr;
    Platform::Engine::UI::Image* image_ = nullptr;
    Platform::Core::Vector3 origMiniIconPosition_{};
    Platform::Subscription entered_;
    Platform::Subscription left_;
    Platform::Subscription click_;
};

class AnimatePopupBackground final : public SetPopupToVisibilityBase {
public:
    double duration = 0.3;

protected:
    void SetToDefault() override;
    void OnVisibilityChanged(bool visible) override;
};

class FadeInPurchasePopupBackground final : public SetPopupToVisibilityBase {
public:
    double duration = 0.5;

protected:
    void Awake() override;
    void SetToDefault() override;
    void OnVisibilityChanged(bool visible) override;

private:
    Platform::Engine::UI::Image* image_ = nullptr;
    Platform::Core::Color origColor_{};
};

// A text of the popup: its text at enabling, then the shown item's.
class SetPopupPurchaseTextBase : public SetPopupToItemBase {
protected:
    virtual std::string DefaultText() const { return {}; }
    virtual std::string TextFor(const ItemSO& item) const = 0;
    void Awake() override;
    void ReactiveSetup() override;
    void OnItemUpdated(const ItemSO& item) override;

private:
    Platform::Engine::UI::Text* text_ = nullptr;
};

class SetPopupPurchaseTitle final : public SetPopupPurchaseTextBase {
public:
    static constexpr const char* DefaultKey = "Item";
    // "Pot", "Item", "Companion", "Room" by the item's kind.
    static std::string KeyFor(const ItemSO& item);

protected:
    std::string DefaultText() const override { return std::string("New ") + DefaultKey + "!"; }
    std::string TextFor(const ItemSO& item) const override { return "New " + KeyFor(item) + "!"; }
};

class SetPopupPurchaseName final : public SetPopupPurchaseTextBase {
protected:
    std::string TextFor(const ItemSO& item) const override;
};

class SetPopupPurchaseDescription final : public SetPopupPurchaseTextBase {
protected:
    std::string TextFor(const ItemSO& item) const override;
};

class SetPopupPurchaseImage final : public SetPopupToItemBase {
protected:
    void Awake() override;
    void Subscribe() override;
    void Unsubscribe() override;
    void ReactiveSetup() override;
    void OnItemUpdated(const ItemSO& item) override;

private:
    Platform::Engine::UI::Image* image_ = nullptr;
    Platform::Subscription loaded_;
};

} // namespace Orvane::Tessary::Shop

namespace Orvane::Tessary {

// Grants a pack on every press (no record is kept), then shows its items in the purchase popup. It
// raises no purchase event and logs no analytics: for development scenes only until a design gives it
// a once-only claim.
class AwardItemsOnButton final : public OnButtonBase {
public:
    std::shared_ptr<const MixedRewardPackSO> rewardObject;

protected:
    void OnPressed() override;
};

} // namespace Orvane::Tessary
