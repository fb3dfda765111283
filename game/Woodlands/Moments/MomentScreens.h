#pragma once
// Redeeming a pathword and showing its moment card.
//   MomentImages                     the cards' pictures by id, with a fallback (assets/woodlands/
//                                    MomentImages.json)
//   OpenRedeemPathwordLink           in the woodlands scene: a pathword handed to the scene opens the
//                                    redeem popup with it filled in
//   RedeemPathwordPopup              the popup: Submit sends the word as typed, grants a special guest's
//                                    rewards once (under "moment_" + pathword), shows the moment, saves
//                                    what a first redemption saves and records it; a failure shows the
//                                    error screen and leaves the popup open with its word
//   IMoments / MomentsController     the moment screen: its card, the intro, the polaroid, clipboard
//                                    and share views; closing shows a guest's rewards and, for a counted
//                                    redemption during the expedition, the event screen sweeping up
//   SetShareMessageVariables         the share messages get the "Pathword" variable
//   SendShareAnalyticsAction         records the share of a moment
//   SpecialGuestRewardModalController the guest's link on the reward screen: an absolute https address
//                                    only, else the link is hidden (with a warning)
// The card's body and author are shown as plain text.

#include "game/Actions/IActionHandler.h"
#include "game/Network/Moments/PathwordSubmissionResult.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Core {
class IClock;
}
namespace Platform::Media {
class SkeletonGraphic;
}
namespace Platform::Engine::UI {
class Image;
class InputField;
class LocalizedText;
class Text;
} // namespace Platform::Engine::UI
namespace Orvane::Tessary::UI::Modal {
class IManager;
class IScreenTemplates;
} // namespace Orvane::Tessary::UI::Modal
namespace Orvane::Tessary::UI::DisplayableScreen {
class IDisplayableScreen;
}
namespace Orvane::Tessary::UI {
class CanvasGroupDisplay;
}
namespace Orvane::Tessary::RewardService {
class IManager;
}
namespace Orvane::Tessary::Telemetry {
class IBackend;
}
namespace Orvane::Tessary::Analytics {
class IService;
}
namespace Orvane::Tessary::Config {
class IContainer;
}
namespace Orvane::Tessary::Network::Moments {
class IManager;
}
namespace Orvane::Tessary::Actions {
class OpenLinkAction;
}
namespace Orvane::Tessary::PlayerState {
class SimpleData;
}

namespace Orvane::Tessary::Woodlands {
class ISaveData;
class IResources;
class IEventProgressSource;
struct PathwordToRedeem;
} // namespace Orvane::Tessary::Woodlands

namespace Orvane::Tessary::Woodlands::Moments {

class SpecialGuestMoment;

class MomentImages {
public:
    struct Entry {
        std::string Sprite;
        int32_t Id = 0;
    };
    std::vector<Entry> momentImages;
    std::string fallbackImage;

    // The sprite of the first entry with the id, else the fallback.
    const std::string& GetImage(int32_t id) const;
    // "Image ids aren't unique!" (an error), "Images aren't unique! ..." (a warning).
    std::vector<std::string> Validate() const;
    // {"images": [{"id", "sprite"}], "fallback"}; throws std::runtime_error naming the fault.
    static MomentImages Parse(std::string_view text);
    static const MomentImages& Shipped();
};

class IMoments {
public:
    virtual ~IMoments() = default;
    virtual bool IsSpecialGuest() const = 0;
    virtual const std::string& Pathword() const = 0;
    virtual void SetData(std::shared_ptr<IMoment> moment,
                         Network::Moments::PathwordSubmissionResult::ZuzidOzavirodorContainer eventData,
                         bool firstTime) = 0;
    virtual void ShowClipboardView() = 0;
    virtual void ShowShareView() = 0;
    virtual Platform::Async::Task<void> Close() = 0;
};

class MomentsController final : public Platform::Engine::ComponentInstaller, public IMoments {
public:
    Platform::Engine::Ref<Platform::Engine::UI::LocalizedText> headerStringEvent;
    std::string shareHeaderText; // a key of the "Woodlands" string table
    std::vector<Platform::Engine::Ref<Platform::Engine::UI::Image>> contentImages;
    Platform::Engine::Ref<Platform::Engine::UI::Text> contentText;
    std::vector<Platform::Engine::Ref<Platform::Engine::UI::LocalizedText>> pathwordEvents, authorEvents;
    Platform::Engine::Ref<Orvane::Tessary::UI::CanvasGroupDisplay> introAnimationGroup, polaroidGroup,
        clipboardGroup, momentsGroup, shareGroup;
    Platform::Engine::Ref<Platform::Engine::UI::LocalizedText> shareInfoEvent;
    std::string specialGuestShareInfoText; // a key of the "Woodlands" string table
    std::vector<Platform::Engine::Ref<Platform::Engine::GameObject>> rewardIcons;
    Platform::Engine::Template eventModalTemplate;
    // The intro's skeleton; its animation plays once before the card shows (none: the card at once).
    Platform::Engine::Ref<Platform::Media::SkeletonGraphic> introAnimation;
    std::string introAnimationName = "intro";

    void InstallBindings(Platform::DI::Container& container) override;
    void InjectDependencies(std::shared_ptr<UI::Modal::IManager> modals,
                            std::shared_ptr<IEventProgressSource> progressSource,
                            std::shared_ptr<RewardService::IManager> rewards,
                            std::shared_ptr<IResources> resources, std::shared_ptr<Config::IContainer> config,
                            Platform::DI::Optional<Platform::Core::IClock> clock);

    bool IsSpecialGuest() const override;
    const std::string& Pathword() const override;
    void SetData(std::shared_ptr<IMoment> moment,
                 Network::Moments::PathwordSubmissionResult::ZuzidOzavirodorContainer eventData,
                 bool firstTime) override;
    void ShowClipboardView() override;
    void ShowShareView() override;
    Platform::Async::Task<void> Close() override;
    bool HasReward() const { return hasReward_; }

protected:
    void Start() override;

private:
    void Populate();

    std::shared_ptr<UI::Modal::IManager> modals_;
    std::shared_ptr<IEventProgressSource> progressSource_;
    std::shared_ptr<RewardService::IManager> rewards_;
    std::shared_ptr<IResources> resources_;
    std::shared_ptr<Config::IContainer> config_;
    std::shared_ptr<Platform::Core::IClock> clock_;
    std::shared_ptr<IMoment> moment_;
    std::optional<Network::Moments::PathwordSubmissionResult::ZuzidOzavirodorContainer> eventData_;
    bool hasReward_ = false;
    bool closing_ = false;
};

class RedeemPathwordPopup final : public Platform::Engine::Component {
public:
    static constexpr const char* MissingControllerMessage =
        "Moments can't be shown because data component is missing";

    Platform::Engine::Ref<Platform::Engine::UI::InputField> pathwordInput;
    Platform::Engine::Template momentsModalTemplate;

    void InjectDependencies(std::shared_ptr<UI::Modal::IManager> modals,
                            std::shared_ptr<UI::Modal::IScreenTemplates> templates,
                            std::shared_ptr<Network::Moments::IManager> moments,
                            std::shared_ptr<RewardService::IManager> rewards,
                            std::shared_ptr<Telemetry::IBackend> telemetry,
                            Platform::DI::Optional<Analytics::IService> analytics,
                            std::shared_ptr<ISaveData> saveData, std::shared_ptr<Config::IContainer> config,
                            Platform::DI::Optional<Platform::Core::IClock> clock);
    bool IsParticipant() const;
    bool IsInEvent() const;
    // Runs the redemption; a second tap while one runs does nothing.
    void Submit();
    void Close();
    bool Submitting() const { return submitting_; }

protected:
    void Start() override;

private:
    friend struct RedeemPathwordSteps;
    std::shared_ptr<UI::Modal::IManager> modals_;
    std::shared_ptr<UI::Modal::IScreenTemplates> templates_;
    std::shared_ptr<Network::Moments::IManager> moments_;
    std::shared_ptr<RewardService::IManager> rewards_;
    std::shared_ptr<Telemetry::IBackend> telemetry_;
    std::shared_ptr<Analytics::IService> analytics_;
    std::shared_ptr<ISaveData> saveData_;
    std::shared_ptr<Config::IContainer> config_;
    std::shared_ptr<Platform::Core::IClock> clock_;
    bool submitting_ = false;
};

class OpenRedeemPathwordLink final : public Platform::Engine::Component {
public:
    Platform::Engine::Template redeemModal;

    void InjectDependencies(Platform::DI::Optional<PathwordToRedeem> pathword,
                            std::shared_ptr<UI::Modal::IManager> modals);

protected:
    void Start() override;

private:
    std::string pathword_;
    std::shared_ptr<UI::Modal::IManager> modals_;
};

class SpecialGuestRewardModalController final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::UI::Text> linkText;
    Platform::Engine::Ref<Actions::OpenLinkAction> linkAction;

    // Whether the address may be offered: an absolute https address.
    static bool IsOfferableLink(const std::string& url);
    void Populate(const SpecialGuestMoment& moment);
    static std::function<void(UI::DisplayableScreen::IDisplayableScreen&)>
    GetPopulateFn(std::shared_ptr<const SpecialGuestMoment> moment);
};

class SetShareMessageVariables final : public Platform::Engine::Component {
public:
    void InjectDependencies(std::shared_ptr<IMoments> moments) { moments_ = std::move(moments); }

protected:
    void Start() override;

private:
    std::shared_ptr<IMoments> moments_;
};

class SendShareAnalyticsAction final : public Platform::Engine::Component,
                                       public Orvane::Tessary::Actions::IActionHandler<> {
public:
    void InjectDependencies(std::shared_ptr<IMoments> moments,
                            std::shared_ptr<Analytics::IService> analytics);
    void OnAction() override;

private:
    std::shared_ptr<IMoments> moments_;
    std::shared_ptr<Analytics::IService> analytics_;
};

} // namespace Orvane::Tessary::Woodlands::Moments
