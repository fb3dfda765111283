/*
 * Turns each call to a vendor client into two records: an entry in memory and a JSON line handed
 * to the client's sink. The Amplitude methods wrap their arguments in a Call and pass it to one
 * private method, which picks the line's fields by the kind of call; AppsFlyer has one kind of
 * event and builds its line directly. Settings made before Initialize are only stored, and reach
 * the record when Initialize writes them out. The sink locks around its path and its append, while
 * the in-memory lists have no lock of their own.
 */
#include "platform/Analytics/VendorClients.h"

#include "platform/Core/Console.h"
#include "platform/Files/Files.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace Platform::Analytics {

void JsonLineSink::SetPath(std::optional<std::filesystem::path> path) {
    std::lock_guard lock(mutex_);
    path_ = std::move(path);
    // A new path gets its own first warning, even if the earlier path had already used its one.
    refusalLogged_ = false;
}

void JsonLineSink::Write(const nlohmann::ordered_json& line) {
    // Held through the append, so lines written through the same sink by several threads follow
    // one another whole, and the path cannot change halfway.
    std::lock_guard lock(mutex_);
    if (!path_)
        return;
    // A text that is not valid UTF-8 is written with U+FFFD in place of each bad sequence rather
    // than failing this and every later call.
    auto text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // The newline joins the text before the append, so a line and its end are handed over in one
    // call.
    text += '\n';
    try {
        Files::AppendText(*path_, text);
    } catch (const Files::FileError& e) {
        // The exchange returns the old flag and sets it in one step: the first refusal sees false
        // and logs, later ones see true and stay quiet until SetPath clears it.
        if (!std::exchange(refusalLogged_, true))
            Core::Console::Warning("Analytics: " + path_->filename().string() +
                                   " cannot be written; its lines are dropped: " + e.Cause());
    }
}

namespace {
// Keeps the last MaxKeptCalls calls.
template <typename Call>
void KeepBounded(std::vector<Call>& calls, Call call) {
    // Makes room before adding: with 500 calls kept, 500 - 500 + 1 = 1 oldest call goes and the
    // push brings the list back to 500.
    if (calls.size() >= MaxKeptCalls)
        calls.erase(calls.begin(),
                    calls.begin() + static_cast<std::ptrdiff_t>(calls.size() - MaxKeptCalls + 1));
    calls.push_back(std::move(call));
}
} // namespace

AmplitudeClient& AmplitudeClient::DefaultInstance() {
    static AmplitudeClient instance;
    return instance;
}

void AmplitudeClient::SetUserProperty(const std::string& name, int32_t value) {
    Keep({CallKind::SetUserPropertyInt, name, Properties{{name, value}}});
}

void AmplitudeClient::SetUserProperties(const Properties& properties) {
    Keep({CallKind::SetUserProperties, "", properties});
}

void AmplitudeClient::LogEvent(const std::string& name, const Properties& properties) {
    Keep({CallKind::LogEvent, name, properties});
}

void AmplitudeClient::LogRevenue(const std::string& productId, int32_t quantity, double price) {
    Keep({CallKind::LogRevenue, productId, Properties{}, quantity, price});
}

void AmplitudeClient::SetServerUrl(const std::string& url) {
    serverUrl_ = url;
}

void AmplitudeClient::SetLogging(bool enabled) {
    logging_ = enabled;
}

void AmplitudeClient::TrackSessionEvents(bool enabled) {
    trackSessions_ = enabled;
}

void AmplitudeClient::Initialize(const std::string& apiKey, std::optional<std::string> userId,
                                 const std::string& keyName) {
    // The fields are set before Keep runs, because Keep reads the user id, server address and
    // flags from the members and not from the call. Only the key's name goes into the call; the
    // key itself stays in its field.
    initialized_ = true;
    apiKey_ = apiKey;
    userId_ = std::move(userId);
    Keep({CallKind::Initialize, keyName, Properties{}});
}

void AmplitudeClient::SetUserId(std::optional<std::string> userId) {
    userId_ = std::move(userId);
    Keep({CallKind::SetUserId, userId_.value_or(""), Properties{}});
}

// Leaves the recorded calls and the output file alone; ClearRecording and SetOutputFile handle
// those.
void AmplitudeClient::ResetSettings() {
    initialized_ = false;
    apiKey_.clear();
    serverUrl_.clear();
    logging_ = false;
    trackSessions_ = false;
    userId_.reset();
}

std::vector<AmplitudeClient::Call> AmplitudeClient::Events() const {
    std::vector<Call> out;
    for (const auto& c : calls_)
        if (c.kind == CallKind::LogEvent)
            out.push_back(c);
    return out;
}

// Writes the line and stores the call. Kinds that leave the switch by break share the ending with
// name and properties; start-up, user id and revenue calls have fields of their own and return
// from inside the switch.
void AmplitudeClient::Keep(Call call) {
    nlohmann::ordered_json line;
    line["client"] = "amplitude";
    switch (call.kind) {
    case CallKind::SetUserPropertyInt:
        line["call"] = "setUserProperty";
        break;
    case CallKind::SetUserProperties:
        line["call"] = "setUserProperties";
        break;
    case CallKind::LogEvent:
        line["call"] = "logEvent";
        break;
    case CallKind::Initialize:
        line["call"] = "initialize";
        line["key"] = call.name;
        line["serverUrl"] = serverUrl_;
        line["logging"] = logging_;
        line["trackSessionEvents"] = trackSessions_;
        // Start-up lines also carry the user id, so this case runs on into the next one, where the
        // check on the kind keeps "initialize" from being overwritten.
        [[fallthrough]];
    case CallKind::SetUserId:
        if (call.kind == CallKind::SetUserId)
            line["call"] = "setUserId";
        // A missing user id is written as null, which keeps it distinct from an empty text; the
        // stored call holds "" for both.
        line["userId"] = userId_ ? nlohmann::ordered_json(*userId_) : nlohmann::ordered_json();
        sink_.Write(line);
        calls_.push_back(std::move(call));
        return;
    case CallKind::LogRevenue:
        line["call"] = "logRevenue";
        line["productId"] = call.name;
        line["quantity"] = call.quantity;
        line["price"] = call.price;
        sink_.Write(line);
        KeepBounded(calls_, std::move(call));
        return;
    }
    // SetUserProperties passes an empty name, so its line has no "name" field.
    if (!call.name.empty())
        line["name"] = call.name;
    line["properties"] = call.properties.ToJson();
    sink_.Write(line);
    KeepBounded(calls_, std::move(call));
}

AppsFlyerClient& AppsFlyerClient::DefaultInstance() {
    static AppsFlyerClient instance;
    return instance;
}

void AppsFlyerClient::SendEvent(const std::string& name, const TextProperties& values) {
    nlohmann::ordered_json line;
    line["client"] = "appsflyer";
    line["call"] = "sendEvent";
    line["name"] = name;
    auto obj = nlohmann::ordered_json::object();
    // A key that occurs twice in the values ends up once in the JSON line, with its last value,
    // while the stored call keeps both pairs.
    for (const auto& [k, v] : values)
        obj[k] = v;
    line["values"] = obj;
    sink_.Write(line);
    KeepBounded(calls_, Call{name, values});
}

// Both clients append to the same file, and the "client" field tells their lines apart. Each has
// its own sink, so a refused file can be warned about once per client.
void RecordClientsToFolder(const std::filesystem::path& dataFolder) {
    auto path = dataFolder / "analytics.jsonl";
    AmplitudeClient::DefaultInstance().SetOutputFile(path);
    AppsFlyerClient::DefaultInstance().SetOutputFile(path);
}

} // namespace Platform::Analytics
