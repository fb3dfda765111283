#include "platform/Async/Scheduler.h"

#include <gtest/gtest.h>

using namespace Platform::Async;

namespace {

Task<int> AddAfterFrame(int a, int b) {
    co_await NextFrame();
    co_return a + b;
}

Task<int> Throws() {
    co_await NextFrame();
    throw std::runtime_error("boom");
}

} // namespace

TEST(TaskTest, ResumesOnNextTick) {
    Scheduler s(1);
    auto t = AddAfterFrame(2, 3);
    EXPECT_FALSE(t.IsCompleted());
    s.Tick(0.016, 0.016);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.GetResult(), 5);
}

TEST(TaskTest, ExceptionCarriedThroughAwait) {
    Scheduler s(1);
    auto outer = []() -> Task<std::string> {
        try {
            co_await Throws();
        } catch (const std::runtime_error& e) {
            co_return std::string(e.what());
        }
        co_return std::string("none");
    }();
    s.Tick(0, 0);
    EXPECT_EQ(outer.GetResult(), "boom");
}
