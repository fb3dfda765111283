#pragma once
// Tweens: a value driven from a start to an end over some seconds along an easing curve.
//
//   Runner          owns the running tweens; the frame driver calls Tick(scaledDt, unscaledDt)
//                   once a frame. The runner made last (and still alive) is Runner::Current().
//   TweenHandle     a copyable handle to one tween: settings (ease, delay, loops, clock, target,
//                   completion callback), Kill, state, and awaiting.
//   Interpolate<T>  how a value type is blended; specialise it for types without + - and * float.
//
// Timing: a tween eases linearly unless told otherwise. Nothing happens when it is made. Its first Tick
// counts its delay; once the delay has passed the tween reads its start value (the getter, unless a start was
// given) and from then on sets the value every Tick. A tween made during a Tick (from a callback) is first
// advanced by the next one. Time left over from a delay or a finished loop carries on into what follows.
//
// Loops: SetLoops(n) plays the tween n times in all (-1 for endless). Restart runs start->end each
// time; Yoyo runs start->end, then end->start, and so on. A finite tween ends on the value of its
// last leg (the end value, or the start value after an even number of yoyo legs), then calls its
// completion callback and completes its awaiters.
//
// Kill: a killed tween stops where it is; its callbacks never run, and whoever awaits it gets
// OperationCanceledException. Everything runs on the main thread. A setter or callback that throws
// is reported as an unhandled exception, and its tween is killed.

#include "platform/Async/Task.h"
#include "platform/Tween/Ease.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Platform::Tween {

class Runner;
class TweenHandle;

enum class LoopType { Restart, Yoyo };

// Blends a to b by share t (t may leave 0..1 for overshooting eases).
template <typename T>
struct Interpolate {
    static T Lerp(const T& a, const T& b, float t) { return a + (b - a) * t; }
    // a + b, for relative tweens.
    static T Add(const T& a, const T& b) { return a + b; }
};

// Colour types with float channels r, g, b, a are blended channel by channel.
template <typename C>
concept RgbaColor = requires(C c) {
    { c.r } -> std::convertible_to<float>;
    { c.g } -> std::convertible_to<float>;
    { c.b } -> std::convertible_to<float>;
    { c.a } -> std::convertible_to<float>;
};

template <RgbaColor C>
struct Interpolate<C> {
    static C Lerp(const C& x, const C& y, float t) {
        C c = x;
        c.r = x.r + (y.r - x.r) * t;
        c.g = x.g + (y.g - x.g) * t;
        c.b = x.b + (y.b - x.b) * t;
        c.a = x.a + (y.a - x.a) * t;
        return c;
    }
    static C Add(const C& x, const C& y) {
        C c = x;
        c.r = x.r + y.r;
        c.g = x.g + y.g;
        c.b = x.b + y.b;
        c.a = x.a + y.a;
        return c;
    }
};

namespace Detail {

struct TweenState {
    int id = 0;
    Runner* runner = nullptr;
    const void* target = nullptr;
    Ease ease = Ease::Linear;
    double duration = 0;
    double delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool relative = false;

    bool started = false;
    bool finished = false; // completed or killed
    bool killed = false;
    bool completed = false;
    uint64_t createdInTick = 0;
    double delayElapsed = 0;
    double elapsed = 0; // since the delay ended

    std::function<void(bool relative)> begin; // reads the start value
    std::function<void(float share)> apply;   // sets the value at an eased share
    std::function<void()> onComplete;
    std::function<bool()> alive; // the linked object still exists
    std::optional<Async::CompletionSource<void>> completion;

    void DropClosures() {
        begin = nullptr;
        apply = nullptr;
        onComplete = nullptr;
        alive = nullptr;
    }
};

} // namespace Detail

class TweenHandle {
public:
    // An empty handle: inactive, and every setting is ignored.
    TweenHandle() = default;

    int Id() const { return state_ ? state_->id : 0; }
    bool IsValid() const { return static_cast<bool>(state_); }
    // True from creation until it completes or is killed (waiting out its delay counts).
    bool IsActive() const { return state_ && !state_->finished; }
    bool IsCompleted() const { return state_ && state_->completed; }
    bool IsKilled() const { return state_ && state_->killed; }

    // Settings, meant right after creation; they read as they stand at each Tick.
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(double seconds);
    // Plays `count` times in all; -1 plays without end.
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
    // Runs on the unscaled clock (time scale and pause do not hold it back).
    TweenHandle& SetUnscaled(bool unscaled = true);
    // Marks the object the tween animates, for Runner::KillAll(target).
    TweenHandle& SetTarget(const void* target);
    // The end value is an offset from the start value read when the tween starts.
    TweenHandle& SetRelative(bool relative = true);
    TweenHandle& OnComplete(std::function<void()> callback);
    // Ties the tween to an object's life: at each Tick, before touching the value, a tween whose
    // `alive` returns false is killed (so a destroyed object is never written to or called back for).
    TweenHandle& SetLink(std::function<bool()> alive);

    // Stops the tween where it is. Nothing when it already completed or was killed.
    void Kill();

    // Completes when the tween completes; cancelled (OperationCanceledException) when it is killed.
    // An endless tween completes only by being killed.
    Async::Task<void> AsTask() const;
    Async::Task<void>::Awaiter operator co_await() const { return AsTask().operator co_await(); }

private:
    friend class Runner;
    explicit TweenHandle(std::shared_ptr<Detail::TweenState> s) : state_(std::move(s)) {}
    std::shared_ptr<Detail::TweenState> state_;
};

class Runner {
public:
    Runner();
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // The runner made last and still alive; throws std::logic_error when there is none.
    static Runner& Current();
    static Runner* TryCurrent();

    // Advances every tween by its clock's delta. Not re-entrant.
    void Tick(double scaledDeltaSeconds, double unscaledDeltaSeconds);

    // Tweens the value behind getter/setter to `end`.
    template <typename T>
    TweenHandle To(std::function<T()> getter, std::function<void(T)> setter, T end, double duration);
    // Tweens from `from` to `to`, handing each value to `setter`.
    template <typename T>
    TweenHandle FromTo(T from, T to, double duration, std::function<void(T)> setter);

    // Kills one tween; true when it was active.
    bool Kill(int id);
    // Kills every active tween whose target is `target`; returns how many.
    int KillAll(const void* target);
    // Kills every active tween; returns how many.
    int KillAll();

    bool IsTweening(int id) const;
    bool IsTweening(const void* target) const;
    // Active tweens, delayed ones included.
    size_t ActiveCount() const;

private:
    friend class TweenHandle;
    template <typename T>
    TweenHandle Make(std::function<T()> getter, std::optional<T> from, T end, double duration,
                     std::function<void(T)> setter);
    TweenHandle Add(std::shared_ptr<Detail::TweenState> state);
    void KillState(const std::shared_ptr<Detail::TweenState>& state);
    int KillWhere(const std::function<bool(const Detail::TweenState&)>& match);
    // Advances one tween by its clock's delta.
    void Advance(const std::shared_ptr<Detail::TweenState>& state, double dt);
    void Complete(const std::shared_ptr<Detail::TweenState>& state);
    void Fail(const std::shared_ptr<Detail::TweenState>& state);

    std::vector<std::shared_ptr<Detail::TweenState>> tweens_;
    int nextId_ = 1;
    uint64_t tick_ = 0;
    bool ticking_ = false;
};

template <typename T>
TweenHandle Runner::To(std::function<T()> getter, std::function<void(T)> setter, T end, double duration) {
    return Make<T>(std::move(getter), std::nullopt, std::move(end), duration, std::move(setter));
}

template <typename T>
TweenHandle Runner::FromTo(T from, T to, double duration, std::function<void(T)> setter) {
    return Make<T>(nullptr, std::move(from), std::move(to), duration, std::move(setter));
}

template <typename T>
TweenHandle Runner::Make(std::function<T()> getter, std::optional<T> from, T end, double duration,
                         std::function<void(T)> setter) {
    struct Values {
        std::function<T()> getter;
        std::function<void(T)> setter;
        std::optional<T> from;
        T end;
        std::optional<T> start;
        T goal;
    };
    auto values = std::make_shared<Values>(
        Values{std::move(getter), std::move(setter), std::move(from), end, std::nullopt, std::move(end)});
    auto state = std::make_shared<Detail::TweenState>();
    state->duration = duration;
    state->begin = [values](bool relative) {
        values->start = values->from ? *values->from : values->getter();
        values->goal = relative ? Interpolate<T>::Add(*values->start, values->end) : values->end;
    };
    state->apply = [values](float share) {
        values->setter(Interpolate<T>::Lerp(*values->start, values->goal, share));
    };
    return Add(std::move(state));
}

} // namespace Platform::Tween
