#pragma once
// Test support for the reward packs: a folder of small packs with a catalogue of its own (each pack's
// JSON under its key, the pictures it shows as sprite entries without a file, and copies of the shipped
// item definitions it names), and helpers that find and press the pack dialogue on screen.

#include "game/Buildings/RoomReaders.h"
#include "game/Item/ItemReaders.h"
#include "game/RewardService/Packs/LoadDisplayReward.h"
#include "game/RewardService/Packs/RewardPackDialogue.h"
#include "game/RewardService/Packs/RewardPackSO.h"
#include "platform/Assets/Catalogue.h"
#include "platform/Assets/Loader.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayRunner.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace RewardPackTestSupport {

using Platform::Assets::AssetKind;
using Platform::Assets::CatalogueEntry;

class PackFolder {
public:
    explicit PackFolder(const std::string& name)
        : folder_(std::filesystem::temp_directory_path() /
                  ("tessary-packs-" + std::to_string(::getpid()) + "-" + name)) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    ~PackFolder() { std::filesystem::remove_all(folder_); }
    PackFolder(const PackFolder&) = delete;
    PackFolder& operator=(const PackFolder&) = delete;

    // A pack file under the key, read by "RewardPackSO" (or "MixedRewardPackSO" when `mixed`).
    void Pack(const std::string& key, const std::string& json, bool mixed = false) {
        const std::string file = "pack" + std::to_string(entries_.size()) + ".json";
        Platform::Files::WriteAllText(folder_ / file, json);
        entries_.push_back({key, file, AssetKind::Data,
                            mixed ? Orvane::Tessary::RewardService::Packs::MixedPackReader
                                  : Orvane::Tessary::RewardService::Packs::PackReader});
    }
    // A picture whose file is missing: its loads fail.
    void Broken(const std::string& key) {
        entries_.push_back({key, "missing/" + std::to_string(entries_.size()) + ".png", AssetKind::Sprite});
    }
    // A picture that loads (without pixels).
    void Sprite(const std::string& key) { entries_.push_back({key, "", AssetKind::Sprite}); }
    // The shipped data asset of the key, copied with its entry.
    void Shipped(const std::string& key) {
        static const auto shipped =
            Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder());
        const CatalogueEntry* entry = shipped.Find(key);
        if (!entry)
            throw std::logic_error("no shipped asset " + key);
        if (!entry->File.empty()) {
            std::filesystem::create_directories((folder_ / entry->File).parent_path());
            std::filesystem::copy_file(shipped.PathOf(*entry), folder_ / entry->File,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        entries_.push_back(*entry);
    }
    // The shipped item of the id with its picture (a room from the rooms' folder).
    void ShippedItem(int32_t id) {
        namespace Packs = Orvane::Tessary::RewardService::Packs;
        static const auto shipped =
            Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder());
        const std::string key =
            shipped.Find(Packs::InventoryItemKey(id)) ? Packs::InventoryItemKey(id) : Packs::RoomKey(id);
        Shipped(key);
        auto text = Platform::Files::ReadAllText(folder_ / entries_.back().File);
        const auto json = nlohmann::json::parse(text.value_or("{}"));
        if (json.contains("itemSpriteReferenceOld") &&
            !Has(json["itemSpriteReferenceOld"].get<std::string>()))
            Sprite(json["itemSpriteReferenceOld"].get<std::string>());
        // A room's layout comes with it.
        if (json.contains("SceneConfigurationData") &&
            !Has(json["SceneConfigurationData"].get<std::string>()))
            Shipped(json["SceneConfigurationData"].get<std::string>());
    }
    bool Has(const std::string& key) const {
        for (const auto& e : entries_)
            if (e.Key == key)
                return true;
        return false;
    }
    // A loader over the folder with the item and pack readers.
    std::shared_ptr<Platform::Assets::Loader> MakeLoader(Platform::Async::Scheduler* scheduler) const {
        auto loader = std::make_shared<Platform::Assets::Loader>(
            Platform::Assets::Catalogue(folder_, entries_), nullptr, scheduler);
        Orvane::Tessary::Item::RegisterReaders(*loader);
        Orvane::Tessary::Buildings::RegisterReaders(*loader);
        Orvane::Tessary::RewardService::Packs::RegisterReaders(*loader);
        return loader;
    }

private:
    std::filesystem::path folder_;
    std::vector<CatalogueEntry> entries_;
};

// A plain pack's JSON of that kind, picture and item ids.
inline std::string
PackJson(const std::string& kind, const std::vector<int32_t>& items = {},
         const std::string& picture = "Test/PackPicture",
         const std::string& dialogue = Orvane::Tessary::RewardService::Packs::RewardPackDialogueName) {
    nlohmann::json json{{"typeOfRewardPack", kind},
                        {"rewardDescription", kind + " for the test"},
                        {"rewardTemplateReference", dialogue},
                        {"rewardImageReference", picture},
                        {"rewardItems", items}};
    return json.dump();
}

// The pack dialogues on screen, in the order they were made.
inline std::vector<LoadDisplayReward*> PackDialogues(Platform::Engine::Application& app) {
    std::vector<LoadDisplayReward*> found;
    for (Platform::Engine::GameObject* o : Platform::Play::Elements::All(app))
        if (auto* d = o->GetComponent<LoadDisplayReward>(); d && !o->IsDestroyPending())
            found.push_back(d);
    return found;
}

// The description of the dialogue on screen, or "" when none is shown.
inline std::string ShownPackDescription(Platform::Engine::Application& app) {
    auto dialogues = PackDialogues(app);
    return dialogues.empty() || !dialogues.front()->RewardDescription
               ? std::string()
               : dialogues.front()->RewardDescription->GetText();
}

// Visitor packs under the keys, each described by its key, with the dialogue's picture.
inline void AddVisitorPacks(PackFolder& folder, const std::vector<std::string>& keys) {
    if (!folder.Has("Test/PackPicture"))
        folder.Sprite("Test/PackPicture");
    for (const auto& key : keys) {
        auto json = nlohmann::json::parse(PackJson("VisitorPack"));
        json["rewardDescription"] = key;
        folder.Pack(key, json.dump());
    }
}

// Runs frames until a pack dialogue shows (at most a second), then presses its button; false when
// none came.
template <typename FrameFn>
bool CollectPack(Platform::Engine::Application& app, FrameFn frame) {
    for (int i = 0; i < 60 && PackDialogues(app).empty(); ++i)
        frame();
    auto dialogues = PackDialogues(app);
    if (dialogues.empty() || !dialogues.front()->ActionButton)
        return false;
    dialogues.front()->ActionButton->Press();
    return true;
}

} // namespace RewardPackTestSupport
