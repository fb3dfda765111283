#pragma once
// The polaroid screen's template and the data it is built from.
//   PolaroidContent         the spots and visitor sprites ("data/snapshot/SnapConfiguration.json":
//                           the two configurations and "Spots", each spot's [x, y] on the polaroid
//                           in world units from the frame's centre, each within +-MaxSpotOffset)
//   PolaroidScreenTemplate  the screen: a dimmed backdrop, the game elements (frame, picture under its
//                           developing film, the visitor spots) and, on its canvas, the message button
//                           (child 0 the text, child 1 the author, child 2 the envelope), the share
//                           button (shares a picture of the game elements) and the close button
// A file that cannot be read is reported on the console and gives a polaroid without visitors.

#include "game/Snapshot/SnapGeneration.h"
#include "platform/Core/Vector.h"
#include "platform/Engine/Template.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

struct PolaroidContent {
    static constexpr float MaxSpotOffset = 3;

    SnapConfigurations Configurations;
    std::vector<std::pair<std::string, Platform::Core::Vector2>> Spots;

    // Throws std::runtime_error naming what is wrong.
    static PolaroidContent FromJson(const nlohmann::json& json);
    static PolaroidContent Load(const std::filesystem::path& file);
    static std::filesystem::path DefaultFile();
};

namespace PolaroidLayout {
inline constexpr const char* ScreenName = "PolaroidScreen";
inline constexpr const char* GameElementsName = "GameElements";
inline constexpr const char* MessageButtonName = "PolaroidMessageButton";
inline constexpr const char* ShareButtonName = "PolaroidShareButton";
inline constexpr const char* CloseButtonName = "PolaroidCloseButton";
inline constexpr const char* VisitorsName = "Visitors";
inline constexpr const char* StringTable = "Snapshot";
// The share picture: the whole frame at the capture's base resolution.
inline constexpr Platform::Core::Vector2 SharePictureSize{1200, 1520};
} // namespace PolaroidLayout

Platform::Engine::Template PolaroidScreenTemplate(const PolaroidContent& content);
// The template made from the shipped file (read once).
const Platform::Engine::Template& ShippedPolaroidScreenTemplate();
