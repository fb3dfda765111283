#pragma once
// The open close-up as the gratitude activity reaches it: the close-up's own operations, found
// through `PlantCloseUpUIManager::instance`. The close-up installs the finder when it starts.

namespace Orvane::Tessary::KindnessActivities::Gratitude {
class IGratitudeCloseUp;
}

// The close-up the gratitude activity finds while one is open.
void InstallGratitudeCloseUpFinder();
