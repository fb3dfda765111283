#pragma once
// Woodlands::Installer (project context), in order: itself as the woodlands' screens (IResources); the
// woodlands' save object "Woodlands" under all its interfaces, single, so the save system finds it and
// every user shares it; the clue manager with the clues and the found-clue screen; the moment
// conversion factory (the game's moment types); the moments and expedition clients; and the one
// community progress source (and its cache) of the whole run.

#include "game/Network/ZuzidOzavirodor/MockManager.h"
#include "game/Woodlands/Clues/Manager.h"
#include "game/Woodlands/IResources.h"
#include "platform/DI/Interfaces.h"

#include <memory>
#include <optional>
#include <string>

namespace Orvane::Tessary::Woodlands {

class Installer final : public Platform::DI::Installer,
                        public IResources,
                        public std::enable_shared_from_this<Installer> {
public:
    Clues::ClueOverview clueOverview;
    Platform::Engine::Template foundClueModal;
    Platform::Engine::Template specialGuestRewardModal;
    Platform::Engine::Template zuzidOzavirodorIntermediateMilestoneUnlockModal;
    Platform::Engine::Template zuzidOzavirodorFinalMilestoneUnlockModal;
    std::string milestoneUnlockDialogueKey;
    Platform::Engine::Template preEventPopup;
    Platform::Engine::Template eventLivePopup;
    Platform::Engine::Template eventEndedPopup;
    // Development builds: with settings, the moments' and the expedition's fake answers instead of the
    // backend.
    std::optional<Network::ZuzidOzavirodor::MockSettings> mockSettings;

    // The shipped clues and screens (WoodlandsScene.h).
    static std::shared_ptr<Installer> Shipped();

    void InstallBindings(Platform::DI::Container& container) override;

    const Platform::Engine::Template& SpecialGuestRewardModal() const override {
        return specialGuestRewardModal;
    }
    const Platform::Engine::Template& PreEventPopup() const override { return preEventPopup; }
    const Platform::Engine::Template& ZuzidOzavirodorIntermediateMilestoneUnlockModal() const override {
        return zuzidOzavirodorIntermediateMilestoneUnlockModal;
    }
    const Platform::Engine::Template& ZuzidOzavirodorFinalMilestoneUnlockModal() const override {
        return zuzidOzavirodorFinalMilestoneUnlockModal;
    }
    const std::string& MilestoneUnlockDialogueKey() const override { return milestoneUnlockDialogueKey; }
    const Platform::Engine::Template& EventLivePopup() const override { return eventLivePopup; }
    const Platform::Engine::Template& EventEndedPopup() const override { return eventEndedPopup; }
};

} // namespace Orvane::Tessary::Woodlands
