/*
 * Takes a pathword from entry to the card shown for it. RedeemPathwordPopup submits the text,
 * which is typed or pre-filled through the "Pathword" simple data that OpenRedeemPathwordLink
 * sets, then grants a guest's rewards and pushes the moment modal. MomentsController receives the
 * result through SetData; its Close first displays the rewards granted earlier, then possibly
 * opens the event modal, and finally hides its own screen. The sharing components read the current
 * moment through IMoments, which MomentsController binds to itself. Coroutines hold components as
 * Ref and resolve them again after a wait, since a screen may be destroyed meanwhile.
 */
#include "game/Woodlands/Moments/MomentScreens.h"

#include "game/Actions/OpenLinkAction.h"
#include "game/Analytics/Events/GameInteractions.h"
#include "game/Analytics/Events/Woodlands.h"
#include "game/Analytics/IService.h"
#include "game/Config/IContainer.h"
#include "game/Network/Moments/IManager.h"
#include "game/NonceService/Nonce.h"
#include "game/PlayerState/SimpleData.h"
#include "game/RewardService/IManager.h"
#include "game/Screenshot/ScreenshotShareHelper.h"
#include "game/Telemetry/IBackend.h"
#include "game/UI/CanvasGroupDisplay.h"
#include "game/UI/DisplayableScreen/IDisplayableScreen.h"
#include "game/UI/Modal/ErrorDisplay/IDisplayScreen.h"
#include "game/UI/Modal/IManager.h"
#include "game/Util/Log.h"
#include "game/Woodlands/EventProgress.h"
#include "game/Woodlands/IResources.h"
#include "game/Woodlands/ISaveData.h"
#include "game/Woodlands/Moments/SpecialGuestMoment.h"
#include "game/Woodlands/SceneComponents.h"
#include "game/Woodlands/SceneValues.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Console.h"
#include "platform/Core/JsonInput.h"
#include "platform/DI/Container.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Files/Files.h"
#include "platform/Media/Skeleton.h"

#include <nlohmann/json.hpp>

#include <set>

namespace Orvane::Tessary::Woodlands::Moments {

using Platform::Engine::Ref;
using Screen = UI::DisplayableScreen::IDisplayableScreen;
using AnyTemplate = UI::Modal::ScreenTemplate<Screen>;

namespace {

// The clock is an optional dependency. Filling the gap with the system clock here lets the event
// checks call clock_->Now() without a null test once injection has run.
std::shared_ptr<Platform::Core::IClock> ClockOr(std::shared_ptr<Platform::Core::IClock> clock) {
    return clock ? std::move(clock) : std::make_shared<Platform::Core::SystemClock>();
}

// Gives null both for a missing moment and for one of another kind, so callers need a single test.
// The result is a borrowed pointer, valid only while some shared_ptr still holds the moment.
const SpecialGuestMoment* AsGuest(const std::shared_ptr<IMoment>& moment) {
    return dynamic_cast<const SpecialGuestMoment*>(moment.get());
}

Analytics::Events::Woodlands::MomentType TypeOf(bool guest) {
    return guest ? Analytics::Events::Woodlands::MomentType::SpecialGuestMoment
                 : Analytics::Events::Woodlands::MomentType::PlayerMoment;
}

} // namespace

// ------------------------------------------------------------------ pictures

const std::string& MomentImages::GetImage(int32_t id) const {
    // The first entry with the id wins, so with duplicates the later ones are unreachable. An id
    // that is not in the table yields the fallback. The returned reference points into this table
    // and lives no longer than it does.
    for (const auto& entry : momentImages)
        if (entry.Id == id)
            return entry.Sprite;
    return fallbackImage;
}

std::vector<std::string> MomentImages::Validate() const {
    std::vector<std::string> faults;
    std::set<int32_t> ids;
    std::set<std::string> sprites;
    bool sameId = false, sameSprite = false;
    for (const auto& entry : momentImages) {
        // insert().second is false when the value was already in the set. The flags only record
        // that a repeat occurred, so ids 1, 1, 1 give one message, not two.
        sameId |= !ids.insert(entry.Id).second;
        sameSprite |= !sprites.insert(entry.Sprite).second;
    }
    if (sameSprite)
        faults.push_back("Images aren't unique! This won't break anything but it might not be intended.");
    if (sameId)
        faults.push_back("Image ids aren't unique!");
    return faults;
}

// Reads the whole table or throws: one malformed entry rejects everything, so a caller never
// receives a partly filled table. All failures reach the caller as std::runtime_error with a
// readable reason, or as another std::exception.
MomentImages MomentImages::Parse(std::string_view text) {
    nlohmann::json json;
    try {
        json = Platform::JsonInput::Parse(text, 8);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("the moment images are not JSON: ") + e.what());
    }
    // The object test comes first because value() throws on anything but an object. A missing
    // "fallback" becomes a JSON null, which is not a string, so absent and wrongly typed are
    // refused by the same check.
    if (!json.is_object() || !json.contains("images") || !json["images"].is_array() ||
        !json.value("fallback", nlohmann::json()).is_string())
        throw std::runtime_error(
            "the moment images are no object with an \"images\" array and a \"fallback\"");
    MomentImages images;
    images.fallbackImage = json["fallback"].get<std::string>();
    for (const auto& entry : json["images"]) {
        // An entry that is not an object is turned into an empty id, so the check below rejects it
        // before it looks for "sprite".
        auto id =
            entry.is_object() ? Platform::JsonInput::WholeNumberField<int32_t>(entry, "id") : std::nullopt;
        if (!id || !entry.contains("sprite") || !entry["sprite"].is_string())
            throw std::runtime_error("a moment image has no whole \"id\" or no \"sprite\" text");
        images.momentImages.push_back({entry["sprite"].get<std::string>(), *id});
    }
    return images;
}

const MomentImages& MomentImages::Shipped() {
    // Built once, on the first call, and shared from then on. The lambda catches its errors so
    // that initialisation completes: a bad file is logged once and a default-built table stays in
    // use, where an escaping exception would make the next call try again.
    static const MomentImages shipped = [] {
        const auto file = std::filesystem::path(TESSARY_ASSETS_DIR) / "woodlands" / "MomentImages.json";
        try {
            auto text = Platform::Files::ReadAllText(file);
            // Thrown into the handler just below, so an unreadable file and malformed content are
            // reported in the same way.
            if (!text)
                throw std::runtime_error("it cannot be read");
            return Parse(*text);
        } catch (const std::exception& e) {
            Log::Error("The moment images " + file.string() + " do not read: " + e.what());
            return MomentImages();
        }
    }();
    return shipped;
}

// ------------------------------------------------------------------ the moment screen

void MomentsController::InstallBindings(Platform::DI::Container& container) {
    // The container gets a pointer that does not keep the controller alive, so whoever resolves
    // IMoments must not use it after this component is destroyed.
    container.Bind<MomentsController, IMoments>().FromInstance(Platform::Engine::NonOwning(*this));
}

void MomentsController::InjectDependencies(std::shared_ptr<UI::Modal::IManager> modals,
                                           std::shared_ptr<IEventProgressSource> progressSource,
                                           std::shared_ptr<RewardService::IManager> rewards,
                                           std::shared_ptr<IResources> resources,
                                           std::shared_ptr<Config::IContainer> config,
                                           Platform::DI::Optional<Platform::Core::IClock> clock) {
    modals_ = std::move(modals);
    progressSource_ = std::move(progressSource);
    rewards_ = std::move(rewards);
    resources_ = std::move(resources);
    config_ = std::move(config);
    clock_ = ClockOr(std::move(clock));
}

bool MomentsController::IsSpecialGuest() const {
    return AsGuest(moment_) != nullptr;
}

const std::string& MomentsController::Pathword() const {
    // A reference has to be returned even when no moment is set, so a static empty string stands
    // in for it.
    static const std::string none;
    return moment_ ? moment_->Pathword() : none;
}

// Hands over the result of a submission. The moment and hasReward_ must both be set before
// Populate runs, because it reads them to fill the texts and to switch the reward icons.
void MomentsController::SetData(
    std::shared_ptr<IMoment> moment,
    Network::Moments::PathwordSubmissionResult::ZuzidOzavirodorContainer eventData, bool firstTime) {
    moment_ = std::move(moment);
    eventData_ = eventData;
    if (progressSource_)
        progressSource_->UseNewProgress(eventData.NewProgress);
    const auto* guest = AsGuest(moment_);
    // True only for a guest's moment submitted for the first time with at least one reward.
    // Entering the same pathword again gives firstTime false, so no icons appear and Close skips
    // the reward display. Close also relies on this flag when it dereferences the guest and its
    // Rewards without testing them.
    hasReward_ = guest && firstTime && guest->Rewards && !guest->Rewards->empty();
    Populate();
}

void MomentsController::Populate() {
    if (!moment_)
        return;
    // Only a guest's moment replaces the share text; for a player's moment the reference already
    // on the component stays.
    if (AsGuest(moment_))
        if (auto* info = shareInfoEvent.Get())
            info->SetReference("Woodlands", specialGuestShareInfoText);
    if (auto* text = contentText.Get()) {
        // The body is content from the moment record, so rich text is switched off before it is
        // set and markup in it appears as plain characters.
        text->SetRichText(false);
        text->SetText(moment_->BodyText());
    }
    const std::string& sprite = MomentImages::Shipped().GetImage(moment_->ImageId());
    for (auto& ref : contentImages)
        if (auto* image = ref.Get())
            image->SetSprite(sprite, image->spriteSize);
    // Sets one named variable on each text of a list. The value is written through a reference, so
    // RefreshString has to follow for the displayed string to be rebuilt with it.
    const auto fill = [](auto& list, const char* name, const std::string& value) {
        for (auto& ref : list)
            if (auto* text = ref.Get()) {
                text->template GetOrCreateVariable<std::string>(name) = value;
                text->RefreshString();
            }
    };
    fill(pathwordEvents, "Pathword", moment_->Pathword());
    fill(authorEvents, "Author", moment_->Author());
    for (auto& ref : rewardIcons)
        if (auto* icon = ref.Get())
            icon->SetActive(hasReward_);
}

namespace {

// A free coroutine that takes a Ref instead of a member function, because the controller can be
// destroyed while the animation plays and this must not then be touched.
Platform::Async::Task<void> PlayIntro(Ref<MomentsController> self) {
    auto* controller = self.Get();
    if (!controller)
        co_return;
    if (auto* skeleton = controller->introAnimation.Get()) {
        // The handler completes the source when the track finishes, and that resumes the
        // coroutine. TrySetResult tolerates being called again if Complete fires more than once.
        // The subscription is held in a local across the wait and ends with this block.
        Platform::Async::CompletionSource<void> done;
        Platform::Subscription completed;
        try {
            skeleton->Skeleton().AnimationState().SetAnimation(0, controller->introAnimationName, false);
            completed = skeleton->Skeleton().AnimationState().Complete.Add(
                [done](const Platform::Media::TrackEntry&) mutable { done.TrySetResult(); });
            co_await done.Task();
        } catch (const std::invalid_argument&) {
            // No intro animation: the card at once.
        }
    }
    // The pointer from before the wait may be stale, so it is resolved again. Without a skeleton
    // there was no wait and this simply yields the same controller.
    controller = self.Get();
    if (!controller)
        co_return;
    if (auto* intro = controller->introAnimationGroup.Get())
        intro->Hide().Forget();
    if (auto* polaroid = controller->polaroidGroup.Get())
        polaroid->Show().Forget();
}

} // namespace

void MomentsController::Start() {
    PlayIntro(Ref<MomentsController>(this)).Forget();
}

void MomentsController::ShowClipboardView() {
    if (auto* polaroid = polaroidGroup.Get())
        polaroid->Hide().Forget();
    if (auto* clipboard = clipboardGroup.Get())
        clipboard->Show().Forget();
}

void MomentsController::ShowShareView() {
    if (auto* header = headerStringEvent.Get())
        header->SetReference("Woodlands", shareHeaderText);
    if (auto* moments = momentsGroup.Get())
        moments->Hide().Forget();
    if (auto* share = shareGroup.Get())
        share->Show().Forget();
}

// Closes the card in stages: rewards if there are any, then the event modal if it applies, then
// this screen. Everything needed across the wait is copied to locals first, since the controller
// may be gone when the reward display finishes.
Platform::Async::Task<void> MomentsController::Close() {
    // A second press while the rewards are still being displayed returns here, so they are not
    // shown twice.
    if (closing_)
        co_return;
    closing_ = true;
    Ref<MomentsController> self(this);
    auto modals = modals_;
    auto rewards = rewards_;
    auto resources = resources_;
    auto moment = moment_;
    if (hasReward_ && rewards && resources) {
        // The cast shares ownership of the moment, so the reward list passed by reference below
        // stays valid during the wait even if the controller is destroyed.
        auto guest = std::dynamic_pointer_cast<const SpecialGuestMoment>(moment);
        // Display only: RedeemPathwordSteps::Run already granted these rewards before it opened
        // this screen. Granting here as well would hand them out a second time.
        co_await rewards->DisplayWithoutGrantingOn(*guest->Rewards,
                                                   AnyTemplate(resources->SpecialGuestRewardModal()),
                                                   SpecialGuestRewardModalController::GetPopulateFn(guest));
    }
    auto* controller = self.Get();
    if (!controller)
        co_return;
    // The event is checked after the rewards are dismissed, so one that ended while they were on
    // screen counts as over and its modal is not opened.
    const bool running =
        controller->config_ &&
        controller->config_->Config().Woodlands.IsZuzidOzavirodorRunning(controller->clock_->Now());
    // The event modal needs all of these: a running event, a submission that added to the global
    // count, a modal manager and a template assigned in the scene. If one is missing, the card
    // just closes.
    if (running && controller->eventData_ && controller->eventData_->DidContributeToGlobalCount && modals &&
        controller->eventModalTemplate.IsValid()) {
        if (auto* screen = modals->PushModal(AnyTemplate(controller->eventModalTemplate)).Get())
            if (auto* mode = screen->RootObject().GetComponent<EventModalController>())
                mode->OpenFromMoment();
    }
    if (auto* screen = controller->GetGameObject().GetComponentInParent<Screen>(true))
        screen->HideAndDestroy();
}

// ------------------------------------------------------------------ the redeem popup

void RedeemPathwordPopup::InjectDependencies(
    std::shared_ptr<UI::Modal::IManager> modals, std::shared_ptr<UI::Modal::IScreenTemplates> templates,
    std::shared_ptr<Network::Moments::IManager> moments, std::shared_ptr<RewardService::IManager> rewards,
    std::shared_ptr<Telemetry::IBackend> telemetry, Platform::DI::Optional<Analytics::IService> analytics,
    std::shared_ptr<ISaveData> saveData, std::shared_ptr<Config::IContainer> config,
    Platform::DI::Optional<Platform::Core::IClock> clock) {
    modals_ = std::move(modals);
    templates_ = std::move(templates);
    moments_ = std::move(moments);
    rewards_ = std::move(rewards);
    telemetry_ = std::move(telemetry);
    analytics_ = std::move(analytics);
    saveData_ = std::move(saveData);
    config_ = std::move(config);
    clock_ = ClockOr(std::move(clock));
}

bool RedeemPathwordPopup::IsParticipant() const {
    return saveData_ && saveData_->IsZuzidOzavirodorParticipant();
}

bool RedeemPathwordPopup::IsInEvent() const {
    return config_ && config_->Config().Woodlands.IsZuzidOzavirodorRunning(clock_->Now());
}

// Fills the input from the simple data of an enclosing screen, if there is any. It does not
// submit; the player still has to do that.
void RedeemPathwordPopup::Start() {
    auto* data = GetGameObject().GetComponentInParent<PlayerState::SimpleData>(true);
    auto* input = pathwordInput.Get();
    if (!data || !input)
        return;
    // The key must stay the same as the one OpenRedeemPathwordLink::Start writes, otherwise a
    // linked pathword is silently not filled in.
    if (auto pathword = data->TryGetString("Pathword"); pathword.found)
        input->SetText(pathword.value);
}

void RedeemPathwordPopup::Close() {
    if (auto* screen = GetGameObject().GetComponentInParent<Screen>(true))
        screen->HideAndDestroy();
}

struct RedeemPathwordSteps {
    static Platform::Async::Task<void> Run(Ref<RedeemPathwordPopup> self, std::string pathword);
};

// Carries out one redemption. It expects a live popup and non-null moments, saveData and rewards,
// which Submit checks before starting it. Services are copied to locals and the pathword is taken
// by value, so the work can finish after the popup is destroyed; whatever belongs to the popup
// itself is reached through self again.
Platform::Async::Task<void> RedeemPathwordSteps::Run(Ref<RedeemPathwordPopup> self, std::string pathword) {
    auto* popup = self.Get();
    auto modals = popup->modals_;
    auto templates = popup->templates_;
    auto moments = popup->moments_;
    auto rewards = popup->rewards_;
    auto telemetry = popup->telemetry_;
    auto analytics = popup->analytics_;
    auto saveData = popup->saveData_;
    // Read once before the wait, so the value sent with the submission and the one reported to
    // analytics agree even if the save data changes in between.
    const bool participant = popup->IsParticipant();
    const auto momentsTemplate = popup->momentsModalTemplate;
    Ref<Screen> loading, shown;
    std::exception_ptr failure;
    try {
        if (modals && templates)
            loading = modals->PushModal(templates->LoadingTemplate());
        auto result = co_await moments->SubmitPathword(pathword, participant);
        const auto* guest = AsGuest(result.Moment);
        // Granted before the moment screen is pushed, so a failure to show that screen does not
        // cost the player the rewards. A repeated pathword grants nothing.
        if (result.IsFirstTimeSubmission && guest && guest->Rewards && !guest->Rewards->empty())
            rewards->GrantWithoutDisplaying(NonceService::Nonce::ForMomentRewards(result.Moment->Pathword()),
                                            *guest->Rewards);
        if (auto* screen = loading.Get())
            screen->HideAndDestroy();
        // Cleared so that a failure further down does not hide the same loading screen again in
        // the cleanup.
        loading = {};
        // Without a modal manager the Ref is empty, no controller is found, and the redemption
        // takes the same failure path as a modal that lacks the component.
        shown = modals ? modals->PushModal(AnyTemplate(momentsTemplate)) : Ref<Screen>();
        auto* controller =
            shown.Get() ? shown.Get()->RootObject().GetComponentInChildren<MomentsController>(true) : nullptr;
        if (!controller) {
            Log::Error(RedeemPathwordPopup::MissingControllerMessage);
            throw std::runtime_error(RedeemPathwordPopup::MissingControllerMessage);
        }
        controller->SetData(result.Moment, result.ZuzidOzavirodor, result.IsFirstTimeSubmission);
        // Resolved again after the wait. If the popup has gone, inEvent and therefore contributed
        // are false.
        popup = self.Get();
        const bool inEvent = popup && popup->IsInEvent();
        const bool contributed = inEvent && result.ZuzidOzavirodor.DidContributeToGlobalCount;
        // The save data is updated before the analytics event is filled, so its totals include
        // this submission. For example, with 2 contributions stored, a first submission that
        // counts stores 3, and 3 is what gets reported. A repeat leaves both totals unchanged.
        if (result.IsFirstTimeSubmission) {
            saveData->AddSeenPathword(result.Moment->Pathword());
            if (contributed)
                saveData->SetZuzidOzavirodorContributions(saveData->ZuzidOzavirodorContributions() + 1);
        }
        if (analytics) {
            Analytics::Events::Woodlands::PlayerMomentExplored explored;
            explored.MomentContributedToGlobalBar = contributed;
            // Looks up whether the pathword came from a clue found in the game. If it is not in
            // the map, ClueId is sent empty.
            const auto& found = saveData->FoundPathwords();
            auto clue = found.find(result.Moment->Pathword());
            explored.InGameClue = clue != found.end();
            explored.ClueId = explored.InGameClue ? clue->second : std::string();
            explored.TotalNumberOfMomentsExplored = static_cast<int32_t>(saveData->SeenPathWords().size());
            explored.TotalNumberOfMomentsContributed = saveData->ZuzidOzavirodorContributions();
            explored.MomentType = TypeOf(guest != nullptr);
            explored.MomentId = result.Moment->Pathword();
            explored.Participant = participant;
            analytics->Record(explored);
        }
        if (auto* still = self.Get()) {
            // Reset before Close, which hides and destroys the popup's screen.
            still->submitting_ = false;
            still->Close();
        }
        co_return;
    } catch (...) {
        // The exception is only stored here and handled after the block. Any failure from the
        // loading screen to the analytics call ends up on this path, so the cleanup cannot assume
        // how far the redemption got.
        failure = std::current_exception();
    }
    // Both Refs may be empty, depending on where the failure happened; then there is nothing to
    // hide.
    if (auto* screen = loading.Get())
        screen->HideAndDestroy();
    if (auto* screen = shown.Get())
        screen->HideAndDestroy();
    if (telemetry)
        telemetry->LogException(failure);
    if (modals && templates) {
        // A failure to show the error screen is logged and swallowed so that the code below still
        // clears submitting_. Otherwise the popup would ignore further attempts.
        try {
            if (auto* error = modals->PushModal(templates->ErrorDisplay()).Get())
                error->SetError(failure);
        } catch (const std::exception& e) {
            Log::Error(std::string("The redemption's error screen cannot be shown: ") + e.what());
        }
    }
    // The popup stays open after a failure, and clearing the flag lets the player submit again.
    if (auto* still = self.Get())
        still->submitting_ = false;
}

// Starts a redemption unless one is already under way or a needed part is absent. The text is
// passed on exactly as entered, with no trimming or check for emptiness.
void RedeemPathwordPopup::Submit() {
    auto* input = pathwordInput.Get();
    if (submitting_ || !input || !moments_ || !saveData_ || !rewards_)
        return;
    // Set before the coroutine starts, so a second press during the wait returns above. Run clears
    // it on both its success and its failure path.
    submitting_ = true;
    RedeemPathwordSteps::Run(Ref<RedeemPathwordPopup>(this), input->GetText()).Forget();
}

// ------------------------------------------------------------------ the link, sharing

void OpenRedeemPathwordLink::InjectDependencies(Platform::DI::Optional<PathwordToRedeem> pathword,
                                                std::shared_ptr<UI::Modal::IManager> modals) {
    // No bound pathword becomes an empty string, which Start takes to mean that there is nothing
    // to open.
    pathword_ = pathword ? pathword->pathword : std::string();
    modals_ = std::move(modals);
}

void OpenRedeemPathwordLink::Start() {
    if (pathword_.empty() || !modals_ || !redeemModal.IsValid())
        return;
    // The pathword is written only after the push has returned, so the popup can pick it up only
    // if its own Start runs later than this.
    auto pushed = modals_->PushModalWithSimpleData(AnyTemplate(redeemModal));
    if (auto* data = pushed.Data.Get())
        data->Strings.Set("Pathword", pathword_);
}

bool SpecialGuestRewardModalController::IsOfferableLink(const std::string& url) {
    const std::string scheme = "https://";
    if (url.size() <= scheme.size())
        return false;
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i])
            return false;
    // A host follows: no white space or control characters anywhere.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f)
            return false;
    return url[scheme.size()] != '/';
}

// Shows the link text and its button together or hides both. An empty address is the ordinary case
// of a guest without a link and stays silent; a refused one is logged.
void SpecialGuestRewardModalController::Populate(const SpecialGuestMoment& moment) {
    const bool offer = IsOfferableLink(moment.SpecialGuestUrl);
    if (!offer && !moment.SpecialGuestUrl.empty())
        Platform::Core::Console::Warning("The special guest's link '" + moment.SpecialGuestUrl +
                                         "' is no https address: it is not offered");
    if (auto* text = linkText.Get()) {
        text->SetRichText(false);
        text->SetText(offer ? moment.SpecialGuestUrl : std::string());
        text->GetGameObject().SetActive(offer);
    }
    if (auto* action = linkAction.Get()) {
        // The address is cleared as well as the object being hidden, so the action never keeps a
        // refused link or one from an earlier Populate.
        action->url = offer ? moment.SpecialGuestUrl : std::string();
        action->GetGameObject().SetActive(offer);
    }
}

std::function<void(UI::DisplayableScreen::IDisplayableScreen&)>
SpecialGuestRewardModalController::GetPopulateFn(std::shared_ptr<const SpecialGuestMoment> moment) {
    // The lambda holds its own shared_ptr, so the moment lives as long as the function does. A
    // null moment or a screen without this controller is left as it is.
    return [moment](UI::DisplayableScreen::IDisplayableScreen& screen) {
        if (!moment)
            return;
        if (auto* controller =
                screen.RootObject().GetComponentInChildren<SpecialGuestRewardModalController>(true))
            controller->Populate(*moment);
    };
}

void SetShareMessageVariables::Start() {
    auto* helper = GetGameObject().GetComponent<Orvane::Tessary::ScreenshotService::ScreenshotShareHelper>();
    if (!helper || !moments_)
        return;
    // A message that already has a "Pathword" variable keeps its value. For the others the
    // pathword is copied once, so the moment must be set before this Start runs; a later SetData
    // does not update them.
    for (auto& message : helper->shareMessage)
        if (!message.FindVariable("Pathword"))
            message.GetOrCreateVariable<std::string>("Pathword") = moments_->Pathword();
}

void SendShareAnalyticsAction::InjectDependencies(std::shared_ptr<IMoments> moments,
                                                  std::shared_ptr<Analytics::IService> analytics) {
    moments_ = std::move(moments);
    analytics_ = std::move(analytics);
}

// Records two events for one share: the Woodlands one with the kind of moment and its pathword,
// and the general one that marks where the share began. Nothing is recorded unless both
// dependencies are present.
void SendShareAnalyticsAction::OnAction() {
    if (!moments_ || !analytics_)
        return;
    analytics_->Record(Analytics::Events::Woodlands::PlayerMomentShareInitiated(
        TypeOf(moments_->IsSpecialGuest()), moments_->Pathword()));
    analytics_->Record(Analytics::Events::GameInteractions::ShareInitiated(
        Analytics::Events::GameInteractions::ShareInitiated::InitiatorType::CommunityEventMoment,
        std::nullopt));
}

} // namespace Orvane::Tessary::Woodlands::Moments
