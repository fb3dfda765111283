#pragma once
// SkeletonLook: how a skeleton is drawn. A skeleton shows its picture, kept in its aspect and centred
// inside its rectangle, and moved (round its feet) by what plays on track 0:
//
//   a one-shot animation          a hop: up and down once over its length, squashed at either end
//   a looping name with "talk"    a small bob, twice a loop
//   a looping name with "wave"    a tilt to either side round its feet, once a loop
//   any other looping animation   slow breathing ("idle"): a little taller and narrower, and back
//
// The skin changes the picture by its look (a tint, a scale). Only the drawing follows the
// animation: its lengths and events are the animation state's.
//
// SkeletonPictures: the pictures, from the same table as the skeletons ("skeletons/skeletons.json"):
// beside "animations" and "skins" an entry may name a PNG "file" (under the assets folder) or an
// "emoji", and "skinLooks": {"rare": {"tint": [r, g, b]}, "small": {"scale": 0.6}}.

#include "platform/Core/Color.h"
#include "platform/Core/Rect.h"
#include "platform/Core/Vector.h"
#include "platform/Render/Image.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Media {
class SkeletonInstance;
} // namespace Platform::Media

namespace Platform::Render {

struct SkinLook {
    float scale = 1;
    Core::Color tint = Core::Color::White();
};

struct SkeletonPicture {
    std::string key;
    std::string file; // relative to the assets folder
    std::string emoji;
    std::map<std::string, SkinLook, std::less<>> skinLooks;

    // The look of a skin (the plain picture for a skin without one).
    SkinLook LookOf(std::string_view skin) const;
};

class SkeletonPictures {
public:
    // Throws Media::CatalogueError naming the entry and what is wrong with it.
    static SkeletonPictures Parse(std::string_view json);
    static SkeletonPictures Load(const std::filesystem::path& file);
    // Read from the assets on first use; a damaged file is reported once and reads as empty.
    static const SkeletonPictures& Default();
    static void SetDefaultForTesting(std::optional<SkeletonPictures> pictures);

    // Null for a skeleton without a picture.
    const SkeletonPicture* Find(std::string_view key) const;

private:
    std::map<std::string, SkeletonPicture, std::less<>> pictures_;
};

struct SkeletonPose {
    Core::Vector2 scale{1, 1}; // round the feet (the bottom centre)
    float lift = 0;            // up, as a share of the picture's height
    float tilt = 0;            // radians, counter-clockwise, round the feet
    Core::Color tint = Core::Color::White();
};

// The pose of what plays now (the rest pose when nothing plays), with the skin's look.
SkeletonPose PoseOf(const Media::SkeletonInstance& skeleton);
// The pose of an animation `time` seconds into a loop (or the one run) of `duration` seconds.
SkeletonPose PoseAt(std::string_view animation, bool loop, double time, double duration);

// The picture of a skeleton key from the default table, drawn once per key; null when it has none
// or it cannot be read (reported once).
std::shared_ptr<const Image> SkeletonPictureImage(std::string_view key);

// The largest centred part of `rect` with the picture's aspect.
Core::Rect FitPicture(const Core::Rect& rect, const Image& picture);

} // namespace Platform::Render
