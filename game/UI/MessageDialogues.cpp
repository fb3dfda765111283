#include "game/UI/MessageDialogues.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/SaveSystem/ISaveSystem.h"
#include "game/SaveSystem/UpSyncError.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/IRoomSceneUIManager.h"
#include "game/Util/MetricsLog.h"
#include "game/ValueObjects/ValueObject.h"
#include "platform/Device/UrlOpener.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Engine/UI/UITweens.h"
#include "platform/Tween/Ease.h"

using Platform::Engine::GameObject;

namespace {

void AnimateIn(GameObject* dialogue, GameObject* blackPanel) {
    auto* helper = AnimationHelper::instance.Get();
    if (helper && dialogue && blackPanel)
        helper->ObjectScaleAndGreyBackgroundFadeIn(*dialogue, *blackPanel);
}

} // namespace

void MessageDialogueBase::Start() {
    AnimateIn(DialogueObject.Get(), BlackPanel.Get());
}

// ---------------------------------------------------------------- LoadErrorDialogue

void LoadErrorDialogue::InjectDependencies(
    Platform::DI::Optional<Orvane::Tessary::SaveSystem::ISaveSystem> saveSystem) {
    saveSystem_ = saveSystem;
}

void LoadErrorDialogue::SetTitleAndDescription(const std::string& title, const std::string& description) {
    if (auto* text = TitleText.Get())
        text->SetText(title);
    if (auto* text = DescriptionText.Get())
        text->SetText(description);
}

void LoadErrorDialogue::SetDetail(const std::string& text) {
    if (auto* field = ErrorMessage.Get()) {
        field->SetRichText(false);
        field->SetText(text);
    }
}

void LoadErrorDialogue::DisplayGeneralError(const std::string& title, const std::string& description,
                                            int errorCode, const std::string& errorMessage) {
    SetTitleAndDescription(title, description);
    DisplayDetailedError(errorCode, errorMessage);
}

void LoadErrorDialogue::DisplayDetailedError(int errorCode, const std::string& errorMessage) {
    SetDetail(std::to_string(errorCode) + "\n" + errorMessage);
}

void LoadErrorDialogue::DisplayLinkError(int errorCode, const std::string& errorMessage) {
    DisplayGeneralError(LinkErrorTitle, LinkErrorDescription, errorCode, errorMessage);
}

void LoadErrorDialogue::DisplayRestoreError(int errorCode, const std::string& errorMessage) {
    DisplayGeneralError(RestoreErrorTitle, RestoreErrorDescription, errorCode, errorMessage);
}

void LoadErrorDialogue::DisplayPlayFabErrorTexts(int errorCode) {
    if (errorCode == ServiceUnavailableCode) {
        SetTitleAndDescription(InternetErrorTitle, BackupConnectionDescription);
        return;
    }
    if (!ErrorMessage)
        return;
    auto error = saveSystem_ ? saveSystem_->LastUpSyncError() : nullptr;
    SetDetail(error && error->ErrorMessage ? *error->ErrorMessage : std::string());
}

void LoadErrorDialogue::DisplayErrorTexts(ErrorType type) {
    if (type == ErrorType::InternetNotAvailable)
        SetTitleAndDescription(InternetErrorTitle, NoInternetDescription);
}

void LoadErrorDialogue::OKButtonPressed() {
    GetGameObject().Destroy();
}

// ---------------------------------------------------------------- LoadInformationDialoguePopUp

void LoadInformationDialoguePopUp::InjectDependencies(Platform::DI::Optional<IRoomSceneUIManager> roomScene) {
    roomScene_ = roomScene;
}

void LoadInformationDialoguePopUp::Start() {
    MessageDialogueBase::Start();
    if (auto* spinner = waitSpinner.Get())
        Platform::Engine::UI::RotateAxisTo(App().Tweens(), spinner->GetTransform(),
                                           Platform::Engine::UI::Axis::Z, 360, SpinSeconds)
            .SetRelative()
            .SetEase(Platform::Tween::Ease::InOutQuart)
            .SetLoops(-1, Platform::Tween::LoopType::Restart);
}

void LoadInformationDialoguePopUp::DisplayDescriptionText(const std::string& text) {
    if (auto* field = DescriptionText.Get())
        field->SetText(text);
}

void LoadInformationDialoguePopUp::DisplayImage(const Platform::Render::Sprite& sprite) {
    auto* image = PopupImage.Get();
    if (!image)
        return;
    image->GetGameObject().SetActive(true);
    image->SetSprite(sprite.key,
                     {static_cast<float>(sprite.pixelWidth), static_cast<float>(sprite.pixelHeight)});
}

void LoadInformationDialoguePopUp::CloseButtonPressed() {
    if (roomScene_ && !finishCallback_) {
        roomScene_->CloseAllPopUps();
        return;
    }
    // The callback may restart the game: the dialogue goes first.
    GetGameObject().Destroy();
    if (auto callback = finishCallback_)
        callback();
}

// ---------------------------------------------------------------- LoadAnnouncement

void LoadAnnouncement::InjectDependencies(
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory) {
    factory_ = std::move(factory);
}

void LoadAnnouncement::RecordPress() const {
    std::string version = currentVersionNumber ? currentVersionNumber->RuntimeValue() : std::string();
    MetricsLog::Params values;
    values.Set("Campaign", "Version" + version + "Announcement");
    values.Set("Source", std::string("Announcement"));
    MetricsLog::Event(EventName, std::move(values));
}

void LoadAnnouncement::CloseButtonPressed() {
    RecordPress();
    GetGameObject().Destroy();
}

void LoadAnnouncement::ActionButtonPressed() {
    RecordPress();
    auto* helper = AnimationHelper::instance.Get();
    auto* parent = GetGameObject().Parent();
    if (!helper || !parent || !factory_ || !BlackPanelTemplate.IsValid())
        return;
    auto& panel = factory_->Instantiate(BlackPanelTemplate, parent->GetTransform());
    helper->SceneFadeout(panel, ActionScene);
}

// ---------------------------------------------------------------- LoadPlayerRequestDialogue

void LoadPlayerRequestDialogue::InjectDependencies(
    Platform::DI::Optional<Platform::Device::IUrlOpener> urlOpener) {
    urlOpener_ = urlOpener;
}

void LoadPlayerRequestDialogue::Start() {
    AnimateIn(Dialogue.Get(), BlackPanel.Get());
}

void LoadPlayerRequestDialogue::GotoFormButtonPressed() {
    if (urlOpener_)
        urlOpener_->OpenUrl(formUrl);
}

void LoadPlayerRequestDialogue::CloseButtonPressed() {
    GetGameObject().Destroy();
}
