#pragma once
// ScopedTimeZone: sets TZ for the length of a test and puts the old value back. POSIX rule strings
// ("CET-1CEST,M3.5.0,M10.5.0/3") need no zone database on the machine.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace Platform::Core::Testing {

class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ"))
            old_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> old_;
};

inline constexpr const char* Berlin = "CET-1CEST,M3.5.0,M10.5.0/3";
inline constexpr const char* NewYork = "EST5EDT,M3.2.0,M11.1.0";
inline constexpr const char* Kolkata = "IST-5:30";

} // namespace Platform::Core::Testing
