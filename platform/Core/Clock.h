#pragma once
// IClock: the device's wall clock. The game reads the time of day only through one of these, so tests
// can set it (thirst at 07:00 and 19:00, once-a-day letters, twice-daily clues).

#include "platform/Core/DateTime.h"

namespace Platform::Core {

class IClock {
public:
    virtual ~IClock() = default;
    virtual DateTime UtcNow() const = 0;
    // Local wall-clock time through the C library's time zone.
    virtual DateTime Now() const { return UtcNow().ToLocalTime(); }
};

class SystemClock final : public IClock {
public:
    DateTime UtcNow() const override;
};

// A clock that only moves when told to. Set with a universal time, or with a local wall-clock time.
class ManualClock final : public IClock {
public:
    ManualClock() : now_(DateTime(2024, 1, 1, 12, 0, 0, 0, DateTimeKind::Utc)) {}
    explicit ManualClock(DateTime now) { Set(now); }
    DateTime UtcNow() const override { return now_; }
    void Set(DateTime t) {
        now_ = t.Kind() == DateTimeKind::Utc ? t : t.WithKind(DateTimeKind::Local).ToUniversalTime();
    }
    void Advance(TimeSpan span) { now_ = now_ + span; }

private:
    DateTime now_;
};

// A clock that starts at a given instant and runs on with the system's steady clock (the development
// builds' --now). Given a universal time it starts there; any other is read as local wall-clock time.
class StartedClock final : public IClock {
public:
    explicit StartedClock(DateTime start);
    DateTime UtcNow() const override;

private:
    DateTime start_;
    int64_t startedAtNanoseconds_;
};

} // namespace Platform::Core
