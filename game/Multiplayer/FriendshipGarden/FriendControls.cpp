/*
 * Runs the buttons and confirmation screens for finding, inviting, cancelling, removing and
 * blocking friends. FriendControl::Start calls the subclass's ReadData and keeps the result in
 * usable_, which button taps and most confirmation actions test first. Control then goes one of
 * two ways: Show puts the next screen on a chain and passes the strings on, or a loading screen
 * covers an asynchronous call to the social manager. Values travel from screen to screen by key,
 * so a key written by one control must match what the next one's ReadData asks for.
 */
#include "game/Multiplayer/FriendshipGarden/FriendControls.h"

#include "game/Multiplayer/FriendshipGarden/Controller.h"
#include "game/PlayerState/SimpleData.h"
#include "game/Social/IManager.h"
#include "game/Social/Signals.h"
#include "game/Support/SupportManager.h"
#include "platform/Core/Console.h"
#include "platform/DI/SignalBus.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/Selectable.h"

namespace Orvane::Tessary::FriendshipGarden {

namespace Engine = Platform::Engine;
using Chain = std::shared_ptr<UI::Modal::IModalChain>;

// ------------------------------------------------------------------ the shared part

void FriendControl::InjectDependencies(
    std::shared_ptr<Social::IManager> social, std::shared_ptr<Controller> garden,
    std::shared_ptr<UI::Modal::IScreenTemplates> templates,
    Platform::DI::Optional<PlayerState::SimpleData> data,
    Platform::DI::Optional<Platform::DI::SignalBus> signalBus,
    Platform::DI::Optional<UI::DisplayableScreen::IDisplayableScreen> screen) {
    social_ = std::move(social);
    garden_ = Engine::Ref<Controller>(garden.get());
    templates_ = std::move(templates);
    // The data, signal bus and screen are optional injections, so each use has to allow for null.
    // The data and the screen are kept as Refs without shared ownership; the bus is shared.
    data_ = Engine::Ref<PlayerState::SimpleData>(data.Ptr().get());
    signalBus_ = signalBus.Ptr();
    screen_ = GardenScreenRef(screen.Ptr().get());
}

std::string FriendControl::RequiredDataError(const char* className) {
    return std::string(className) + " used but doesn't have its required data prepared! Disabling...";
}

void FriendControl::Start() {
    // Runs once, and usable_ is false until then, so a tap that comes before Start does nothing.
    usable_ = ReadData();
    if (usable_)
        return;
    Platform::Core::Console::Error(MissingDataError());
    SetEnabled(false);
}

std::string FriendControl::String(const std::string& key) const {
    // A missing data component gives an empty string, so this cannot tell absent from empty.
    // ReadData uses Has for that.
    auto* data = data_.Get();
    return data ? data->TryGetString(key).value : std::string();
}

bool FriendControl::Has(const std::string& key) const {
    auto* data = data_.Get();
    if (!data)
        return false;
    // The chain is stored among the typed values, not the strings, so it needs its own lookup. The
    // remaining keys are looked up as strings; a bool such as "IsNPC" has to go through Flag
    // instead.
    if (key == PlayerState::SimpleData::ModalChainKey)
        return data->TryGetOther<Chain>(key).found;
    return data->TryGetString(key).found;
}

bool FriendControl::Flag(const std::string& key) const {
    auto* data = data_.Get();
    if (!data)
        return false;
    // An absent flag and a stored false both read as false.
    const auto found = data->TryGetOther<bool>(key);
    return found.found && found.value;
}

Chain FriendControl::DataChain() const {
    auto* data = data_.Get();
    return data ? data->TryGetOther<Chain>(PlayerState::SimpleData::ModalChainKey).value : nullptr;
}

PlayerState::SimpleData*
FriendControl::Show(const Chain& chain, const GardenScreen& screen,
                    std::initializer_list<std::pair<const char*, std::string>> strings) {
    // Null comes back both without a chain and when the new screen has no data, so a caller that
    // adds further values must test the result.
    if (!chain)
        return nullptr;
    auto shown = chain->SetModalWithSimpleData(screen);
    auto* data = shown.Data.Get();
    if (data)
        for (const auto& [key, value] : strings)
            data->Strings.Set(key, value);
    return data;
}

GardenScreenRef FriendControl::ShowLoading(const Chain& chain) {
    return chain ? chain->SetModal(templates_->LoadingTemplate()) : GardenScreenRef();
}

namespace {
// The chain and the screen reference are taken by value so that they live in the coroutine's frame
// after WithLoading has returned.
Platform::Async::Task<void> AwaitThenClose(Platform::Async::Task<void> operation, Chain chain,
                                           GardenScreenRef loading) {
    co_await std::move(operation);
    CloseLoadingScreen(chain, loading);
}
} // namespace

void FriendControl::WithLoading(const Chain& chain,
                                const std::function<Platform::Async::Task<void>()>& operation) {
    auto loading = ShowLoading(chain);
    // Forget lets the caller return while the operation may still be running; the closing happens
    // later, inside the coroutine.
    AwaitThenClose(operation(), chain, loading).Forget();
}

void FriendButtonControl::Awake() {
    button_ = Engine::Ref<Engine::UI::Button>(GetComponent<Engine::UI::Button>());
    if (auto* b = button_.Get())
        click_ = b->OnClick.Add([this] {
            // The handler is attached in Awake, before Start has decided usable_, so both
            // conditions are tested at the moment of the tap.
            if (usable_ && IsActiveAndEnabled())
                OnTap();
        });
}

// ------------------------------------------------------------------ finding a friend

void FindFriendButton::Awake() {
    // The base must run first, because it finds the button that OwnButton returns.
    FriendButtonControl::Awake();
    if (auto* b = OwnButton())
        b->SetInteractable(false);
    if (auto* field = friendCodeField.Get())
        field->SetCharacterLimit(FriendCodeFieldLimit);
}

void FindFriendButton::OnEnable() {
    if (auto* field = friendCodeField.Get()) {
        changed_ = field->OnValueChanged.Add([this](const std::string& text) { Follow(text); });
        // The event reports later changes only, so text already in the field is applied by hand.
        // If the field holds "AB12" when the control is enabled again, the button comes on at
        // once.
        Follow(field->GetText());
    }
}

void FindFriendButton::OnDisable() {
    // Drops the subscription; OnEnable makes a new one and reads the field afresh.
    changed_ = {};
}

void FindFriendButton::Follow(const std::string& text) {
    if (auto* b = OwnButton())
        b->SetInteractable(!text.empty());
}

bool FindFriendButton::ReadData() {
    auto* data = data_.Get();
    const auto spot = data ? data->TryGetOther<int>("GardenSpot") : PlayerState::Found<int>{};
    // Stored even when the key was not found, but the false result then keeps OnTap from using it.
    gardenSpot_ = spot.value;
    return spot.found && Has(PlayerState::SimpleData::ModalChainKey);
}

void FindFriendButton::OnTap() {
    auto* field = friendCodeField.Get();
    if (!field)
        return;
    // The code is copied at the moment of the tap, so later typing does not change the request
    // being sent.
    WithLoading(DataChain(), [social = social_, code = field->GetText(), spot = gardenSpot_] {
        return social->SendFriendRequest(code, spot);
    });
}

// ------------------------------------------------------------------ inviting

void ShowInviteFriendModal::OnTap() {
    auto* garden = garden_.Get();
    if (!garden)
        return;
    std::string skin;
    const auto status = social_->ClientPlayerStatus();
    if (status && status->Settings && status->Settings->ClippingType)
        for (const auto& flower : garden->FlowerTypes())
            if (flower && flower->Id == *status->Settings->ClippingType) {
                skin = flower->AnimationSkin();
                break;
            }
    // Covers three cases at once: no clipping type, no flower with that id, and a matching flower
    // whose skin is empty. Each of them sends fallbackSkin, which is "Poppy" unless it was set
    // otherwise.
    if (skin.empty())
        skin = fallbackSkin;
    // Uses the garden's own chain, since this control's ReadData does not ask for one in the data.
    Show(garden->ModalChain(), inviteTemplate,
         {{"FriendCode", social_->FriendCode()}, {"ClippingType", skin}});
}

// ------------------------------------------------------------------ cancelling and removing

bool CancelFriendRequestButton::ReadData() {
    return Has("FriendCode") && Has(PlayerState::SimpleData::ModalChainKey);
}

void CancelFriendRequestButton::OnTap() {
    WithLoading(DataChain(), [social = social_, code = String("FriendCode")] {
        return social->CancelFriendRequest(code);
    });
}

bool RemoveFriendButton::ReadData() {
    return Has(PlayerState::SimpleData::ModalChainKey);
}

void RemoveFriendButton::OnTap() {
    // No strings are passed here because Show takes plain strings, while the loop below also has
    // to pass on that a value is missing.
    auto* data = Show(DataChain(), removeConfirmation, {});
    if (!data)
        return;
    auto* own = data_.Get();
    for (const char* key : {"Nickname", "FriendCode"}) {
        const auto found = own ? own->TryGetString(key) : PlayerState::Found<std::string>{};
        // A key that was not found is handed on as nullopt, which keeps it distinct from a name or
        // code that is empty.
        data->Strings.Set(key, found.found ? std::optional<std::string>(found.value) : std::nullopt);
    }
    data->Other.Set("IsNPC", Flag("IsNPC"));
}

bool FriendRemoveConfirmation::ReadData() {
    return Has(PlayerState::SimpleData::ModalChainKey) && Has("FriendCode") && Has("Nickname");
}

void FriendRemoveConfirmation::OnRemove() {
    if (!usable_)
        return;
    // A computer-run friend is not removed through the social manager: the signal is fired and the
    // chain is left as it is. Without a bus nothing is fired.
    if (Flag("IsNPC")) {
        if (signalBus_)
            signalBus_->Fire(Social::Signals::OnNPCFriendRemoved{});
        return;
    }
    Show(DataChain(), blockOrRemove,
         {{"FriendCode", String("FriendCode")}, {"Nickname", String("Nickname")}});
}

bool FriendBlockConfirmation::ReadData() {
    return Has(PlayerState::SimpleData::ModalChainKey) && Has("FriendCode") && Has("Nickname");
}

void FriendBlockConfirmation::OnDoRemoveDontBlock() {
    if (usable_)
        WithLoading(DataChain(),
                    [social = social_, code = String("FriendCode")] { return social->RemoveFriend(code); });
}

void FriendBlockConfirmation::OnBlockAndReport() {
    if (!usable_)
        return;
    // Taken once, so the loading screen, its closing and the follow-up screen all use the same
    // chain, whatever happens to this screen's data meanwhile.
    auto chain = DataChain();
    auto loading = ShowLoading(chain);
    Block(social_, String("FriendCode"), String("Nickname"), blockedAndReported, chain, loading).Forget();
}

// Static, with its parameters by value, so the coroutine works from its own copies and does not
// need the control, whose screen may be gone before the call ends.
Platform::Async::Task<void> FriendBlockConfirmation::Block(std::shared_ptr<Social::IManager> social,
                                                           std::string code, std::string nickname,
                                                           GardenScreen next, Chain chain,
                                                           GardenScreenRef loading) {
    const bool blocked = co_await social->BlockUser(code);
    // A refused block closes the loading screen and stops, so the blocked-and-reported screen
    // appears only after a block that succeeded.
    if (!blocked || !chain) {
        CloseLoadingScreen(chain, loading);
        co_return;
    }
    auto shown = chain->SetModalWithSimpleData(next);
    if (auto* data = shown.Data.Get()) {
        data->Strings.Set("FriendCode", code);
        data->Strings.Set("Nickname", nickname);
    }
}

bool FriendBlockedAndReportedConfirmation::ReadData() {
    return Has(PlayerState::SimpleData::ModalChainKey) && Has("FriendCode");
}

void FriendBlockedAndReportedConfirmation::CloseModal() {
    if (auto* screen = screen_.Get())
        screen->HideAndDestroy();
}

void FriendBlockedAndReportedConfirmation::ContactSupport() {
    // Reads nothing from the screen's data, so it does not test usable_.
    if (auto* support = Support::SupportManager::Instance.Get())
        support->OpenChat();
}

bool FriendRequestDenyConfirmation::ReadData() {
    // No chain is required, because Confirm shows its screen on the garden's. The name is kept
    // under "FriendName" here, not "Nickname" as on the remove and block screens.
    return Has("FriendCode") && Has("FriendName");
}

void FriendRequestDenyConfirmation::Confirm() {
    if (!usable_)
        return;
    auto* garden = garden_.Get();
    if (!garden)
        return;
    Show(garden->ModalChain(), blockConfirmation,
         {{"FriendCode", String("FriendCode")}, {"FriendName", String("FriendName")}});
}

} // namespace Orvane::Tessary::FriendshipGarden
