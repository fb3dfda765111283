#include "game/Bootstrap/ProjectContextComposition.h"
#include "game/Decoration/DecorationScene.h"

#include "game/AccountLinking/SettingsSceneLinking.h"
#include "game/Analytics/AnalyticsInstaller.h"
#include "game/Analytics/IService.h"
#include "game/Backend/SocialLogin/FacebookLogin.h"
#include "game/Bootstrap/DeviceClock.h"
#include "game/Bootstrap/StartUp.h"
#include "game/Bootstrap/StartUpScreens.h"
#include "game/Bootstrap/VendorMetricsSink.h"
#include "game/Buildings/RoomReaders.h"
#include "game/ClassicShop/ShopScene.h"
#include "game/DependencyInjection/ApplicationEventProvider.h"
#include "game/DependencyInjection/HelperInstaller.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Dialogue/Characters/DialogueCharacterController.h"
#include "game/Dialogue/Characters/PositionController.h"
#include "game/Dialogue/Commands/DialogueScreens.h"
#include "game/Dialogue/Commands/UserInputController.h"
#include "game/Dialogue/DialogueDisplay.h"
#include "game/Dialogue/DialogueManager.h"
#include "game/Dialogue/DialogueScripts.h"
#include "game/Dialogue/HistoricalDialogueRunner.h"
#include "game/Dialogue/LineView.h"
#include "game/Dialogue/VariableStore.h"
#include "game/Experiments/DialogueHistory/DialogueHistory.h"
#include "game/Experiments/LinearProgression/LinearProgressionController.h"
#include "game/Experiments/LinearProgression/ProgressionTemplates.h"
#include "game/ExternalShare/ShareSheetExternalShareService.h"
#include "game/Hub/Audio/AudioHelper.h"
#include "game/Hub/GameManager.h"
#include "game/Item/Catalogs.h"
#include "game/Item/Database.h"
#include "game/Item/ItemReaders.h"
#include "game/Kindness/BreathingScene.h"
#include "game/Kindness/EmotionalNamingScenes.h"
#include "game/Kindness/KindnessInstaller.h"
#include "game/Letters/LetterTemplates.h"
#include "game/Multiplayer/FriendshipGarden/BlossomBoosts/ReceivedBoosts.h"
#include "game/Multiplayer/FriendshipGarden/FriendshipGardenScene.h"
#include "game/Navigation/SceneTransitionService.h"
#include "game/Network/LocalFunctions/LocalFunctions.h"
#include "game/Network/PlayFabNetworkInstaller.h"
#include "game/NonceService/Manager.h"
#include "game/Plants/ClassicPlantFactories.h"
#include "game/Plants/ClassicPlantRecordReaders.h"
#include "game/Plants/NewPlant/PlantSelectionScene.h"
#include "game/Plants/PlantCardRepository.h"
#include "game/Plants/PlantCloseupScene.h"
#include "game/Plants/PlantCollectionScene.h"
#include "game/Plants/RoomPlantCloseupEntry.h"
#include "game/Plants/SpeciesCardRepository.h"
#include "game/PlayerState/Installer.h"
#include "game/QuestLog/QuestLogManager.h"
#include "game/Reset/Reset.h"
#include "game/RewardService/ExplorationSections.h"
#include "game/RewardService/Manager.h"
#include "game/RewardService/Packs/RewardPackDialogue.h"
#include "game/RewardService/Packs/RewardPackSO.h"
#include "game/Rivivi/Installer.h"
#include "game/Rivivi/RiviviDataOverview.h"
#include "game/Rivivi/RiviviScene.h"
#include "game/Rooms/Collection/CollectionScene.h"
#include "game/Rooms/Collection/InventoryScene.h"
#include "game/Rooms/HouseExteriorScene.h"
#include "game/Rooms/RoomScene.h"
#include "game/SaveSystem/Classic/ClassicWrites.h"
#include "game/SaveSystem/Default/Dependencies.h"
#include "game/SaveSystem/Default/Installer.h"
#include "game/Settings/ISettingsGame.h"
#include "game/Settings/SettingsScene.h"
#include "game/Shop/DogTreatConfigSO.h"
#include "game/Shop/ShopInstaller.h"
#include "game/SpecialEvents/KindClippings/ViralityFeatureScene.h"
#include "game/StoryBeats/Installer.h"
#include "game/Support/SupportManager.h"
#include "game/Telemetry/Installer.h"
#include "game/Tutorial/TutorialScenes.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/Installer.h"
#include "game/UI/Modal/DefaultInstaller.h"
#include "game/UI/Modal/ErrorDisplay/ErrorMappings.h"
#include "game/UI/Modal/ShippedScreens.h"
#include "game/UI/RestartAfterRestore.h"
#include "game/UI/SaveErrors/Installer.h"
#include "game/UI/SceneCanvases.h"
#include "game/Util/DefaultUtilityInstaller.h"
#include "game/Util/Log.h"
#include "game/Util/MetricsLog.h"
#include "game/ValueObjects/ValueObjectAssets.h"
#include "game/Woodlands/Installer.h"
#include "game/Woodlands/WoodlandsScene.h"
#include "platform/Assets/AssetSystem.h"
#include "platform/Assets/Loader.h"
#include "platform/Backend/LocalTitle.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Console.h"
#include "platform/Device/DeviceServices.h"
#include "platform/Device/RecordingHelpDesk.h"
#include "platform/Device/SignIn/DesktopSignIn.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Localization/StringTables.h"

namespace Orvane::Tessary::Bootstrap {

namespace DI = Platform::DI;
namespace Engine = Platform::Engine;

namespace {

// The shipped pot catalogue binds itself; one that does not read is logged and left unbound (the item
// database then finds no pot).
void InstallShippedPots(DI::Container& container, Platform::Assets::Loader& loader) {
    try {
        PotCollectionSO::Installer(loader.ReadDataNow<PotCollectionSO>("Data/Items/Pots"))
            .InstallBindings(container);
    } catch (const std::exception& e) {
        Log::Error(std::string("The pot catalogue cannot be read: ") + e.what());
    }
}

// What the app itself binds for the installers after it: the packaged assets' loader (with the item
// readers and the pot catalogue) and asset system, the scene transitions (loads without a cover until the
// fading service lands), the offline backend title, the application's focus and quit events for the saver,
// the string tables of assets/strings in "en", the device's clipboard, browser, screen-sleep setting, local
// notifications, help desk and share sheet, and the share service.
class AppBindings final : public DI::Installer {
public:
    explicit AppBindings(Engine::Application& app) : app_(app) {}

    void InstallBindings(DI::Container& container) override {
        auto loader = std::make_shared<Platform::Assets::Loader>(
            Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder()), nullptr,
            &app_.Scheduler());
        Item::RegisterReaders(*loader);
        InstallShippedPots(container, *loader);
        Buildings::RegisterReaders(*loader);
        RewardService::Packs::RegisterReaders(*loader);
        RewardService::Packs::RegisterRewardPackTemplates(app_.Templates());
        // A template key names a builder of the application's templates.
        loader->SetTemplateCheck(
            [&app = app_](const std::string& builder) { return app.Templates().Has(builder); });
        container.Bind<Platform::Assets::Loader>().FromInstance(std::move(loader));
        container.Bind<Platform::Assets::AssetSystem>().FromInstance(
            std::make_shared<Platform::Assets::AssetSystem>());
        // The device clock: the one service that reads the system's wall clock (moved by --now in a
        // development build); the offline title keeps the same time.
        auto deviceClock = DeviceClock();
        auto& device = Platform::Device::DeviceServices::Of(app_);
        if (!device.purchaseStore)
            device.purchaseStore = MakeOfflinePurchaseStore(app_.PersistentDataPath());
        container.Bind<Platform::Device::IPurchaseStore>().FromInstance(device.purchaseStore);
        container.Bind<Platform::Backend::IClient>().FromInstance(MakeBackendClient(deviceClock));
        container.Bind<Platform::Core::IClock>().FromInstance(deviceClock);
        container.Bind<SaveSystem::Default::IApplicationEvents>().FromInstance(
            std::make_shared<SaveSystem::Default::EngineApplicationEvents>(app_));
        BindTheRest(container, device);
    }

private:
    // The backend of the program's choice (BackendChoice.h): the service through the program's HTTP
    // client, whose title runs its own cloud functions, or the offline title.
    std::shared_ptr<Platform::Backend::IClient>
    MakeBackendClient(const std::shared_ptr<Platform::Core::IClock>& deviceClock) {
        const auto& backend = BackendSetting::Of(app_);
        if (backend.choice.kind == BackendChoice::Kind::Http && backend.make)
            return backend.make(backend.choice);
        Platform::Backend::LocalTitle::Options title;
        title.FilePath = TitleFile::Of(app_).path.value_or(app_.PersistentDataPath() /
                                                           Platform::Backend::LocalTitle::DefaultFileName);
        title.Clock = deviceClock;
        auto localTitle = std::make_shared<Platform::Backend::LocalTitle>(std::move(title));
        // The offline title's server side: its seed data and the friends, watering and letters functions.
        Network::LocalFunctions::Install(*localTitle, std::filesystem::path(TESSARY_ASSETS_DIR) / "backend" /
                                                          "TitleSeed.json");
        // The device's purchase store (the offline one unless the front end gave another): a completed
        // purchase reaches the offline title before the game hears of it.
        auto& purchases = Platform::Device::DeviceServices::Of(app_);
        if (auto offline =
                std::dynamic_pointer_cast<Platform::Device::OfflinePurchaseStore>(purchases.purchaseStore))
            offline->SetDeliveryHook([title = std::weak_ptr<Platform::Backend::LocalTitle>(localTitle)](
                                         const std::string& product, const std::string& transaction) {
                auto held = title.lock();
                if (!held)
                    return false;
                using Delivery = Platform::Backend::LocalTitle::Delivery;
                const auto delivery = held->DeliverPurchase(product, transaction);
                // A product the title does not sell has nothing to deliver there: the game grants it.
                if (delivery == Delivery::UnknownProduct)
                    Platform::Core::Console::Warning("The offline title holds nothing for the product " +
                                                     product);
                return delivery != Delivery::WaitingForLogin;
            });
        return localTitle;
    }

    // The strings and the device's services.
    void BindTheRest(DI::Container& container, Platform::Device::DeviceServices& device) {
        auto strings =
            std::make_shared<Platform::Localization::StringTables>(Platform::Localization::StringTables::Load(
                std::filesystem::path(TESSARY_ASSETS_DIR) / "strings"));
        strings->SetLocale("en");
        container.Bind<Platform::Localization::StringTables>().FromInstance(std::move(strings));
        container.Bind<Platform::Device::IClipboard>().FromInstance(device.clipboard);
        container.Bind<Platform::Device::IUrlOpener>().FromInstance(device.urlOpener);
        if (!device.localNotifications)
            device.localNotifications = std::make_shared<Platform::Device::RecordingLocalNotifications>(
                app_.PersistentDataPath() / Platform::Device::RecordingLocalNotifications::FileName);
        container.Bind<Platform::Device::ILocalNotifications>().FromInstance(device.localNotifications);
        if (!device.helpDesk)
            device.helpDesk = std::make_shared<Platform::Device::RecordingHelpDesk>();
        container.Bind<Platform::Device::IHelpDesk>().FromInstance(device.helpDesk);
        container.Bind<Platform::Device::IScreenSleep>().FromInstance(device.screenSleep);
        container.Bind<Platform::Device::IShareSheet>().FromInstance(device.shareSheet);
        InstallSignIn(container, device);
        ExternalShare::ExternalShareServiceInstaller(app_.TemporaryCachePath()).InstallBindings(container);
    }

    // The sign-in clients, and the Facebook provider the room scene initialises at start.
    void InstallSignIn(DI::Container& container, Platform::Device::DeviceServices& device) {
        namespace SignIn = Platform::Device::SignIn;
        // The service takes no stand-in's token: online, the stand-ins sign in as no one.
        const auto identities = BackendSetting::Of(app_).choice.kind == BackendChoice::Kind::Http
                                    ? SignIn::Identities::None
                                    : SignIn::Identities::FromFile;
        if (!device.appleSignIn)
            device.appleSignIn = std::make_shared<SignIn::DesktopAppleSignIn>();
        if (!device.facebook)
            device.facebook =
                std::make_shared<SignIn::DesktopFacebookSdk>(app_.PersistentDataPath(), identities);
        if (!device.appTracking)
            device.appTracking = std::make_shared<SignIn::DesktopAppTrackingStatus>();
        if (!device.googlePlayGames)
            device.googlePlayGames =
                std::make_shared<SignIn::DesktopGooglePlayGames>(app_.PersistentDataPath(), identities);
        container.Bind<SignIn::IAppleSignIn>().FromInstance(device.appleSignIn);
        container.Bind<SignIn::IFacebookSdk>().FromInstance(device.facebook);
        container.Bind<SignIn::IAppTrackingStatus>().FromInstance(device.appTracking);
        container.Bind<SignIn::IGooglePlayGames>().FromInstance(device.googlePlayGames);
        container.Bind<FacebookLogin::IProvider>().To<::FacebookLogin>();
    }

    Engine::Application& app_;
};

// The script variables the shipped dialogue keeps between sessions (content data: every other
// variable lives for the scene only).
std::vector<Dialogue::DiskVariable> ShippedDiskVariables() {
    return {{"ferns_beats_heard", "how many of Fern's story beats the player has heard"}};
}

// Once the container is built: the dialogue manager reads its save data from it and listens to its
// runner, and the runner keeps its variables in a VariableStore over the saved dialogue data.
class DialogueManagerStart final : public DI::IInitializable {
public:
    DialogueManagerStart(std::shared_ptr<Dialogue::DialogueManager> manager,
                         std::shared_ptr<Platform::Yarn::DialogueRunner> runner,
                         std::weak_ptr<DI::Container> container)
        : manager_(std::move(manager)), runner_(std::move(runner)), container_(std::move(container)) {}
    void Initialize() override {
        if (auto c = container_.lock()) {
            manager_->InjectDependencies(c);
            variables_ = std::make_shared<Dialogue::VariableStore>(
                ShippedDiskVariables(), c->Resolve<Dialogue::ISaveData>(),
                c->TryResolve<SaveSystem::ISaveSystem>(), manager_, c->TryResolve<Telemetry::IBackend>());
            runner_->SetVariableStorage(variables_);
            variables_->OnEnable();
        }
        manager_->OnEnable();
    }

private:
    std::shared_ptr<Dialogue::DialogueManager> manager_;
    std::shared_ptr<Platform::Yarn::DialogueRunner> runner_;
    std::weak_ptr<DI::Container> container_;
    std::shared_ptr<Dialogue::VariableStore> variables_;
};

// The dialogue: the display on a child of the project-wide object, the runner with its line and
// options handlers on the display's views, and the manager over both.
// The settings' view of the game manager for the whole run (the help desk's player id, the settings
// scene), made when first asked for.
class SettingsGameBinding final : public DI::Installer {
public:
    void InstallBindings(DI::Container& container) override {
        container.Bind<Settings::ISettingsGame>().FromMethod<Settings::GameManagerSettingsGame>(
            [](DI::Container& c) {
                return std::make_shared<Settings::GameManagerSettingsGame>(c.Resolve<GameManager>());
            });
    }
};

class DialogueInstaller final : public DI::Installer {
public:
    explicit DialogueInstaller(Engine::GameObject& owner) : owner_(&owner) {}

    void InstallBindings(DI::Container& container) override {
        Engine::GameObject* owner = owner_.Get();
        if (!owner)
            throw std::logic_error("The dialogue display has no project-wide object to live on");
        auto runner = std::make_shared<Dialogue::HistoricalDialogueRunner>();
        runner->SetProgram(Dialogue::DialogueScripts::Shipped());
        auto display = Dialogue::DialogueDisplay::Create(owner->App(), *owner);
        // The handlers first: the runner keeps the line handler it finds when it is first enabled.
        display->Attach(runner);
        runner->Enable();
        container.Bind<Dialogue::HistoricalDialogueRunner>().FromInstance(runner);
        auto manager =
            std::make_shared<Dialogue::DialogueManager>(display, runner, &runner->OnLineAddedToHistory);
        // The portraits and the line box as the scripts drive them.
        Dialogue::Characters::DialogueCharacterController::Parts parts;
        parts.lineViewCanvasGroup = display->Lines() ? display->Lines()->lineBox : nullptr;
        parts.dialogueMotif = display->Motif();
        parts.characterViews = display->Portraits();
        std::weak_ptr<DI::Container> resolver = container.shared_from_this();
        auto characters = std::make_shared<Dialogue::Characters::DialogueCharacterController>(
            owner->App(), runner, std::move(parts),
            Dialogue::Characters::DialogueCharacterOverview::Shipped(),
            [resolver]() -> std::shared_ptr<Dialogue::ISaveData> {
                auto c = resolver.lock();
                return c ? c->TryResolve<Dialogue::ISaveData>() : nullptr;
            },
            [resolver]() -> std::shared_ptr<Analytics::IService> {
                auto c = resolver.lock();
                return c ? c->TryResolve<Analytics::IService>() : nullptr;
            });
        characters->Setup();
        container.Bind<Dialogue::Characters::ICharacterController>().FromInstance(characters);
        auto* lineBox = display->Lines() ? display->Lines()->lineBox.Get() : nullptr;
        container.Bind<Dialogue::Characters::PositionController>().FromInstance(
            std::make_shared<Dialogue::Characters::PositionController>(
                *runner,
                lineBox ? lineBox->GetGameObject().GetComponent<Engine::UI::RectTransform>() : nullptr));
        // The tutorial experiment's line history, over the display.
        Engine::GameObject& historyPanel = owner->App().Instantiate(
            Experiments::DialogueHistory::DialogueHistoryPanelTemplate(), &display->Root()->GetTransform());
        if (auto* history =
                historyPanel.GetComponentInChildren<Experiments::DialogueHistory::DialogueHistory>(true))
            history->SetSources(manager, runner);
        // Text input beside the runner; its screen goes over the display, made when first asked for.
        auto& input = owner->AddComponent<Dialogue::Commands::UserInputController>();
        input.inputTemplate = Dialogue::Commands::UserInputModalTemplate();
        input.dialogueCanvas = display->Root();
        std::weak_ptr<DI::Container> factories = container.shared_from_this();
        input.SetSources(runner, [factories]() -> std::shared_ptr<DependencyInjection::SceneObjectFactory> {
            auto c = factories.lock();
            return c ? c->TryResolve<DependencyInjection::SceneObjectFactory>() : nullptr;
        });
        manager->InstallBindings(container);
        std::weak_ptr<DI::Container> weak = container.shared_from_this();
        container.Bind<DI::IInitializable>().FromInstance(
            std::make_shared<DialogueManagerStart>(manager, runner, weak));
    }

private:
    Engine::Ref<Engine::GameObject> owner_;
};

// The shipped cards; the species stand-in (cards without stages) when the card content cannot be read,
// so the plant still grows.
std::shared_ptr<IPlantCardRepository> ShippedCardRepository() {
    try {
        return std::make_shared<PlantCardRepository>(
            std::make_shared<const PlantCardCollectionSO>(PlantCardCollectionSO::Load()));
    } catch (const std::exception& e) {
        Log::Error(std::string("The plant cards cannot be read: ") + e.what());
        return std::make_shared<SpeciesCardRepository>();
    }
}

// Quilliam, who writes the progression letters, from the shipped characters; none (logged) when they
// cannot be read.
std::shared_ptr<const NPCSO> ShippedLetterSender() {
    try {
        Platform::Assets::Loader loader(
            Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder()));
        Item::RegisterReaders(loader);
        return loader.ReadDataNow<NPCSO>(PlayerState::Installer::SenderKey);
    } catch (const std::exception& e) {
        Log::Error(std::string("The progression letters' writer cannot be read: ") + e.what());
        return nullptr;
    }
}

// The shipped Vor Adivi settings; none when the file is refused (logged), so no growth earns any.
std::shared_ptr<const DogTreatConfigSO> ShippedDogTreatConfig() {
    try {
        return std::make_shared<const DogTreatConfigSO>(DogTreatConfigSO::Load());
    } catch (const std::exception& e) {
        Log::Error(std::string("The Vor Adivi settings are refused: ") + e.what());
        return nullptr;
    }
}

} // namespace

void ComposeProjectContext(Engine::ProjectContext& context) {
    Engine::Application& app = context.App();
    // A new context: what a restore of the old one held back (its classic writes, its armed restart)
    // ends here.
    SaveSystem::Classic::ClassicWrites::StartContext();
    RestartAfterRestore::Disarm();
    // The run-time values of the shared value objects (the rare leaves) start from their defaults.
    ValueObjects::ResetSharedValueObjects();
    // A backup's plant records are checked by the plants' own readers before a restore.
    ClassicPlantRecordReaders::Register();
    auto sessionCount = [] { return GameManager::LiveSessionCount(); };
    MetricsLog::SetSink(std::make_shared<VendorMetricsSink>());
    MetricsLog::SetSessionCounter(sessionCount);

    context.PlainInstallers.push_back(std::make_shared<Telemetry::Installer>());
    context.PlainInstallers.push_back(std::make_shared<Util::DefaultUtilityInstaller>());
    context.PlainInstallers.push_back(std::make_shared<AppBindings>(app));
    // The room catalogue, read from the loader AppBindings binds.
    context.PlainInstallers.push_back(std::make_shared<Buildings::RoomCollectionInstaller>());
    context.PlainInstallers.push_back(std::make_shared<Network::PlayFabNetworkInstaller>());
    context.PlainInstallers.push_back(std::make_shared<Analytics::AnalyticsInstaller>(sessionCount));
    context.PlainInstallers.push_back(std::make_shared<SaveSystem::Default::Installer>());
    context.PlainInstallers.push_back(std::make_shared<UI::SaveErrors::Installer>());
    context.PlainInstallers.push_back(std::make_shared<DialogueInstaller>(context.GetGameObject()));
    context.PlainInstallers.push_back(std::make_shared<NonceService::Installer>());
    // The woodlands' map sections, for the exploration rewards, ahead of the reward service.
    context.PlainInstallers.push_back(Woodlands::ExplorationSections::Shipped());
    context.PlainInstallers.push_back(std::make_shared<RewardService::Installer>());
    context.PlainInstallers.push_back(std::make_shared<KindnessInstaller>());
    context.PlainInstallers.push_back(std::make_shared<PlantCloseupEntryInstaller>());
    context.PlainInstallers.push_back(std::make_shared<ClassicPlantFactoriesInstaller>());
    context.PlainInstallers.push_back(std::make_shared<ShopInstaller>());
    context.PlainInstallers.push_back(
        std::make_shared<StoryBeats::Installer>(StoryBeats::Installer::Shipped()));
    context.PlainInstallers.push_back(std::make_shared<QuestLog::QuestLogInstaller>());
    context.PlainInstallers.push_back(Rivivi::RiviviDataOverview::Shipped());
    context.PlainInstallers.push_back(std::make_shared<Rivivi::Installer>());
    context.PlainInstallers.push_back(Woodlands::Installer::Shipped());
    context.PlainInstallers.push_back(UI::Modal::ErrorDisplay::ErrorMappings::Shipped());
    // The garden's received blossom boosts not yet shown: for this run only.
    context.PlainInstallers.push_back(std::make_shared<BlossomBoosts::ReceivedBoostsInstaller>());
    context.AddInstaller<DependencyInjection::SceneObjectFactory>();
    context.AddInstaller<UI::Installer>();
    context.AddInstaller<Navigation::SceneTransitionService>();
    // The older scenes' fades and flashes; its black panel template comes with the screen templates.
    context.GetGameObject().AddComponent<AnimationHelper>().genericBlackPanel =
        UI::Modal::ShippedScreens::Shipped().GenericBlackPanel;
    context.AddInstaller<ApplicationEventProvider>();
    context.AddInstaller<HelperInstaller>();
    // The item database, before the player's state services that add items through it.
    context.AddInstaller<Item::Database>();
    auto& playerState = context.AddInstaller<PlayerState::Installer>();
    playerState.sender = ShippedLetterSender();
    playerState.bindLetterController = &Experiments::LinearProgression::BindLinearProgressionController;
    context.AddInstaller<UI::Modal::DefaultInstaller>();
    // The help desk, for every scene: the room's support postcard, the letter reader and the garden's
    // contact button all reach the one instance, which gives each conversation the player's id.
    context.PlainInstallers.push_back(std::make_shared<SettingsGameBinding>());
    context.GetGameObject().AddComponent<Support::SupportManager>().gameVersion =
        Engine::Application::Current().Version();
    // The game manager's one observer of classic game events, on its object.
    AddAudioHelper(context);
    // Last: its start-up reads the classic state once every service of the context exists.
    auto& gameManager = context.AddInstaller<GameManager>();
    gameManager.plantCardRepository = ShippedCardRepository();
    gameManager.DogTreatData = ShippedDogTreatConfig();
}

void RegisterScenes(Engine::Application& app) {
    app.Scenes().Register(Reset::BootstrapSceneName, &BuildBootstrapScene);
    RegisterRoomScene(app);
    Letters::RegisterLetterTemplates(app);
    Rooms::RegisterCollectionScene(app);
    Rooms::RegisterInventoryScene(app);
    Settings::RegisterSettingsScenes(app, &AccountLinking::AddToSettingsScene);
    RegisterKindnessScenes(app);
    KindnessActivities::Breathing::RegisterBreathingScenes(app);
    RegisterPlantCloseupScene(app, &Experiments::LinearProgression::AddCloseupProgression);
    RegisterNewPlantScenes(app);
    Plants::RegisterPlantCollectionScenes(app);
    RegisterTutorialScenes(app);
    RegisterHouseExteriorScene(app);
    RegisterDecorationScene(app);
    Rivivi::RegisterRiviviScene(app);
    RegisterShopScene(app);
    FriendshipGarden::RegisterFriendshipGardenScene(app);
    Woodlands::RegisterWoodlandsScene(app);
    SpecialEvents::KindClippings::RegisterViralityFeatureScene(app);
}

void Configure(Engine::Application& app) {
    app.SetProjectContextBuilder(&ComposeProjectContext);
    RegisterScenes(app);
}

} // namespace Orvane::Tessary::Bootstrap
