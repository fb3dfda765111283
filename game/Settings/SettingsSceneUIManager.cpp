/*
 * Drives the settings screen: it fills the controls from the stored game and account data, then
 * turns slider moves and button presses into saves, dialogues, scene changes and a backup restore.
 * Injection comes first, since Start reads the game without checking it. Start shows everything
 * once, and the linking window's closing event later refreshes only the account part. Dialogues
 * and the black panel are instantiated under UICanvas, and their creators return null when a piece
 * is absent, so callers test the result. A restore runs as a coroutine that may outlive the scene,
 * so it holds a Ref instead of `this`.
 */
#include "game/Settings/SettingsSceneUIManager.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/Audio/AudioHelper.h"
#include "game/Network/PlayFabWrappers/ErrorDetails.h"
#include "game/Reset/Reset.h"
#include "game/SaveSystem/Classic/GameAccount.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/SaveSystem/ISaveSystem.h"
#include "game/Settings/ISettingsGame.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/RestartAfterRestore.h"
#include "game/UI/SaveErrors/LoadCorruptFileDialogue.h"
#include "game/Util/Log.h"
#include "platform/Backend/Types.h"
#include "platform/Device/UrlOpener.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

#include <algorithm>

using Orvane::Tessary::RestartAfterRestore;
using Orvane::Tessary::DependencyInjection::SceneObjectFactory;
using Orvane::Tessary::SaveSystem::ISaveSystem;
using Platform::Engine::GameObject;
namespace Settings = Orvane::Tessary::Settings;

Platform::Engine::Ref<SettingsSceneUIManager> SettingsSceneUIManager::instance;

// The last three services are optional and are tested before each use. The game is used unchecked
// from Start on, so it has to be present, while the factory and the save system are tested where
// they are needed.
void SettingsSceneUIManager::InjectDependencies(
    std::shared_ptr<Settings::ISettingsGame> game, std::shared_ptr<SceneObjectFactory> factory,
    std::shared_ptr<ISaveSystem> saveSystem,
    Platform::DI::Optional<Settings::IAccountLinkingController> linking,
    Platform::DI::Optional<AudioHelper> audio,
    Platform::DI::Optional<Platform::Device::IUrlOpener> urlOpener) {
    game_ = std::move(game);
    factory_ = std::move(factory);
    saveSystem_ = std::move(saveSystem);
    linking_ = linking;
    audio_ = audio;
    urlOpener_ = urlOpener;
}

std::string SettingsSceneUIManager::PercentLabel(float value) {
    // In float, as the slider holds it, then truncated: 0.567 reads 56%, 0.58 reads 58%.
    const float percent = value * 100.0f;
    // The product is rounded to float before the cast: 0.58f * 100 becomes 58.0f, whereas in
    // double it would stay just under 58 and truncate to 57. The clamp makes 1.2 read 100%.
    return std::to_string(static_cast<int>(std::clamp(percent, 0.0f, 100.0f))) + "%";
}

std::string SettingsSceneUIManager::VolumeLabel(float value) {
    // Only an exact 0 reads "Off"; 0.004 gives 0.4, which truncates to "0%".
    return value == 0.0f ? OffText : PercentLabel(value);
}

void SettingsSceneUIManager::Awake() {
    // A Restart assigned earlier is kept; the default only fills an empty one.
    if (!Restart)
        Restart = [] { Orvane::Tessary::Reset::ResetStateAndLoadBootstrapScene(); };
}

void SettingsSceneUIManager::Start() {
    if (!instance)
        instance = this;
    game_->NotifyObservers(GameEventType::SceneEntered);
    if (auto* helper = AnimationHelper::instance.Get(); helper && helper->NeedSceneFadeIn)
        if (auto* panel = CreateBlackPanel())
            helper->SceneFadeIn(*panel);

    const GameStateNew& state = game_->GameState();
    // Setting the slider without notifying keeps the change handlers from running, so opening the
    // screen saves nothing. The label comes from PercentLabel, so a stored 0 reads "0%" here and
    // "Off" only after a move.
    auto show = [](auto& slider, auto& label, float volume) {
        if (auto* s = slider.Get())
            s->SetValueWithoutNotify(volume);
        if (auto* text = label.Get())
            text->SetText(PercentLabel(volume));
    };
    show(MusicVolumeSlider, MusicVolumeText, state.MusicVolume);
    show(SoundVolumeSlider, SoundVolumeText, state.SoundVolume);

    if (auto* text = PlayerID.Get())
        text->SetText(game_->PlayerId().value_or(""));
    ShowBackupState();
    ShowLinkedAccount();
}

void SettingsSceneUIManager::OnEnable() {
    // The callback captures `this`, so the subscription must not outlast the enabled time;
    // OnDisable drops it.
    if (linking_)
        linkingClosed_ = linking_->Closed().Add([this] { ShowLinkedAccount(); });
}

void SettingsSceneUIManager::OnDisable() {
    linkingClosed_.Reset();
}

void SettingsSceneUIManager::OnDestroy() {
    // Another controller may have become the instance first; destroying this one must then leave
    // that reference alone.
    if (instance.Get() == this)
        instance.Reset();
}

// Child 0 of SyncTexts is the warning shown after a failed backup, child 1 the line with the time.
// Without a successful sync the authored text of child 1 stays.
void SettingsSceneUIManager::ShowBackupState() {
    const GameAccount& account = game_->Account();
    auto* sync = SyncTexts.Get();
    // A reference has to bind to something, so without SyncTexts it takes this object's own
    // transform; the uses below test `sync` first and never touch it.
    auto& children = sync ? sync->GetTransform() : GetGameObject().GetTransform();
    if (sync && account.SaveFilesLastSynced > Platform::Core::DateTime::MinValue() &&
        children.ChildCount() >= 2)
        if (auto* text =
                children.GetChild(1).GetGameObject().GetComponentInChildren<Platform::Engine::UI::Text>(true))
            text->SetText(std::string(LastSavedPrefix) +
                          Orvane::Tessary::SaveSystem::Default::LoadCorruptFileDialogue::FormatBackupTime(
                              account.SaveFilesLastSynced.ToLocalTime()));
    auto error = saveSystem_ ? saveSystem_->LastUpSyncError() : nullptr;
    if (!error)
        return;
    if (sync && children.ChildCount() >= 1)
        children.GetChild(0).GetGameObject().SetActive(true);
    // A stored name the table lacks reads as the generic code 1.
    int code = 1;
    // An error without a stored name keeps code 1 too, so it opens the detailed dialogue just as
    // an unknown name does.
    if (error->ErrorCode)
        code = Platform::Backend::ErrorCodeForName(*error->ErrorCode).value_or(1);
    const bool unavailable = code == LoadErrorDialogue::ServiceUnavailableCode;
    if (auto* dialogue =
            CreateErrorDialogue(unavailable ? simpleErrorDialogueTemplate : detailedErrorDialogueTemplate))
        dialogue->DisplayPlayFabErrorTexts(code);
}

// Runs at Start and after each closing of the linking window. An unlinked account returns before
// anything changes, and nothing here brings the link button back once it is hidden.
void SettingsSceneUIManager::ShowLinkedAccount() {
    const GameAccount& account = game_->Account();
    if (account.LinkedAccount.empty())
        return;
    // Read again because the id may have changed since Start filled it in.
    if (auto* text = PlayerID.Get())
        text->SetText(game_->PlayerId().value_or(""));
    // The parent is hidden, so whatever sits beside the button under it disappears as well.
    if (auto* link = LinkButton.Get())
        if (auto* parent = link->GetTransform().Parent())
            parent->GetGameObject().SetActive(false);
    if (auto* info = LinkAccountInfoComponent.Get()) {
        auto& t = info->GetTransform();
        if (t.ChildCount() >= 2)
            if (auto* text =
                    t.GetChild(1).GetGameObject().GetComponentInChildren<Platform::Engine::UI::Text>(true))
                text->SetText(account.LinkedAccount);
        info->SetActive(true);
    }
}

GameObject* SettingsSceneUIManager::CreateBlackPanel() {
    auto* canvas = UICanvas.Get();
    if (!canvas || !blackPanelTemplate.IsValid() || !factory_)
        return nullptr;
    GameObject& panel = factory_->Instantiate(blackPanelTemplate, canvas->GetTransform());
    blackPanel_ = &panel;
    return &panel;
}

LoadErrorDialogue* SettingsSceneUIManager::CreateErrorDialogue(const Platform::Engine::Template& original) {
    auto* canvas = UICanvas.Get();
    if (!canvas || !original.IsValid() || !factory_)
        return nullptr;
    auto& dialogue = factory_->Instantiate<LoadErrorDialogue>(original, canvas->GetTransform());
    lastErrorDialogue_ = &dialogue;
    return &dialogue;
}

void SettingsSceneUIManager::BackButtonPressed() {
    LoadBackToRoomScene();
}

// SceneFadeout is given the target scene's name, so the change of scene belongs to the fade and
// nothing is loaded here directly.
void SettingsSceneUIManager::LoadBackToRoomScene() {
    auto* helper = AnimationHelper::instance.Get();
    auto* panel = CreateBlackPanel();
    if (helper && panel)
        helper->SceneFadeout(*panel, RoomSceneName);
}

// Each change is applied to the audio, shown and saved at once, so no separate confirm step
// exists; dragging saves once per reported value.
void SettingsSceneUIManager::MusicVolumeChanged(float value) {
    if (audio_)
        audio_->ChangeMusicVolume(value);
    if (auto* text = MusicVolumeText.Get())
        text->SetText(VolumeLabel(value));
    game_->GameState().MusicVolume = value;
    game_->SaveGameState();
}

void SettingsSceneUIManager::SoundVolumeChanged(float value) {
    if (audio_)
        audio_->ChangeSoundVolume(value);
    if (auto* text = SoundVolumeText.Get())
        text->SetText(VolumeLabel(value));
    game_->GameState().SoundVolume = value;
    game_->SaveGameState();
}

// The value was already stored by SoundVolumeChanged; this only plays one sound at the new level.
void SettingsSceneUIManager::SoundVolumeChangeFinished() {
    if (audio_)
        audio_->PlayButtonSoundOnce();
}

void SettingsSceneUIManager::RestoreButtonPressed() {
    Restore(this, saveSystem_).Forget();
}

// Static, with both arguments by value: they are copied into the coroutine frame and stay valid
// while it is suspended, even if the component is destroyed.
Platform::Async::Task<void>
SettingsSceneUIManager::Restore(Platform::Engine::Ref<SettingsSceneUIManager> self,
                                std::shared_ptr<ISaveSystem> saves) {
    if (!saves)
        co_return;
    // Taken now: once the backup is in place the game restarts, also when this scene has gone.
    std::function<void()> restart = self.Get() ? self.Get()->Restart : nullptr;
    auto result = co_await saves->DownSyncAndOverwriteLocalData();
    // Looked up again after the wait, because the scene may have closed meanwhile. A failure is
    // then dropped, while a success still has to restart.
    auto* manager = self.Get();
    if (result.IsError()) {
        if (manager)
            manager->RestoreFailed(result.Exception());
        co_return;
    }
    if (!manager) {
        RestartAfterRestore::Arm(Platform::Engine::Application::TryCurrent(), restart);
        RestartAfterRestore::Run();
        co_return;
    }
    // From here nothing of this scene may act on the game as it was: its controls stop answering, the
    // back key and any change of scene restart, and so does closing the confirmation.
    RestartAfterRestore::Arm(&manager->App(), restart);
    // Must come before the dialogue is instantiated: the sweep covers the whole scene, canvas
    // included, and would otherwise disable the dialogue's own close button.
    manager->StopAnsweringControls();
    auto* canvas = manager->UICanvas.Get();
    // With no dialogue to close, nothing would trigger the restart, so it runs at once.
    if (!canvas || !manager->informationDialogueTemplate.IsValid() || !manager->factory_) {
        RestartAfterRestore::Run();
        co_return;
    }
    auto& dialogue = manager->factory_->Instantiate<LoadInformationDialoguePopUp>(
        manager->informationDialogueTemplate, canvas->GetTransform());
    dialogue.DisplayDescriptionText(RestoredText);
    dialogue.SetFinishCallback([] { RestartAfterRestore::Run(); });
}

// Walks every root object, so controls handled by other components stop too. Nothing here enables
// them again; the restart replaces the scene.
void SettingsSceneUIManager::StopAnsweringControls() {
    for (auto* root : GetGameObject().GetScene().RootObjects())
        for (auto* selectable : root->GetComponentsInChildren<Platform::Engine::UI::Selectable>(true))
            selectable->SetInteractable(false);
}

void SettingsSceneUIManager::RestoreFailed(const std::exception_ptr& error) {
    const auto [code, message] = Orvane::Tessary::PlayFabWrappers::ErrorDetailsOf(error);
    if (code == LoadErrorDialogue::ServiceUnavailableCode) {
        if (auto* dialogue = CreateErrorDialogue(simpleErrorDialogueTemplate))
            dialogue->DisplayPlayFabErrorTexts(code);
    } else if (auto* dialogue = CreateErrorDialogue(detailedErrorDialogueTemplate)) {
        dialogue->DisplayRestoreError(code, message);
    }
}

void SettingsSceneUIManager::LinkButtonPressed() {
    if (linking_)
        linking_->Open();
}

void SettingsSceneUIManager::PrivacyTextPressed() {
    if (!urlOpener_)
        return;
    if (privacyPolicyUrl.rfind("https://", 0) != 0) {
        Log::Error("The privacy policy's address is not an https address: " + privacyPolicyUrl);
        return;
    }
    urlOpener_->OpenUrl(privacyPolicyUrl);
}

void SettingsSceneUIManager::DisplayErrorDialogue(ErrorType type) {
    if (auto* dialogue = CreateErrorDialogue(simpleErrorDialogueTemplate))
        dialogue->DisplayErrorTexts(type);
}
