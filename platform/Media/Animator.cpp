/*
 * Keeps a component's named parameters and moves it through the states of a catalogue animator.
 * Setters store a value, and Update then applies queued jumps, next follows the parameters, and
 * last moves the clock, which fires events and leads on to a state's next. The controller's own
 * moves go through Play by way of Enter, so the clock and the event cursor start at zero together.
 * A change that gives Update or EndOfFrame new work has to reach UpdateFrameCalls, or the call is
 * not asked for.
 */
#include "platform/Media/Animator.h"

#include "platform/Core/Console.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Media/MediaCatalogue.h"

#include <algorithm>
#include <mutex>
#include <set>

namespace Platform::Media {

namespace {

// The type must match exactly, since nothing is converted: an int 3 read as a float gives 0. The
// lookup uses find, so a read does not create the parameter.
template <typename T, typename Map>
T Read(const Map& params, const std::string& name) {
    auto it = params.find(name);
    if (it == params.end())
        return T{};
    if (auto* v = std::get_if<T>(&it->second))
        return *v;
    return T{};
}

} // namespace

bool Animator::GetBool(const std::string& name) const {
    return Read<bool>(params_, name);
}

int Animator::GetInteger(const std::string& name) const {
    return Read<int>(params_, name);
}

float Animator::GetFloat(const std::string& name) const {
    return Read<float>(params_, name);
}

void Animator::SetBool(const std::string& name, bool value) {
    params_[name] = value;
    // Set even when the value stays the same, so the next Update tests the transitions again. The
    // int and float setters leave it alone, as transitions and jumps read bools.
    parametersChanged_ = true;
    UpdateFrameCalls();
}

// Takes the first jump in table order whose trigger and bool match, so one call queues at most one
// target. A bool that should steer the jump has to be set before the trigger.
void Animator::SetTrigger(const std::string& name) {
    params_[name] = Trigger{true};
    // A jump goes where the parameters point when it is fired, whatever they are set to after it.
    if (controller_)
        for (const auto& j : controller_->jumps)
            if (j.trigger == name && GetBool(j.parameter) == j.value) {
                jumps_.push_back(j.to);
                break;
            }
    UpdateFrameCalls();
}

void Animator::ResetTrigger(const std::string& name) {
    params_[name] = Trigger{false};
}

bool Animator::IsTriggerSet(const std::string& name) const {
    auto it = params_.find(name);
    if (it == params_.end())
        return false;
    auto* t = std::get_if<Trigger>(&it->second);
    return t && t->set;
}

void Animator::Play(const std::string& state) {
    state_ = state;
    ++plays_;
    // The cursor goes back with the clock; left where it was, the new state's first events would
    // be passed over.
    time_ = 0;
    nextEvent_ = 0;
    UpdateFrameCalls();
}

void Animator::SetController(const std::string& key) {
    controller_ = nullptr;
    // Queued targets name states of the former controller, so they must not reach the new one.
    jumps_.clear();
    if (!key.empty()) {
        controller_ = MediaCatalogue::Default().Animator(key);
        if (!controller_) {
            // Shared by all animators in the process, so a key missing on many objects is logged
            // once; insert tells whether it is new.
            static std::mutex mutex;
            static std::set<std::string> reported;
            std::lock_guard lock(mutex);
            if (reported.insert(key).second)
                Core::Console::Error("Animator: no animator \"" + key + "\" in the media catalogue");
        }
    }
    if (controller_) {
        Play(controller_->start);
        // Bools set before the controller came may already lead out of the start state.
        parametersChanged_ = true;
    }
    UpdateFrameCalls();
}

double Animator::StateLength() const {
    if (!controller_)
        return 0;
    auto it = controller_->states.find(state_);
    return it == controller_->states.end() ? 0 : it->second.length;
}

void Animator::Enter(const std::string& state) {
    Play(state);
}

void Animator::Fire(double upTo) {
    auto it = controller_->states.find(state_);
    if (it == controller_->states.end())
        return;
    // Copy what is needed: a listener may change the animator while it hears an event.
    const auto& events = it->second.events;
    const std::string state = state_;
    while (nextEvent_ < events.size() && events[nextEvent_].second <= upTo) {
        // The cursor moves before the listeners run, so a Play from a listener keeps its reset to
        // 0.
        const std::string name = events[nextEvent_++].first;
        for (auto* listener : GetGameObject().GetComponents<IAnimationEventListener>())
            listener->OnAnimationEvent(name);
        // The rest of the list belongs to the state just left.
        if (state_ != state)
            return;
    }
}

// The first match in table order wins. A transition into the current state is skipped, otherwise
// one with an empty from would restart it. An unset bool reads as false and so matches a value of
// false.
bool Animator::FollowParameters() {
    for (const auto& t : controller_->transitions) {
        if (t.to == state_ || (!t.from.empty() && t.from != state_))
            continue;
        if (GetBool(t.parameter) == t.value) {
            Enter(t.to);
            return true;
        }
    }
    return false;
}

void Animator::Advance(double seconds) {
    const auto& states = controller_->states;
    auto it = states.find(state_);
    if (it == states.end())
        return;
    time_ += seconds;
    Fire(time_);
    // Looked up again, as a listener may have moved the animator to another state during Fire.
    it = states.find(state_);
    if (it != states.end() && time_ >= it->second.length && !it->second.next.empty()) {
        // Time past the end is dropped: at 0.42 in a state of 0.4 the next one starts at 0.
        Enter(it->second.next);
        parametersChanged_ = true; // the resting state may already be left by the parameters
    }
}

void Animator::Update() {
    if (!controller_) {
        UpdateFrameCalls();
        return;
    }
    // Taken out of the member first, so a trigger fired by a listener during this loop waits for
    // the next update.
    auto jumps = std::move(jumps_);
    jumps_.clear();
    for (const auto& target : jumps) {
        Enter(target);
        auto it = controller_->states.find(state_);
        // The clock is put on the end: with length 0.4 and events at 0.1 and 0.4, the cursor steps
        // over 0.1 and Fire delivers 0.4.
        time_ = it->second.length;
        // Only the events at the state's end fire; those on the way are skipped.
        const auto& events = it->second.events;
        while (nextEvent_ < events.size() && events[nextEvent_].second < time_)
            ++nextEvent_;
        Fire(time_);
        it = controller_->states.find(state_);
        if (it != controller_->states.end() && time_ >= it->second.length && !it->second.next.empty())
            Enter(it->second.next);
        parametersChanged_ = true; // where it rests, the parameters may lead on
    }
    bool entered = false;
    if (parametersChanged_) {
        // Cleared before the clock moves, as Advance and the listeners may set it again for the
        // next frame.
        parametersChanged_ = false;
        entered = FollowParameters();
    }
    // A state entered by a transition gets its events at 0 now; its clock starts with the next
    // update.
    if (!entered)
        Advance(App().Time().deltaTime);
    else
        Fire(0);
    UpdateFrameCalls();
}

// Clears every trigger, whether or not a jump used it, and then gives up the end-of-frame call.
void Animator::EndOfFrame() {
    for (auto& [name, value] : params_)
        if (auto* t = std::get_if<Trigger>(&value))
            t->set = false;
    UpdateFrameCalls();
}

// Works out the wanted calls afresh from the present members. A state of length 0 without a next
// wants no Update, so a resting animator is left alone until something changes, while a set
// trigger still asks for EndOfFrame.
void Animator::UpdateFrameCalls() {
    unsigned calls = Engine::FrameCall::None;
    for (auto& [name, value] : params_)
        if (auto* t = std::get_if<Trigger>(&value); t && t->set)
            calls |= Engine::FrameCall::EndOfFrame;
    if (controller_) {
        auto it = controller_->states.find(state_);
        bool playing =
            it != controller_->states.end() && (time_ < it->second.length || !it->second.next.empty());
        if (playing || parametersChanged_ || !jumps_.empty())
            calls |= Engine::FrameCall::Update;
    }
    SetFrameCalls(calls);
}

} // namespace Platform::Media
