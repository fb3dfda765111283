#pragma once
// SceneResponse: a response configured in a scene, a list of calls on scene objects run in order.

#include <functional>
#include <utility>
#include <vector>

class SceneResponse {
public:
    SceneResponse() = default;
    SceneResponse(std::initializer_list<std::function<void()>> calls) : calls_(calls) {}

    void AddCall(std::function<void()> call) { calls_.push_back(std::move(call)); }
    void Invoke() const {
        // Copy so a call that reconfigures the response does not disturb this run.
        auto calls = calls_;
        for (auto& call : calls)
            if (call)
                call();
    }
    size_t CallCount() const { return calls_.size(); }

private:
    std::vector<std::function<void()>> calls_;
};
