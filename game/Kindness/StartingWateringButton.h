#pragma once
// StartingWateringButton: the naming scene's button that hands the poured jar back to the close-up.
//   FinishedEmotionalNaming  raised when emotional naming ends during the first-time tutorial

#include "platform/Core/Event.h"

class StartingWateringButton {
public:
    static Platform::Event<> FinishedEmotionalNaming;
};
