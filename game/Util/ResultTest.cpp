/*
 * Checks both forms of Result, with a value and without, in success and in failure, and the
 * refusal of a null exception.
 */
#include "game/Util/Result.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace Orvane::Tessary {
namespace {

// An exception_ptr gives no direct access to what it holds, so the exception is rethrown and
// caught to read its message. The pointer must not be null.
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
    // Value() must throw the stored exception with its own type, not a general one.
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
    // The general template and the void specialisation each have their own null check, so both are
    // tested.
    EXPECT_THROW(Result<std::string>::Fail(std::exception_ptr()), std::invalid_argument);
}

} // namespace
} // namespace Orvane::Tessary
