#pragma once
// KindClippingsEventDateFetcher: the event's countdown. When enabled it asks the backend for the title
// data; the end date is a member of the JSON object stored under the event's key. While the end lies
// ahead the header shows the days, hours and minutes left, refreshed on whole minutes of the remaining
// time; once it has passed, the header and the two other fields show the ended texts and the listed
// objects are hidden. A missing key or an unreadable date leaves the authored texts and logs one line.

#include "game/SpecialEvents/KindClippings/KindClippingsContent.h"
#include "platform/Async/Cancellation.h"
#include "platform/Async/Task.h"
#include "platform/Core/DateTime.h"
#include "platform/Core/TimeSpan.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Backend {
class IClient;
struct Error;
} // namespace Platform::Backend
namespace Platform::Core {
class IClock;
}
namespace Platform::Engine {
class GameObject;
namespace UI {
class Text;
}
} // namespace Platform::Engine

namespace Orvane::Tessary::SpecialEvents::KindClippings {

class KindClippingsEventDateFetcher final : public Platform::Engine::Component {
public:
    KindClippingsEventDateData kindClippingsEventDateData;
    Platform::Engine::Ref<Platform::Engine::UI::Text> headerField;
    Platform::Engine::Ref<Platform::Engine::UI::Text> communityField;
    Platform::Engine::Ref<Platform::Engine::UI::Text> referField;
    std::vector<Platform::Engine::Ref<Platform::Engine::GameObject>> disableWhenEnded;

    void InjectDependencies(Platform::DI::Optional<Platform::Backend::IClient> client,
                            Platform::DI::Optional<Platform::Core::IClock> clock);

    void OnTitleDataReceived(const std::map<std::string, std::string>& data);
    void OnError(const Platform::Backend::Error& error);
    void UpdateEventTimeRemaining();
    void UpdateEventTimer();
    void HandleEndOfEvent();

    const std::string& EventEndDate() const { return eventEndDate_; }
    Platform::Core::TimeSpan EventTimeRemaining() const { return eventTimeRemaining_; }
    bool CountdownRunning() const { return countdown_.has_value(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Async::Task<void> Countdown(Platform::Async::CancellationToken token);
    void StopCountdown();

    std::shared_ptr<Platform::Backend::IClient> client_;
    std::shared_ptr<Platform::Core::IClock> clock_;
    std::string eventEndDate_;
    std::optional<Platform::Core::DateTime> endLocal_;
    Platform::Core::TimeSpan eventTimeRemaining_;
    std::optional<Platform::Async::CancellationTokenSource> countdown_;
};

} // namespace Orvane::Tessary::SpecialEvents::KindClippings
