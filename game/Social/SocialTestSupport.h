#pragma once
// What the social façade's tests share: an application to make screens in and drive frames, a modal
// chain whose screens record the failures they are given, the templates that make them, and the
// services the façade records to.

#include "game/Analytics/RecordingService.h"
#include "game/Social/Manager.h"
#include "game/Telemetry/RecordingBackend.h"
#include "game/UI/Modal/ErrorDisplay/IDisplayScreen.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Console.h"
#include "platform/Engine/Application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Orvane::Tessary::Social::Testing {

// An error screen that keeps the failures it is given.
class RecordingErrorScreen final : public Platform::Engine::Component,
                                   public UI::Modal::ErrorDisplay::IDisplayScreen {
public:
    Platform::Event<>& OnStartHideAndDestroy() override { return start_; }
    Platform::Event<>& OnFinishedHideAndDestroy() override { return finished_; }
    Platform::Engine::GameObject& RootObject() override { return GetGameObject(); }
    void Show() override {}
    void HideAndDestroy() override {}
    void SetText(const std::string&, const std::string&) override {}
    void SetError(std::exception_ptr error) override { errors.push_back(error); }
    std::vector<std::exception_ptr> errors;

private:
    Platform::Event<> start_, finished_;
};

// The error screen template (the others are empty).
class ErrorScreenTemplates final : public UI::Modal::IScreenTemplates {
public:
    UI::Modal::ScreenTemplate<UI::Modal::ErrorDisplay::IDisplayScreen> ErrorDisplay() const override {
        return UI::Modal::ScreenTemplate<UI::Modal::ErrorDisplay::IDisplayScreen>(
            Platform::Engine::Template("ErrorDisplay", [](Platform::Engine::GameObject& root) {
                root.AddComponent<RecordingErrorScreen>();
            }));
    }
    UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen> LoadingTemplate() const override {
        return {};
    }
    UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen>
    InitialLoadingErrorDisplay() const override {
        return {};
    }
    UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen> SaveErrorDisplay() const override {
        return {};
    }
    UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen>
    InvisibleClickBlocker() const override {
        return {};
    }
};

// A chain that makes each screen a root object of the application and keeps the error screens.
class RecordingChain final : public UI::Modal::IModalChain {
public:
    explicit RecordingChain(Platform::Engine::Application& app) : app_(app) {}
    Platform::Event<>& OnLastModalHiding() override { return hiding_; }
    Platform::Engine::Ref<UI::DisplayableScreen::IDisplayableScreen> CurrentModal() const override {
        return {};
    }
    void HideAndDestroy() override {}
    Platform::Engine::GameObject* ReplaceModal(const Platform::Engine::Template& screen) override {
        auto& copy = app_.Instantiate(screen);
        screens.push_back(copy.GetComponent<RecordingErrorScreen>());
        return &copy;
    }
    // Every failure the chain's screens were given, in order.
    std::vector<std::exception_ptr> Errors() const {
        std::vector<std::exception_ptr> out;
        for (auto* s : screens)
            out.insert(out.end(), s->errors.begin(), s->errors.end());
        return out;
    }
    std::vector<RecordingErrorScreen*> screens;

private:
    Platform::Engine::Application& app_;
    Platform::Event<> hiding_;
};

// The application, the recorders and the clock; the clock's zone is the test process's (UTC).
struct FacadeServices {
    Platform::Engine::Application app{Platform::Engine::ApplicationOptions{
        std::filesystem::temp_directory_path() / "tessary-social-facade", 1}};
    std::shared_ptr<Platform::Core::ManualClock> clock = std::make_shared<Platform::Core::ManualClock>();
    std::shared_ptr<Analytics::RecordingService> analytics = std::make_shared<Analytics::RecordingService>();
    std::shared_ptr<Telemetry::RecordingBackend> recorded = std::make_shared<Telemetry::RecordingBackend>();
    std::shared_ptr<ErrorScreenTemplates> templates = std::make_shared<ErrorScreenTemplates>();

    void TickFrames(int count = 1) {
        for (int i = 0; i < count; ++i)
            app.Tick(1.0 / 60);
    }
    // Ticks until the task ends (at most `frames` frames) and returns it.
    template <typename T>
    Platform::Async::Task<T> Await(Platform::Async::Task<T> task, int frames = 200) {
        for (int i = 0; i < frames && !task.IsCompleted(); ++i)
            TickFrames();
        EXPECT_TRUE(task.IsCompleted());
        return task;
    }
    // The names of the analytics events recorded, in order.
    std::vector<std::string> EventNames() const {
        std::vector<std::string> out;
        for (auto& e : analytics->events)
            out.push_back(e.name);
        return out;
    }
};

} // namespace Orvane::Tessary::Social::Testing
