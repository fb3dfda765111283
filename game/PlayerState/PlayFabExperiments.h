#pragma once
// PlayerState::PlayFabExperiments: the experiment groups. Construction reads "ExperimentSaveData.json"
// from the data folder and draws the groups only the device decides; once the player is logged in it
// asks the backend for the treatment assignment (retrying a failed request three times, logging in
// again when the login was lost) and takes the backend's groups for the variables that have none
// yet. A group, once given, never changes: it is stored in the file (plain JSON, "Sources" then
// "Groups", in the classic serializer's indented layout), written whole on every addition.
// A damaged file is reported and moved aside, never written over; it never stops construction.
// The backend's replies hold the service only weakly: after a full restart they are dropped.

#include "game/PlayerState/IExperiments.h"
#include "platform/DI/Container.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Backend {
class IClient;
struct GetTreatmentAssignmentResult;
} // namespace Platform::Backend

namespace Orvane::Tessary {
namespace Network::AccountManager {
class IManager;
}
namespace Telemetry {
class IBackend;
}
namespace Analytics {
class IService;
}
} // namespace Orvane::Tessary

namespace Orvane::Tessary::PlayerState {

class PlayFabExperiments final : public IExperiments,
                                 public Platform::DI::ITickable,
                                 public std::enable_shared_from_this<PlayFabExperiments> {
public:
    static constexpr uint32_t MaxLoadAttempts = 3;
    static constexpr const char* TelemetryCategory = "PlayFabExperiments";
    static constexpr const char* FileName = "ExperimentSaveData.json";

    // A variable whose group the backend assigns, and its group until (or instead of) the answer.
    struct BackendDefault {
        const char* Variable;
        uint32_t DefaultGroup;
    };
    // A variable only the device decides: the fixed group, or a draw from 0 to the highest group.
    struct LocalDefault {
        const char* Variable;
        uint32_t FixedGroup;
        uint32_t HighestRandomGroup;
    };
    static const std::vector<BackendDefault>& BackendDefaults();
    static const std::vector<LocalDefault>& LocalDefaults();
    // A whole number from 0 to `highestRandomGroup`, each equally likely, from the engine's generator.
    static uint32_t DrawLocalGroup(uint32_t highestRandomGroup);

    using Dependencies = Platform::DI::Deps<Network::AccountManager::IManager, Platform::Backend::IClient,
                                            Analytics::IService, Telemetry::IBackend>;

    PlayFabExperiments(std::filesystem::path dataFolder,
                       std::shared_ptr<Network::AccountManager::IManager> accountManager,
                       std::shared_ptr<Platform::Backend::IClient> client,
                       std::shared_ptr<Analytics::IService> analytics,
                       std::shared_ptr<Telemetry::IBackend> telemetry);

    Platform::Subscription OnExperimentsReady(std::function<void()> handler) override;
    Platform::Subscription OnExperimentsReadyOrNow(std::function<void()> handler) override;
    bool Ready() const override { return ready_; }
    uint32_t GroupForVariable(const std::string& variable) override;

    void Tick() override;

    // Where a variable's group came from; none when it has no group.
    std::optional<ExperimentVariableSource> SourceOf(const std::string& variable) const;
    std::filesystem::path FilePath() const { return dataFolder_ / FileName; }

private:
    void Load();
    void AssignLocalDefaults();
    void Save();
    void RequestAssignment();
    void ProcessResults(const Platform::Backend::GetTreatmentAssignmentResult& result);
    void RequestFailed();
    void Add(const std::string& variable, uint32_t group, ExperimentVariableSource source);
    // Every backend variable still without a group gets its default from `source`; true when any did.
    bool AssignMissingBackendDefaults(ExperimentVariableSource source, bool record);
    void RecordVariant(const std::string& variable);
    void Breadcrumb(const std::string& message);
    void LogError(const std::string& message);

    std::filesystem::path dataFolder_;
    std::shared_ptr<Network::AccountManager::IManager> accountManager_;
    std::shared_ptr<Platform::Backend::IClient> client_;
    std::shared_ptr<Analytics::IService> analytics_;
    std::shared_ptr<Telemetry::IBackend> telemetry_;

    std::map<std::string, uint32_t> groups_;
    std::map<std::string, ExperimentVariableSource> sources_;
    std::vector<std::string> order_; // variables in the order their groups were given (the file's order)
    bool ready_ = false;
    bool initialized_ = false;
    bool onReadyInvoked_ = false;
    uint32_t loadAttempts_ = 0;
    Platform::Event<> onExperimentsReady_;
};

} // namespace Orvane::Tessary::PlayerState
