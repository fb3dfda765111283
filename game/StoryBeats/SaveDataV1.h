#pragma once
// StoryBeats::SaveDataV1: the save object "StoryBeatData" (version 1, synced with the backups).
// JSON: {"lastStoryBeats": {storyline: index}, "storylineEntitlements": [storylines]}.

#include "game/SaveSystem/LocalFileJsonData.h"
#include "game/SaveSystem/Storage/IStoreInLocalFile.h"
#include "game/StoryBeats/ISaveData.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Orvane::Tessary::StoryBeats {

class SaveDataV1 final : public SaveSystem::LocalFileJsonData<SaveDataV1>,
                         public SaveSystem::Storage::ISyncedData,
                         public ISaveData {
public:
    static constexpr const char* kFileKey = "StoryBeatData";
    static constexpr int kVersion = 1;

    std::string FileKey() const override { return kFileKey; }
    int Version() const override { return kVersion; }
    nlohmann::ordered_json ToJson() const override;
    // Throws on a member of the wrong kind or a beat index outside 32 bits.
    void FillFromJson(const nlohmann::json& json) override;
    using SaveSystem::LocalFileJsonData<SaveDataV1>::CloneTo;
    void CloneTo(SaveDataV1& destination) const override;

    const std::vector<std::string>& EntitledStorylines() const override { return storylineEntitlements_; }
    int LastPlayedBeatFor(const std::string& storyline) const override;
    void EnableStoryline(const std::string& storyline) override;
    void IncrementBeatFor(const std::string& storyline) override;

private:
    std::map<std::string, int32_t> lastStoryBeats_;
    std::vector<std::string> storylineEntitlements_;
};

} // namespace Orvane::Tessary::StoryBeats
