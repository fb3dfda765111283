/*
 * Shows how long the event still runs and switches to the ended texts when the time is up.
 * OnEnable requests the title data; the reply reaches OnTitleDataReceived, which stores the end
 * date as local time and then either starts the Countdown task or ends the event at once.
 * Countdown measures the remaining time against the clock at every refresh instead of subtracting
 * a minute, so late wake-ups do not add up. OnDisable cancels the task, and enabling again makes a
 * new request.
 */
#include "game/SpecialEvents/KindClippings/KindClippingsEventDateFetcher.h"

#include "game/Util/DateTimeExtensions.h"
#include "platform/Async/Scheduler.h"
#include "platform/Backend/IClient.h"
#include "platform/Backend/Types.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Console.h"
#include "platform/Core/JsonInput.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Text.h"

#include <nlohmann/json.hpp>

namespace Orvane::Tessary::SpecialEvents::KindClippings {

namespace {
using Platform::Core::TimeSpan;

// The title data's event object nests no deeper than this.
constexpr int EventObjectDepth = 8;

// A reference that yields no object is skipped, so a scene lacking one of the fields still gets
// its other texts.
void SetField(const Platform::Engine::Ref<Platform::Engine::UI::Text>& field, const std::string& text) {
    if (auto* t = field.Get())
        t->SetText(text);
}
} // namespace

void KindClippingsEventDateFetcher::InjectDependencies(
    Platform::DI::Optional<Platform::Backend::IClient> client,
    Platform::DI::Optional<Platform::Core::IClock> clock) {
    client_ = client;
    clock_ = clock;
}

void KindClippingsEventDateFetcher::OnEnable() {
    if (!client_) {
        Platform::Core::Console::Error("The event's countdown has no backend client");
        return;
    }
    // The reply can arrive after this component is destroyed, so the callbacks hold a checked
    // reference instead of `this`.
    Platform::Engine::Ref<KindClippingsEventDateFetcher> self(this);
    // Every key: the event's key is looked up in the whole title data.
    client_->GetTitleData(
        Platform::Backend::GetTitleDataRequest{},
        [self](const Platform::Backend::GetTitleDataResult& result) {
            // A reply that arrives while disabled is dropped. Otherwise it could start a countdown
            // after OnDisable had already run, with nothing to stop it until the next disable.
            if (self && self->IsActiveAndEnabled())
                self->OnTitleDataReceived(result.Data);
        },
        [self](const Platform::Backend::Error& error) {
            if (self)
                self->OnError(error);
        });
}

void KindClippingsEventDateFetcher::OnDisable() {
    StopCountdown();
}

// Cancel must come before reset, since it is what ends the task's pending delay. Without a
// countdown this does nothing.
void KindClippingsEventDateFetcher::StopCountdown() {
    if (countdown_) {
        countdown_->Cancel();
        countdown_.reset();
    }
}

void KindClippingsEventDateFetcher::OnTitleDataReceived(const std::map<std::string, std::string>& data) {
    const auto& d = kindClippingsEventDateData;
    const std::string missingMember =
        "Failed to get " + d.eventRootKey + "[" + d.keyEntry + "] key from PlayFab";
    auto root = data.find(d.eventRootKey);
    if (root == data.end()) {
        Platform::Core::Console::Error("Failed to get " + d.eventRootKey + " key from PlayFab");
        return;
    }
    nlohmann::json object;
    try {
        object = Platform::JsonInput::Parse(root->second, EventObjectDepth);
    } catch (const nlohmann::json::exception&) {
        // Unreadable text becomes null, so it shares one check and one message with a non-object
        // and a missing member.
        object = nullptr;
    }
    auto member = object.is_object() ? object.find(d.keyEntry) : object.end();
    if (!object.is_object() || member == object.end()) {
        Platform::Core::Console::Error(missingMember);
        return;
    }
    // A member that is not a string is kept as its JSON text, which lets the error line below
    // quote it.
    eventEndDate_ = member->is_string() ? member->get<std::string>() : member->dump();
    auto parsed = DateTimeExtensions::TryParseInvariant(eventEndDate_);
    if (!parsed) {
        endLocal_.reset();
        Platform::Core::Console::Error(missingMember + ": \"" + eventEndDate_ + "\" is not a date");
        return;
    }
    // A zone designator gives a universal time; without one the date is the device's local time.
    endLocal_ = parsed->Kind() == Platform::Core::DateTimeKind::Utc
                    ? parsed->ToLocalTime()
                    : parsed->WithKind(Platform::Core::DateTimeKind::Local);
    UpdateEventTimeRemaining();
    // An end that falls exactly on the current time counts as passed.
    if (eventTimeRemaining_.Ticks() > 0) {
        // Ends a countdown left from an earlier reply, so that two tasks do not refresh the same
        // header.
        StopCountdown();
        countdown_.emplace();
        Countdown(countdown_->Token()).Forget();
    } else {
        HandleEndOfEvent();
    }
}

void KindClippingsEventDateFetcher::OnError(const Platform::Backend::Error& error) {
    Platform::Core::Console::Error(error.GenerateErrorReport());
}

// The result turns negative once the end has passed. The code that splits it into units clamps it
// to zero first, while the end checks use it as it is.
void KindClippingsEventDateFetcher::UpdateEventTimeRemaining() {
    if (!endLocal_ || !clock_)
        return;
    eventTimeRemaining_ = *endLocal_ - clock_->Now();
}

void KindClippingsEventDateFetcher::UpdateEventTimer() {
    UpdateEventTimeRemaining();
    // With 1 day, 2 hours, 5 minutes and 30 seconds left this gives 1, 2 and 5. The seconds are
    // dropped, and a passed end gives zeros instead of negative numbers.
    const int64_t ticks = std::max<int64_t>(eventTimeRemaining_.Ticks(), 0);
    const int64_t days = ticks / TimeSpan::TicksPerDay;
    const int64_t hours = ticks / TimeSpan::TicksPerHour % 24;
    const int64_t minutes = ticks / TimeSpan::TicksPerMinute % 60;
    SetField(headerField,
             FormatIndexed(kindClippingsEventDateData.headerTextActive,
                           {std::to_string(days), std::to_string(hours), std::to_string(minutes)}));
}

Platform::Async::Task<void>
KindClippingsEventDateFetcher::Countdown(Platform::Async::CancellationToken token) {
    Platform::Engine::Ref<KindClippingsEventDateFetcher> self(this);
    UpdateEventTimer();
    // The first wait uses up the odd seconds: with 1:02:35 left it lasts 35 seconds, so the next
    // refresh falls at about 1:02:00 and later ones follow every 60 seconds.
    const int64_t seconds = std::max<int64_t>(eventTimeRemaining_.Ticks(), 0) / TimeSpan::TicksPerSecond % 60;
    try {
        co_await Platform::Async::Delay(static_cast<double>(seconds), true, token);
        // The component may be destroyed during a delay, so the reference is tested before members
        // are used again, and the loop reaches them through it.
        while (self && !token.IsCancellationRequested()) {
            if (self->eventTimeRemaining_.Ticks() <= 0) {
                self->HandleEndOfEvent();
                break;
            }
            self->UpdateEventTimer();
            // UpdateEventTimer has just measured the time anew. Testing again here shows the ended
            // texts in this same round, not a minute later.
            if (self->eventTimeRemaining_.Ticks() <= 0) {
                self->HandleEndOfEvent();
                break;
            }
            co_await Platform::Async::Delay(60.0, true, token);
        }
    } catch (const Platform::Async::OperationCanceledException&) {
        // Disabled: the countdown stops here.
    }
}

// Can be called more than once with the same result: it sets fixed texts and hides objects.
// Nothing in this class shows those objects again.
void KindClippingsEventDateFetcher::HandleEndOfEvent() {
    const auto& d = kindClippingsEventDateData;
    SetField(headerField, d.headerTextEnded);
    SetField(communityField, d.communityTextEnded);
    SetField(referField, d.referTextEnded);
    for (auto& object : disableWhenEnded)
        if (auto* o = object.Get())
            o->SetActive(false);
}

} // namespace Orvane::Tessary::SpecialEvents::KindClippings
