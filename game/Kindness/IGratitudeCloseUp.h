#pragma once
// IGratitudeCloseUp: what the gratitude activity asks of the open close-up (the scene controller of
// "PlantCloseup"), and where the activity finds it. The close-up answers these with its own panels,
// can and buttons; the activity's panels and buttons reach it through Current().

#include <functional>
#include <string>

namespace Orvane::Tessary::KindnessActivities::Gratitude {

class IGratitudeCloseUp {
public:
    virtual ~IGratitudeCloseUp() = default;

    // The prompt and answer over the canvas; the game elements show; the bottom panel slides away.
    virtual void OpenGratitudeInputUI() = 0;
    // The game elements and back buttons hide; the community messages open.
    virtual void OpenGratitudeCommunityMessageUI() = 0;
    // While the community tutorial is due: a bottom panel with the tutorial in it.
    virtual void OpenGratitudeBottomTutorialUI() = 0;
    // When no bottom panel shows: a bottom panel with the enrich button. The answer is not kept.
    virtual void FinishEnteringGratitudeMessage(const std::string& message) = 0;
    virtual void EnrichWater() = 0;
    // The activity is recorded and its panels go.
    virtual void FinishWithGratitude() = 0;
    virtual void StartEnrichWatering() = 0;
    virtual void ShowBackToKindnessActivityButton() = 0;

    // The open close-up; null when none is open. The close-up sets the finder.
    static IGratitudeCloseUp* Current() { return Finder() ? Finder()() : nullptr; }
    static std::function<IGratitudeCloseUp*()>& Finder() {
        static std::function<IGratitudeCloseUp*()> finder;
        return finder;
    }
};

} // namespace Orvane::Tessary::KindnessActivities::Gratitude
