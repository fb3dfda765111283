/*
 * Collects messages, exceptions and breadcrumbs into reports and keeps the latest ones in memory.
 * The reporting calls all end in Capture, which adds the current scope, scrubs the text, asks the
 * filter and then stores the report or counts it as dropped. One mutex guards options, scope,
 * reports and counters; it is released while the scrub and filter callbacks run. The end of the
 * file builds a scrub function that shortens file paths.
 */
#include "platform/Crash/CrashClient.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace Platform::Crash {

const char* ToString(TrailLevel level) {
    switch (level) {
    case TrailLevel::Debug:
        return "debug";
    case TrailLevel::Info:
        return "info";
    case TrailLevel::Warning:
        return "warning";
    case TrailLevel::Error:
        return "error";
    case TrailLevel::Critical:
        return "critical";
    }
    // Reached only by a value outside the enumerators. Without a default label, compilers can warn
    // when a new enumerator has no case.
    return "info";
}

const char* ToString(ReportLevel level) {
    switch (level) {
    case ReportLevel::Debug:
        return "debug";
    case ReportLevel::Info:
        return "info";
    case ReportLevel::Warning:
        return "warning";
    case ReportLevel::Error:
        return "error";
    case ReportLevel::Fatal:
        return "fatal";
    }
    return "info";
}

// Constructed on first use; the language makes that initialisation happen once even when several
// threads arrive together.
Client& Client::Global() {
    static Client client;
    return client;
}

void Client::Start(Options options, IOptionsConfiguration* configuration) {
    // Configure edits the local copy before the lock is taken, so the client never shows
    // half-configured options. Calling Start again replaces the options but keeps the scope and
    // the stored reports.
    if (configuration)
        configuration->Configure(options);
    std::lock_guard lock(mutex_);
    options_ = std::move(options);
    started_ = true;
}

bool Client::IsStarted() const {
    std::lock_guard lock(mutex_);
    return started_;
}

// `change` runs with the mutex held, so it must not call back into the client and should be short.
void Client::ConfigureScope(const std::function<void(Scope&)>& change) {
    std::lock_guard lock(mutex_);
    change(scope_);
}

void Client::AddTrail(Breadcrumb breadcrumb) {
    // The scrubber is copied under the lock and called after it is released, so it may use the
    // client itself. The inner block ends the first lock before the second one below is taken.
    std::function<std::string(const std::string&)> scrub;
    {
        std::lock_guard lock(mutex_);
        scrub = options_.scrubText;
    }
    if (scrub) {
        breadcrumb.message = scrub(breadcrumb.message);
        if (breadcrumb.data)
            for (auto& [key, value] : *breadcrumb.data)
                value = scrub(value);
    }
    // The breadcrumb is stored already scrubbed, which is why Capture does not scrub the trail
    // again.
    std::lock_guard lock(mutex_);
    scope_.breadcrumbs.push_back(std::move(breadcrumb));
    const size_t cap = options_.maxBreadcrumbs;
    // Removes the oldest entries from the front: with a cap of 3 and 4 entries, one goes. If the
    // cap was lowered in the meantime, several go at once, and a cap of 0 empties the trail.
    if (scope_.breadcrumbs.size() > cap)
        scope_.breadcrumbs.erase(scope_.breadcrumbs.begin(),
                                 scope_.breadcrumbs.begin() +
                                     static_cast<std::ptrdiff_t>(scope_.breadcrumbs.size() - cap));
}

void Client::ReportMessage(const std::string& message, ReportLevel level) {
    Report r;
    r.message = message;
    r.level = level;
    Capture(std::move(r));
}

// A null pointer still produces a report, with an empty type name and no text taken from an
// exception.
void Client::ReportException(std::exception_ptr exception) {
    Report r;
    r.level = ReportLevel::Error;
    r.exceptionType = ExceptionTypeName(exception);
    if (exception) {
        // An exception_ptr gives no direct access to its object, so it is rethrown to reach
        // what(). Types not derived from std::exception have no such text and leave the field as
        // it was.
        try {
            std::rethrow_exception(exception);
        } catch (const std::exception& e) {
            r.exceptionText = e.what();
        } catch (...) {
        }
    }
    // Moved only now, because the type name and the text above are read from the same pointer.
    r.exception = std::move(exception);
    Capture(std::move(r));
}

void Client::ReportApplicationNotResponding(const std::string& what) {
    // Wraps the text in an exception object without throwing it, so the report gets its type name
    // and text the same way as any other exception.
    ReportException(std::make_exception_ptr(ApplicationNotRespondingException(what)));
}

void Client::Capture(Report report) {
    std::function<std::optional<Report>(Report)> filter;
    std::function<std::string(const std::string&)> scrub;
    {
        std::lock_guard lock(mutex_);
        // The scope is copied at this moment, so later scope changes do not alter the report.
        // Values the caller had put in these three fields are overwritten.
        report.environment = scope_.environment;
        report.user = scope_.user;
        report.breadcrumbs = scope_.breadcrumbs;
        filter = options_.beforeSend;
        scrub = options_.scrubText;
    }
    // The callbacks run outside the lock so they may use the client.
    if (scrub) {
        if (report.message)
            report.message = scrub(*report.message);
        report.exceptionText = scrub(report.exceptionText);
    }
    // The filter receives the scrubbed report and may change it or return nothing to drop it.
    // Without a filter the report passes unchanged.
    std::optional<Report> out = filter ? filter(std::move(report)) : std::optional<Report>(std::move(report));
    std::lock_guard lock(mutex_);
    if (out) {
        sent_.push_back(std::move(*out));
        // The oldest reports leave first, and these are not counted in dropped_, which covers only
        // reports refused by the filter. A limit of 0 keeps none.
        while (sent_.size() > options_.maxKeptReports)
            sent_.pop_front();
    } else {
        ++dropped_;
    }
}

std::vector<Report> Client::Sent() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, so the caller can go through it without the lock while new reports arrive.
    return {sent_.begin(), sent_.end()};
}

size_t Client::DroppedCount() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

Scope Client::CurrentScope() const {
    std::lock_guard lock(mutex_);
    return scope_;
}

// Everything is cleared under a single lock, so other threads never see new options together with
// an old scope or old reports.
void Client::Reset() {
    std::lock_guard lock(mutex_);
    started_ = false;
    options_ = Options();
    scope_ = Scope();
    sent_.clear();
    dropped_ = 0;
}

std::string Client::ExceptionTypeName(const std::exception_ptr& exception) {
    if (!exception)
        return {};
    const std::type_info* type = nullptr;
    try {
        // The runtime only tells the type of an exception being handled, so it is thrown again and
        // asked inside the handler. The type_info outlives the handler, so the pointer stays
        // usable afterwards.
        std::rethrow_exception(exception);
    } catch (...) {
        type = abi::__cxa_current_exception_type();
    }
    if (!type)
        return {};
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
    // "St13runtime_error" becomes "std::runtime_error"; if demangling fails, the raw name is
    // returned.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type->name());
}

namespace {
// Replaces `from` where it is not the start of a longer name ("/data" in "/database" stays).
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty `from` would match at every position, and back() below needs at least one
    // character.
    if (from.empty())
        return;
    auto partOfName = [](char c) {
        // The cast is needed because isalnum is undefined for negative char values, which bytes
        // outside ASCII can be.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
    };
    for (size_t at = text.find(from); at != std::string::npos;) {
        const size_t after = at + from.size();
        // A `from` that ends in '/' already stops at a name boundary, so the following character
        // does not matter.
        if (from.back() != '/' && after < text.size() && partOfName(text[after])) {
            at = text.find(from, at + 1);
            continue;
        }
        text.replace(at, from.size(), to);
        // Continues behind the inserted text, so a replacement is never searched again and the
        // loop always moves forward.
        at = text.find(from, at + to.size());
    }
}
} // namespace

std::function<std::string(const std::string&)> Client::PathsRelativeTo(const std::filesystem::path& folder) {
    // The folder as the game spells it, and its canonical spelling when that differs.
    std::vector<std::string> folders;
    auto add = [&](std::filesystem::path p) {
        // Normalised and without trailing slashes, so that adding "/" later gives exactly one
        // separator.
        auto text = p.lexically_normal().string();
        while (text.size() > 1 && text.back() == '/')
            text.pop_back();
        // The bare root "/" is left out, since nearly every absolute path would match it;
        // duplicates would only repeat the work.
        if (text.size() > 1 && std::find(folders.begin(), folders.end(), text) == folders.end())
            folders.push_back(text);
    };
    add(folder);
    std::error_code ec;
    // Resolves symbolic links even when the last parts of the path do not exist. On an error only
    // the given spelling is used.
    if (auto canonical = std::filesystem::weakly_canonical(folder, ec); !ec)
        add(canonical);
    std::string home;
    if (const char* h = std::getenv("HOME"); h && std::string(h).size() > 1) {
        home = h;
        while (home.size() > 1 && home.back() == '/')
            home.pop_back();
    }
    // The lists are captured by value because the returned function outlives this call.
    return [folders, home](const std::string& text) {
        std::string out = text;
        for (const auto& f : folders) {
            // The longer form goes first: with folder "/opt/game", "/opt/game/a.txt" becomes
            // "a.txt", whereas replacing the bare folder first would leave "./a.txt".
            ReplaceAll(out, f + "/", "");
            ReplaceAll(out, f, ".");
        }
        // Home comes after the folders, which may lie inside it: shortening it first would turn
        // their start into "~/" and they would no longer match.
        if (!home.empty())
            ReplaceAll(out, home + "/", "~/");
        return out;
    };
}

} // namespace Platform::Crash
