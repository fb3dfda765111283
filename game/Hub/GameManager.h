#pragma once
// GameManager: the older layer's game-wide hub, a component and installer of the project-wide context.
// Made once per build of that context (process start, and again after each full restart), it runs the
// classic start-up when it wakes, after the container is built and before "Bootstrap" loads:
//    1 the emotional-naming texts (stored ones, else the packaged ones loaded by key in later frames)
//    2 the observers of classic game events (the audio helper on this object)
//    3 the classic state aggregate, whose construction is the classic load order
//    4 one more session; 5 the breathing activity from the third session on
//    6 the current plant's display model;  7, 8 the letter and Vor Adivi controllers
//    9 the growth observers, in order: plant cards, letters, Vor Adivis
//   10 an empty previous-screen stack;  11 the upgraded-save status;  12 analytics when privacy was
//      accepted earlier
// Each step runs under its own guard: one that fails (a classic write refused by the disk, which the
// save error screen reports) is logged and the next steps still run.
// Afterwards it is where the older code reads the player's classic state.
//
// The account's custom id is the login secret: it is never the analytics user id nor the crash
// telemetry's player id. Both are told the backend's player id after each successful login.
//
// `instance` is the live game manager; it reads empty once that one is destroyed.

#include "game/Backend/AccountManager/IManager.h"
#include "game/Hub/GameEventType.h"
#include "game/Hub/IPlantCardRepository.h"
#include "game/Hub/PreviousScreenTracker.h"
#include "game/Hub/UIManagementModel.h"
#include "game/LSystem/IPlantGameManager.h"
#include "game/LSystem/LSystemPlant.h"
#include "game/PlayerState/IProvider.h"
#include "platform/Assets/Loader.h"
#include "platform/Core/Event.h"
#include "platform/Engine/Contexts.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AudioHelper;
class DogTreatConfigSO;
class EventSaveData;
class ExperimentSaveData;
class GameAccount;
class GameStateNew;
class IDogTreatRewardController;
class NPCCollection;
class NPCLetterUnlockController;
class ILSystemPlantCollection;
class ISandJarModel;
class LSystemPlantDisplayModel;

namespace Orvane::Tessary::Analytics {
class IService;
}

class GameManager final : public Platform::Engine::ComponentInstaller,
                          public Orvane::Tessary::PlayerState::IProvider,
                          public IPlantGameManager,
                          public Orvane::Tessary::AccountManager::IGameAccountSource,
                          public UIManagementModel::IHost,
                          public IPlantCardHost {
public:
    static constexpr int32_t UnlockJustBreatheAtSession = 3;
    static constexpr const char* EmotionalCategoriesKey = "Data/EmotionalNoting/EmotionalCategories";
    static constexpr const char* EmotionalWordDetailKey = "Data/EmotionalNoting/EmotionalWordDetail";
    // The shipped characters ("items/Characters.json"), read into NPCCollectionData when none was set.
    static constexpr const char* CharactersKey = "Data/Items/Characters";

    // The product-analytics client's settings; `debugMode` picks the key. The keys are the deployment's
    // secrets, so they live in a settings file beside the build ("config/Analytics.json" in the assets),
    // never in the source.
    struct AnalyticsSettings {
        std::string DebugApiKey;
        std::string ProductionApiKey;
        std::string ServerUrl;

        // Throws std::runtime_error naming what is wrong: not an object, a key that is not 32 lowercase
        // hexadecimal characters, a server that is not an https address.
        static AnalyticsSettings Parse(std::string_view text);
        static std::filesystem::path DefaultFile();
        // The shipped file's settings, read once; empty (logged) when it cannot be read, so the client
        // starts without a key rather than the game not starting.
        static const AnalyticsSettings& Shipped();
    };

    // The factories its start-up takes from the container; each later class binds its own. One that is
    // not bound leaves its product empty.
    using UIModelFactory = Platform::DI::Factory<UIManagementModel, std::shared_ptr<const NPCCollectionSO>,
                                                 std::shared_ptr<const PetCollectionSO>>;
    using PlantUnlockControllerFactory =
        Platform::DI::Factory<IPlantCardUnlockController, std::shared_ptr<IPlantCardRepository>>;
    using LetterUnlockControllerFactory =
        Platform::DI::Factory<NPCLetterUnlockController, std::shared_ptr<NPCCollection>>;
    using DogTreatRewardControllerFactory =
        Platform::DI::Factory<IDogTreatRewardController, std::shared_ptr<const DogTreatConfigSO>,
                              std::shared_ptr<IDogTreat>>;
    using SandJarModelFactory = Platform::DI::Factory<ISandJarModel, std::string, std::string, std::string>;
    using PlantCollectionFactory = Platform::DI::Factory<ILSystemPlantCollection>;

    static Platform::Engine::Ref<GameManager> instance;
    // The session count after `stored`: one more, held at the largest count it can store.
    static int32_t NextSessionCount(int32_t stored);
    // The live game manager's `TotalNumberOfSessions`; none without one.
    static std::optional<int32_t> LiveSessionCount();

    // --- settings, read when it wakes ---
    std::shared_ptr<const NPCCollectionSO> NPCCollectionData;
    std::shared_ptr<const PetCollectionSO> PetCollectionData;
    std::shared_ptr<const DogTreatConfigSO> DogTreatData;
    std::shared_ptr<IPlantCardRepository> plantCardRepository;
    bool debugMode = false;
    AnalyticsSettings Analytics = AnalyticsSettings::Shipped();
    // The current plant's clock and save file (the context's device clock and "PlantSave.dat" when
    // empty; the plant refuses to start without a clock).
    LSystemPlant::Services PlantServices;

    // --- state ---
    std::shared_ptr<GameStateNew> GameStateData;
    std::shared_ptr<GameAccount> AccountInfo;
    std::shared_ptr<::EventSaveData> EventSaveData;
    std::shared_ptr<::ExperimentSaveData> ExperimentSaveData;
    std::shared_ptr<UIManagementModel> UIModel;
    std::unique_ptr<LSystemPlantDisplayModel> LSystemModel;
    std::shared_ptr<LSystemPlant> CurrentPlant;
    std::shared_ptr<ISandJarModel> JarModel;
    std::shared_ptr<IPlantCardUnlockController> PlantUnlockController;
    std::shared_ptr<NPCLetterUnlockController> LetterUnlockController;
    std::shared_ptr<IDogTreatRewardController> DogTreatController;
    PreviousScreenTracker PreviousScreens;
    std::vector<Platform::Engine::Ref<IGameEventObserver>> Observers;

    GameManager();
    ~GameManager() override;

    void InstallBindings(Platform::DI::Container& container) override;
    void InjectDependencies(std::shared_ptr<Orvane::Tessary::Analytics::IService> analytics,
                            std::shared_ptr<Platform::DI::Container> container);

    void InitialiseGame();
    void InitialiseUnlockedPlantCards(GameStateNew& state) override;
    // Starts the analytics tools. Safe to call again, also after a full restart in the same process.
    void InitialiseAnalyticsTools();
    bool AnalyticsToolsStarted() const { return analyticsStarted_; }
    // A new plant of the species replaces the current plant; the growth observers stay.
    void ResetLSystemPlant(PlantType type);
    // Every observer, in array order.
    void NotifyObservers(GameEventType type);
    // The audio service on this object; null when it has none.
    AudioHelper* GetAudioHelper() const;
    // The backend's player id of the last successful login; none before.
    const std::optional<std::string>& PlayerId() const { return playerId_; }

    // PlayerState::IProvider, IPlantCardHost
    GameStateNew& GameState() override;
    // PlayerState::IProvider: the model's, none before it is made
    std::shared_ptr<::Inventory> PlayerInventory() override;
    std::shared_ptr<::PotCollection> PlayerPots() override;
    // IPlantCardHost
    void SaveGameState() override;
    // IPlantGameManager
    void SetGameStateValue(const std::string& name, bool value) override;
    // AccountManager::IGameAccountSource
    const GameAccount& Account() const override;
    std::shared_ptr<GameAccount> AccountRecord() override { return AccountInfo; }

    // UIManagementModel::IHost
    void SetGameStateData(std::shared_ptr<GameStateNew> state) override { GameStateData = std::move(state); }
    // Damage the later classic readers find (sand jar, emotional-naming texts) marks this record.
    void SetAccountInfo(std::shared_ptr<GameAccount> account) override;
    void SetEventSaveData(std::shared_ptr<::EventSaveData> record) override {
        EventSaveData = std::move(record);
    }
    void SetExperimentSaveData(std::shared_ptr<::ExperimentSaveData> record) override {
        ExperimentSaveData = std::move(record);
    }
    LSystemPlant* CurrentPlantForPots() override { return CurrentPlant.get(); }
    void SaveCurrentPlant() override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The inventory and the pot and pet collections of the classic load order, over the shipped items.
    void BindItemCollections(Platform::DI::Container& container);
    // Whether the game state records the stage of that plant card as claimed (the room reward).
    bool StageClaimed(int32_t plantCardID, int32_t stage);
    void LoadEmotionalNotingFiles();
    void MakeJarModel(const std::string& categories, const std::string& details);
    void LoadPackagedEmotionalText(size_t index);
    void OnPackagedEmotionalTextLoaded(size_t index);
    void ReleaseEmotionalTextLoads();
    void MakeDisplayModel();
    void SetStatusBasedOnSaveFileUpgrade();
    void OnLoggedIn(const std::string& playerId);

    std::shared_ptr<Orvane::Tessary::Analytics::IService> analytics_;
    std::weak_ptr<Platform::DI::Container> container_;
    std::shared_ptr<Platform::Assets::Loader> assetLoader_;
    Platform::Assets::Handle emotionalTextLoads_[2];
    std::optional<std::string> playerId_;
    bool analyticsStarted_ = false;
    Platform::SubscriptionBag subscriptions_;
};
