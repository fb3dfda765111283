#pragma once
// LoadDisplayReward: the dialogue of one reward pack, on the root of its template.
//
// DisplayReward scales the dialogue in over the black panel, loads the pack's picture (aspect kept; a
// failed load leaves none), writes the description and titles the dialogue by the pack's kind:
//   VisitorPack          "New critters sighted!"  "Okay"     closes
//   UnlockSnap           "New critters sighted!"  "Okay"     sets "SnapFilled" and "SnapUnlocked", closes
//   MixedPack            the template's own title "Okay"     the flight
//   any other kind       "New Item!"              "Collect"  the flight
// The button acts once. The flight: the button goes, the inventory icon fades in and rises to
// InventoryYPosition (0.3 s, out quart); then for each of the pack's own items the item icon takes the
// item's picture, grows (0.2 s, out quart), after 0.8 s flies onto the inventory icon (0.2 s, in sine)
// and shrinks (0.4 s, in sine), and after 1 s the inventory icon punches to 1.5 times (0.5 s). An item
// whose picture does not load skips its flight and is granted with the others. After the last item the
// items are granted (SaveRewardedItems: a room is unlocked in building 0, anything else goes to the
// inventory, a pot to the inventory only) and the icon goes back down after 0.3 s (0.3 s, in quart);
// then the finish callback runs once and the dialogue goes.

#include "platform/Assets/Loader.h"
#include "platform/Core/Event.h"
#include "platform/Core/Vector.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <functional>
#include <memory>
#include <vector>

class GameManager;
class ItemSO;
class RewardPackSO;
namespace Platform::Engine {
class GameObject;
namespace UI {
class Button;
class Image;
class Text;
} // namespace UI
} // namespace Platform::Engine
namespace Platform::Localization {
class StringTables;
}

class LoadDisplayReward : public Platform::Engine::Component {
public:
    static constexpr const char* StringTable = "Rewards";
    static constexpr float InventoryYPosition = -293;
    static constexpr double IconInSeconds = 0.3;
    static constexpr double RewardGrowSeconds = 0.2;
    static constexpr double RewardFlyDelaySeconds = 0.8;
    static constexpr double RewardFlySeconds = 0.2;
    static constexpr double RewardShrinkSeconds = 0.4;
    static constexpr double PunchDelaySeconds = 1.0;
    static constexpr double PunchSeconds = 0.5;
    static constexpr float PunchScale = 1.5f;
    static constexpr double IconBackDelaySeconds = 0.3;
    static constexpr double IconBackSeconds = 0.3;

    Platform::Engine::Ref<Platform::Engine::UI::Text> DialogueTitleText;
    Platform::Engine::Ref<Platform::Engine::GameObject> RewardImage;
    Platform::Engine::Ref<Platform::Engine::UI::Text> RewardDescription;
    Platform::Engine::Ref<Platform::Engine::UI::Button> ActionButton;
    Platform::Engine::Ref<Platform::Engine::UI::Image> MoveToIcon;
    Platform::Engine::Ref<Platform::Engine::UI::Image> RewardIcon;
    Platform::Engine::Ref<Platform::Engine::GameObject> BlackPanel;
    Platform::Engine::Ref<Platform::Engine::GameObject> DialogueObject;
    // Run when this dialogue finishes (set by GiveRewardHelper).
    std::function<void()> FinishedGivingRewardCallback;

    void InjectDependencies(Platform::DI::Optional<GameManager> gameManager,
                            Platform::DI::Optional<Platform::Assets::Loader> loader,
                            Platform::DI::Optional<Platform::Localization::StringTables> strings);

    void DisplayReward(std::shared_ptr<const RewardPackSO> pack);
    // The flight of the pack's own items, then their grant.
    void GiveReward(std::shared_ptr<const RewardPackSO> pack);
    void CloseDialogue();
    // The finish callback (once), then the dialogue goes.
    void ContinueToNextRewardPack();

    // The items into the player's state: a room unlocked in building 0, anything else one copy in the
    // inventory. Logged and skipped without a game manager.
    static void SaveRewardedItems(GameManager* gameManager,
                                  const std::vector<std::shared_ptr<const ItemSO>>& items);
    // What a pack gives when it cannot be shown: nothing for visitors, the snap flags, else its items.
    static void GrantWithoutDialogue(GameManager* gameManager, const RewardPackSO& pack);
    static void UnlockSnap(GameManager* gameManager);

    // Raised when an item's flight starts (its index), for the screens that follow the dialogue.
    Platform::Event<size_t> ItemFlightStarted;
    const std::vector<std::shared_ptr<const ItemSO>>& TempRewardItemList() const {
        return tempRewardItemList;
    }

protected:
    void OnDestroy() override;

private:
    void ActionPressed();
    void LoadAndAnimateReward(size_t index);
    void AnimateLoadedReward(size_t index);
    void FinishFlight();
    void SetWords(Platform::Engine::UI::Text* text, const char* key, const char* english);

    std::shared_ptr<GameManager> gameManager_;
    std::shared_ptr<Platform::Assets::Loader> loader_;
    std::shared_ptr<Platform::Localization::StringTables> strings_;
    std::shared_ptr<const RewardPackSO> pack_;
    std::function<void()> action_;
    Platform::Subscription actionTap_;
    bool acted_ = false;
    bool finished_ = false;
    float moveToIconY_ = 0;
    Platform::Core::Vector2 originalRewardPos{};
    std::vector<std::shared_ptr<const ItemSO>> tempRewardItemList;
    Platform::Assets::Handle picture_;
    Platform::Assets::Handle itemPicture_;
};
