#include "platform/Media/Animator.h"

namespace Platform::Media {

namespace {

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

void Animator::SetTrigger(const std::string& name) {
    params_[name] = Trigger{true};
    SetFrameCalls(Engine::FrameCall::EndOfFrame);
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
}

void Animator::EndOfFrame() {
    for (auto& [name, value] : params_)
        if (auto* t = std::get_if<Trigger>(&value))
            t->set = false;
    SetFrameCalls(Engine::FrameCall::None);
}

} // namespace Platform::Media
