/*
 * Runs the classic game's start-up and holds the state that the rest of the hub reaches through
 * it. InstallBindings publishes the manager and the factories first; injection then supplies the
 * container, and Awake claims the single instance and runs InitialiseGame. That builds the state
 * aggregate, counts the session, makes the display model and then the controllers that observe
 * plant growth. Texts, logins and focus changes arrive later through callbacks, which OnDestroy
 * releases. Several accessors throw while their record is not loaded, and others return null.
 */
#include "game/Hub/GameManager.h"

#include "game/Analytics/Events/ApplicationLifecycle.h"
#include "game/Analytics/IService.h"
#include "game/Buildings/BuildingCollection.h"
#include "game/Buildings/RoomReaders.h"
#include "game/Hub/Audio/AudioHelper.h"
#include "game/Hub/IDogTreat.h"
#include "game/Hub/IPlantPotTransfer.h"
#include "game/Hub/ISandJarModel.h"
#include "game/Hub/LSystemPlantDisplayModel.h"
#include "game/Item/Catalogs.h"
#include "game/Item/EquippableCollection.h"
#include "game/Item/Inventory.h"
#include "game/Item/NPCCollection.h"
#include "game/Item/NPCLetterUnlockController.h"
#include "game/SaveSystem/Classic/DamagedClassicFiles.h"
#include "game/SaveSystem/Classic/EventSaveData.h"
#include "game/SaveSystem/Classic/ExperimentSaveData.h"
#include "game/SaveSystem/Classic/GameAccount.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/Telemetry/IBackend.h"
#include "game/Util/Log.h"
#include "platform/Analytics/AnalyticsTools.h"
#include "platform/Analytics/VendorClients.h"
#include "platform/Assets/Loader.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Console.h"
#include "platform/Core/JsonInput.h"
#include "platform/Engine/GameObject.h"
#include "platform/Files/Files.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace DI = Platform::DI;
namespace Engine = Platform::Engine;
namespace Assets = Platform::Assets;
using namespace Orvane::Tessary;

// A Ref and not a raw pointer: it tests empty once its manager is destroyed, so the manager of a
// full restart can pass the check in Awake although nothing here resets it.
Engine::Ref<GameManager> GameManager::instance;

GameManager::GameManager() = default;
namespace {
// The game manager whose account record takes the corrupt mark (the one that loaded it last).
const GameManager* accountMarkerOwner = nullptr;
} // namespace

GameManager::~GameManager() {
    // A newer manager may have registered its own marker by now. Clearing without this comparison
    // would remove that one, and damage found later would no longer reach the live account record.
    if (accountMarkerOwner == this) {
        Orvane::Tessary::SaveSystem::Classic::DamagedClassicFiles::SetAccountMarker(nullptr);
        accountMarkerOwner = nullptr;
    }
}

void GameManager::SetAccountInfo(std::shared_ptr<GameAccount> account) {
    AccountInfo = std::move(account);
    // The marker is kept in global state, so it holds the record weakly. A strong pointer would
    // keep an old account alive after its manager is gone; with the weak one a late call finds
    // nothing and does nothing.
    std::weak_ptr<GameAccount> marked = AccountInfo;
    Orvane::Tessary::SaveSystem::Classic::DamagedClassicFiles::SetAccountMarker([marked] {
        if (auto record = marked.lock())
            record->SetAccountInfoValue("AreSaveFilesCorrupted", true);
    });
    accountMarkerOwner = this;
}

// Can be called at any time, even with no game manager alive. An empty result means that no state
// is loaded, which differs from a loaded state with a count of 0.
std::optional<int32_t> GameManager::LiveSessionCount() {
    auto* manager = instance.Get();
    if (!manager || !manager->GameStateData)
        return std::nullopt;
    return manager->GameStateData->TotalNumberOfSessions;
}

namespace {

// A grown plant's pot record moves through the model the game manager holds by then.
class ModelPotTransfer final : public IPlantPotTransfer {
public:
    explicit ModelPotTransfer(GameManager& manager) : manager_(manager) {}
    void ChangePotFromCurrentPlantToGreenhouse(int potID, const std::string& plantId) override {
        if (manager_.UIModel)
            manager_.UIModel->ChangePotFromCurrentPlantToGreenhouse(potID, plantId);
    }

private:
    GameManager& manager_;
};

// What the letter pacing reads of the game: the classic game state and the greenhouse.
class LetterPacingHost final : public NPCLetterUnlockController::IHost {
public:
    explicit LetterPacingHost(GameManager& manager) : manager_(&manager) {}
    // Without a manager or a loaded state the answer is false, so pacing treats the collection as
    // still locked.
    bool CollectionUnlocked() const override {
        const auto* manager = manager_.Get();
        return manager && manager->GameStateData && manager->GameStateData->CollectionUnlocked;
    }
    void SetGameStateValue(const std::string& name, bool value) override {
        if (auto* manager = manager_.Get())
            manager->SetGameStateValue(name, value);
    }
    bool DoesFullyGrownplantExistByType(PlantType type) const override {
        const auto* manager = manager_.Get();
        // The model is looked up on each call, because the manager can receive its UIModel after
        // this host was created.
        const auto* plants =
            manager && manager->UIModel ? manager->UIModel->PlantCollection().get() : nullptr;
        return plants && plants->DoesFullyGrownplantExistByType(type);
    }

private:
    // The controller may outlive a game manager that a full restart destroyed.
    Engine::Ref<GameManager> manager_;
};

// A shipped catalogue of the loader, or none (logged) when it cannot be read.
template <class Catalogue>
std::shared_ptr<const Catalogue> ShippedCatalogue(DI::Container& c, const char* key) {
    // TryResolve lets a container without a loader give null. Callers therefore have to accept a
    // missing catalogue, whether the loader is absent or the read failed.
    auto loader = c.TryResolve<Assets::Loader>();
    if (!loader)
        return nullptr;
    try {
        return loader->ReadDataNow<Catalogue>(key);
    } catch (const std::exception& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

} // namespace

void GameManager::BindItemCollections(DI::Container& container) {
    using InventoryFactory = DI::Factory<::Inventory>;
    using PotsFactory = DI::Factory<PotCollection>;
    using PetsFactory = DI::Factory<PetCollection, std::shared_ptr<const PetCollectionSO>>;
    // The factories live in the container and need it again when they create something. Holding it
    // weakly avoids a cycle in which the container and its factories keep each other alive.
    std::weak_ptr<DI::Container> weak = container.shared_from_this();
    container.Bind<IPlantPotTransfer>().FromInstance(std::make_shared<ModelPotTransfer>(*this));
    container.Bind<InventoryFactory>().FromInstance(
        std::make_shared<InventoryFactory>(weak, [](DI::Container& c) -> std::shared_ptr<::Inventory> {
            auto loader = c.TryResolve<Assets::Loader>();
            // Without a loader there is no inventory at all, whereas the pot, pet and character
            // factories below still make a collection and pass it a null catalogue.
            return loader ? std::make_shared<::Inventory>(*loader) : nullptr;
        }));
    container.Bind<PotsFactory>().FromInstance(std::make_shared<PotsFactory>(weak, [](DI::Container& c) {
        return std::make_shared<PotCollection>(ShippedCatalogue<PotCollectionSO>(c, "Data/Items/Pots"));
    }));
    container.Bind<PetsFactory>().FromInstance(std::make_shared<PetsFactory>(
        weak, [](DI::Container& c, std::shared_ptr<const PetCollectionSO> pets) {
            // A catalogue given by the caller wins; null selects the shipped one. The character
            // factory below follows the same rule.
            return std::make_shared<PetCollection>(
                pets ? pets : ShippedCatalogue<PetCollectionSO>(c, "Data/Items/Pets"));
        }));
    using CharactersFactory = DI::Factory<NPCCollection, std::shared_ptr<const NPCCollectionSO>>;
    container.Bind<CharactersFactory>().FromInstance(std::make_shared<CharactersFactory>(
        weak, [](DI::Container& c, std::shared_ptr<const NPCCollectionSO> characters) {
            return std::make_shared<NPCCollection>(
                characters ? characters : ShippedCatalogue<NPCCollectionSO>(c, CharactersKey));
        }));
    // One host is shared by all controllers this factory makes. The lambda keeps it alive, and it
    // refers to the manager through a Ref.
    auto pacingHost = std::make_shared<LetterPacingHost>(*this);
    container.Bind<LetterUnlockControllerFactory>().FromInstance(
        std::make_shared<LetterUnlockControllerFactory>(
            weak, [pacingHost](DI::Container&, std::shared_ptr<NPCCollection> characters) {
                return std::make_shared<NPCLetterUnlockController>(std::move(characters), pacingHost);
            }));
}

void GameManager::InstallBindings(DI::Container& container) {
    // One object answers for all these interfaces, so whoever resolves any of them reaches the
    // same state. The engine owns the component, hence the non-owning pointer.
    container
        .Bind<GameManager, PlayerState::IProvider, IPlantGameManager, AccountManager::IGameAccountSource,
              UIManagementModel::IHost, IPlantCardHost>()
        .FromInstance(Engine::NonOwning(*this));
    std::weak_ptr<DI::Container> weak = container.shared_from_this();
    container.Bind<UIModelFactory>().FromInstance(std::make_shared<UIModelFactory>(
        weak, [](DI::Container& c, std::shared_ptr<const NPCCollectionSO> npc,
                 std::shared_ptr<const PetCollectionSO> pet) {
            // The host is required and uses Resolve, while telemetry is optional and uses
            // TryResolve. The host bound above is this manager, so the aggregate works on the
            // manager that creates it.
            return std::make_shared<UIManagementModel>(
                std::move(npc), std::move(pet), *c.Resolve<UIManagementModel::IHost>(),
                UIManagementModel::Slots::FromContainer(c), c.TryResolve<Telemetry::IBackend>());
        }));
    BindItemCollections(container);
    // BuildingCollection.Factory: the room catalogue (bound, else the shipped one), the analytics, and
    // the claimed plant-card stages of this game manager's state for the room reward.
    using BuildingsFactory = DI::Factory<BuildingCollection>;
    container.Bind<BuildingsFactory>().FromInstance(
        std::make_shared<BuildingsFactory>(weak, [this](DI::Container& c) {
            std::shared_ptr<const RoomCollectionSO> rooms = c.TryResolve<RoomCollectionSO>();
            if (!rooms)
                rooms = ShippedCatalogue<RoomCollectionSO>(c, Orvane::Tessary::Buildings::RoomCollectionKey);
            // StageClaimed is passed as a callback and not as a value, so the collection sees the
            // card records as they are when it asks. The callback throws if the game state is not
            // loaded by then.
            return std::make_shared<BuildingCollection>(
                std::move(rooms), c.TryResolve<Analytics::IService>(),
                [this](int32_t card, int32_t stage) { return StageClaimed(card, stage); });
        }));
    // The Vor Adivi factories are the shop installer's.
}

// Searches the saved card records for one with this plant id whose UnlockedStageIDs holds the
// stage. With a record of plant 3 and stages 0 and 1, the pair (3, 1) gives true and (3, 2) gives
// false. No record list at all counts as false.
bool GameManager::StageClaimed(int32_t plantCardID, int32_t stage) {
    const auto& cards = GameState().PlantUnlockdAndClaimIDs;
    if (!cards)
        return false;
    return std::any_of(cards->begin(), cards->end(), [&](const PlantCardUnlockSave& card) {
        return card.PlantID == plantCardID &&
               std::find(card.UnlockedStageIDs.begin(), card.UnlockedStageIDs.end(), stage) !=
                   card.UnlockedStageIDs.end();
    });
}

void GameManager::InjectDependencies(std::shared_ptr<Analytics::IService> analytics,
                                     std::shared_ptr<DI::Container> container) {
    analytics_ = std::move(analytics);
    // Kept weakly, so each later use locks it and has to cope with a container that is gone.
    container_ = container;
}

void GameManager::Awake() {
    // Returning here skips the subscriptions and InitialiseGame, so a duplicate neither counts a
    // session nor loads the state a second time.
    if (instance && instance.Get() != this) {
        // A second live game manager goes away without touching the player's state.
        GetGameObject().Destroy();
        return;
    }
    // Set before InitialiseGame, so code called during start-up already finds this manager through
    // the static instance.
    instance = this;
    // Engine analytics must not start by itself. It stays off until InitialiseAnalyticsTools
    // resumes it, which start-up does only when PrivacyBeenDisplayed is set.
    Platform::Analytics::EngineAnalytics::Default().SetInitializeOnStartup(false);
    if (auto c = container_.lock())
        if (auto accounts = c->TryResolve<AccountManager::IManager>())
            subscriptions_ += accounts->OnLoggedIn().Add([this](const std::string& id) { OnLoggedIn(id); });
    // The focus can change before a plant exists, hence the null test. The handler reads
    // CurrentPlant at the time of the event, so it follows a plant that was replaced meanwhile.
    subscriptions_ += App().FocusChanged.Add([this](bool focused) {
        if (focused && CurrentPlant)
            CurrentPlant->CheckPlantStatus();
    });
    InitialiseGame();
}

void GameManager::Start() {
    // Start may still be called on a duplicate whose destruction Awake requested, and it must not
    // report an install.
    if (instance.Get() != this || !GameStateData)
        return;
    // A count of 1 after a damaged game state (set aside beside its name) is no new install.
    const bool gameStateWasDamaged = Orvane::Tessary::SaveSystem::Classic::DamagedClassicFiles::Contains(
                                         SaveAndLoadData::GameStateFileName) ||
                                     Platform::Files::Exists(SaveAndLoadData::GetPathForFile(
                                         std::string(SaveAndLoadData::GameStateFileName) + ".unreadable"));
    // InitialiseGame has already raised the count in Awake, so the first session reads 1 here: a
    // stored 0 became 1. A stored 1 is 2 by now and records nothing.
    if (GameStateData->TotalNumberOfSessions == 1 && analytics_ && !gameStateWasDamaged)
        analytics_->Record(Analytics::Events::ApplicationLifecycle::NewInstall{});
}

namespace {
// One start-up step: a failure is logged and the start-up goes on with the next step.
template <class F>
void Step(const char* name, F&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        Log::Error(std::string("Start-up step failed (") + name + "): " + e.what());
    } catch (...) {
        // Catches what does not derive from std::exception, so that such a failure cannot end the
        // start-up either.
        Log::Error(std::string("Start-up step failed (") + name + ")");
    }
}
} // namespace

int32_t GameManager::NextSessionCount(int32_t stored) {
    // The count stays at the largest int32_t value, because adding 1 there would be signed
    // overflow, which is undefined. Below that, 4 becomes 5.
    return stored == std::numeric_limits<int32_t>::max() ? stored : stored + 1;
}

void GameManager::InitialiseGame() {
    auto container = container_.lock();
    // A clock set beforehand is kept. It has to be in place before MakeDisplayModel, which passes
    // PlantServices to the display model.
    if (!PlantServices.clock && container)
        PlantServices.clock = container->TryResolve<Platform::Core::IClock>();

    // Each step runs under its own guard: a failed write (shown as the save error screen) or any other
    // failure of one step leaves the later ones to run, so the game still has its plant and observers.
    Step("emotional naming texts", [&] { LoadEmotionalNotingFiles(); });

    // Emptied first, so that running the start-up again would not register the same observer twice
    // and play its reaction double.
    Observers.clear();
    if (auto* observer = GetGameObject().GetComponent<IGameEventObserver>())
        Observers.emplace_back(observer);

    auto uiFactory = container ? container->TryResolve<UIModelFactory>() : nullptr;
    // Outside any Step on purpose of order: without this factory no later step has a state to work
    // on, so the exception leaves InitialiseGame instead of being logged and passed over.
    if (!uiFactory)
        throw std::logic_error("The game manager's state aggregate factory is not bound");
    // Loaded before the aggregate is created, since the factory receives it as an argument. A
    // catalogue that is already set is not replaced.
    if (!NPCCollectionData && container)
        NPCCollectionData = ShippedCatalogue<NPCCollectionSO>(*container, CharactersKey);
    Step("classic load order", [&] { UIModel = uiFactory->Create(NPCCollectionData, PetCollectionData); });
    // The steps below dereference GameStateData without a test. If creating the aggregate failed
    // or left it empty, the initial values stand in, so the pointer is never null from here on.
    if (!GameStateData)
        GameStateData = std::make_shared<GameStateNew>(SaveAndLoadData::SetGameStateInitialValues());

    // Has to precede the breathing activity, which compares the raised count with its threshold,
    // and Start, which looks for a count of 1.
    Step("session count", [&] {
        GameStateData->SetGameStateValue("TotalNumberOfSessions",
                                         NextSessionCount(GameStateData->TotalNumberOfSessions));
    });
    Step("breathing activity", [&] {
        // Written on each start from the comparison alone. With a threshold of 3, for example, the
        // flag would be false in session 2 and true in session 3.
        GameStateData->SetGameStateValue("JustBreatheUnlocked",
                                         GameStateData->TotalNumberOfSessions >= UnlockJustBreatheAtSession);
    });

    // Comes after the aggregate, whose pointer the display model receives, and before the growth
    // observers, which are attached to that model.
    Step("current plant", [&] { MakeDisplayModel(); });
    // A damaged plant file met while the display model read it.
    Step("plant damage mark", [&] {
        if (AccountInfo)
            AccountInfo->ApplyPendingCorruptionMark();
    });

    // Both controllers are built from parts of UIModel, so they are left out when the aggregate
    // could not be created.
    if (container && UIModel) {
        Step("letter unlocks", [&] {
            if (auto letters = container->TryResolve<LetterUnlockControllerFactory>())
                LetterUnlockController = letters->Create(UIModel->NPCCollectionAndStories());
        });
        Step("Vor Adivi rewards", [&] {
            if (auto treats = container->TryResolve<DogTreatRewardControllerFactory>())
                DogTreatController = treats->Create(DogTreatData, UIModel->DogTreatCurrency());
        });
    }
    // Runs after the controllers are made, because the model is given the pointers as they are
    // now; a controller created later would not be attached by this step.
    Step("growth observers", [&] {
        if (!LSystemModel)
            return;
        LSystemModel->AddGrowthObservers(PlantUnlockController);
        LSystemModel->AddGrowthObservers(LetterUnlockController);
        LSystemModel->AddGrowthObservers(DogTreatController);
    });

    PreviousScreens = PreviousScreenTracker();
    Step("upgraded save", [&] { SetStatusBasedOnSaveFileUpgrade(); });
    Step("analytics", [&] {
        // The flag is read from the loaded state, so this start-up leaves the analytics tools
        // alone while it is unset.
        if (GameStateData->PrivacyBeenDisplayed)
            InitialiseAnalyticsTools();
    });
}

void GameManager::LoadEmotionalNotingFiles() {
    std::string categories, details;
    // The files on the device come first, and the categories alone decide: if they are empty, both
    // texts are taken from the package, even when details were read.
    SaveAndLoadData::LoadEmotionalFiles(categories, details);
    if (!categories.empty()) {
        MakeJarModel(categories, details);
        return;
    }
    auto container = container_.lock();
    // Kept in a member because the second load starts from a callback, long after this method has
    // returned.
    assetLoader_ = container ? container->TryResolve<Assets::Loader>() : nullptr;
    if (!assetLoader_) {
        Log::Error("No asset loader for the packaged emotional naming texts");
        return;
    }
    LoadPackagedEmotionalText(0);
}

// The packaged texts load one after the other, each completing in a later frame. The callbacks hold
// only a Ref, so nothing reaches a game manager destroyed meanwhile (a full restart); its loads are
// released when it goes.
void GameManager::LoadPackagedEmotionalText(size_t index) {
    static constexpr const char* keys[] = {EmotionalCategoriesKey, EmotionalWordDetailKey};
    auto& handle = emotionalTextLoads_[index];
    // The handle is stored in the member array so that the load stays reachable for its completion
    // and for ReleaseEmotionalTextLoads.
    handle = assetLoader_->LoadAssetAsync(keys[index], Assets::AssetKind::Text);
    Engine::Ref<GameManager> self(this);
    handle.OnCompleted([self, index] {
        if (auto* manager = self.Get())
            manager->OnPackagedEmotionalTextLoaded(index);
    });
}

void GameManager::OnPackagedEmotionalTextLoaded(size_t index) {
    auto& handle = emotionalTextLoads_[index];
    if (!handle.Result()) {
        try {
            std::rethrow_exception(handle.Error());
        } catch (const std::exception& e) {
            Log::Error(std::string("Emotional naming texts could not be loaded: ") + e.what());
        }
        // A failure of either text gives up both loads, and no jar model is made from half of the
        // data.
        ReleaseEmotionalTextLoads();
        return;
    }
    // The first completion only starts the second load. When index 1 completes, both results are
    // present, so the pair can be read together.
    if (index == 0) {
        LoadPackagedEmotionalText(1);
        return;
    }
    // The texts are copied into strings before the handles are released, so MakeJarModel does not
    // depend on the loaded assets.
    const std::string categories = emotionalTextLoads_[0].Result()->Text();
    const std::string details = emotionalTextLoads_[1].Result()->Text();
    ReleaseEmotionalTextLoads();
    MakeJarModel(categories, details);
}

void GameManager::ReleaseEmotionalTextLoads() {
    for (auto& handle : emotionalTextLoads_)
        handle.Release();
}

// The subscribed callbacks hold a plain pointer to this manager, so they must be removed before it
// goes. Releasing the text loads also covers a destruction in the middle of loading.
void GameManager::OnDestroy() {
    ReleaseEmotionalTextLoads();
    subscriptions_.Clear();
}

// Reached directly when the device files are present, otherwise some frames after start-up. Until
// then JarModel is not set by this start-up, and without a bound factory it stays as it was.
void GameManager::MakeJarModel(const std::string& categories, const std::string& details) {
    const std::string jar = SaveAndLoadData::LoadSandJarInfo(false);
    auto container = container_.lock();
    auto factory = container ? container->TryResolve<SandJarModelFactory>() : nullptr;
    if (factory)
        JarModel = factory->Create(categories, details, jar);
}

void GameManager::MakeDisplayModel() {
    LSystemModel = std::make_unique<LSystemPlantDisplayModel>(plantCardRepository.get(), this, UIModel.get(),
                                                              PlantServices);
    // CurrentPlant shares the model's plant. Whoever replaces or resets the model has to fetch it
    // again, as ResetLSystemPlant does.
    CurrentPlant = LSystemModel->SharedCurrentPlant();
}

void GameManager::SetStatusBasedOnSaveFileUpgrade() {
    // Applies to an upgraded save whose first plant tutorial is not yet marked as shown. The write
    // below sets that mark, so later starts return here and do not unlock the stage again.
    if (!GameStateData->SaveFileUpgraded ||
        GameStateData->OtherTutorialElementState.FirstPlantTutorialDisplayed)
        return;
    GameStateData->SetGameStateValue("FirstPlantTutorialDisplayed", true, true);
    if (plantCardRepository)
        plantCardRepository->MarkStageUnlocked(PlantType::Monstera, 0);
}

// Works on the state passed in and not on GameStateData, so it can be called while that member is
// still empty. It has to run before the growth observers step for its controller to be attached
// there.
void GameManager::InitialiseUnlockedPlantCards(GameStateNew& state) {
    if (!plantCardRepository) {
        Log::Error("PlantCardRepository object is null");
        return;
    }
    // The repository takes over the saved cards before the controller is created on it, so the
    // controller starts from the player's progress and not from an empty set.
    plantCardRepository->SetUnlockedCards(state.PlantUnlockdAndClaimIDs);
    auto container = container_.lock();
    if (auto factory = container ? container->TryResolve<PlantUnlockControllerFactory>() : nullptr)
        PlantUnlockController = factory->Create(plantCardRepository);
}

// Either returns settings in which all three texts passed their checks or throws
// std::runtime_error. JSON errors are turned into that type too, so a caller has one kind of
// failure to handle.
GameManager::AnalyticsSettings GameManager::AnalyticsSettings::Parse(std::string_view text) {
    nlohmann::json root;
    try {
        root = Platform::JsonInput::Parse(text, 4);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("Analytics settings cannot be read: ") + e.what());
    }
    if (!root.is_object())
        throw std::runtime_error("Analytics settings: not an object");
    auto textOf = [&](const char* key) {
        auto it = root.find(key);
        // Testing the type first gives a message with the key's name; get would otherwise throw
        // the JSON library's own error on a number or null.
        if (it == root.end() || !it->is_string())
            throw std::runtime_error(std::string("Analytics settings: \"") + key +
                                     "\" is missing or not a text");
        return it->get<std::string>();
    };
    auto apiKey = [&](const char* key) {
        std::string value = textOf(key);
        // Exactly 32 characters from 0-9 and a-f pass. One uppercase A, a space at the end or a
        // length of 31 is refused.
        const bool hex = value.size() == 32 && std::all_of(value.begin(), value.end(), [](char c) {
                             return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                         });
        if (!hex)
            throw std::runtime_error(std::string("Analytics settings: \"") + key +
                                     "\" is not 32 lowercase hexadecimal characters");
        return value;
    };
    AnalyticsSettings s;
    s.DebugApiKey = apiKey("debugApiKey");
    s.ProductionApiKey = apiKey("productionApiKey");
    s.ServerUrl = textOf("serverUrl");
    // The scheme alone is 8 characters long, so a size of 8 means that no host follows it. One
    // character more is enough to pass; the rest of the address is not examined.
    if (!s.ServerUrl.starts_with("https://") || s.ServerUrl.size() == 8)
        throw std::runtime_error("Analytics settings: \"serverUrl\" is not an https address");
    return s;
}

std::filesystem::path GameManager::AnalyticsSettings::DefaultFile() {
    return std::filesystem::path(TESSARY_ASSETS_DIR) / "config" / "Analytics.json";
}

const GameManager::AnalyticsSettings& GameManager::AnalyticsSettings::Shipped() {
    // Read once, on the first call, and kept for the process. A failure is kept as well: it is
    // logged a single time and later calls get the same default settings without another read.
    static const AnalyticsSettings shipped = [] {
        try {
            auto text = Platform::Files::ReadAllText(DefaultFile());
            if (!text)
                throw std::runtime_error("Analytics settings: " + DefaultFile().string() + " cannot be read");
            return Parse(*text);
        } catch (const std::exception& e) {
            Log::Error(e.what());
            return AnalyticsSettings{};
        }
    }();
    return shipped;
}

void GameManager::InitialiseAnalyticsTools() {
    Platform::Core::Console::Log("Initialising analytic tools.");
    Platform::Analytics::EngineAnalytics::Default().Resume();
    auto& amplitude = Platform::Analytics::AmplitudeClient::DefaultInstance();
    amplitude.SetServerUrl(Analytics.ServerUrl);
    amplitude.SetLogging(true);
    amplitude.TrackSessionEvents(true);
    // No user id until a login gives the backend's player id: the custom id is the login secret.
    amplitude.Initialize(debugMode ? Analytics.DebugApiKey : Analytics.ProductionApiKey, std::nullopt,
                         debugMode ? "debug" : "production");
    // A login may have come before the tools were started. OnLoggedIn then only stored the id, and
    // it is applied here; a login after this point goes to the client directly.
    if (playerId_)
        amplitude.SetUserId(*playerId_);
    Platform::Analytics::Firebase::CreateDefaultApp();
    analyticsStarted_ = true;
    if (analytics_)
        analytics_->InitializeBackends();
}

void GameManager::OnLoggedIn(const std::string& playerId) {
    playerId_ = playerId;
    // Telemetry gets the id at once, whether or not the analytics tools have been started.
    if (auto c = container_.lock())
        if (auto telemetry = c->TryResolve<Telemetry::IBackend>())
            telemetry->SetPlayerId(playerId);
    if (analyticsStarted_)
        Platform::Analytics::AmplitudeClient::DefaultInstance().SetUserId(playerId);
}

void GameManager::ResetLSystemPlant(PlantType type) {
    // With no model there is nothing to reset, so one is built the way start-up does it.
    if (!LSystemModel) {
        MakeDisplayModel();
        return;
    }
    std::shared_ptr<IPlantCard> card =
        plantCardRepository ? plantCardRepository->GetCardByPlantType(type) : nullptr;
    // Without a repository or a card for this type the reset still goes ahead, with null for the
    // configuration and the rules.
    LSystemModel->ResetCurrentPlant(type, card ? card->GetPlantConfiguration() : nullptr,
                                    card ? card->GetPlantRulesForLSystem() : nullptr);
    CurrentPlant = LSystemModel->SharedCurrentPlant();
}

AudioHelper* GameManager::GetAudioHelper() const {
    return GetGameObject().GetComponent<AudioHelper>();
}

void GameManager::NotifyObservers(GameEventType type) {
    // Iterates over a copy, so an observer may add or remove entries while it is being notified
    // without invalidating the loop. The test inside skips observers that have been destroyed.
    const auto observers = Observers;
    for (const auto& observer : observers)
        if (observer)
            observer->OnNotifyGameEvent(type);
}

// Throws instead of returning null, so SaveGameState, SetGameStateValue and StageClaimed need no
// test of their own but must not be called before the state is loaded.
GameStateNew& GameManager::GameState() {
    if (!GameStateData)
        throw std::logic_error("The classic game state is not loaded yet");
    return *GameStateData;
}

// Null until the aggregate exists, and also after its creation failed, so callers have to test the
// result. PlayerPots behaves the same way.
std::shared_ptr<::Inventory> GameManager::PlayerInventory() {
    return UIModel ? UIModel->PlayerInventory() : nullptr;
}

std::shared_ptr<::PotCollection> GameManager::PlayerPots() {
    return UIModel ? UIModel->Pots() : nullptr;
}

void GameManager::SaveGameState() {
    GameState().Save();
}

void GameManager::SetGameStateValue(const std::string& name, bool value) {
    GameState().SetGameStateValue(name, value);
}

const GameAccount& GameManager::Account() const {
    if (!AccountInfo)
        throw std::logic_error("The classic account record is not loaded yet");
    return *AccountInfo;
}

void GameManager::SaveCurrentPlant() {
    // Does nothing when the display model could not be made, so a save request is harmless at any
    // time in start-up.
    if (LSystemModel)
        LSystemModel->SavePlant();
}
