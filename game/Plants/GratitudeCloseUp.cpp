/*
 * Lets the gratitude activity drive whichever plant close-up is open without holding a pointer to
 * it. The installed finder returns one shared adapter, or null when no close-up exists, and the
 * adapter looks up the static instance again on each operation. It has no state of its own, so one
 * adapter can serve close-ups opened one after another.
 */
#include "game/Plants/GratitudeCloseUp.h"

#include "game/Kindness/IGratitudeCloseUp.h"
#include "game/Plants/PlantCloseUpUIManager.h"

namespace {

using Orvane::Tessary::KindnessActivities::Gratitude::IGratitudeCloseUp;

// Each call goes to the close-up open at the time of the call.
class OpenCloseUp final : public IGratitudeCloseUp {
public:
    void OpenGratitudeInputUI() override { Call(&PlantCloseUpUIManager::OpenGratitudeInputUI); }
    void OpenGratitudeCommunityMessageUI() override {
        Call(&PlantCloseUpUIManager::OpenGratitudeCommunityMessageUI);
    }
    void OpenGratitudeBottomTutorialUI() override {
        Call(&PlantCloseUpUIManager::OpenGratitudeBottomTutorialUI);
    }
    void FinishEnteringGratitudeMessage(const std::string& message) override {
        if (auto* closeUp = PlantCloseUpUIManager::instance.Get())
            closeUp->FinishEnteringGratitudeMessage(message);
    }
    void EnrichWater() override { Call(&PlantCloseUpUIManager::EnrichWater); }
    void FinishWithGratitude() override { Call(&PlantCloseUpUIManager::FinishWithGratitude); }
    void StartEnrichWatering() override { Call(&PlantCloseUpUIManager::StartEnrichWatering); }
    void ShowBackToKindnessActivityButton() override {
        Call(&PlantCloseUpUIManager::ShowBackToKindnessActivityButton);
    }

private:
    // The close-up may have gone since the finder answered; the operation is then dropped without
    // a word to the caller.
    static void Call(void (PlantCloseUpUIManager::*operation)()) {
        if (auto* closeUp = PlantCloseUpUIManager::instance.Get())
            (closeUp->*operation)();
    }
};

} // namespace

void InstallGratitudeCloseUpFinder() {
    IGratitudeCloseUp::Finder() = []() -> IGratitudeCloseUp* {
        static OpenCloseUp openCloseUp;
        return PlantCloseUpUIManager::instance ? &openCloseUp : nullptr;
    };
}
