#pragma once
// The quest log's series and the one that is active now.
//   IQuestLogManager<Q>   the quests of the active series
//   QuestLogManager       over the series read from the quest file; the active series is the first one
//                         unless a later one has started earlier (whole UTC seconds of the clock)
//   ReadQuestLog          the quest file: {"series": [{"seriesId", "startTime", "quests": [...]}]}; a
//                         quest: "questId", "questTitle", "questDescription", "questTypeIcon" ({"key",
//                         "size"}), "objectives"; an objective: "kind" ("CharacterMet", "Currency",
//                         "FeatureUnlocked", "PlantGrown", "Room") with its fields, enumerations by
//                         name. Anything else is refused (QuestLogError, naming what is wrong).
//   QuestLogInstaller     the manager in the project-wide context, over the shipped quest file

#include "game/QuestLog/Quests.h"
#include "platform/DI/Interfaces.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Platform::Core {
class IClock;
}

namespace Orvane::Tessary::QuestLog {

class QuestLogError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class Q>
class IQuestLogManager {
public:
    virtual ~IQuestLogManager() = default;
    virtual std::vector<std::shared_ptr<Q>> GetAllActiveSeriesQuests() = 0;
};

class QuestLogManager final : public IQuestLogManager<Quest> {
public:
    using Dependencies = Platform::DI::Deps<Platform::Core::IClock>;
    QuestLogManager(std::vector<Series> questLogSeries, std::shared_ptr<Platform::Core::IClock> clock);

    // None without series (a console error says so).
    std::vector<std::shared_ptr<Quest>> GetAllActiveSeriesQuests() override;
    const Series* GetActiveSeries() const;
    const std::vector<Series>& AllSeries() const { return questLogSeries_; }

private:
    std::vector<Series> questLogSeries_;
    std::shared_ptr<Platform::Core::IClock> clock_;
};

// Finds the room a "Room" objective names (a data key such as "Data/Rooms/Room40001"); null when none.
using RoomResolver = std::function<std::shared_ptr<const ::RoomSO>(const std::string& key)>;
std::vector<Series> ReadQuestLog(const std::string& text, const RoomResolver& rooms);

class QuestLogInstaller final : public Platform::DI::Installer {
public:
    static std::filesystem::path ShippedFile(); // assets/questlog/QuestLog.json
    void InstallBindings(Platform::DI::Container& container) override;
};

} // namespace Orvane::Tessary::QuestLog
