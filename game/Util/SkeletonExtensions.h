#pragma once
// SkeletonExtensions: setting a skeleton's skin without failing on a skeleton that is not there.

#include <string>

namespace Platform::Media {
class SkeletonAnimation;
class SkeletonGraphic;
class SkeletonInstance;
} // namespace Platform::Media

namespace Orvane::Tessary {

class SkeletonExtensions {
public:
    static constexpr const char* NullSkeletonError = "Tried to set skin on skeleton that is null. Abort.";

    // Initialises the animation when needed (an existing skeleton is not overwritten); when a skeleton
    // exists sets its skin, otherwise writes NullSkeletonError to the console. A null component counts
    // as no skeleton.
    static void SetSkinSafe(Platform::Media::SkeletonAnimation* animation, const std::string& skin);
    static void SetSkinSafe(Platform::Media::SkeletonGraphic* graphic, const std::string& skin);

private:
    static void SetSkinSafe(Platform::Media::SkeletonInstance* skeleton, const std::string& skin);
};

} // namespace Orvane::Tessary
