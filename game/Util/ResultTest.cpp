#include "game/Util/Result.h"
#include "game/Util/DefaultTimeSource.h"
#include "game/Util/DefaultUtilityInstaller.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace Orvane::Tessary {
namespace {

std::string WhatOf(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    }
}

TEST(Result, SuccessAndFailure) {
    auto ok = Result<int>::Success(4);
    EXPECT_TRUE(ok.IsSuccess());
    EXPECT_FALSE(ok.IsError());
    EXPECT_EQ(ok.Value(), 4);
    EXPECT_EQ(ok.Exception(), nullptr);

    auto bad = Result<int>::Fail(std::runtime_error("no network"));
    EXPECT_FALSE(bad.IsSuccess());
    EXPECT_TRUE(bad.IsError());
    EXPECT_EQ(WhatOf(bad.Exception()), "no network");
    EXPECT_THROW((void)bad.Value(), std::runtime_error);

    auto done = Result<>::Success();
    EXPECT_TRUE(done.IsSuccess());
    auto failed = Result<>::Fail(std::make_exception_ptr(std::logic_error("x")));
    EXPECT_TRUE(failed.IsError());
    EXPECT_EQ(WhatOf(failed.Exception()), "x");
}

TEST(Result, FailWithoutAnExceptionIsRefused) {
    // A failure with nothing in it would read as success.
    EXPECT_THROW(Result<>::Fail(std::exception_ptr()), std::invalid_argument);
    EXPECT_THROW(Result<std::string>::Fail(std::exception_ptr()), std::invalid_argument);
}

class FakeFrameClock : public Util::IFrameClock {
public:
    float DeltaTime() const override { return delta; }
    double Time() const override { return time; }
    double TimeSinceLevelLoad() const override { return level; }
    float delta = 0;
    double time = 0, level = 0;
};

TEST(DefaultTimeSource, ReadsTheFrameClockEachTime) {
    auto clock = std::make_shared<FakeFrameClock>();
    Util::DefaultTimeSource source(clock);
    clock->delta = 0.016f;
    clock->time = 12.5;
    clock->level = 3.25;
    EXPECT_FLOAT_EQ(source.DeltaTime(), 0.016f);
    EXPECT_DOUBLE_EQ(source.Time(), 12.5);
    EXPECT_DOUBLE_EQ(source.TimeSinceLevelLoad(), 3.25);
    clock->time = 13;
    EXPECT_DOUBLE_EQ(source.Time(), 13);
}

TEST(DefaultUtilityInstaller, BindsOneTimeSourceOverTheFrameClock) {
    auto clock = std::make_shared<FakeFrameClock>();
    clock->time = 2;
    auto context = Platform::DI::Container::Create();
    context->Bind<Util::IFrameClock>().FromInstance(clock);
    context->Install<Util::DefaultUtilityInstaller>();
    context->Start();
    auto source = context->Resolve<Util::ITimeSource>();
    EXPECT_EQ(source, context->Resolve<Util::ITimeSource>());
    EXPECT_EQ(std::static_pointer_cast<Util::ITimeSource>(context->Resolve<Util::DefaultTimeSource>()),
              source);
    EXPECT_DOUBLE_EQ(source->Time(), 2);
}

} // namespace
} // namespace Orvane::Tessary
