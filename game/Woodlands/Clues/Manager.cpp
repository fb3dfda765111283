/*
 * Reads the woodlands' clues from JSON and decides which clue the player holds, when the next one
 * may come and which ones can be drawn. The constructor rebuilds the active clue and the pool from
 * the save data. Receiving then draws a clue, stores its id and UTC time and announces it; solving
 * adds it to the found list and rebuilds the pool from that list. Clues are compared by pointer,
 * which works because the pool and the lookups by id share the overview's objects.
 */
#include "game/Woodlands/Clues/Manager.h"

#include "game/Analytics/Events/Woodlands.h"
#include "game/Analytics/IService.h"
#include "game/Config/IContainer.h"
#include "game/Telemetry/IBackend.h"
#include "game/UI/Modal/IManager.h"
#include "game/Util/Log.h"
#include "game/Woodlands/ISaveData.h"
#include "platform/Core/Clock.h"
#include "platform/Core/JsonInput.h"
#include "platform/Core/Random.h"
#include "platform/Files/Files.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace Orvane::Tessary::Woodlands::Clues {

using Platform::Core::DateTime;

namespace {

constexpr const char* CluesTable = "Woodlands";
// The nesting limit for the parser. A well-formed file needs three levels: the object, its array
// and the clue objects.
constexpr int CluesFileDepth = 8;
constexpr size_t MaxClues = 1000;

// A missing optional key reads as empty text. A key that is present must hold text, so null or a
// number throws even where the key is optional.
std::string MemberText(const nlohmann::json& entry, const char* key, bool required) {
    auto it = entry.find(key);
    if (it == entry.end()) {
        if (required)
            throw std::runtime_error(std::string("a clue has no \"") + key + "\"");
        return {};
    }
    if (!it->is_string())
        throw std::runtime_error(std::string("a clue's \"") + key + "\" is not text");
    return it->get<std::string>();
}

} // namespace

// ------------------------------------------------------------------ the overview

ClueOverview ClueOverview::Parse(std::string_view text) {
    nlohmann::json json;
    try {
        json = Platform::JsonInput::Parse(text, CluesFileDepth);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("the clues are not JSON: ") + e.what());
    }
    if (!json.is_object() || !json.contains("clues") || !json["clues"].is_array())
        throw std::runtime_error("the clues file is no object with a \"clues\" array");
    const auto& entries = json["clues"];
    if (entries.size() > MaxClues)
        throw std::runtime_error("the clues file lists more than " + std::to_string(MaxClues) + " clues");
    std::vector<std::shared_ptr<const ClueData>> clues;
    for (const auto& entry : entries) {
        if (!entry.is_object())
            throw std::runtime_error("a clue is not an object");
        auto clue = std::make_shared<ClueData>();
        clue->id = MemberText(entry, "id", true);
        // A missing or empty key leaves the description at its default, so the file still loads
        // and Validate can report the clue.
        if (auto key = MemberText(entry, "description", false); !key.empty())
            clue->description = Platform::Localization::LocalizedString(CluesTable, key);
        clue->notes = MemberText(entry, "notes", false);
        clues.push_back(std::move(clue));
    }
    return ClueOverview(std::move(clues));
}

ClueOverview ClueOverview::Load(const std::filesystem::path& file) {
    auto text = Platform::Files::ReadAllText(file);
    // Thrown outside the try block below, which puts the path in front of its errors, so the path
    // appears once in either message.
    if (!text)
        throw std::runtime_error("cannot read " + file.string());
    try {
        return Parse(*text);
    } catch (const std::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

ClueOverview ClueOverview::Shipped() {
    try {
        return Load(std::filesystem::path(TESSARY_ASSETS_DIR) / "woodlands" / "Clues.json");
    } catch (const std::exception& e) {
        Log::Error(std::string("The woodlands' clues cannot be read: ") + e.what());
        // The game goes on with no clues: the pool stays empty, and ReceiveClue logs an error
        // instead of handing one out.
        return {};
    }
}

std::shared_ptr<const ClueData> ClueOverview::GetClue(const std::string& id) const {
    for (const auto& clue : clues_)
        if (clue && clue->id == id)
            return clue;
    return nullptr;
}

std::vector<std::string> ClueOverview::Validate() const {
    std::vector<std::string> faults;
    std::set<std::string> ids;
    bool duplicate = false;
    for (const auto& clue : clues_) {
        if (!clue)
            continue;
        // The insertion fails for an id seen before. The flag gathers this over the whole list, so
        // repeated ids give one fault however many there are.
        duplicate |= !ids.insert(clue->id).second;
        if (clue->description.IsEmpty())
            faults.push_back("Missing description");
    }
    if (duplicate)
        faults.insert(faults.begin(), "Some clues have non-unique ids!");
    return faults;
}

// ------------------------------------------------------------------ the manager

Manager::Manager(ClueOverview clueOverview, Platform::Engine::Template foundClueModal,
                 std::shared_ptr<ISaveData> saveData, std::shared_ptr<Telemetry::IBackend> telemetry,
                 std::shared_ptr<UI::Modal::IManager> modals, std::shared_ptr<Config::IContainer> config,
                 std::shared_ptr<Analytics::IService> analytics,
                 std::shared_ptr<Platform::Core::IClock> clock)
    : clueOverview_(std::move(clueOverview)), foundClueModal_(std::move(foundClueModal)),
      saveData_(std::move(saveData)), telemetry_(std::move(telemetry)), modals_(std::move(modals)),
      config_(std::move(config)), analytics_(std::move(analytics)), clock_(std::move(clock)) {
    // The clock must exist before the next call, since loading the active clue asks CanReceiveClue
    // for the local time.
    if (!clock_)
        clock_ = std::make_shared<Platform::Core::SystemClock>();
    LoadActiveClue();
    RebuildPool();
}

DateTime Manager::LocalNow() const {
    return clock_->Now();
}

const std::vector<std::string>& Manager::FoundClueIds() const {
    return saveData_->FoundClueIds();
}

bool Manager::IsInEvent() const {
    return config_->Config().Woodlands.IsZuzidOzavirodorRunning(LocalNow());
}

bool Manager::FinishedTutorial() const {
    return saveData_->LongTutorialVisited();
}

// ReceiveClue checks the slot alone, so a caller that must keep to the expedition and the
// introduction asks this as well.
bool Manager::AllowedToReceiveClues() const {
    const auto& last = saveData_->LastClue();
    return IsInEvent() && FinishedTutorial() && last && !last->empty();
}

// Hours 7 to 18 lead to 19:00 the same day, so 18:59 gives 19:00. Later hours lead to 07:00 the
// next day, so 19:00 on the 5th gives 07:00 on the 6th. Hours before 7 stay on the same day: 00:30
// gives 07:00.
DateTime Manager::NextSlot(const DateTime& receivedLocal) {
    const int hour = receivedLocal.Hour();
    const DateTime day = receivedLocal.Date();
    if (hour >= 7 && hour <= 18)
        return day.AddHours(19);
    return (hour >= 19 ? day.AddDays(1) : day).AddHours(7);
}

bool Manager::CanReceiveClue() const {
    const DateTime received = saveData_->ReceivedClueTimestamp();
    // Never received: the smallest date-time, before any slot.
    if (received.Ticks() == DateTime::MinValue().Ticks())
        return true;
    // The save data holds universal time, so the value is marked as such before it is converted.
    // The slot is then worked out and compared in wall-clock time, which keeps it at 7 o'clock
    // across a daylight saving change.
    const DateTime local = received.WithKind(Platform::Core::DateTimeKind::Utc).ToLocalTime();
    return LocalNow().Ticks() > NextSlot(local).Ticks();
}

void Manager::LoadActiveClue() {
    const auto& last = saveData_->LastClue();
    // Once a new slot is open the last clue is no longer active, solved or not; it is kept only as
    // the one not to draw next.
    if (CanReceiveClue()) {
        previousClue_ = last ? clueOverview_.GetClue(*last) : nullptr;
        telemetry_->AddBreadCrumb("Skipped loading active clue because a new clue is available.",
                                  TelemetryCategory, Telemetry::LogLevel::Info);
        return;
    }
    if (!last || last->empty()) {
        telemetry_->AddBreadCrumb("Skipped loading active clue because the loaded id is empty.",
                                  TelemetryCategory, Telemetry::LogLevel::Info);
        return;
    }
    auto clue = clueOverview_.GetClue(*last);
    if (!clue) {
        // The id goes into the crumb, and the error text stays the same whichever id is unknown.
        telemetry_->AddBreadCrumb("Clue id: " + *last, TelemetryCategory, Telemetry::LogLevel::Info);
        telemetry_->LogMessage("Skipped loading active clue because the id couldn't be found.",
                               Telemetry::LogLevel::Error);
        return;
    }
    const auto& found = saveData_->FoundClueIds();
    // The save data has no solved flag for the active clue; it follows from the found list.
    activeClue_.emplace(clue, std::find(found.begin(), found.end(), clue->id) != found.end());
}

// Starts from every clue of the overview and takes out the found ones. The active clue stays in
// the pool until it is solved.
void Manager::RebuildPool() {
    cluePool_.clear();
    for (const auto& clue : clueOverview_.Clues())
        if (clue)
            cluePool_.push_back(clue);
    for (const auto& id : saveData_->FoundClueIds()) {
        auto clue = clueOverview_.GetClue(id);
        auto it = std::find(cluePool_.begin(), cluePool_.end(), clue);
        // A found id that the overview no longer has gives null and is passed over.
        if (clue && it != cluePool_.end())
            cluePool_.erase(it);
    }
}

void Manager::ResetPool() {
    // Must come before the rebuild, which would otherwise take the same found clues out again.
    saveData_->ClearFoundClues();
    RebuildPool();
}

std::shared_ptr<const ClueData> Manager::GetRandomFromPool() const {
    if (cluePool_.empty())
        return nullptr;
    return cluePool_[static_cast<size_t>(
        Platform::Core::Random::Range(0, static_cast<int>(cluePool_.size())))];
}

std::shared_ptr<const ClueData> Manager::GetClueFromPool() {
    // With "a" and "b" found and "c" the previous clue, the pool is "c" alone. The reset clears
    // the found list and brings back all three, and the draw below chooses between "a" and "b".
    if (cluePool_.empty() || (cluePool_.size() == 1 && cluePool_.front() == previousClue_))
        ResetPool();
    // One draw among the clues other than the previous one, so it always ends; with no other (an
    // overview of one clue), that clue again.
    std::vector<std::shared_ptr<const ClueData>> others;
    for (const auto& clue : cluePool_)
        if (clue != previousClue_)
            others.push_back(clue);
    if (others.empty())
        return GetRandomFromPool();
    return others[static_cast<size_t>(Platform::Core::Random::Range(0, static_cast<int>(others.size())))];
}

void Manager::ReceiveClue() {
    if (!CanReceiveClue())
        return;
    const auto& last = saveData_->LastClue();
    // Set before the draw, which leaves this clue out. It is read from the save data and not from
    // the active clue, which is empty when its slot passed before the manager was built.
    previousClue_ = last ? clueOverview_.GetClue(*last) : nullptr;
    auto clue = GetClueFromPool();
    if (!clue) {
        telemetry_->LogMessage("No clue to hand out: the woodlands have no clues",
                               Telemetry::LogLevel::Error);
        // Nothing has been saved at this point, so the slot stays open.
        return;
    }
    activeClue_.emplace(clue, false);
    saveData_->SetLastClue(clue->id);
    saveData_->SetReceivedClueTimestamp(clock_->UtcNow());
    // Announced last, so that handlers find the new active clue and a slot that is already closed.
    receivedClue_.Invoke();
}

void Manager::SolveClue() {
    if (!activeClue_) {
        telemetry_->LogMessage("Tried to solve the active clue but it doesn't exist",
                               Telemetry::LogLevel::Error);
        return;
    }
    const std::string id = activeClue_->Data()->id;
    if (activeClue_->Solved()) {
        telemetry_->AddBreadCrumb("Skipped marking clue " + id + " as solved since it already is.",
                                  std::nullopt, Telemetry::LogLevel::Info);
        return;
    }
    activeClue_->MarkSolved();
    saveData_->AddFoundClue(id);
    // The pool is rebuilt from the found list, so the id must have been added first. The solved
    // clue remains the active one until another is received.
    RebuildPool();
    solvedClue_.Invoke();
}

void Manager::FindClue() {
    if (!modals_ || !foundClueModal_.IsValid()) {
        Log::Error("The found-clue screen cannot be shown: no modal stack or no screen");
        return;
    }
    modals_->PushModal(UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen>(foundClueModal_));
}

bool Manager::ShowClueOnMap(const ClueData& clue) const {
    // Compares addresses, so the clue must be the overview's own object; a copy with the same id
    // is not shown.
    return activeClue_ && activeClue_->Data().get() == &clue && IsInEvent() && FinishedTutorial() &&
           !activeClue_->Solved();
}

void Manager::SendClueReceivedAnalytics(const std::string& source) {
    if (analytics_)
        analytics_->Record(Analytics::Events::Woodlands::ClueReceived(source));
}

void Manager::SendClueDiscoveredAnalytics() {
    // Without an active clue the event is still recorded, with an empty id.
    if (analytics_)
        analytics_->Record(Analytics::Events::Woodlands::ClueDiscovered(activeClue_ ? activeClue_->Data()->id
                                                                                    : std::string()));
}

} // namespace Orvane::Tessary::Woodlands::Clues
