#pragma once
// The close-up scene's name as the kindness activities hand the player back to it; the close-up
// (PlantCloseUpUIManager::SceneName) is registered under the same name.

namespace Orvane::Tessary::Kindness {

inline constexpr const char* CloseUpSceneName = "PlantCloseup";

} // namespace Orvane::Tessary::Kindness
