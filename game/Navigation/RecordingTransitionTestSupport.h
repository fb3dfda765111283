#pragma once
// Test support: a scene transition that records the scenes it is asked for (and runs `onLoad` for each,
// when set) instead of loading them.
#include "game/Navigation/ISceneTransition.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Tessary::Navigation::Testing {

class RecordingTransition final : public ISceneTransition {
public:
    std::vector<std::string> loads;
    std::function<void(const std::string&)> onLoad;
    std::function<void()> onFadeIn;

    std::optional<std::string> PreviousSceneName() const override { return std::nullopt; }
    void LoadScene(const std::string& sceneName, ExtraBindings) override {
        loads.push_back(sceneName);
        if (onLoad)
            onLoad(sceneName);
    }
    void LoadPreviousScene() override {}
    void StartFadeIn() override {
        if (onFadeIn)
            onFadeIn();
    }
    void StartFadeOut() override {}
    Platform::Async::Task<void> AsyncStartFadeIn() override {
        return Platform::Async::Task<void>::CompletedTask();
    }
    Platform::Async::Task<void> AsyncStartFadeOut() override {
        return Platform::Async::Task<void>::CompletedTask();
    }
    void SetScreenOpaque() override {}
    void SetScreenTransparent() override {}
    void CancelExistingFade() override {}
};

} // namespace Orvane::Tessary::Navigation::Testing
