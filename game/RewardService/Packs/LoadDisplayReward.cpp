/*
 * Runs one reward dialogue from opening to grant. DisplayReward fills in the words and stores the
 * action for the pack's type, which the button then starts once. To grant items, GiveReward slides
 * an icon in, LoadAndAnimateReward takes the items one by one, and FinishFlight saves them
 * together and slides the icon back. The paths meet in ContinueToNextRewardPack, which calls the
 * finish callback and destroys the dialogue. Later steps run from tween and load callbacks, so
 * they hold a Ref to the dialogue and do nothing once it is gone.
 */
#include "game/RewardService/Packs/LoadDisplayReward.h"

#include "game/Buildings/BuildingCollection.h"
#include "game/Hub/GameManager.h"
#include "game/Hub/UIManagementModel.h"
#include "game/Item/ItemSO.h"
#include "game/RewardService/Packs/RewardPackSO.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/LoadedSprite.h"
#include "game/Util/Log.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Engine/UI/UITweens.h"
#include "platform/Localization/StringTables.h"
#include "platform/Tween/TransformTweens.h"

namespace Engine = Platform::Engine;
namespace EngineUI = Platform::Engine::UI;
using Platform::Tween::Ease;

namespace {

// Gives null both for a missing image and for one without a rect, so callers need a single test.
EngineUI::RectTransform* RectOf(EngineUI::Image* image) {
    return image ? image->GetGameObject().GetComponent<EngineUI::RectTransform>() : nullptr;
}

// A tween of nothing: keeps a step's timing when the object it would move is missing.
Platform::Tween::TweenHandle PackWait(Platform::Tween::Runner& tweens, double seconds) {
    return tweens.FromTo<float>(0, 1, seconds, [](float) {});
}

} // namespace

// Each dependency may be absent: without strings the English words stay, without a loader no
// picture is shown and no item flies, and without a manager a grant is logged as an error.
void LoadDisplayReward::InjectDependencies(
    Platform::DI::Optional<GameManager> gameManager, Platform::DI::Optional<Platform::Assets::Loader> loader,
    Platform::DI::Optional<Platform::Localization::StringTables> strings) {
    gameManager_ = gameManager.Ptr();
    loader_ = loader.Ptr();
    strings_ = strings.Ptr();
}

// The English words go in first and stay if no translation is found. A LocalizedText on the same
// object gets the key and takes charge of the text; only without one is the string table read
// directly.
void LoadDisplayReward::SetWords(EngineUI::Text* text, const char* key, const char* english) {
    if (!text)
        return;
    text->SetText(english);
    if (auto* localized = text->GetGameObject().GetComponent<EngineUI::LocalizedText>())
        localized->SetReference(StringTable, key);
    else if (strings_)
        if (auto found = strings_->Find(StringTable, key))
            text->SetText(*found);
}

void LoadDisplayReward::DisplayReward(std::shared_ptr<const RewardPackSO> pack) {
    if (!pack)
        return;
    pack_ = std::move(pack);
    AnimationHelper* helper = AnimationHelper::instance.Get();
    if (helper && DialogueObject && BlackPanel)
        helper->ObjectScaleAndGreyBackgroundFadeIn(*DialogueObject, *BlackPanel);
    if (loader_ && pack_->RewardImageReference().IsSet()) {
        picture_ = loader_->LoadAssetAsync(pack_->RewardImageReference());
        // The load can complete after the dialogue is destroyed, so the callback goes through a
        // Ref. A failed load leaves the holder as it was.
        picture_.OnCompleted([self = Engine::Ref<LoadDisplayReward>(this)] {
            Engine::GameObject* holder = self ? self->RewardImage.Get() : nullptr;
            if (!holder || !self->picture_.Result())
                return;
            auto* image = holder->GetComponent<EngineUI::Image>();
            if (!image)
                image = &holder->AddComponent<EngineUI::Image>();
            image->preserveAspect = true;
            SetLoadedSprite(self->picture_, *image);
        });
    }
    if (auto* description = RewardDescription.Get())
        description->SetText(pack_->rewardDescription);

    EngineUI::Button* button = ActionButton.Get();
    EngineUI::Text* label =
        button ? button->GetGameObject().GetComponentInChildren<EngineUI::Text>(true) : nullptr;
    Engine::Ref<LoadDisplayReward> self(this);
    // The type decides the words and what the button will do; nothing is granted until the press.
    // A visitor pack only closes and a snap pack only sets its flags, so items listed in either
    // are not granted.
    switch (pack_->typeOfRewardPack) {
    case RewardPackType::VisitorPack:
        SetWords(DialogueTitleText.Get(), "PackTitleCritters", "New critters sighted!");
        SetWords(label, "PackButtonOkay", "Okay");
        action_ = [self] {
            if (self)
                self->CloseDialogue();
        };
        break;
    case RewardPackType::UnlockSnap:
        SetWords(DialogueTitleText.Get(), "PackTitleCritters", "New critters sighted!");
        SetWords(label, "PackButtonOkay", "Okay");
        action_ = [self] {
            if (!self)
                return;
            UnlockSnap(self->gameManager_.get());
            self->ContinueToNextRewardPack();
        };
        break;
    // Sets no title, so a mixed pack's dialogue keeps the one its template came with.
    case RewardPackType::MixedPack:
        SetWords(label, "PackButtonOkay", "Okay");
        action_ = [self] {
            if (self)
                self->GiveReward(self->pack_);
        };
        break;
    default:
        SetWords(DialogueTitleText.Get(), "PackTitleNewItem", "New Item!");
        SetWords(label, "PackButtonCollect", "Collect");
        action_ = [self] {
            if (self)
                self->GiveReward(self->pack_);
        };
        break;
    }
    if (button)
        actionTap_ = button->OnClick.Add([self] {
            if (self)
                self->ActionPressed();
        });
}

// The button acts once, whatever it starts.
void LoadDisplayReward::ActionPressed() {
    if (acted_)
        return;
    // Set before the action runs, so a press that arrives during it is ignored.
    acted_ = true;
    actionTap_ = {};
    if (action_)
        action_();
}

void LoadDisplayReward::GiveReward(std::shared_ptr<const RewardPackSO> pack) {
    if (!pack)
        return;
    // Repeats the button's guard, because this method can also be called without a press; a later
    // tap then cannot start a second grant.
    acted_ = true;
    actionTap_ = {};
    pack_ = std::move(pack);
    tempRewardItemList.clear();
    if (auto* button = ActionButton.Get())
        button->GetGameObject().SetActive(false);
    // Remembered so that each item can start from here, as a flight leaves the picture at the
    // icon.
    if (auto* rect = RectOf(RewardIcon.Get()))
        originalRewardPos = rect->AnchoredPosition();
    auto& tweens = App().Tweens();
    Engine::Ref<LoadDisplayReward> self(this);
    auto first = [self] {
        if (self)
            self->LoadAndAnimateReward(0);
    };
    EngineUI::Image* icon = MoveToIcon.Get();
    EngineUI::RectTransform* iconRect = RectOf(icon);
    // Without an icon the same time passes before the first item, so the flights and the grant
    // still happen.
    if (!iconRect) {
        PackWait(tweens, IconInSeconds).OnComplete(first);
        return;
    }
    // Taken before the slide changes it; FinishFlight sends the icon back to this height.
    moveToIconY_ = iconRect->AnchoredPosition().y;
    // Made transparent before it is activated, so the icon fades in instead of flashing up.
    icon->SetAlpha(0);
    icon->GetGameObject().SetActive(true);
    EngineUI::FadeGraphic(tweens, *icon, 1, IconInSeconds).SetEase(Ease::OutQuart);
    EngineUI::AnchorPosTo(tweens, *iconRect, {iconRect->AnchoredPosition().x, InventoryYPosition},
                          IconInSeconds)
        .SetEase(Ease::OutQuart)
        .OnComplete(first);
}

// Handles one item and is called again with the next index when that item is done. With two items
// it runs for 0 and 1, and the call with 2 finds the end and goes to FinishFlight; an empty pack
// gets there on the first call.
void LoadDisplayReward::LoadAndAnimateReward(size_t index) {
    if (!pack_ || index >= pack_->rewardItems.size()) {
        FinishFlight();
        return;
    }
    if (auto* rect = RectOf(RewardIcon.Get()))
        rect->SetAnchoredPosition(originalRewardPos);
    const auto& item = pack_->rewardItems[index];
    // Listed before its picture is looked at, so an item that cannot fly is still granted. A null
    // entry is listed as well, and SaveRewardedItems passes over it.
    tempRewardItemList.push_back(item);
    Engine::Ref<LoadDisplayReward> self(this);
    auto skip = [self, index] {
        if (self)
            self->LoadAndAnimateReward(index + 1);
    };
    if (!loader_ || !item || !item->ItemSpriteReference().IsSet()) {
        Log::Error("The reward pack '" + pack_->key + "' shows item " + std::to_string(index) +
                   " without a picture to fly");
        PackWait(App().Tweens(), 0).OnComplete(skip);
        return;
    }
    // Lets go of the previous item's picture first, so the dialogue holds one item picture at a
    // time.
    itemPicture_.Release();
    itemPicture_ = loader_->LoadAssetAsync(item->ItemSpriteReference());
    itemPicture_.OnCompleted([self, index, skip] {
        if (!self)
            return;
        if (!self->itemPicture_.Result()) {
            // The item is granted with the others; only its flight is skipped.
            Log::Error("The reward pack '" + self->pack_->key + "' cannot load the picture of item " +
                       std::to_string(self->pack_->rewardItems[index]->ID) + "; its flight is skipped");
            skip();
            return;
        }
        self->AnimateLoadedReward(index);
    });
}

void LoadDisplayReward::AnimateLoadedReward(size_t index) {
    auto& tweens = App().Tweens();
    EngineUI::Image* reward = RewardIcon.Get();
    EngineUI::Image* icon = MoveToIcon.Get();
    // Raised only once a picture has loaded, so listeners hear nothing of skipped items, and the
    // indices they get can have gaps, such as 0 and 2.
    ItemFlightStarted.Invoke(index);
    if (reward) {
        SetLoadedSprite(itemPicture_, *reward);
        reward->GetGameObject().SetActive(true);
        Engine::Transform& t = reward->GetGameObject().GetTransform();
        // The picture grows at once; the flight to the icon and the shrinking share one delay, so
        // they start together.
        Platform::Tween::ScaleTo(tweens, t, 1.0f, RewardGrowSeconds).SetEase(Ease::OutQuart);
        auto* rect = RectOf(reward);
        auto* iconRect = RectOf(icon);
        if (rect && iconRect)
            EngineUI::AnchorPosTo(tweens, *rect, iconRect->AnchoredPosition(), RewardFlySeconds)
                .SetEase(Ease::InSine)
                .SetDelay(RewardFlyDelaySeconds);
        Platform::Tween::ScaleTo(tweens, t, 0.0f, RewardShrinkSeconds)
            .SetEase(Ease::InSine)
            .SetDelay(RewardFlyDelaySeconds);
    }
    Engine::Ref<LoadDisplayReward> self(this);
    auto next = [self, index] {
        if (self)
            self->LoadAndAnimateReward(index + 1);
    };
    // The next item waits for the icon's punch, not for the flight's own tweens. Without an icon a
    // wait of the same delay and length takes its place, so the chain goes on even if both images
    // are missing.
    if (icon) {
        Engine::Transform& t = icon->GetGameObject().GetTransform();
        Platform::Tween::ScaleTo(tweens, t, t.LocalScale() * PunchScale, PunchSeconds)
            .SetEase(Ease::Punch)
            .SetDelay(PunchDelaySeconds)
            .OnComplete(next);
    } else {
        PackWait(tweens, PunchSeconds).SetDelay(PunchDelaySeconds).OnComplete(next);
    }
}

// The items are saved during this call, while the finish comes only when the icon is back; the
// next pack's dialogue therefore starts after this pack's grant.
void LoadDisplayReward::FinishFlight() {
    Engine::Ref<LoadDisplayReward> self(this);
    auto done = [self] {
        if (self)
            self->ContinueToNextRewardPack();
    };
    auto& tweens = App().Tweens();
    EngineUI::RectTransform* iconRect = RectOf(MoveToIcon.Get());
    if (iconRect)
        EngineUI::AnchorPosTo(tweens, *iconRect, {iconRect->AnchoredPosition().x, moveToIconY_},
                              IconBackSeconds)
            .SetEase(Ease::InQuart)
            .SetDelay(IconBackDelaySeconds)
            .OnComplete(done);
    else
        PackWait(tweens, IconBackSeconds).SetDelay(IconBackDelaySeconds).OnComplete(done);
    SaveRewardedItems(gameManager_.get(), tempRewardItemList);
    // Emptied once saved, so the same items cannot be granted again from this list.
    tempRewardItemList.clear();
}

void LoadDisplayReward::CloseDialogue() {
    ContinueToNextRewardPack();
}

// Works once, however many paths reach it, so the finish callback cannot run twice.
void LoadDisplayReward::ContinueToNextRewardPack() {
    if (finished_)
        return;
    finished_ = true;
    // Taken out of the member before the call, so the dialogue no longer holds it while it runs.
    // The callback may build the next dialogue right here, before this one is destroyed.
    if (auto callback = std::exchange(FinishedGivingRewardCallback, {}))
        callback();
    GetGameObject().Destroy();
}

// Grants items for the dialogue and for packs granted without one. Rooms are opened in the default
// building and the rest go to the inventory, entry by entry, so an item listed twice is granted
// twice. An empty list returns before the manager is looked at and logs nothing.
void LoadDisplayReward::SaveRewardedItems(GameManager* gameManager,
                                          const std::vector<std::shared_ptr<const ItemSO>>& items) {
    if (items.empty())
        return;
    UIManagementModel* model = gameManager ? gameManager->UIModel.get() : nullptr;
    if (!model) {
        Log::Error("A reward pack's " + std::to_string(items.size()) +
                   " items find no player state to be granted to");
        return;
    }
    for (const auto& item : items) {
        if (!item)
            continue;
        if (item->TypeOfItem == ItemType::Room) {
            // Missing buildings cost only the room; the loop goes on with the other items.
            if (const auto& rooms = model->Rooms())
                rooms->UnlockRoomInDefaultBuilding(item->ID);
            else
                Log::Error("The reward room " + std::to_string(item->ID) + " finds no buildings to open in");
        } else {
            model->AddRewardToInventory(item);
        }
    }
}

// Sets both flags together; with no manager or no game state it logs an error and changes nothing.
void LoadDisplayReward::UnlockSnap(GameManager* gameManager) {
    GameStateNew* state = gameManager ? gameManager->GameStateData.get() : nullptr;
    if (!state) {
        Log::Error("A snap reward finds no game state to open the snap in");
        return;
    }
    state->SetGameStateValue("SnapFilled", true);
    state->SetGameStateValue("SnapUnlocked", true);
}

// Grants what the button's action would have granted for the same type. For a mixed pack that
// means its own items; its sub-packs are left to the caller.
void LoadDisplayReward::GrantWithoutDialogue(GameManager* gameManager, const RewardPackSO& pack) {
    switch (pack.typeOfRewardPack) {
    case RewardPackType::VisitorPack:
        return;
    case RewardPackType::UnlockSnap:
        UnlockSnap(gameManager);
        return;
    default:
        SaveRewardedItems(gameManager, pack.rewardItems);
        return;
    }
}

// Drops the tap subscription and both pictures, including one whose load is still under way when
// the dialogue goes.
void LoadDisplayReward::OnDestroy() {
    actionTap_ = {};
    picture_.Release();
    itemPicture_.Release();
}
