#pragma once
// Stand-ins of the two analytics vendors' clients. Nothing leaves the device: each client keeps
// the last MaxKeptCalls calls it was sent, in order, for tests to read, and can also append every
// call as one JSON line to a file (the `tessary` program points it at a file in the data folder).
//
// - AmplitudeClient: the product-analytics client (default instance, user properties, events,
//   revenue).
// - AppsFlyerClient: the attribution client (events with text values only).

#include "platform/Analytics/Properties.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Analytics {

// How many of the latest calls each client keeps; older ones are forgotten.
inline constexpr size_t MaxKeptCalls = 500;

// Appends JSON lines to a file through the file layer; does nothing until a path is set. A line the
// disk refuses is dropped: the first refusal for a path is logged, none ever throws.
class JsonLineSink {
public:
    void SetPath(std::optional<std::filesystem::path> path);
    void Write(const nlohmann::ordered_json& line);

private:
    std::mutex mutex_;
    std::optional<std::filesystem::path> path_;
    bool refusalLogged_ = false;
};

class AmplitudeClient {
public:
    enum class CallKind {
        SetUserPropertyInt,
        SetUserProperties,
        LogEvent,
        LogRevenue,
        Initialize,
        SetUserId
    };
    struct Call {
        CallKind kind;
        std::string name;      // property name (SetUserPropertyInt), event name (LogEvent), product id
                               // (LogRevenue), key name (Initialize) or user id (SetUserId)
        Properties properties; // the map sent; for SetUserPropertyInt one entry name -> value
        int32_t quantity = 0;  // LogRevenue only
        double price = 0;      // LogRevenue only
        bool operator==(const Call& o) const = default;
    };

    // The process-wide default instance.
    static AmplitudeClient& DefaultInstance();

    // Start-up settings. A second Initialize in the process (a full restart) replaces them all. The
    // recorded line names the key only by `keyName` ("debug", "production"), never by its value.
    void SetServerUrl(const std::string& url);
    void SetLogging(bool enabled);
    void TrackSessionEvents(bool enabled);
    void Initialize(const std::string& apiKey, std::optional<std::string> userId,
                    const std::string& keyName = "unnamed");
    // None clears the user id.
    void SetUserId(std::optional<std::string> userId);
    bool IsInitialized() const { return initialized_; }
    const std::string& ApiKey() const { return apiKey_; }
    const std::string& ServerUrl() const { return serverUrl_; }
    bool LoggingEnabled() const { return logging_; }
    bool TracksSessionEvents() const { return trackSessions_; }
    const std::optional<std::string>& UserId() const { return userId_; }
    // Forgets the start-up settings too (tests).
    void ResetSettings();

    void SetUserProperty(const std::string& name, int32_t value);
    void SetUserProperties(const Properties& properties);
    void LogEvent(const std::string& name, const Properties& properties);
    // A purchase: `quantity` of `productId` at `price` each.
    void LogRevenue(const std::string& productId, int32_t quantity, double price);

    // What was sent, in order (the last MaxKeptCalls calls).
    const std::vector<Call>& Calls() const { return calls_; }
    // Only the LogEvent calls.
    std::vector<Call> Events() const;
    void ClearRecording() { calls_.clear(); }
    void SetOutputFile(std::optional<std::filesystem::path> path) { sink_.SetPath(std::move(path)); }

private:
    void Keep(Call call);
    std::vector<Call> calls_;
    JsonLineSink sink_;
    bool initialized_ = false;
    std::string apiKey_;
    std::string serverUrl_;
    bool logging_ = false;
    bool trackSessions_ = false;
    std::optional<std::string> userId_;
};

class AppsFlyerClient {
public:
    struct Call {
        std::string name;
        TextProperties values;
        bool operator==(const Call& o) const = default;
    };

    static AppsFlyerClient& DefaultInstance();

    void SendEvent(const std::string& name, const TextProperties& values);

    const std::vector<Call>& Calls() const { return calls_; }
    void ClearRecording() { calls_.clear(); }
    void SetOutputFile(std::optional<std::filesystem::path> path) { sink_.SetPath(std::move(path)); }

private:
    std::vector<Call> calls_;
    JsonLineSink sink_;
};

// Points both clients' default instances at "analytics.jsonl" in `dataFolder` (the program's
// offline record of what would have been sent).
void RecordClientsToFolder(const std::filesystem::path& dataFolder);

} // namespace Platform::Analytics
