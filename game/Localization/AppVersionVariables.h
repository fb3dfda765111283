#pragma once
// Localization::VariableSetters::AppVersionVariables: when it first runs, gives the localized text on
// its object the variables of a version line: "DeviceName" ("Android", "iOS", "Editor" in a
// development build on the desktop, "Unknown" elsewhere), "VersionNumber" (the app's version) and
// "BuildNumber" (an integer: the platform's build number, -1 when it cannot be read). An unknown
// platform, or a build number of -1 outside the development desktop, logs ErrorText once.

#include "platform/Engine/Component.h"

namespace Orvane::Tessary::Localization::VariableSetters {

class AppVersionVariables final : public Platform::Engine::Component {
public:
    static constexpr const char* ErrorText =
        "App Version Variables could not identify the current platform or build version";

protected:
    void Start() override;
};

} // namespace Orvane::Tessary::Localization::VariableSetters
