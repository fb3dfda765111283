/*
 * Lets a tester drive the clue manager and its save data by hand, and keeps the progress label out
 * of release builds. The clue commands act on the manager or directly on the save data, then log
 * the state they find afterwards. InjectDependencies has to run first, since the manager and save
 * data are used unchecked; only the scene transition may be null.
 */
#include "game/Debug/WoodlandsTools.h"

#include "game/Debug/DebugComponents.h"
#include "game/Navigation/ISceneTransition.h"
#include "game/Util/Log.h"
#include "game/Woodlands/Clues/Manager.h"
#include "game/Woodlands/ISaveData.h"
#include "game/Woodlands/SceneValues.h"
#include "platform/DI/Container.h"
#include "platform/Engine/GameObject.h"

namespace Orvane::Tessary::Woodlands::Clues {

namespace {

std::string Joined(const std::vector<std::string>& items, const char* separator) {
    std::string out;
    for (const auto& item : items) {
        if (!out.empty())
            out += separator;
        out += item;
    }
    return out;
}

} // namespace

void Tester::InjectDependencies(std::shared_ptr<Manager> manager, std::shared_ptr<ISaveData> saveData,
                                std::shared_ptr<Navigation::ISceneTransition> transition) {
    manager_ = std::move(manager);
    saveData_ = std::move(saveData);
    transition_ = std::move(transition);
}

std::string Tester::ActiveId() const {
    // Without an active clue this is an empty string, so callers can log it without a check.
    return manager_->ActiveClue() ? manager_->ActiveClue()->Data()->id : std::string();
}

void Tester::GetActiveClueInfo() {
    const auto& active = manager_->ActiveClue();
    if (!active) {
        Log::Ostrel("No active clue!");
        return;
    }
    // The time comes from the save data, not from the clue, so after ResetReceivedTimestamp this
    // prints the minimum date.
    Log::Ostrel(active->Data()->id + " was received at " + saveData_->ReceivedClueTimestamp().ToIsoString() +
                " is solved? " + (active->Solved() ? "True" : "False"));
}

void Tester::ReceiveClue() {
    // Asked before receiving, because receiving a clue changes the answer.
    const bool fresh = manager_->CanReceiveClue();
    manager_->ReceiveClue();
    Log::Ostrel("Clue: " + ActiveId() + " | New clue? " + (fresh ? "True" : "False"));
}

void Tester::ClearFoundClues() {
    saveData_->ClearFoundClues();
    Log::Ostrel("Cleared!");
}

void Tester::ResetReceivedTimestamp() {
    saveData_->SetReceivedClueTimestamp(Platform::Core::DateTime::MinValue());
    Log::Ostrel("Reset timestamp!");
}

void Tester::ForceReceiveClue() {
    // The reset has to come first, so that the manager sees the minimum date as the last time a
    // clue was received.
    saveData_->SetReceivedClueTimestamp(Platform::Core::DateTime::MinValue());
    manager_->ReceiveClue();
    Log::Ostrel("Force received clue: " + ActiveId());
}

void Tester::SolveClue() {
    manager_->SolveClue();
    // The id is read after solving, which relies on the solved clue still being the active one.
    Log::Ostrel("Marked " + ActiveId() + " as done!");
}

void Tester::GetSolvedClueStatus() {
    const auto& found = saveData_->FoundClueIds();
    Log::Ostrel("Found (" + std::to_string(found.size()) + "): " + Joined(found, ","));
    std::vector<std::string> pool;
    for (const auto& clue : manager_->CluePool())
        pool.push_back(clue->id);
    // Both lines start with a count, so an empty list shows clearly as "(0)". Found ids are joined
    // with "," and pool ids with ", ", as in "Found (2): a,b" and "Pool (2): c, d".
    Log::Ostrel("Pool (" + std::to_string(pool.size()) + "): " + Joined(pool, ", "));
}

void Tester::OpenRedeem(const std::string& pathword) {
    if (!transition_)
        return;
    // The pathword is captured by value, so the callback does not depend on this component or its
    // strings when it runs. Binding it in the container hands it to the scene being loaded.
    transition_->LoadScene("Woodlands", [pathword](Platform::DI::Container& container) {
        container.Bind<PathwordToRedeem>().FromInstance(
            std::make_shared<PathwordToRedeem>(PathwordToRedeem{pathword}));
    });
}

void Tester::OpenRedeemPathwordSceneRegular() {
    OpenRedeem(regularPathword);
}

void Tester::OpenRedeemPathwordSceneSpecial() {
    OpenRedeem(specialPathword);
}

} // namespace Orvane::Tessary::Woodlands::Clues

namespace Orvane::Tessary::Woodlands {

void DEBUG_EventProgressDisplay::Awake() {
    // Adds the component only if the object does not carry it already, so there is never a second
    // one from here.
    if (!GetGameObject().GetComponent<Debug::DestroyInRelease>())
        GetGameObject().AddComponent<Debug::DestroyInRelease>();
}

} // namespace Orvane::Tessary::Woodlands
