#pragma once
// UI::IClassicDialogues: the older screens' message dialogues, made next to a dialogue that asks.
//
//   DisplayRestoreError   the error dialogue with the restore texts, an error code and its message
//   DisplayInformation    the information dialogue: a description, and what closing it runs

#include <functional>
#include <string>

namespace Orvane::Tessary::UI {

class IClassicDialogues {
public:
    static constexpr const char* RestoreErrorTitle = "Error: Restoring backup";
    static constexpr const char* RestoreErrorDescription =
        "We ran into an issue while restoring the backup. If this keeps happening, please take a screenshot "
        "of the <b>full error message</b> and <b>Contact Support</b> so we can help!";

    virtual ~IClassicDialogues() = default;
    virtual void DisplayRestoreError(int errorCode, const std::string& message) = 0;
    virtual void DisplayInformation(const std::string& description, std::function<void()> finishCallback) = 0;
};

} // namespace Orvane::Tessary::UI
