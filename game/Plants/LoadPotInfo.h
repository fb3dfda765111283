#pragma once
// The cells of the pot selection screen.
//   LoadPotInfo           one pot cell: an owned pot (PotSave: "free/amount") or a pot offered to the
//                         player (PotItem: its "Free" banner when it costs nothing); the default cell
//                         has neither
//   LoadFeaturedPotInfo   the first cell: the pot the backend's title data features for a while,
//                         read once when the cell starts (no pot until a usable one was named)

#include "platform/Async/Task.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class GameManager;
class Item;
class PotCollection;
class PotSaveData;
namespace Platform::Localization {
class StringTables;
}
namespace Platform::Backend {
class IClient;
}
namespace Platform::Engine {
class GameObject;
namespace UI {
class Button;
class Image;
class Text;
} // namespace UI
} // namespace Platform::Engine
namespace Orvane::Tessary::Network::AccountManager {
class IManager;
}

class LoadPotInfo : public Platform::Engine::Component {
public:
    std::shared_ptr<PotSaveData> PotSave;
    std::shared_ptr<::Item> PotItem;
    std::function<void()> PotPressedCallback;

    Platform::Engine::Ref<Platform::Engine::GameObject> CurrentPlantMarker;
    // The amount's parent: hidden for a pot that is only offered.
    Platform::Engine::Ref<Platform::Engine::GameObject> AmountParent;
    Platform::Engine::Ref<Platform::Engine::UI::Text> AmountText;
    Platform::Engine::Ref<Platform::Engine::GameObject> Banner;
    Platform::Engine::Ref<Platform::Engine::UI::Text> BannerText;
    Platform::Engine::Ref<Platform::Engine::GameObject> Highlight;
    Platform::Engine::Ref<Platform::Engine::UI::Image> PotImage;
    Platform::Engine::Ref<Platform::Engine::UI::Button> Button;

    void InjectDependencies(Platform::DI::Optional<GameManager> gameManager);

    // Owned cells only: the amount shown, as free copies "/" Amount.
    void RefreshAmount();
    void PotPressed();
    void SetHighlight(bool on);
    void SetCurrentPlantMarker(bool on);
    void HideBanner();
    // The picture of a sprite key on the cell, its aspect kept; an empty key leaves the cell as it is.
    void DisplayPotSprite(const std::string& spriteKey);
    std::string AmountShown() const;

protected:
    void Awake() override;
    void Start() override;
    // The pot collection of the player's state; null while there is none.
    PotCollection* Pots() const;
    GameManager* Manager() const;

private:
    std::shared_ptr<GameManager> gameManager_;
    Platform::Subscription tap_;
};

class LoadFeaturedPotInfo final : public LoadPotInfo {
public:
    static constexpr const char* PotIDKey = "FeaturedPotID";
    static constexpr const char* EndDateKey = "FeaturedPotEndDate";
    static constexpr const char* CommentsKey = "FeaturedPotComments";

    std::string ErrorPotImage;
    Platform::Engine::Ref<Platform::Engine::UI::Text> LastUntilText;

    void
    InjectDependencies(Platform::DI::Optional<GameManager> gameManager,
                       Platform::DI::Optional<Orvane::Tessary::Network::AccountManager::IManager> accounts,
                       Platform::DI::Optional<Platform::Backend::IClient> client,
                       Platform::DI::Optional<Platform::Localization::StringTables> strings);

    const std::shared_ptr<::Item>& FeaturedPot() const { return featuredPot_; }
    const std::vector<std::string>& FeaturedPotComments() const { return featuredPotComments_; }
    // The title data has been answered (or failed): the cell shows what it will show.
    bool Settled() const { return settled_; }

    // The title data's answer: the pot (a whole number naming a pot of the collection), its end date
    // and its comments; anything unusable leaves no pot.
    void DisplayFeaturedPot(const std::map<std::string, std::string>& data);
    void LoadErrorPotImage();

protected:
    void Start() override;

private:
    static Platform::Async::Task<void>
    LoginAndRetrieveFeaturedPot(Platform::Engine::Ref<LoadFeaturedPotInfo> self);
    void RefreshFeaturedPot();

    std::shared_ptr<Orvane::Tessary::Network::AccountManager::IManager> accounts_;
    std::string Localized(const char* key, const char* fallback) const;

    std::shared_ptr<Platform::Backend::IClient> client_;
    std::shared_ptr<Platform::Localization::StringTables> strings_;
    std::shared_ptr<::Item> featuredPot_;
    std::vector<std::string> featuredPotComments_;
    bool potImageShown_ = false;
    bool settled_ = false;
};
