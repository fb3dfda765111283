#pragma once
// The expedition's clues. A participant holds one clue at a time, at most one per half-day slot: a new
// clue opens after 07:00 and after 19:00 device local time. Clues are drawn from a pool of those not yet
// solved; an emptied pool is refilled with every clue.
//   ClueData      one clue: its id, the text shown (a key of the "Woodlands" string table), authors' notes
//   ClueOverview  every clue, read from assets/woodlands/Clues.json
//   Clue          a handed-out clue and whether it was solved
//   Manager       the clue service of the whole run: the active clue (rebuilt from the save data at
//                 construction), the pool, the slot rule, receiving and solving, the found-clue screen

#include "platform/Core/DateTime.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Template.h"
#include "platform/Localization/StringTables.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Core {
class IClock;
}
namespace Orvane::Tessary::Telemetry {
class IBackend;
}
namespace Orvane::Tessary::UI::Modal {
class IManager;
}
namespace Orvane::Tessary::Config {
class IContainer;
}
namespace Orvane::Tessary::Analytics {
class IService;
}

namespace Orvane::Tessary::Woodlands {
class ISaveData;
}

namespace Orvane::Tessary::Woodlands::Clues {

struct ClueData {
    std::string id;
    Platform::Localization::LocalizedString description;
    std::string notes;
};

class ClueOverview {
public:
    ClueOverview() = default;
    explicit ClueOverview(std::vector<std::shared_ptr<const ClueData>> clues) : clues_(std::move(clues)) {}

    // The file {"clues": [{"id", "description", "notes"}, ...]}; descriptions are keys of the
    // "Woodlands" string table. Throws std::runtime_error naming the fault for a file that does not read.
    static ClueOverview Load(const std::filesystem::path& file);
    static ClueOverview Parse(std::string_view text);
    // The shipped clues; an unreadable file is logged and gives no clues.
    static ClueOverview Shipped();

    const std::vector<std::shared_ptr<const ClueData>>& Clues() const { return clues_; }
    // The first clue with the id, or null.
    std::shared_ptr<const ClueData> GetClue(const std::string& id) const;
    // What the authors must mend: "Some clues have non-unique ids!", "Missing description" (per clue).
    std::vector<std::string> Validate() const;

private:
    std::vector<std::shared_ptr<const ClueData>> clues_;
};

class Clue {
public:
    Clue(std::shared_ptr<const ClueData> data, bool solved) : data_(std::move(data)), solved_(solved) {}
    const std::shared_ptr<const ClueData>& Data() const { return data_; }
    bool Solved() const { return solved_; }
    void MarkSolved() { solved_ = true; }

private:
    std::shared_ptr<const ClueData> data_;
    bool solved_;
};

class Manager {
public:
    static constexpr const char* TelemetryCategory = "ClueManager";

    using Dependencies =
        Platform::DI::Deps<ISaveData, Telemetry::IBackend, Platform::DI::Optional<UI::Modal::IManager>,
                           Config::IContainer, Platform::DI::Optional<Analytics::IService>,
                           Platform::DI::Optional<Platform::Core::IClock>>;
    Manager(ClueOverview clueOverview, Platform::Engine::Template foundClueModal,
            std::shared_ptr<ISaveData> saveData, std::shared_ptr<Telemetry::IBackend> telemetry,
            std::shared_ptr<UI::Modal::IManager> modals, std::shared_ptr<Config::IContainer> config,
            std::shared_ptr<Analytics::IService> analytics, std::shared_ptr<Platform::Core::IClock> clock);

    Platform::Event<>& ReceivedClue() { return receivedClue_; }
    Platform::Event<>& SolvedClue() { return solvedClue_; }

    const std::optional<Clue>& ActiveClue() const { return activeClue_; }
    const std::vector<std::string>& FoundClueIds() const;
    const std::vector<std::shared_ptr<const ClueData>>& CluePool() const { return cluePool_; }
    const std::shared_ptr<const ClueData>& PreviousClue() const { return previousClue_; }
    const ClueOverview& Overview() const { return clueOverview_; }
    // The expedition runs now (device local time).
    bool IsInEvent() const;
    bool FinishedTutorial() const;
    // In the expedition, past its introduction, and holding a clue already (the introduction hands out
    // the first one, the room the later ones).
    bool AllowedToReceiveClues() const;

    // Whether the half-day slot after the last handed-out clue has opened.
    bool CanReceiveClue() const;
    // The slot after a clue received at `receivedLocal`: 07:00 or 19:00 local, the first after it.
    static Platform::Core::DateTime NextSlot(const Platform::Core::DateTime& receivedLocal);
    // Hands out a new clue when a slot is open.
    void ReceiveClue();
    void SolveClue();
    // Pushes the found-clue screen.
    void FindClue();
    bool ShowClueOnMap(const ClueData& clue) const;
    void SendClueReceivedAnalytics(const std::string& source);
    void SendClueDiscoveredAnalytics();

    void ResetPool();
    void RebuildPool();
    std::shared_ptr<const ClueData> GetRandomFromPool() const;
    // A clue other than the previous one while the pool holds another; a pool of the previous clue
    // alone (or none) is refilled first.
    std::shared_ptr<const ClueData> GetClueFromPool();

private:
    void LoadActiveClue();
    Platform::Core::DateTime LocalNow() const;

    ClueOverview clueOverview_;
    Platform::Engine::Template foundClueModal_;
    std::shared_ptr<ISaveData> saveData_;
    std::shared_ptr<Telemetry::IBackend> telemetry_;
    std::shared_ptr<UI::Modal::IManager> modals_;
    std::shared_ptr<Config::IContainer> config_;
    std::shared_ptr<Analytics::IService> analytics_;
    std::shared_ptr<Platform::Core::IClock> clock_;
    std::vector<std::shared_ptr<const ClueData>> cluePool_;
    std::optional<Clue> activeClue_;
    std::shared_ptr<const ClueData> previousClue_;
    Platform::Event<> receivedClue_;
    Platform::Event<> solvedClue_;
};

} // namespace Orvane::Tessary::Woodlands::Clues
