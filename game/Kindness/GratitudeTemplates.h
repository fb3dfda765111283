#pragma once
// GratitudeTemplates: the panels the gratitude activity creates, as the shipped game draws them.
//   enteringTopPanel       the prompt, the envelope button (its first button) and the answer input
//   enteringBottomPanel    the enrich button, made inside the close-up's bottom panel
//   communityMessagePanel  a message of another person with its author, previous, next and close
//   communityBackground    the dim behind the messages while the community tutorial shows
//   communityTutorialPanel the community tutorial, made inside the close-up's bottom panel
//   blackPanel             the black cover of the fades between the messages and the input

#include "platform/Engine/Template.h"

namespace Orvane::Tessary::KindnessActivities::Gratitude {

struct GratitudeTemplates {
    static constexpr const char* StringTable = "Gratitude";

    Platform::Engine::Template enteringTopPanel;
    Platform::Engine::Template enteringBottomPanel;
    Platform::Engine::Template communityMessagePanel;
    Platform::Engine::Template communityBackground;
    Platform::Engine::Template communityTutorialPanel;
    Platform::Engine::Template blackPanel;

    static GratitudeTemplates Shipped();
};

} // namespace Orvane::Tessary::KindnessActivities::Gratitude
