// story_data: the story's readers. The first byte picks one: the story beat save object
// "StoryBeatData" as its data text reaches it (below the cipher), the storyline references, or the
// quest file. Text is read or refused with an error; a read save object saves and reads back equal,
// and counting a beat and an entitlement keeps it saveable.
#include "fuzz/FuzzTarget.h"

#include "game/QuestLog/QuestLogManager.h"
#include "game/SaveSystem/Storage/Serialization.h"
#include "game/StoryBeats/Installer.h"
#include "game/StoryBeats/SaveDataV1.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {
constexpr const char* Name = "story_data";
using Orvane::Tessary::StoryBeats::SaveDataV1;
namespace Storage = Orvane::Tessary::SaveSystem::Storage;

std::string SavedText(const SaveDataV1& object) {
    auto bytes = Storage::SerializeForSave(object);
    return std::string(bytes.begin(), bytes.end());
}

void StoryBeatData(const std::string& text) {
    SaveDataV1 object;
    try {
        Storage::PopulateFromText(object, text);
    } catch (const std::exception&) {
        return;
    }
    const std::string saved = SavedText(object);
    SaveDataV1 again;
    try {
        Storage::PopulateFromText(again, saved);
    } catch (const std::exception& e) {
        TessaryFuzz::Fail(Name, "a saved object does not load: " + saved + ": " + e.what());
    }
    TessaryFuzz::Check(SavedText(again) == saved, Name, "a saved object loads different: " + saved);
    for (const auto& storyline : std::vector<std::string>(again.EntitledStorylines())) {
        const int before = again.LastPlayedBeatFor(storyline);
        again.IncrementBeatFor(storyline);
        TessaryFuzz::Check(again.LastPlayedBeatFor(storyline) >= before, Name, "a counted beat went back");
    }
    again.EnableStoryline("fuzz");
    again.IncrementBeatFor("fuzz");
    try {
        SaveDataV1 third;
        Storage::PopulateFromText(third, SavedText(again));
        TessaryFuzz::Check(third.LastPlayedBeatFor("fuzz") == 0, Name, "a first beat is not 0");
    } catch (const std::exception& e) {
        TessaryFuzz::Fail(Name, std::string("an updated object does not save and load: ") + e.what());
    }
}
} // namespace

TESSARY_FUZZ_TARGET(StoryData) {
    TessaryFuzz::Input in(data, size);
    const uint8_t which = in.Byte() % 3;
    const std::string text = in.RestText();
    if (which == 0) {
        StoryBeatData(text);
    } else if (which == 1) {
        try {
            for (const auto& reference : Orvane::Tessary::StoryBeats::ReadStorylineReferences(text))
                TessaryFuzz::Check(!reference.internalName.empty(), Name, "a storyline without a name");
        } catch (const std::runtime_error&) {
        }
    } else {
        try {
            auto series = Orvane::Tessary::QuestLog::ReadQuestLog(
                text, [](const std::string&) { return std::shared_ptr<const ::RoomSO>(); });
            for (const auto& s : series)
                for (const auto& quest : s.quests)
                    TessaryFuzz::Check(quest != nullptr, Name, "a null quest");
        } catch (const Orvane::Tessary::QuestLog::QuestLogError&) {
        }
    }
    return 0;
}
