/*
 * Turns three JSON texts into the garden's effects, flowers and stickers. Load runs the readers in
 * a fixed order: effects come first, because the fallback id and each flower's timetable are
 * resolved against that list into shared pointers. A reader throws at the first fault and returns
 * no partial list. Shipped is the place where such a throw ends: it logs the message and hands out
 * an empty GardenContent instead.
 */
#include "game/Multiplayer/FriendshipGarden/GardenContent.h"

#include "platform/Core/Console.h"
#include "platform/Core/JsonInput.h"
#include "platform/Engine/GameObject.h"
#include "platform/Files/Files.h"
#include "platform/Media/Skeleton.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace Orvane::Tessary::FriendshipGarden {

namespace {

using nlohmann::json;

constexpr size_t MaxGardenEntries = 256;

// Missing, not a string and empty all count as the same fault, so a text returned from here has at
// least one character. The is_string test has to come before get, which throws the JSON library's
// own type error on other values.
std::string GardenText(const json& object, const char* key, const char* what) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string() || it->get<std::string>().empty())
        throw std::runtime_error(std::string(what) + " needs a text \"" + key + "\"");
    return it->get<std::string>();
}

// Returns a reference into root, not a copy, so the caller must keep its parsed document alive
// while it walks the list; the readers hold root as a local for that reason. The limit is
// inclusive: 256 entries pass, 257 are refused. An empty list is accepted.
const json& GardenList(const json& root, const char* key, const char* what) {
    if (!root.is_object())
        throw std::runtime_error(std::string(what) + " is a JSON object");
    auto it = root.find(key);
    if (it == root.end() || !it->is_array())
        throw std::runtime_error(std::string(what) + " needs a list \"" + key + "\"");
    if (it->size() > MaxGardenEntries)
        throw std::runtime_error(std::string(what) + " lists too many entries");
    return *it;
}

Platform::Engine::Template EffectTemplate(const std::string& id, const std::string& skeleton) {
    // The skeleton key is captured by value. The parameter refers to a temporary string of the
    // caller, which is gone once the effect has been built, while the template keeps this function
    // for later use.
    return Platform::Engine::Template("GardenEffect/" + id, [skeleton](Platform::Engine::GameObject& root) {
        root.GetTransform().SetPosition({0, 0.4f, 0});
        root.GetTransform().SetLocalScale({2.4f, 2.4f, 1});
        auto& animation = root.AddComponent<Platform::Media::SkeletonAnimation>();
        animation.SetSortingOrder(40);
        animation.Skeleton().SetSkeletonData(skeleton);
        animation.Skeleton().SetStartingAnimation(GardenContent::EffectAnimation, false);
    });
}

} // namespace

std::vector<std::shared_ptr<const BlossomBoosts::GardenEffect>>
GardenContent::ReadEffects(const std::string& text, std::string& fallbackId) {
    const json root = Platform::JsonInput::Parse(text);
    const json& list = GardenList(root, "effects", "The garden effects");
    // Only the presence of the fallback id is checked here. Whether it names one of the effects is
    // decided in Load, once the whole list has been read.
    fallbackId = GardenText(root, "fallback", "The garden effects");
    std::vector<std::shared_ptr<const BlossomBoosts::GardenEffect>> out;
    for (const auto& entry : list) {
        if (!entry.is_object())
            throw std::runtime_error("A garden effect is a JSON object");
        auto effect = std::make_shared<BlossomBoosts::GardenEffect>();
        effect->effectId = GardenText(entry, "id", "A garden effect");
        effect->effectName = GardenText(entry, "name", "A garden effect");
        effect->effectTemplate =
            EffectTemplate(effect->effectId, GardenText(entry, "skeleton", "A garden effect"));
        // The effect is filled in while still mutable and becomes pointer-to-const on entering the
        // list, so flowers and the fallback share it read-only.
        out.push_back(std::move(effect));
    }
    return out;
}

std::vector<std::shared_ptr<const FriendshipFlower>>
GardenContent::ReadFlowers(const std::string& text,
                           const std::vector<std::shared_ptr<const BlossomBoosts::GardenEffect>>& effects) {
    const json root = Platform::JsonInput::Parse(text);
    const json& list = GardenList(root, "flowers", "The garden flowers");
    std::vector<std::shared_ptr<const FriendshipFlower>> out;
    for (const auto& entry : list) {
        if (!entry.is_object())
            throw std::runtime_error("A garden flower is a JSON object");
        auto flower = std::make_shared<FriendshipFlower>();
        flower->Id = GardenText(entry, "id", "A garden flower");
        flower->animationSkin = GardenText(entry, "skin", "A garden flower");
        flower->FlowerName.SetReference(StringTable, GardenText(entry, "nameKey", "A garden flower"));
        auto hours = entry.find("timetable");
        // The length must match exactly, since an entry's position is its hour: a short or long
        // list would leave hours undefined or surplus.
        if (hours == entry.end() || !hours->is_array() ||
            hours->size() != BlossomBoosts::GardenEffectTimetable::HoursPerDay)
            throw std::runtime_error("The flower '" + flower->Id + "' needs a timetable of 24 entries");
        std::vector<BlossomBoosts::GardenEffectTimetable::Entry> table;
        for (const auto& hour : *hours) {
            if (hour.is_null()) {
                // A null hour still takes its slot. With null at index 3, the entry at index 4
                // stays at index 4; skipping the null would move each later hour forward by one.
                table.push_back(nullptr);
                continue;
            }
            if (!hour.is_string())
                throw std::runtime_error("The flower '" + flower->Id +
                                         "' has a timetable entry that is no text");
            std::shared_ptr<const BlossomBoosts::GardenEffect> found;
            // The scan runs to the end without stopping, so if two effects share an id, the later
            // one is taken. With the list limit of 256 this costs at most 24 x 256 = 6144
            // comparisons per flower.
            for (const auto& effect : effects)
                if (effect->effectId == hour.get<std::string>())
                    found = effect;
            if (!found)
                throw std::runtime_error("The flower '" + flower->Id + "' names the unknown effect '" +
                                         hour.get<std::string>() + "'");
            table.push_back(found);
        }
        // By now the table has exactly HoursPerDay entries, each either null or an effect from the
        // given list.
        flower->effectTimetable = BlossomBoosts::GardenEffectTimetable(std::move(table));
        out.push_back(std::move(flower));
    }
    return out;
}

std::vector<BlossomBoosts::StickerData> GardenContent::ReadStickers(const std::string& text,
                                                                    BlossomBoosts::StickerData& none) {
    const json root = Platform::JsonInput::Parse(text);
    const json& list = GardenList(root, "stickers", "The garden stickers");
    const auto noId = Platform::JsonInput::WholeNumberField<int32_t>(root, "noSticker");
    // This tests for a missing value, not for zero: a reserved id of 0 passes. It must precede the
    // dereferences of noId below.
    if (!noId)
        throw std::runtime_error("The garden stickers need a whole number \"noSticker\"");
    // The reserved entry has an id and no sprite. It is written before the stickers are read, so
    // the caller's object has changed even if a later entry throws.
    none = BlossomBoosts::StickerData{*noId, {}};
    std::vector<BlossomBoosts::StickerData> out;
    for (const auto& entry : list) {
        if (!entry.is_object())
            throw std::runtime_error("A sticker is a JSON object");
        const auto id = Platform::JsonInput::WholeNumberField<int32_t>(entry, "id");
        if (!id)
            throw std::runtime_error("A sticker needs a whole number \"id\"");
        // A sticker with the reserved id could not be told apart from having no sticker.
        if (*id == *noId)
            throw std::runtime_error("Some stickers have the same id as the one reserved for no stickers!");
        // Compares with the stickers accepted so far. For ids 1, 2, 1 the third entry meets the
        // first and throws, so ids in the returned list are unique.
        for (const auto& other : out)
            if (other.id == *id)
                throw std::runtime_error("Some stickers have non-unique ids!");
        out.push_back({*id, Platform::Render::Sprite::FromKey(GardenText(entry, "sprite", "A sticker"))});
    }
    return out;
}

GardenContent GardenContent::Load(const std::filesystem::path& folder) {
    const auto read = [&](const char* name) {
        auto text = Platform::Files::ReadAllText(folder / name);
        if (!text)
            throw std::runtime_error(std::string("The garden's ") + name + " cannot be read");
        return *text;
    };
    GardenContent content;
    std::string fallbackId;
    content.effects = ReadEffects(read("GardenEffects.json"), fallbackId);
    // The fallback shares ownership with the list entry instead of copying it, so comparing
    // pointers works between the two. As in ReadFlowers, the last match wins.
    for (const auto& effect : content.effects)
        if (effect->effectId == fallbackId)
            content.fallbackEffect = effect;
    if (!content.fallbackEffect)
        throw std::runtime_error("The garden's fallback effect '" + fallbackId +
                                 "' is not among its effects");
    // Passing content.effects makes the timetables point at the very objects held in this content.
    content.flowers = ReadFlowers(read("Flowers.json"), content.effects);
    content.stickers = ReadStickers(read("Stickers.json"), content.noSticker);
    return content;
}

// The static is initialised on the first call, once, even with several threads calling; later
// calls return the same object, so edits to the files are not seen until the program restarts.
// After a failed load the lists are empty and fallbackEffect is null, which callers must allow
// for.
const GardenContent& GardenContent::Shipped() {
    static const GardenContent shipped = [] {
        try {
            return Load(std::filesystem::path(TESSARY_ASSETS_DIR) / "garden");
        } catch (const std::exception& e) {
            // The catch sits inside the initialiser on purpose: an exception leaving it would keep
            // the static uninitialised, and the next call would load again.
            Platform::Core::Console::Error(std::string("The garden's content cannot be read: ") + e.what());
            return GardenContent{};
        }
    }();
    return shipped;
}

} // namespace Orvane::Tessary::FriendshipGarden
