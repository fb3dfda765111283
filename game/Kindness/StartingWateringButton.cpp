#include "game/Kindness/StartingWateringButton.h"

Platform::Event<> StartingWateringButton::FinishedEmotionalNaming;
