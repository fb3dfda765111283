/*
 * Carries a call of the local title from its log record to its reply. Begin opens the call and
 * hands back a scripted error if one is waiting; Deliver closes it and schedules a closure that
 * stores changed data and then answers with the error or the result. The revision noted by Begin
 * and compared by Deliver tells a change from a read, so the two belong in pairs on the same data.
 * The rest masks logged bodies and sets the scripts, failures and delay that these steps use.
 */
#include "platform/Backend/LocalTitleReplies.h"

#include "platform/Async/Scheduler.h"
#include "platform/Backend/LocalTitleData.h"
#include "platform/Core/Console.h"

#include <algorithm>
#include <cstddef>
#include <set>
#include <vector>

// How the local title's replies arrive: posted or delayed through the scheduler, failed when a test
// scripted it, and written down in the call log with custom ids hidden.

namespace Platform::Backend {

using namespace LocalTitleDetail;

namespace {

// How many of the latest calls the call log keeps.
constexpr size_t MaxCallRecords = 500;
// What the call log shows in place of a custom id.
constexpr const char* HiddenCustomId = "\"<custom id>\"";
constexpr const char* HiddenSecret = "\"<secret>\"";

// Waits in unscaled time, so replies still come while the scaled clock stands still. `deliver` is
// taken by value because the coroutine outlives the call that started it.
Async::Task<void> DeliverAfter(double seconds, std::function<void()> deliver) {
    co_await Async::Delay(seconds, true);
    deliver();
}

// Even without a delay the reply is posted, not run here; otherwise a callback would run before
// the operation had returned to its caller.
void Schedule(LocalTitle::Data& d, std::function<void()> deliver) {
    auto& scheduler = Async::Scheduler::Current();
    if (d.delay > 0)
        DeliverAfter(d.delay, std::move(deliver)).Forget();
    else
        scheduler.Post(std::move(deliver));
}

} // namespace

namespace LocalTitleDetail {

void Contain(const std::function<void()>& callback) {
    try {
        callback();
    } catch (...) {
        Async::ReportUnhandledException(std::current_exception());
    }
}

std::optional<Error> Begin(LocalTitle::Data& d, const std::string& op, std::string body,
                           std::string functionName) {
    d.revisionAtBegin = d.revision;
    d.inCall = true;
    ++d.callCounts[op];
    // Makes room before adding: with 500 records, 500 - 500 + 1 = 1 is erased and the new one
    // makes 500 again. callCounts is not trimmed.
    if (d.calls.size() >= MaxCallRecords)
        d.calls.erase(d.calls.begin(),
                      d.calls.begin() + static_cast<std::ptrdiff_t>(d.calls.size() - MaxCallRecords + 1));
    d.calls.push_back({op, std::move(body), std::move(functionName)});
    // Queued failures go first and are used up one per call; a standing failure applies once the
    // queue is empty. An emptied queue stays in the map, hence the check before front().
    auto q = d.failNext.find(op);
    if (q != d.failNext.end() && !q->second.empty()) {
        Error e = std::move(q->second.front());
        q->second.pop_front();
        return e;
    }
    auto a = d.failAlways.find(op);
    if (a != d.failAlways.end())
        return a->second;
    return std::nullopt;
}

void Deliver(const DataPtr& data, const std::string& op, std::optional<Error> failure,
             std::function<void(const std::any& customData)> succeed, ErrorCallback onError,
             std::any customData, std::function<void(LocalTitle::Data&)> afterDelivery) {
    // Decided now and not in the closure: another call may begin before the reply runs and
    // overwrite revisionAtBegin. With 7 at Begin and 8 here, the call changed something.
    const bool changed = data->revision != data->revisionAtBegin;
    data->inCall = false;
    // A waiting reply does not keep the title's data alive. If the data is gone by then, the write
    // and afterDelivery are skipped, but the caller is still answered.
    std::weak_ptr<LocalTitle::Data> weak = data;
    auto deliver = [weak, op, changed, failure = std::move(failure), succeed = std::move(succeed),
                    onError = std::move(onError), customData = std::move(customData),
                    afterDelivery = std::move(afterDelivery)]() mutable {
        if (changed) {
            if (auto d = weak.lock()) {
                if (auto written = d->TryPersist()) {
                    Core::Console::Error(
                        "LocalTitle: the title's file could not be written after " + op +
                        " (kept in memory, written again with the next change): " + *written);
                    // A call that had already failed keeps its own error; the write's failure is
                    // then only reported on the console.
                    if (!failure)
                        failure = MakeError(ErrorCodes::InternalServerError,
                                            "The title's data could not be stored: " + *written, 500);
                }
            }
        }
        if (failure) {
            failure->CustomData = customData;
            // A scripted error may bring its own endpoint, which is kept.
            if (failure->ApiEndpoint.empty())
                failure->ApiEndpoint = "/Client/" + op;
            if (onError)
                Contain([&] { onError(*failure); });
            return;
        }
        if (afterDelivery) {
            if (auto d = weak.lock())
                afterDelivery(*d);
        }
        succeed(customData);
    };
    Schedule(*data, std::move(deliver));
}

} // namespace LocalTitleDetail

// --- the call log ---

bool LocalTitle::Data::IsCustomId(const std::string& text) const {
    if (text.empty())
        return false;
    auto hash = Digest(text);
    // An id counts when a login has named it, even if no account holds it now, or when an account
    // carries its digest.
    if (customIdHashesSeen.contains(hash))
        return true;
    return std::any_of(accounts.begin(), accounts.end(),
                       [&](const Account& a) { return a.CustomIdHash == hash; });
}

std::string LocalTitle::Data::WithoutCustomIds(std::string body, const Json& arrived) const {
    std::vector<const Json*> pending{&arrived};
    std::set<std::string> hidden, secrets;
    while (!pending.empty()) {
        const Json* value = pending.back();
        pending.pop_back();
        if (value->is_string()) {
            const auto& text = value->get_ref<const std::string&>();
            if (!hidden.contains(text) && IsCustomId(text))
                hidden.insert(text);
        } else if (value->is_object()) {
            for (const auto& [key, child] : value->items()) {
                // A password or a token a script was given is a secret whatever its value.
                if (child.is_string() && (key == "password" || key == "Password" || key == "token"))
                    secrets.insert(child.get<std::string>());
                pending.push_back(&child);
            }
        } else if (value->is_array()) {
            for (const auto& child : *value)
                pending.push_back(&child);
        }
    }
    const auto replace = [&body](const std::string& text, const char* with) {
        // dump() adds the quotes and escapes, so only a whole JSON string matches: "ab" is not
        // found inside "abc". The search goes on behind the inserted marker, which lets it end
        // even when the text equals the marker.
        const std::string quoted = Json(text).dump();
        for (size_t at = body.find(quoted); at != std::string::npos;
             at = body.find(quoted, at + std::char_traits<char>::length(with)))
            body.replace(at, quoted.size(), with);
    };
    // Ids are masked first, so a text that is both an id and a secret shows as a custom id.
    for (const auto& text : hidden)
        replace(text, HiddenCustomId);
    // An empty secret is skipped, as it would mask every empty string in the body.
    for (const auto& text : secrets)
        if (!text.empty())
            replace(text, HiddenSecret);
    return body;
}

// --- scripting ---

void LocalTitle::RegisterFunction(const std::string& name, FunctionHandler handler) {
    data_->functions[name] = std::move(handler);
}
void LocalTitle::RegisterScript(const std::string& name, FunctionHandler handler) {
    data_->scripts[name] = std::move(handler);
}
void LocalTitle::SetReplyDelay(double seconds) {
    data_->delay = std::max(0.0, seconds);
}
void LocalTitle::FailNext(const std::string& operation, Error error) {
    data_->failNext[operation].push_back(std::move(error));
}
void LocalTitle::FailAlways(const std::string& operation, std::optional<Error> error) {
    // Passing none lifts the standing failure; failures queued by FailNext stay.
    if (error)
        data_->failAlways[operation] = std::move(*error);
    else
        data_->failAlways.erase(operation);
}
void LocalTitle::DropNextLogins(int count) {
    data_->dropLogins = std::max(0, count);
}
int LocalTitle::CallCount(const std::string& operation) const {
    auto it = data_->callCounts.find(operation);
    return it == data_->callCounts.end() ? 0 : it->second;
}
// The reference is to the live log: a later call can move or erase the records it leads to.
const std::vector<LocalTitle::CallRecord>& LocalTitle::Calls() const {
    return data_->calls;
}
void LocalTitle::ClearCalls() {
    // Scripted failures and the digests of seen custom ids stay, so ids are still masked after a
    // clear.
    data_->calls.clear();
    data_->callCounts.clear();
}

} // namespace Platform::Backend
