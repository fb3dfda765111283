#pragma once
// ReceiveLetterManager: at most one letter from another player per local calendar day. After every
// status change of the letters manager that leaves it Ready, a letter is asked for when the player may
// receive one: the letters are open, at least one category is chosen, no letter waits and none was
// opened today (by the device's local date). An arriving letter waits in the save object until the
// player opens it.
//
// At most one request is under way: a refresh that ends Ready while one waits starts none. A letter
// that is not a readable letter (Message::IsValidLooking) is dropped with a breadcrumb, never stored.
// Failed requests are never shown: the mailbox stays empty and the next refresh tries again.

#include "platform/Async/Task.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"

#include <memory>

namespace Platform::Core {
class IClock;
}
namespace Orvane::Tessary::Analytics {
class IService;
}
namespace Orvane::Tessary::Telemetry {
class IBackend;
}
namespace Orvane::Tessary::Network::Rivivi {
class IManager;
}
namespace Orvane::Tessary::Model::Rivivi::Shared {
class Message;
}

namespace Orvane::Tessary::Rivivi {

class ISaveData;
class Manager;

class ReceiveLetterManager : public std::enable_shared_from_this<ReceiveLetterManager> {
public:
    using Dependencies =
        Platform::DI::Deps<ISaveData, Manager, Network::Rivivi::IManager, Telemetry::IBackend,
                           Analytics::IService, Platform::DI::Optional<Platform::Core::IClock>>;
    ReceiveLetterManager(std::shared_ptr<ISaveData> saveData, std::shared_ptr<Manager> manager,
                         std::shared_ptr<Network::Rivivi::IManager> client,
                         std::shared_ptr<Telemetry::IBackend> telemetry,
                         std::shared_ptr<Analytics::IService> analytics,
                         std::shared_ptr<Platform::Core::IClock> clock = nullptr);

    // Raised after a letter was stored or discarded.
    Platform::Event<>& ChangedLetterState() { return changedLetterState_; }
    bool HasLetter() const;
    bool CanReceiveLetter() const;
    bool GotLetterToday() const;
    bool RequestInFlight() const { return inFlight_; }

    void RequestMessageIfPossible();
    // Asks for a letter without the receiving rule (still one request at a time); runs on its own.
    void ForceGetMessage();
    void DiscardLetter();

private:
    void HandleRiviviStatusChanged();
    Platform::Async::Task<void> GetMessage();
    void SaveLetter(const Model::Rivivi::Shared::Message& letter);

    std::shared_ptr<ISaveData> saveData_;
    std::shared_ptr<Manager> manager_;
    std::shared_ptr<Network::Rivivi::IManager> client_;
    std::shared_ptr<Telemetry::IBackend> telemetry_;
    std::shared_ptr<Analytics::IService> analytics_;
    std::shared_ptr<Platform::Core::IClock> clock_;
    Platform::Event<> changedLetterState_;
    Platform::Subscription statusChanged_;
    bool inFlight_ = false;
};

} // namespace Orvane::Tessary::Rivivi
