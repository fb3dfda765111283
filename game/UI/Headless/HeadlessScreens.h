#pragma once
// Headless stand-ins of the modal stack and the classic dialogues, for the program without a window:
// each screen and dialogue prints its texts to the console, one line each.
//
//   HeadlessScreen           prints "Screen <name>: <field>: <text>"; closing prints "Screen closed: <name>"
//   HeadlessModalManager     pushing prints "Screen shown: <name>"
//   HeadlessScreenTemplates  "InitialLoadingErrorDisplay" and "SaveErrorDisplay"
//   HeadlessClassicDialogues prints the dialogue's title, description and detail; an information
//                            dialogue is never closed headless, so its finish action never runs

#include "game/UI/IClassicDialogues.h"
#include "game/UI/Modal/IManager.h"

namespace Orvane::Tessary::UI::Headless {

class HeadlessScreen final : public DisplayableScreen::IDisplayableScreen {
public:
    explicit HeadlessScreen(std::string name) : name_(std::move(name)) {}
    Platform::Event<>& OnStartHideAndDestroy() override { return onStart_; }
    Platform::Event<>& OnFinishedHideAndDestroy() override { return onFinished_; }
    void Show() override;
    void HideAndDestroy() override;
    void SetText(const std::string& field, const std::string& text) override;

private:
    std::string name_;
    bool shown_ = false;
    bool hiding_ = false;
    Platform::Event<> onStart_;
    Platform::Event<> onFinished_;
};

class HeadlessModalManager final : public Modal::IManager {
public:
    std::shared_ptr<DisplayableScreen::IDisplayableScreen>
    PushModal(const Modal::ScreenTemplate& screen) override;
};

class HeadlessScreenTemplates final : public Modal::IScreenTemplates {
public:
    Modal::ScreenTemplate InitialLoadingErrorDisplay() const override {
        return {"InitialLoadingErrorDisplay"};
    }
    Modal::ScreenTemplate SaveErrorDisplay() const override { return {"SaveErrorDisplay"}; }
};

class HeadlessClassicDialogues final : public IClassicDialogues {
public:
    void DisplayRestoreError(int errorCode, const std::string& message) override;
    void DisplayInformation(const std::string& description, std::function<void()> finishCallback) override;
};

} // namespace Orvane::Tessary::UI::Headless
