#pragma once
// Helpers shared by the interface toolkit's tests: an application with an overlay canvas at scale 1
// (so canvas units are screen pixels, origin bottom-left) and a quick way to place elements.

#include "platform/Engine/Application.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/EventSystem.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Engine::UI::Testing {

// Writes "<object>" to `log` for each click it receives.
class ClickRecorder : public Component, public IPointerClickHandler {
public:
    explicit ClickRecorder(std::vector<std::string>* log) : log_(log) {}
    void OnPointerClick(PointerEventData&) override { log_->push_back(GetGameObject().Name()); }

private:
    std::vector<std::string>* log_;
};

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("tessary-ui-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        app_ = std::make_unique<Application>(ApplicationOptions{dir_, 1});
        app_->SetExceptionReporter(
            [this](std::exception_ptr, const std::string& where) { reported_.push_back(where); });
        GameObject& o = app_->CreateGameObject("Canvas");
        canvas_ = &o.AddComponent<Canvas>();
    }
    void TearDown() override {
        app_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

public:
    // A child of `parent` (the canvas when null) anchored at its parent's lower-left corner, with its
    // lower-left corner at (x, y) and the given size.
    GameObject& Element(const std::string& name, Core::Rect r, GameObject* parent = nullptr) {
        GameObject& o = (parent ? *parent : canvas_->GetGameObject()).CreateChild(name);
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition({r.x, r.y});
        rt.SetSizeDelta({r.width, r.height});
        return o;
    }
    GameObject& ImageElement(const std::string& name, Core::Rect r, GameObject* parent = nullptr) {
        GameObject& o = Element(name, r, parent);
        o.AddComponent<Image>();
        return o;
    }
    void Frame() { app_->Tick(1.0 / 60.0); }

protected:
    std::filesystem::path dir_;
    std::unique_ptr<Application> app_;
    Canvas* canvas_ = nullptr;
    std::vector<std::string> reported_;
};

} // namespace Platform::Engine::UI::Testing
