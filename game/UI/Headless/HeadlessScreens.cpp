#include "game/UI/Headless/HeadlessScreens.h"

#include "platform/Core/Console.h"

namespace Orvane::Tessary::UI::Headless {

using Platform::Core::Console;

void HeadlessScreen::Show() {
    if (shown_ || hiding_)
        return;
    shown_ = true;
    Console::Log("Screen shown: " + name_);
}

void HeadlessScreen::HideAndDestroy() {
    if (hiding_)
        return;
    hiding_ = true;
    onStart_.Invoke();
    Console::Log("Screen closed: " + name_);
    onFinished_.Invoke();
}

void HeadlessScreen::SetText(const std::string& field, const std::string& text) {
    Console::Log("Screen " + name_ + ": " + field + ": " + text);
}

std::shared_ptr<DisplayableScreen::IDisplayableScreen>
HeadlessModalManager::PushModal(const Modal::ScreenTemplate& screen) {
    auto shown = std::make_shared<HeadlessScreen>(screen.Name);
    shown->Show();
    return shown;
}

void HeadlessClassicDialogues::DisplayRestoreError(int errorCode, const std::string& message) {
    Console::Log(std::string("Dialogue: ") + RestoreErrorTitle);
    Console::Log(std::string("Dialogue: ") + RestoreErrorDescription);
    Console::Log("Dialogue: " + std::to_string(errorCode) + "\n" + message);
}

void HeadlessClassicDialogues::DisplayInformation(const std::string& description, std::function<void()>) {
    Console::Log("Dialogue: " + description);
}

} // namespace Orvane::Tessary::UI::Headless
