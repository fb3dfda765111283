/*
 * Works out how a skeleton is shown as one still picture: which image stands for it and how that
 * image is moved, scaled and tinted. PoseOf feeds the current animation into PoseAt and then
 * applies the skin's look from the default picture table. SkeletonPictureImage uses the same table
 * to load a file or draw an emoji, and keeps the result in a cache guarded by a mutex; null means
 * a placeholder is drawn. FitPicture places the image in its rectangle without distorting it.
 */
#include "platform/Render/SkeletonLook.h"

#include "platform/Assets/Catalogue.h"
#include "platform/Core/Console.h"
#include "platform/Media/Skeleton.h"
#include "platform/Media/TableJson.h"
#include "platform/Render/EmojiFont.h"
#include "platform/Render/SpriteCatalogue.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>

namespace Platform::Render {

namespace {

// One full turn, so the looping motions below end where they began and repeat without a jump.
constexpr double Tau = 2 * std::numbers::pi;

// A case-sensitive substring search, so "talk_fast" counts as "talk".
bool Names(std::string_view animation, std::string_view part) {
    return animation.find(part) != std::string_view::npos;
}

} // namespace

// Time becomes progress from 0 to 1, held at the ends. A one-shot hops whatever its name; only
// looping animations are told apart by name, with "talk" tested before "wave". A duration of zero
// or less gives the resting pose and avoids dividing by it.
SkeletonPose PoseAt(std::string_view animation, bool loop, double time, double duration) {
    SkeletonPose pose;
    if (duration <= 0)
        return pose;
    const double t = std::clamp(time / duration, 0.0, 1.0);
    if (!loop) {
        // A hop: up and down once; squashed as it leaves the ground and as it lands.
        pose.lift = static_cast<float>(0.18 * std::sin(std::numbers::pi * t));
        // At t 0 the sine is 0 and the squash a full 0.08; it reaches 0 once the sine passes 1/3,
        // at about t 0.11, and returns after about 0.89.
        float squash = static_cast<float>(0.08 * std::max(0.0, 1 - 3 * std::sin(std::numbers::pi * t)));
        pose.scale = {1 + squash, 1 - squash};
    } else if (Names(animation, "talk")) {
        // The absolute value turns one sine wave into two small lifts per loop.
        pose.lift = static_cast<float>(0.035 * std::abs(std::sin(Tau * t)));
        pose.scale = {1, 1 + static_cast<float>(0.02 * std::sin(Tau * 2 * t))};
    } else if (Names(animation, "wave")) {
        pose.tilt = static_cast<float>(0.14 * std::sin(Tau * t));
    } else {
        float breath = static_cast<float>(std::sin(Tau * t));
        // Width and height move against each other: at t 0.25 the scale is 0.98 by 1.045.
        pose.scale = {1 - 0.02f * breath, 1 + 0.045f * breath};
    }
    return pose;
}

SkeletonPose PoseOf(const Media::SkeletonInstance& skeleton) {
    SkeletonPose pose;
    // Only track 0 is shown. A one-shot passes its raw track time, which PoseAt clamps, so it
    // stays at its last pose after the end.
    if (auto entry = skeleton.AnimationState().GetCurrent(0))
        pose = PoseAt(entry->animation, entry->loop, entry->loop ? entry->AnimationTime() : entry->trackTime,
                      entry->duration);
    // Find gives null for an entry without a file or emoji, so skin looks have no effect on a
    // placeholder.
    if (const SkeletonPicture* picture = SkeletonPictures::Default().Find(skeleton.DataKey())) {
        SkinLook look = picture->LookOf(skeleton.SkinName());
        pose.scale = pose.scale * look.scale;
        pose.tint = look.tint;
    }
    return pose;
}

// --- the picture table ---

namespace {

Media::Detail::DefaultTable<SkeletonPictures> defaultPictures("skeletons/skeletons.json");

// Pictures drawn so far, by key and what they were drawn from; cleared with a new default table.
std::mutex imagesMutex;
// May hold null for a key whose picture could not be made. The transparent comparison allows
// lookup by string_view without building a string.
std::map<std::string, std::shared_ptr<const Image>, std::less<>> images;

// A missing field gives an empty string, while a present but empty one is an error, so callers can
// read empty as absent.
std::string TextAt(const nlohmann::json& value, const char* name, const std::string& where) {
    auto it = value.find(name);
    if (it == value.end())
        return {};
    if (!it->is_string() || it->get<std::string>().empty())
        throw Media::CatalogueError(where + " has a \"" + name + "\" that is not text");
    return it->get<std::string>();
}

} // namespace

SkinLook SkeletonPicture::LookOf(std::string_view skin) const {
    auto it = skinLooks.find(skin);
    return it == skinLooks.end() ? SkinLook{} : it->second;
}

SkeletonPictures SkeletonPictures::Parse(std::string_view text) {
    using Media::CatalogueError;
    using Media::Detail::NumberIn;
    using Media::Detail::ObjectAt;
    const std::string what = "skeleton catalogue";
    nlohmann::json root = Media::Detail::ParseTable(text, 6, what);
    SkeletonPictures table;
    for (auto& [key, value] : ObjectAt(root, what).items()) {
        const std::string where = "skeleton \"" + key + "\"";
        ObjectAt(value, where);
        SkeletonPicture p;
        p.key = key;
        p.file = TextAt(value, "file", where);
        p.emoji = TextAt(value, "emoji", where);
        if (!p.file.empty() && !p.emoji.empty())
            throw CatalogueError(where + " names both a picture file and an emoji");
        // The path is later joined to the assets folder and read, so one leading outside it is
        // refused while parsing.
        if (!p.file.empty() && !Assets::IsInsideAssetsFolder(p.file))
            throw CatalogueError(where + " names a picture file outside the assets folder");
        if (value.contains("skinLooks"))
            for (auto& [skin, look] : ObjectAt(value["skinLooks"], where + " skinLooks").items()) {
                const std::string at = where + " skin look \"" + skin + "\"";
                ObjectAt(look, at);
                SkinLook l;
                if (look.contains("scale"))
                    l.scale = static_cast<float>(NumberIn(look["scale"], 0.05, 20, at + " scale"));
                if (look.contains("tint")) {
                    const auto& t = look["tint"];
                    if (!t.is_array() || t.size() != 3)
                        throw CatalogueError(at + " tint is not [r, g, b]");
                    // A tint holds only red, green and blue; its alpha is fixed at 1.
                    l.tint = {static_cast<float>(NumberIn(t[0], 0, 1, at + " tint")),
                              static_cast<float>(NumberIn(t[1], 0, 1, at + " tint")),
                              static_cast<float>(NumberIn(t[2], 0, 1, at + " tint")), 1};
                }
                p.skinLooks[skin] = l;
            }
        // Entries with none of the three fields are left out. One with only skin looks is stored,
        // yet Find does not return it.
        if (!p.file.empty() || !p.emoji.empty() || !p.skinLooks.empty())
            table.pictures_.emplace(key, std::move(p));
    }
    return table;
}

SkeletonPictures SkeletonPictures::Load(const std::filesystem::path& file) {
    return Media::Detail::LoadTable<SkeletonPictures>(file, "skeleton catalogue");
}

const SkeletonPictures& SkeletonPictures::Default() {
    return defaultPictures.Get();
}

void SkeletonPictures::SetDefaultForTesting(std::optional<SkeletonPictures> pictures) {
    defaultPictures.Set(std::move(pictures));
    // Cached images are filed by key alone, so they must be dropped with the old table or they
    // would be shown for the new one.
    std::lock_guard lock(imagesMutex);
    images.clear();
}

const SkeletonPicture* SkeletonPictures::Find(std::string_view key) const {
    auto it = pictures_.find(key);
    return it == pictures_.end() || (it->second.file.empty() && it->second.emoji.empty()) ? nullptr
                                                                                          : &it->second;
}

std::shared_ptr<const Image> SkeletonPictureImage(std::string_view key) {
    const SkeletonPicture* p = SkeletonPictures::Default().Find(key);
    if (!p)
        return nullptr;
    // Held while the picture is made, so two threads asking for the same key do not both draw it.
    std::lock_guard lock(imagesMutex);
    if (auto it = images.find(key); it != images.end())
        return it->second;
    std::shared_ptr<const Image> picture;
    try {
        if (!p->file.empty())
            picture =
                std::make_shared<const Image>(ReadPng(std::filesystem::path(TESSARY_ASSETS_DIR) / p->file));
        else if (const EmojiFont* font = EmojiFont::Shared())
            picture = std::make_shared<const Image>(
                font->Picture(p->emoji, SpriteCatalogue::EmojiSide, SpriteCatalogue::EmojiSide));
    } catch (const std::exception& e) {
        Core::Console::Error("The skeleton '" + p->key + "' is drawn as a placeholder: " + e.what());
    }
    // Stored even when null, so a failing picture is tried and reported once, not on each draw.
    images.emplace(std::string(key), picture);
    return picture;
}

// Keeps the picture's proportions and centres it. A square picture in a 100 x 50 rectangle becomes
// 50 x 50, moved 25 along x. Negative sizes mark a flipped rectangle and stay negative: {100, 0,
// -100, 50} gives x 75 and width -50, still centred on 50. An empty picture or a zero side returns
// the rectangle unchanged, which avoids dividing by zero.
Core::Rect FitPicture(const Core::Rect& rect, const Image& picture) {
    if (picture.IsEmpty() || rect.width == 0 || rect.height == 0)
        return rect;
    float aspect = static_cast<float>(picture.Width()) / static_cast<float>(picture.Height());
    float w = std::abs(rect.width), h = std::abs(rect.height);
    float fw = std::min(w, h * aspect), fh = fw / aspect;
    float sx = rect.width < 0 ? -1.0f : 1.0f, sy = rect.height < 0 ? -1.0f : 1.0f;
    return {rect.x + sx * (w - fw) / 2, rect.y + sy * (h - fh) / 2, sx * fw, sy * fh};
}

} // namespace Platform::Render
