#include "platform/Async/WorkerThreads.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sched.h>
#include <thread>

namespace {

// Restores the calling thread's processor affinity when the test ends, however it ends.
class KeptAffinity {
public:
    KeptAffinity() { ok_ = sched_getaffinity(0, sizeof saved_, &saved_) == 0; }
    ~KeptAffinity() {
        if (ok_)
            sched_setaffinity(0, sizeof saved_, &saved_);
    }
    bool Ok() const { return ok_; }
    const cpu_set_t& Saved() const { return saved_; }

private:
    cpu_set_t saved_{};
    bool ok_ = false;
};

} // namespace

namespace WorkerThreads = Platform::Async::WorkerThreads;

TEST(WorkerThreadsTest, CoresCountTheProcessorsTheThreadMayRunOn) {
    KeptAffinity kept;
    ASSERT_TRUE(kept.Ok());
    const int allowed = CPU_COUNT(&kept.Saved());
    EXPECT_EQ(WorkerThreads::AllowedCores(), static_cast<size_t>(allowed));
    EXPECT_LE(WorkerThreads::AllowedCores(), std::max(1u, std::thread::hardware_concurrency()));
    EXPECT_GE(WorkerThreads::Cores(), 1u);
    EXPECT_LE(WorkerThreads::Cores(), 16u);

    // Pinned to two processors (as `taskset -c` does) or to one, the count follows.
    cpu_set_t fewer;
    CPU_ZERO(&fewer);
    int pinned = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && pinned < 2; ++cpu)
        if (CPU_ISSET(cpu, &kept.Saved())) {
            CPU_SET(cpu, &fewer);
            ++pinned;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof fewer, &fewer), 0);
    EXPECT_EQ(WorkerThreads::AllowedCores(), static_cast<size_t>(pinned));
}
