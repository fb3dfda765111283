/*
 * Brings both component kinds down to one skeleton pointer, so that the null check, the
 * initialising and the error message live in a single function.
 */
#include "game/Util/SkeletonExtensions.h"

#include "game/Util/Log.h"
#include "platform/Media/Skeleton.h"

namespace Orvane::Tessary {

void SkeletonExtensions::SetSkinSafe(Platform::Media::SkeletonAnimation* animation, const std::string& skin) {
    SetSkinSafe(animation ? &animation->Skeleton() : nullptr, skin);
}

void SkeletonExtensions::SetSkinSafe(Platform::Media::SkeletonGraphic* graphic, const std::string& skin) {
    SetSkinSafe(graphic ? &graphic->Skeleton() : nullptr, skin);
}

void SkeletonExtensions::SetSkinSafe(Platform::Media::SkeletonInstance* skeleton, const std::string& skin) {
    // Comes before the validity test, so a skeleton that has not been set up yet gets its chance
    // first.
    if (skeleton)
        skeleton->Initialize(false);
    if (!skeleton || !skeleton->IsValid()) {
        Log::Error(NullSkeletonError);
        return;
    }
    skeleton->SetSkin(skin);
}

} // namespace Orvane::Tessary
