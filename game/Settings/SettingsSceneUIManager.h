#pragma once
// SettingsSceneUIManager: the controller of "SettingsScene": the two volumes, the player id, the
// backup's state, account linking, restoring the backup and the privacy page. The reminder switches
// and popup of the scene work on their own.
//
// When it first runs it becomes `instance` (when none is set), tells the game of the entered scene,
// fades in from black when the last scene faded out, shows the stored volumes, the backend player id
// of this run's login (never the account's custom id, the login secret; empty without a login), the
// time of the last backup and the last backup error (with its dialogue at once), and the linked
// account. While enabled it follows the linking window's Closed.
//
// Restore: the backup replaces the local data; success shows the information dialogue whose closing
// restarts the game, and from then on the scene's controls take no taps and the back key or leaving
// the scene restarts too (RestartAfterRestore), also when the scene had gone before the reply; failure shows
// the simple dialogue for the backend's 1123 (service unavailable) and otherwise the detailed one with the
// error's code (1 for anything but a backend error).

#include "game/UI/MessageDialogues.h"
#include "platform/Async/Task.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <functional>
#include <memory>
#include <string>

class AudioHelper;

namespace Platform::Engine::UI {
class Slider;
class Text;
} // namespace Platform::Engine::UI
namespace Platform::Device {
class IUrlOpener;
}
namespace Orvane::Tessary::Settings {
class ISettingsGame;
class IAccountLinkingController;
} // namespace Orvane::Tessary::Settings

class SettingsSceneUIManager final : public Platform::Engine::Component {
public:
    static constexpr const char* RoomSceneName = "RoomScene";
    static constexpr const char* LastSavedPrefix = "<b>Last saved:</b>\n";
    static constexpr const char* RestoredText =
        "Successfully restored the backup save! The game will now reload.";
    static constexpr const char* OffText = "Off";

    static Platform::Engine::Ref<SettingsSceneUIManager> instance;

    // --- scene data ---
    Platform::Engine::Template blackPanelTemplate;
    Platform::Engine::Ref<Platform::Engine::GameObject> UICanvas;
    Platform::Engine::Template simpleErrorDialogueTemplate;
    Platform::Engine::Template detailedErrorDialogueTemplate;
    Platform::Engine::Template informationDialogueTemplate;
    Platform::Engine::Ref<Platform::Engine::UI::Slider> MusicVolumeSlider;
    Platform::Engine::Ref<Platform::Engine::UI::Slider> SoundVolumeSlider;
    Platform::Engine::Ref<Platform::Engine::UI::Text> MusicVolumeText;
    Platform::Engine::Ref<Platform::Engine::UI::Text> SoundVolumeText;
    Platform::Engine::Ref<Platform::Engine::UI::Text> PlayerID;
    Platform::Engine::Ref<Platform::Engine::GameObject> LinkButton;
    Platform::Engine::Ref<Platform::Engine::GameObject> LinkAccountInfoComponent;
    Platform::Engine::Ref<Platform::Engine::GameObject> SyncTexts;
    // The privacy policy's page; only an https address opens.
    std::string privacyPolicyUrl;
    // The full restart after a restored backup (Reset::ResetStateAndLoadBootstrapScene).
    std::function<void()> Restart;

    void
    InjectDependencies(std::shared_ptr<Orvane::Tessary::Settings::ISettingsGame> game,
                       std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory,
                       std::shared_ptr<Orvane::Tessary::SaveSystem::ISaveSystem> saveSystem,
                       Platform::DI::Optional<Orvane::Tessary::Settings::IAccountLinkingController> linking,
                       Platform::DI::Optional<AudioHelper> audio,
                       Platform::DI::Optional<Platform::Device::IUrlOpener> urlOpener);

    void BackButtonPressed();
    void LoadBackToRoomScene();
    void MusicVolumeChanged(float value);
    void SoundVolumeChanged(float value);
    void SoundVolumeChangeFinished();
    void RestoreButtonPressed();
    // Opens the account-linking window (nothing without one).
    void LinkButtonPressed();
    void PrivacyTextPressed();
    void DisplayErrorDialogue(ErrorType type);

    // The label of a volume: "Off" at 0, else the whole percentage, truncated ("56%").
    static std::string VolumeLabel(float value);
    static std::string PercentLabel(float value);

    // The dialogue made last, none before.
    LoadErrorDialogue* LastErrorDialogue() const { return lastErrorDialogue_.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ShowBackupState();
    void ShowLinkedAccount();
    LoadErrorDialogue* CreateErrorDialogue(const Platform::Engine::Template& original);
    Platform::Engine::GameObject* CreateBlackPanel();
    static Platform::Async::Task<void>
    Restore(Platform::Engine::Ref<SettingsSceneUIManager> self,
            std::shared_ptr<Orvane::Tessary::SaveSystem::ISaveSystem> saves);
    void RestoreFailed(const std::exception_ptr& error);
    // Every control of the scene stops taking taps (a restored backup waits for the restart).
    void StopAnsweringControls();

    std::shared_ptr<Orvane::Tessary::Settings::ISettingsGame> game_;
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
    std::shared_ptr<Orvane::Tessary::SaveSystem::ISaveSystem> saveSystem_;
    std::shared_ptr<Orvane::Tessary::Settings::IAccountLinkingController> linking_;
    std::shared_ptr<AudioHelper> audio_;
    std::shared_ptr<Platform::Device::IUrlOpener> urlOpener_;
    Platform::Engine::Ref<LoadErrorDialogue> lastErrorDialogue_;
    Platform::Engine::Ref<Platform::Engine::GameObject> blackPanel_;
    Platform::Subscription linkingClosed_;
    Platform::SubscriptionBag controls_;
};
