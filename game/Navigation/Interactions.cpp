#include "game/Navigation/Interactions.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Navigation/ISceneTransition.h"
#include "game/Util/Log.h"
#include "platform/Device/Clipboard.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

#include <algorithm>
#include <cctype>

namespace Orvane::Tessary::UI {

namespace Interactions {

void BackButton::InjectDependencies(Platform::DI::Optional<Navigation::ISceneTransition> transition) {
    transition_ = transition;
}

void BackButton::OnClick() {
    if (transition_)
        transition_->LoadPreviousScene();
}

void ButtonSwitchScene::InjectDependencies(Platform::DI::Optional<Navigation::ISceneTransition> transition) {
    transition_ = transition;
}

void ButtonSwitchScene::Awake() {
    bool blank =
        std::all_of(sceneName.begin(), sceneName.end(), [](unsigned char c) { return std::isspace(c) != 0; });
    if (blank) {
        Log::Error(NoSceneError);
        SetEnabled(false);
        Destroy();
        return;
    }
    ClickListener::Awake();
}

void ButtonSwitchScene::OnClick() {
    if (transition_)
        transition_->LoadScene(sceneName);
}

void CopyTextToClipboard::InjectDependencies(Platform::DI::Optional<Platform::Device::IClipboard> clipboard) {
    clipboard_ = clipboard;
}

void CopyTextToClipboard::Awake() {
    ClickListener::Awake();
    text_ = GetComponent<Platform::Engine::UI::Text>();
}

void CopyTextToClipboard::OnClick() {
    if (auto* text = text_.Get(); text && clipboard_)
        clipboard_->SetText(text->GetText());
}

} // namespace Interactions

void DialogUIController::CloseDialog() {
    GetGameObject().Destroy();
}

void CloseDialogButton::Awake() {
    ClickListener::Awake();
    if (!controller)
        controller = GetGameObject().GetComponentInParent<DialogUIController>(true);
    if (!controller) {
        SetEnabled(false);
        Log::Error("CloseDialogButton Dialog UI controller not found, nor is it in a parent object");
    }
}

void CloseDialogButton::OnClick() {
    if (auto* target = controller.Get())
        target->CloseDialog();
}

void QuitApplicationButton::OnClick() {
    App().Quit();
}

} // namespace Orvane::Tessary::UI

void DisableWhenEnabled::OnEnable() {
    GetGameObject().SetActive(false);
}

void SpawnObjectOnCreate::InjectDependencies(
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory) {
    factory_ = std::move(factory);
}

void SpawnObjectOnCreate::Awake() {
    if (!factory_ || !objectTemplate.IsValid())
        return;
    auto& copy = factory_->Instantiate(objectTemplate, GetGameObject().GetTransform());
    copy.SetName(objectTemplate.Name());
    spawned_ = &copy;
}
