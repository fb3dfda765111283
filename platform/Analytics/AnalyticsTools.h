#pragma once
// Stand-ins of the two analytics tools the game starts beside the vendors' clients. Each records its
// calls, in order, for tests to read.
//   EngineAnalytics   the engine's built-in analytics: held back at launch (InitializeOnStartup off)
//                     and resumed once the player accepted the privacy notice
//   Firebase          the Firebase client: its default app is created once per process; later calls
//                     find it made

#include <string>
#include <vector>

namespace Platform::Analytics {

class EngineAnalytics {
public:
    static EngineAnalytics& Default();

    void SetInitializeOnStartup(bool initialize);
    bool InitializeOnStartup() const { return initializeOnStartup_; }
    void Resume();
    bool IsRunning() const { return running_; }

    // "InitializeOnStartup=false", "Resume", ... in call order.
    const std::vector<std::string>& Calls() const { return calls_; }
    // Forgets calls and state (tests).
    void Reset();

private:
    bool initializeOnStartup_ = true;
    bool running_ = false;
    std::vector<std::string> calls_;
};

class Firebase {
public:
    // True when this call created the default app, false when it existed already.
    static bool CreateDefaultApp();
    static bool HasDefaultApp();
    // How often CreateDefaultApp was called since the last Reset.
    static int CreateCalls();
    static void Reset();
};

} // namespace Platform::Analytics
