// The device clock of --now: where it starts, that it runs on, and how the option is read.
#include "game/Bootstrap/DeviceClock.h"

#include "game/Bootstrap/StartUp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace Orvane::Tessary::Bootstrap {
namespace {

using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;

struct DeviceClockReset {
    ~DeviceClockReset() { SetDeviceNow(std::nullopt); }
};

TEST(DeviceClock, AMovedClockStartsAtTheLocalTimeAndRunsOn) {
    DeviceClockReset reset;
    const DateTime target(2024, 5, 2, 14, 37, 0, 0, DateTimeKind::Local);
    SetDeviceNow(target);
    auto clock = DeviceClock();
    const auto now = clock->Now();
    EXPECT_EQ(now.Date(), target.Date());
    EXPECT_EQ(now.Hour(), 14);
    EXPECT_EQ(now.Minute(), 37);
    const auto first = clock->UtcNow();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GT(clock->UtcNow(), first) << "it runs on from there";
    SetDeviceNow(std::nullopt);
    EXPECT_GT(DeviceClock()->UtcNow().Year(), 2024) << "back to the system's clock";
}

struct NowCase {
    const char* name;
    std::vector<std::string> args;
    bool set;
    std::string error;
};

class DeviceClockOption : public ::testing::TestWithParam<NowCase> {};

TEST_P(DeviceClockOption, IsReadInDevelopmentBuilds) {
#ifndef TESSARY_DEV_TOOLS
    GTEST_SKIP() << "--now is a development tool";
#else
    const auto cl = CommandLine::Parse(GetParam().args);
    EXPECT_EQ(cl.now.has_value(), GetParam().set);
    if (GetParam().error.empty())
        EXPECT_TRUE(cl.error.empty()) << cl.error;
    else
        EXPECT_NE(cl.error.find(GetParam().error), std::string::npos) << cl.error;
    if (cl.now) {
        EXPECT_EQ(cl.now->Hour(), 14);
        EXPECT_EQ(cl.now->Minute(), 37);
    }
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Args, DeviceClockOption,
    ::testing::Values(NowCase{"Spaced", {"--now", "2024-05-02T14:37:00"}, true, ""},
                      NowCase{"Joined", {"--now=2024-05-02T14:37:00"}, true, ""},
                      NowCase{"NotATime", {"--now", "half past two"}, false, "--now needs a local time"},
                      NowCase{"Missing", {"--now"}, false, "--now needs a local time"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Orvane::Tessary::Bootstrap
