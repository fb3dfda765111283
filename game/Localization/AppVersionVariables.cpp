/*
 * Puts the platform, version and build number of the running application into a localized version
 * line and reports a platform or build number it could not identify.
 */
#include "game/Localization/AppVersionVariables.h"

#include "game/Localization/Extensions.h"
#include "game/Util/Log.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/UI/LocalizedText.h"

namespace Orvane::Tessary::Localization::VariableSetters {

void AppVersionVariables::Start() {
    auto* text = GetComponent<Platform::Engine::UI::LocalizedText>();
    if (!text)
        return;
    const auto& app = App();
    using Platform::Engine::RuntimePlatform;
    const bool editor = app.Platform() == RuntimePlatform::Desktop && !app.IsReleaseBuild();
    std::string device = "Unknown";
    if (app.Platform() == RuntimePlatform::Android)
        device = "Android";
    else if (app.Platform() == RuntimePlatform::IOS)
        device = "iOS";
    else if (editor)
        device = "Editor";
    // Writing through a returned reference does not redraw the text, so RefreshString follows once
    // all three values are in place.
    Extensions::GetOrCreateVariable<std::string>(*text, "DeviceName") = device;
    Extensions::GetOrCreateVariable<std::string>(*text, "VersionNumber") = app.Version();
    Extensions::GetOrCreateVariable<int>(*text, "BuildNumber") = app.BuildNumber();
    text->RefreshString();
    // A release desktop with build 12 still logs, as its device stays "Unknown"; a development
    // desktop with build -1 does not.
    if (device == "Unknown" || (!editor && app.BuildNumber() == -1))
        Log::Error(ErrorText);
}

} // namespace Orvane::Tessary::Localization::VariableSetters
