/*
 * Runs tweens from creation to completion or kill. Add puts a tween's shared state in the runner's
 * list, and handles change that same state. Tick passes each live tween to Advance, which handles
 * the link check, the delay, the start value and the eased value, and ends in Complete or Fail.
 * User code called on the way may add or kill tweens, so states are marked finished first,
 * callbacks and awaiters run afterwards, and Tick takes finished entries out of the list only
 * after its loop.
 */
#include "platform/Tween/Runner.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Platform::Tween {
namespace {

// In seconds.
constexpr double TimeSlack = 1e-6;

// Live runners, the current one last.
std::vector<Runner*> liveRunners;

} // namespace

// --- TweenHandle ---

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (state_)
        state_->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(double seconds) {
    if (state_)
        state_->delay = std::max(0.0, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
    if (state_) {
        // Any negative count means endless and is stored as -1; 0 becomes 1, so a tween plays at
        // least once.
        state_->loops = count < 0 ? -1 : std::max(1, count);
        state_->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    if (state_)
        state_->unscaled = unscaled;
    return *this;
}

TweenHandle& TweenHandle::SetTarget(const void* target) {
    if (state_)
        state_->target = target;
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
    if (state_)
        state_->relative = relative;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    // Closures are dropped when a tween finishes. One stored after that would never be called, yet
    // would keep what it captured alive as long as a handle exists.
    if (state_ && !state_->finished)
        state_->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::SetLink(std::function<bool()> alive) {
    if (state_ && !state_->finished)
        state_->alive = std::move(alive);
    return *this;
}

void TweenHandle::Kill() {
    if (!state_ || state_->finished)
        return;
    if (state_->runner)
        state_->runner->KillState(state_);
}

Async::Task<void> TweenHandle::AsTask() const {
    if (!state_)
        throw std::logic_error("TweenHandle::AsTask on an empty handle");
    if (state_->completed)
        return Async::Task<void>::CompletedTask();
    if (state_->killed)
        return Async::Task<void>::FromException(std::make_exception_ptr(Async::OperationCanceledException()));
    // Made by the first caller that waits, so a tween nobody awaits has none. Later calls share
    // the same source, and it completes for them together.
    if (!state_->completion)
        state_->completion.emplace();
    return state_->completion->Task();
}

// --- Runner ---

Runner::Runner() {
    liveRunners.push_back(this);
}

Runner::~Runner() {
    // Tweens end with their runner: handles read as killed, and the tasks of awaiters are abandoned
    // (their coroutines are destroyed, as with a destroyed scheduler), not resumed from here.
    auto tweens = std::move(tweens_);
    tweens_.clear();
    for (auto& t : tweens) {
        if (t->finished)
            continue;
        t->finished = true;
        t->killed = true;
        // Handles can outlive the runner, so they must not keep a pointer to it.
        t->runner = nullptr;
        t->DropClosures();
    }
    // A second pass, so that code run while awaiters are torn down finds each of these tweens
    // already dead.
    for (auto& t : tweens)
        t->completion.reset();
    // Removes this runner wherever it stands in the list, so runners need not be destroyed in
    // reverse order of creation.
    std::erase(liveRunners, this);
}

Runner& Runner::Current() {
    if (liveRunners.empty())
        throw std::logic_error("no tween runner is running");
    return *liveRunners.back();
}

Runner* Runner::TryCurrent() {
    return liveRunners.empty() ? nullptr : liveRunners.back();
}

TweenHandle Runner::Add(std::shared_ptr<Detail::TweenState> state) {
    state->id = nextId_++;
    if (nextId_ <= 0)
        nextId_ = 1;
    state->runner = this;
    state->createdInTick = ticking_ ? tick_ : 0;
    tweens_.push_back(state);
    return TweenHandle(std::move(state));
}

// Leaves the state in tweens_, because a Tick may be walking that list by index.
void Runner::KillState(const std::shared_ptr<Detail::TweenState>& state) {
    if (state->finished)
        return;
    state->finished = true;
    state->killed = true;
    state->DropClosures();
    // Resumed last, when the tween is already marked dead.
    if (auto completion = std::move(state->completion)) {
        // Moving from an optional leaves it engaged, so it has to be emptied by hand.
        state->completion.reset();
        completion->TrySetCanceled();
    }
}

bool Runner::Kill(int id) {
    for (auto& t : tweens_)
        if (t->id == id && !t->finished) {
            // A copy, not the list's own element: an awaiter resumed by the kill may add a tween,
            // and the growing list would move its elements.
            auto keep = t;
            KillState(keep);
            return true;
        }
    return false;
}

// Works in three passes: collect the matches, mark them dead, then cancel their awaiters. The
// match function runs while the list is being walked, so it must not add tweens.
int Runner::KillWhere(const std::function<bool(const Detail::TweenState&)>& match) {
    std::vector<std::shared_ptr<Detail::TweenState>> victims;
    for (auto& t : tweens_)
        if (!t->finished && match(*t))
            victims.push_back(t);
    // Mark them all first, so an awaiter resumed by one kill already sees the others dead.
    std::vector<Async::CompletionSource<void>> completions;
    for (auto& t : victims) {
        t->finished = true;
        t->killed = true;
        t->DropClosures();
        if (t->completion)
            completions.push_back(std::move(*t->completion));
        t->completion.reset();
    }
    for (auto& c : completions)
        c.TrySetCanceled();
    return static_cast<int>(victims.size());
}

// A null target matches the tweens that never had one set.
int Runner::KillAll(const void* target) {
    return KillWhere([target](const Detail::TweenState& t) { return t.target == target; });
}

int Runner::KillAll() {
    return KillWhere([](const Detail::TweenState&) { return true; });
}

// Finished tweens can still be in the list until the current Tick ends, so they are filtered out
// here and in the queries below.
bool Runner::IsTweening(int id) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [id](auto& t) { return t->id == id && !t->finished; });
}

bool Runner::IsTweening(const void* target) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [target](auto& t) { return t->target == target && !t->finished; });
}

size_t Runner::ActiveCount() const {
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->finished; }));
}

void Runner::Tick(double scaledDeltaSeconds, double unscaledDeltaSeconds) {
    if (ticking_)
        throw std::logic_error("Runner::Tick called from inside a tween callback");
    ticking_ = true;
    ++tick_;
    // Tweens made by callbacks during this Tick are appended and wait for the next one.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // Holds its own reference, since a callback that adds a tween can reallocate the list
        // during Advance.
        auto t = tweens_[i];
        // A callback earlier in this same Tick may have killed this one.
        if (t->finished || t->createdInTick == tick_)
            continue;
        Advance(t, t->unscaled ? unscaledDeltaSeconds : scaledDeltaSeconds);
    }
    std::erase_if(tweens_, [](auto& t) { return t->finished; });
    ticking_ = false;
}

void Runner::Advance(const std::shared_ptr<Detail::TweenState>& t, double dt) {
    // A negative delta counts as zero, so a tween never runs backwards in time.
    dt = std::max(0.0, dt);
    try {
        // Asked before the delay is counted, so a tween still waiting is also killed once its
        // object is gone.
        if (t->alive) {
            auto alive = t->alive;
            if (!alive()) {
                KillState(t);
                return;
            }
        }
        if (t->delayElapsed < t->delay) {
            t->delayElapsed += dt;
            if (t->delayElapsed < t->delay)
                return;
            // Only the time past the delay goes into the tween. With a delay of 0.5, 0.4 already
            // waited and a delta of 0.25, it starts 0.15 in.
            dt = t->delayElapsed - t->delay;
        }
        // Closures are copied before the call: a setter may kill its own tween, which drops them.
        if (!t->started) {
            t->started = true;
            auto begin = t->begin;
            // The only place where the relative setting is read; changing it after the start has
            // no effect. The getter called here may kill the tween, hence the check that follows.
            begin(t->relative);
            if (t->finished)
                return;
        }
        auto apply = t->apply;
        // Counts across loops and is not reset between them, so a long frame may pass over several
        // legs and still land on the right one.
        t->elapsed += dt;

        const double d = t->duration;
        const bool endless = t->loops < 0;
        // Frame deltas that add up to the duration may fall a hair short of it in floating point
        // (thirty frames of 1/60 s make 0.49999999999999994 s); a microsecond of slack ends the
        // tween on the frame where it is due.
        if (!endless && (d <= 0 || t->elapsed + TimeSlack >= d * t->loops)) {
            // The last leg's end: the end value, or the start after an even number of yoyo legs.
            bool backwards = t->loopType == LoopType::Yoyo && t->loops % 2 == 0;
            // The curve is asked for its end instead of assuming 1, because Punch ends at 0.
            apply(backwards ? Evaluate(t->ease, 0) : Evaluate(t->ease, 1));
            // The setter may have killed its own tween, and a killed tween must not complete as
            // well.
            if (t->finished)
                return;
            Complete(t);
            return;
        }
        // With a duration of 0.5 and 0.8 elapsed, legs is 1.6: leg 1, progress 0.6. Under Yoyo an
        // odd leg runs backwards, giving a share of 0.4. A zero duration gets here only when
        // endless, and then stays at progress 1.
        const double legs = d > 0 ? t->elapsed / d : 0;
        double leg = std::floor(legs);
        double progress = d > 0 ? legs - leg : 1.0;
        bool backwards = t->loopType == LoopType::Yoyo && static_cast<int64_t>(leg) % 2 == 1;
        // Reversed before easing, so the way back retraces the same curve.
        float share = static_cast<float>(backwards ? 1.0 - progress : progress);
        apply(Evaluate(t->ease, share));
    } catch (...) {
        Async::ReportUnhandledException(std::current_exception());
        Fail(t);
    }
}

void Runner::Complete(const std::shared_ptr<Detail::TweenState>& t) {
    // Taken out before DropClosures, which would clear it.
    auto callback = std::move(t->onComplete);
    auto completion = std::move(t->completion);
    t->completion.reset();
    // Marked before the callback runs, so the callback sees a completed tween and a Kill from
    // inside it does nothing.
    t->finished = true;
    t->completed = true;
    t->DropClosures();
    if (callback) {
        try {
            callback();
        } catch (...) {
            // A throwing completion callback is reported, but the tween stays completed and its
            // awaiters still get their result.
            Async::ReportUnhandledException(std::current_exception());
        }
    }
    if (completion)
        completion->TrySetResult();
}

void Runner::Fail(const std::shared_ptr<Detail::TweenState>& t) {
    // The closure may have killed the tween before it threw.
    if (!t->finished)
        KillState(t);
}

} // namespace Platform::Tween
