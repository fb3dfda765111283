/*
 * Both tools keep their state in function-local statics, so callers anywhere in the process share
 * one record until a Reset.
 */
#include "platform/Analytics/AnalyticsTools.h"

namespace Platform::Analytics {

EngineAnalytics& EngineAnalytics::Default() {
    static EngineAnalytics instance;
    return instance;
}

void EngineAnalytics::SetInitializeOnStartup(bool initialize) {
    initializeOnStartup_ = initialize;
    calls_.push_back(std::string("InitializeOnStartup=") + (initialize ? "true" : "false"));
}

void EngineAnalytics::Resume() {
    running_ = true;
    calls_.push_back("Resume");
}

// Restores the initial field values, start on launch included, because the shared instance
// outlives a single test.
void EngineAnalytics::Reset() {
    initializeOnStartup_ = true;
    running_ = false;
    calls_.clear();
}

namespace {
struct FirebaseState {
    bool app = false;
    int calls = 0;
};
FirebaseState& State() {
    static FirebaseState state;
    return state;
}
} // namespace

bool Firebase::CreateDefaultApp() {
    auto& s = State();
    // Counted before the check, so a refused repeat counts too: two calls return true, then false,
    // and leave the count at 2.
    ++s.calls;
    if (s.app)
        return false;
    s.app = true;
    return true;
}

bool Firebase::HasDefaultApp() {
    return State().app;
}

int Firebase::CreateCalls() {
    return State().calls;
}

void Firebase::Reset() {
    State() = {};
}

} // namespace Platform::Analytics
