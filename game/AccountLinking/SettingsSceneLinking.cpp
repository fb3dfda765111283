#include "game/AccountLinking/SettingsSceneLinking.h"

#include "game/AccountLinking/AccountLinkingController.h"
#include "game/AccountLinking/Modals.h"
#include "game/Settings/SettingsSceneUIManager.h"
#include "platform/Core/Console.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"

namespace Orvane::Tessary::AccountLinking {

void AddToSettingsScene(Platform::Engine::Scene& scene) {
    Platform::Engine::SceneContext* context = nullptr;
    SettingsSceneUIManager* settings = nullptr;
    for (auto* root : scene.RootObjects()) {
        if (!context)
            context = root->GetComponentInChildren<Platform::Engine::SceneContext>(true);
        if (!settings)
            settings = root->GetComponentInChildren<SettingsSceneUIManager>(true);
    }
    if (!context || !settings) {
        Platform::Core::Console::Error(
            "The settings scene has no context or no settings screen: no account linking");
        return;
    }
    auto& linking = settings->GetGameObject().AddComponent<AccountLinkingController>();
    context->Installers.emplace_back(&linking);
    const auto& screens = Modals::Screens::Shipped();
    linking.platformPickerPopup = screens.PlatformPicker;
    linking.confirmationPopup = screens.LinkConfirmation;
    linking.informationPopup = screens.Information;
    linking.duplicatedAccountPopup = screens.DuplicatedAccount;
    linking.duplicatedAccountConfirmation = screens.DuplicatedConfirmation;
}

} // namespace Orvane::Tessary::AccountLinking
