/*
 * Carries the outcome of an operation as a return value, with the exception stored instead of
 * thrown. Objects are built through the static Success and Fail functions, since the constructors
 * that take contents are private. The stored exception pointer alone decides the state: null means
 * success. The type is nodiscard, so ignoring a returned Result draws a compiler warning.
 */
#pragma once
// Result<T> / Result<> (= Result<void>): success, or a held exception, for operations that report
// failure without throwing.

#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Orvane::Tessary {

template <typename T = void>
class [[nodiscard]] Result {
public:
    static Result Success(T value) { return Result(std::move(value), nullptr); }
    static Result Fail(std::exception_ptr exception) {
        // A null pointer would make IsError() false on a result that holds no value, so it is
        // refused here.
        if (!exception)
            throw std::invalid_argument("Result::Fail needs an exception");
        return Result(std::nullopt, std::move(exception));
    }
    // Wraps an exception object and passes it to the overload above. The constraint keeps an
    // exception_ptr out, which would otherwise count as an exception to be wrapped itself.
    template <typename E>
    requires(!std::is_same_v<std::decay_t<E>, std::exception_ptr>) static Result Fail(E exception) {
        return Fail(std::make_exception_ptr(std::move(exception)));
    }

    bool IsSuccess() const { return exception_ == nullptr; }
    bool IsError() const { return exception_ != nullptr; }
    const std::exception_ptr& Exception() const { return exception_; }
    // The value of a success; rethrows the exception of a failure.
    const T& Value() const {
        if (exception_)
            std::rethrow_exception(exception_);
        // Filled whenever there is no exception. The reference points into this Result, so it must
        // not be used after the Result is gone.
        return *value_;
    }

private:
    Result(std::optional<T> v, std::exception_ptr e) : value_(std::move(v)), exception_(std::move(e)) {}
    // Optional so that a failure needs no T, and T needs no default constructor.
    std::optional<T> value_;
    std::exception_ptr exception_;
};

// Success without a value needs its own specialisation, since an optional<void> cannot exist. It
// has no Value(), so callers test IsSuccess() or IsError().
template <>
class [[nodiscard]] Result<void> {
public:
    static Result Success() { return Result(nullptr); }
    static Result Fail(std::exception_ptr exception) {
        if (!exception)
            throw std::invalid_argument("Result::Fail needs an exception");
        return Result(std::move(exception));
    }
    template <typename E>
    requires(!std::is_same_v<std::decay_t<E>, std::exception_ptr>) static Result Fail(E exception) {
        return Fail(std::make_exception_ptr(std::move(exception)));
    }

    bool IsSuccess() const { return exception_ == nullptr; }
    bool IsError() const { return exception_ != nullptr; }
    const std::exception_ptr& Exception() const { return exception_; }

private:
    explicit Result(std::exception_ptr e) : exception_(std::move(e)) {}
    std::exception_ptr exception_;
};

} // namespace Orvane::Tessary
