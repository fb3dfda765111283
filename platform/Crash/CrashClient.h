#pragma once
// Platform::Crash: our stand-in of the crash-reporting client. It keeps a global scope (environment,
// level, user id and attributes, the trail of breadcrumbs), captures message and exception reports,
// runs each report past an optional before-send callback, and records what would have been sent so
// tests and offline runs can read it. Nothing leaves the process.
//
//   Client::Global()             the process-wide client
//   Start(options, config)       applies the options (after the configuration asset has adjusted them)
//   ConfigureScope(fn)           changes the global scope
//   AddTrail(trail)              leaves a breadcrumb in the scope
//   ReportMessage / ReportException / ReportApplicationNotResponding
//   Sent(), DroppedCount(), Trail(), Scope()   what was recorded (the last maxKeptReports reports)
//   PathsRelativeTo(folder)      a text filter that names files relative to the given folder

#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Platform::Crash {

// The level of a breadcrumb.
enum class TrailLevel { Debug, Info, Warning, Error, Critical };
// The level of a captured report.
enum class ReportLevel { Debug, Info, Warning, Error, Fatal };

const char* ToString(TrailLevel level);
const char* ToString(ReportLevel level);

struct User {
    std::string id;
    std::map<std::string, std::string> other;
};

struct Breadcrumb {
    std::string message;
    std::optional<std::string> category;
    TrailLevel level = TrailLevel::Info;
    std::optional<std::map<std::string, std::string>> data;
    std::optional<std::string> type;
};

struct Scope {
    std::string environment;
    std::optional<ReportLevel> level;
    User user;
    std::vector<Breadcrumb> breadcrumbs;
};

// One captured report as it would be sent.
struct Report {
    std::optional<std::string> message;
    ReportLevel level = ReportLevel::Error;
    std::exception_ptr exception;
    // The full name of the exception's run-time type, and what it says; empty without an exception.
    std::string exceptionType;
    std::string exceptionText;
    // The scope at capture time.
    std::string environment;
    User user;
    std::vector<Breadcrumb> breadcrumbs;
};

// Raised by the client itself to report an application that stopped responding.
class ApplicationNotRespondingException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Options {
    // Most breadcrumbs kept; the oldest go first.
    size_t maxBreadcrumbs = 100;
    // Most sent reports kept in the recording; the oldest go first.
    size_t maxKeptReports = 300;
    // Sees each report before it is sent; returning nothing drops it.
    std::function<std::optional<Report>(Report)> beforeSend;
    // Applied to every text of a breadcrumb (message, data values) and of a report (message,
    // exception text) before it is kept or sent; none keeps texts as they are.
    std::function<std::string(const std::string&)> scrubText;
};

// The options-configuration asset the client's settings refer to; called once while the client starts.
class IOptionsConfiguration {
public:
    virtual ~IOptionsConfiguration() = default;
    virtual void Configure(Options& options) = 0;
};

class Client {
public:
    static Client& Global();

    void Start(Options options, IOptionsConfiguration* configuration = nullptr);
    bool IsStarted() const;

    void ConfigureScope(const std::function<void(Scope&)>& change);
    void AddTrail(Breadcrumb breadcrumb);
    void ReportMessage(const std::string& message, ReportLevel level);
    void ReportException(std::exception_ptr exception);
    void ReportApplicationNotResponding(const std::string& what);

    // Recording.
    std::vector<Report> Sent() const;
    size_t DroppedCount() const;
    Scope CurrentScope() const;
    // Back to a fresh, unstarted client.
    void Reset();

    // The demangled name of the run-time type of an exception.
    static std::string ExceptionTypeName(const std::exception_ptr& exception);

    // A text filter for Options::scrubText: every path inside `folder` becomes relative to it (the
    // folder itself becomes "."), and what is left of the home folder becomes "~", so reports never
    // carry the user's absolute paths.
    static std::function<std::string(const std::string&)>
    PathsRelativeTo(const std::filesystem::path& folder);

private:
    void Capture(Report report);

    mutable std::mutex mutex_;
    bool started_ = false;
    Options options_;
    Scope scope_;
    std::deque<Report> sent_;
    size_t dropped_ = 0;
};

} // namespace Platform::Crash
