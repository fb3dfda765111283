/*
 * Fetches a letter over the network and keeps it in the save object until it is opened. A status
 * change to Ready leads through CanReceiveLetter to the GetMessage coroutine, which checks the
 * answer and stores it with SaveLetter. The limits rest on three pieces of state: the cached
 * letter, the date of the last opened one and inFlight_. The reading screen ends the cycle by
 * calling DiscardLetter and setting that date.
 */
#include "game/Rivivi/ReceiveLetterManager.h"

#include "game/Analytics/Events/Rivivi.h"
#include "game/Analytics/IService.h"
#include "game/Backend/AccountManager/IManager.h"
#include "game/Network/Error/NetworkErrors.h"
#include "game/Network/Rivivi/IManager.h"
#include "game/Rivivi/ISaveData.h"
#include "game/Rivivi/Manager.h"
#include "game/Telemetry/IBackend.h"
#include "platform/Core/Clock.h"

#include <optional>

namespace Orvane::Tessary::Rivivi {

using Model::Rivivi::Shared::Message;
using Model::Rivivi::Shared::MessageCategory;

ReceiveLetterManager::ReceiveLetterManager(std::shared_ptr<ISaveData> saveData,
                                           std::shared_ptr<Manager> manager,
                                           std::shared_ptr<Network::Rivivi::IManager> client,
                                           std::shared_ptr<Telemetry::IBackend> telemetry,
                                           std::shared_ptr<Analytics::IService> analytics,
                                           std::shared_ptr<Platform::Core::IClock> clock)
    : saveData_(std::move(saveData)), manager_(std::move(manager)), client_(std::move(client)),
      telemetry_(std::move(telemetry)), analytics_(std::move(analytics)),
      clock_(clock ? std::move(clock) : std::make_shared<Platform::Core::SystemClock>()) {
    if (manager_)
        statusChanged_ = manager_->OnStatusChanged().Add([this] { HandleRiviviStatusChanged(); });
}

bool ReceiveLetterManager::HasLetter() const {
    return saveData_ && saveData_->CachedLetter().has_value();
}

bool ReceiveLetterManager::GotLetterToday() const {
    // Compares calendar dates, not a gap of 24 hours: after a letter opened at 23:50, a new one is
    // allowed at 00:10.
    return saveData_ && saveData_->LastReceivedLetterAt().Date() == clock_->Now().Date();
}

bool ReceiveLetterManager::CanReceiveLetter() const {
    if (!manager_ || !saveData_ || manager_->Status() == ManagerStatus::RiviviClosed)
        return false;
    if (saveData_->CategoriesToReceive().empty())
        return false;
    return !HasLetter() && !GotLetterToday();
}

void ReceiveLetterManager::HandleRiviviStatusChanged() {
    if (manager_ && manager_->Status() == ManagerStatus::Ready)
        RequestMessageIfPossible();
}

void ReceiveLetterManager::RequestMessageIfPossible() {
    if (CanReceiveLetter())
        ForceGetMessage();
}

void ReceiveLetterManager::ForceGetMessage() {
    // HasLetter stays false until an answer is stored, so this flag is what keeps a second status
    // change from sending a second request.
    if (inFlight_)
        return;
    GetMessage().Forget();
}

Platform::Async::Task<void> ReceiveLetterManager::GetMessage() {
    // The object may be destroyed while the request waits, so the coroutine uses members again
    // only after locking this pointer. For an instance that no shared_ptr owns, the pointer is
    // empty from the start; the code then falls back to this, and the instance must outlive the
    // request.
    std::weak_ptr<ReceiveLetterManager> weak = weak_from_this();
    const bool shared = !weak.expired();
    inFlight_ = true;
    std::vector<MessageCategory> wanted;
    for (int32_t number : saveData_->CategoriesToReceive())
        wanted.push_back(static_cast<MessageCategory>(number));
    // Copies held by the coroutine itself, because the catch blocks report before it is known
    // whether the object still exists.
    auto client = client_;
    auto telemetry = telemetry_;
    std::optional<Message> letter;
    try {
        letter = co_await client->GetMessage(std::move(wanted), clock_->Now());
    } catch (const Network::AccountManager::Error::Base&) {
        if (telemetry)
            telemetry->LogException(std::current_exception());
    } catch (const Network::Error::ServerError&) {
        if (telemetry)
            telemetry->LogException(std::current_exception());
    } catch (const std::exception& e) {
        if (telemetry)
            telemetry->AddBreadCrumb(
                "Rivivi tried to receive a message with the following error: " + ErrorTypeName(e) + ".",
                Manager::TelemetryCategory, Telemetry::LogLevel::Info);
    }
    auto self = weak.lock();
    if (shared && !self)
        co_return;
    ReceiveLetterManager* receiver = shared ? self.get() : this;
    // Cleared after success and failure alike, and before SaveLetter raises its event, so a
    // listener already sees the request as finished.
    receiver->inFlight_ = false;
    if (!letter)
        co_return;
    if (!letter->IsValidLooking()) {
        if (receiver->telemetry_)
            receiver->telemetry_->AddBreadCrumb(
                "Rivivi received a letter that cannot be shown; it was dropped.", Manager::TelemetryCategory,
                Telemetry::LogLevel::Info);
        co_return;
    }
    // CanReceiveLetter was asked before the wait, and ForceGetMessage does not ask it at all, so
    // the mailbox is checked again here.
    if (receiver->HasLetter()) {
        // Never over a letter that waits.
        if (receiver->telemetry_)
            receiver->telemetry_->AddBreadCrumb(
                "Rivivi received a second letter while one waits; it was dropped.",
                Manager::TelemetryCategory, Telemetry::LogLevel::Info);
        co_return;
    }
    receiver->SaveLetter(*letter);
    if (receiver->analytics_)
        receiver->analytics_->Record(Analytics::Events::Rivivi::RiviviLetterReceived());
}

void ReceiveLetterManager::SaveLetter(const Message& letter) {
    saveData_->SetCachedLetter(letter);
    changedLetterState_.Invoke();
}

// Only empties the mailbox; the date that GotLetterToday checks is set by LoadLetter. The event is
// raised even if no letter was waiting.
void ReceiveLetterManager::DiscardLetter() {
    if (saveData_)
        saveData_->SetCachedLetter(std::nullopt);
    changedLetterState_.Invoke();
}

} // namespace Orvane::Tessary::Rivivi
