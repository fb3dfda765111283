/*
 * Header-only doubles for the services the garden talks to. A test sets public fields before the
 * code under test runs and reads the recorded calls back from vectors, maps and counters
 * afterwards. The social double waits for nothing unless the test sets pendingFetch or
 * firstTimeSetup; camera blends and the chain's own closing happen when the test calls FinishBlend
 * or CloseByItself. The modal doubles instantiate real objects in the Application given to them
 * and keep only a reference to it, so it must outlive them.
 */
#pragma once
// What the friendship garden's tests share: a social façade whose lists and fetch the test sets, a
// modal chain that keeps every screen it shows (with its keyed data), experiments by variable, and a
// camera service that records its calls and finishes a blend when told.

#include "game/CameraService/ICameraService.h"
#include "game/Dialogue/IDialogueManager.h"
#include "game/PlayerState/IExperiments.h"
#include "game/PlayerState/SimpleData.h"
#include "game/Social/IManager.h"
#include "game/UI/DisplayableScreen/IDisplayableScreen.h"
#include "game/UI/Modal/IManager.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Orvane::Tessary::FriendshipGarden::Testing {

using Model::Social::FriendInfo;

// Both optionals are stored as given, so nullopt leaves the spot or the clipping empty; anything
// else in FriendInfo keeps its default.
inline FriendInfo Person(std::string code, FriendInfo::SocialCategory category, std::optional<int32_t> spot,
                         std::optional<std::string> clipping = std::nullopt) {
    FriendInfo info;
    info.FriendCode = std::move(code);
    info.Category = category;
    info.GardenSpot = spot;
    info.ClippingType = std::move(clipping);
    return info;
}

// The getters read through status on each call, so a test's edit shows at once, but it raises no
// event. Apart from friendWatered_, which WaterFriend raises, the events fire only when a test
// invokes them through their accessors, which return non-const references for that.
class GardenFakeSocial final : public Social::IManager {
public:
    // May be set to null for FriendCode, Nickname and ClientPlayerStatus, which allow for it; the
    // four list getters that read it need it non-null.
    std::shared_ptr<Status> status = std::make_shared<Status>();
    // Ignored while pendingFetch is set, because the result then comes from that source.
    bool fetchAnswer = true;
    // Set: FetchStatus waits for it; else it answers at once.
    std::shared_ptr<Platform::Async::CompletionSource<bool>> pendingFetch;
    // Empty by default, so SetSettings returns no settings until a test fills this in.
    std::optional<Settings> setSettingsAnswer;
    std::vector<Settings> settingsSent;
    std::vector<std::pair<std::string, int>> accepted;
    std::vector<std::string> watered;
    bool waterSucceeds = true;
    // Counts calls, not completions: a fetch still waiting on pendingFetch is already included.
    int fetches = 0;

    std::shared_ptr<Status> ClientPlayerStatus() const override { return status; }
    bool IsFetchingData() const override { return false; }
    Platform::Event<>& OnIsFetchingDataChanged() override { return fetching_; }
    bool MultiplayerEnabled() const override { return true; }
    // Falls back to "" at three levels: no status, no Settings in it, or no code in the Settings.
    // Nickname does the same.
    std::string FriendCode() const override {
        return status && status->Settings ? status->Settings->FriendCode.value_or("") : "";
    }
    std::string Nickname() const override {
        return status && status->Settings ? status->Settings->Nickname.value_or("") : "";
    }
    // The reference points into the current Status object; replacing status can leave it dangling
    // if nothing else owns the old one.
    const Social::FriendList& Friends() const override { return status->Friends; }
    const Social::FriendList& IncomingRequests() const override { return status->IncomingFriendRequests; }
    const Social::FriendList& OutgoingRequests() const override { return status->OutgoingFriendRequests; }
    const Social::FriendList& Blocked() const override { return status->Blocked; }
    // Stays empty: nothing here fills reported_, and callers get it as const.
    const Social::FriendList& Reported() const override { return reported_; }
    int MaxFriendCount() const override { return 8; }
    int MinNicknameLength() const override { return 3; }
    const Social::FriendSettingsMap& FriendSettings() const override { return settings_; }
    Platform::Event<>& FriendsListUpdated() override { return updated_; }
    Platform::Event<>& FriendsListLoaded() override { return loaded_; }
    Platform::Event<const OptionalFriend&>& FocusedFriendRequestUpdated() override { return focused_; }
    Platform::Event<const OptionalFriend&, int>& FriendRequestUpdated() override { return requestUpdated_; }
    Platform::Event<const std::string&, std::optional<int32_t>>& FocusedFriendWatered() override {
        return friendWatered_;
    }
    // Set: the first-time setup's answer; else it succeeds at once.
    std::function<Platform::Async::Task<void>(const std::string&, const std::string&)> firstTimeSetup;
    Platform::Async::Task<void> PerformFirstTimeSetup(std::string nickname,
                                                      std::string clippingType) override {
        // The hook receives references to this call's own parameters, which do not outlive the
        // call. A hook that is a coroutine must copy them before it first suspends.
        if (firstTimeSetup)
            return firstTimeSetup(nickname, clippingType);
        return Platform::Async::Task<void>::CompletedTask();
    }
    // The flag is ignored. The count rises before the branch so that a test can see that a fetch
    // began while it still waits; each call made while pendingFetch is set returns the task of
    // that one source.
    Platform::Async::Task<bool> FetchStatus(bool) override {
        ++fetches;
        if (pendingFetch)
            return pendingFetch->Task();
        return Platform::Async::Task<bool>::FromResult(fetchAnswer);
    }
    Platform::Async::Task<bool> LookUpFriendCode(std::string) override { co_return false; }
    Platform::Async::Task<void> SendFriendRequest(std::string, int) override { co_return; }
    // The answer is false whatever the code and spot, so a test judges the call by the pair added
    // to accepted.
    Platform::Async::Task<bool> AcceptFriendRequest(std::string code, int spot) override {
        accepted.emplace_back(code, spot);
        co_return false;
    }
    Platform::Async::Task<void> RejectFriendRequest(std::string) override { co_return; }
    Platform::Async::Task<void> CancelFriendRequest(std::string) override { co_return; }
    Platform::Async::Task<void> RemoveFriend(std::string) override { co_return; }
    Platform::Async::Task<bool> BlockUser(std::string) override { co_return false; }
    Platform::Async::Task<void> UnblockUser(std::string) override { co_return; }
    Platform::Async::Task<bool> ReportUser(std::string) override { co_return false; }
    void ApplySettings(std::string, std::map<std::string, bool>) override {}
    // Records the request but leaves status alone: after a nickname change, Nickname() still gives
    // the old one unless the test edits status too.
    Platform::Async::Task<std::optional<Settings>> SetSettings(Settings settings) override {
        settingsSent.push_back(settings);
        co_return setSettingsAnswer;
    }
    // The code is recorded even when waterSucceeds is false. Failure is quiet: the task completes
    // normally and only the event is absent. On success the handlers run before the task
    // completes, so they act before an awaiting caller goes on.
    Platform::Async::Task<void> WaterFriend(std::string code, std::string effectId,
                                            std::optional<int32_t> sticker) override {
        watered.push_back(code);
        if (waterSucceeds)
            friendWatered_.Invoke(effectId, sticker);
        co_return;
    }

private:
    Social::FriendList reported_;
    Social::FriendSettingsMap settings_;
    Platform::Event<> fetching_, updated_, loaded_;
    Platform::Event<const OptionalFriend&> focused_;
    Platform::Event<const OptionalFriend&, int> requestUpdated_;
    Platform::Event<const std::string&, std::optional<int32_t>> friendWatered_;
};

// A dialogue manager that keeps the nodes started and the variables set.
class GardenFakeDialogue final : public Dialogue::IDialogueManager {
public:
    // Each dialogue counts as new, so code that skips seen ones does not skip here.
    bool SeenDialogue(const std::string&) override { return false; }
    void StartDialogue(const std::string& key) override { started.push_back(key); }
    // Goes through StartDialogue, as StartDialogueAsync does, so started gains one entry per call
    // whichever of the three is used.
    bool TryStartDialogue(const std::string& key) override {
        StartDialogue(key);
        return true;
    }
    // The returned task is already complete, so an awaiting caller goes on as if the dialogue had
    // ended.
    Platform::Async::Task<void> StartDialogueAsync(const std::string& key) override {
        StartDialogue(key);
        return Platform::Async::Task<void>::CompletedTask();
    }
    void StopDialogue() override {}
    Platform::Subscription OnLineAddedToHistory(std::function<void(const std::string&)>) override {
        return {};
    }
    using IDialogueManager::SetVariable;
    // Text and number variables are dropped; only the bool overload leaves a trace.
    void SetVariable(const std::string&, const std::string&) override {}
    void SetVariable(const std::string&, float) override {}
    // The key is kept exactly as passed, and the last value wins. After SetExperimentGroup("x") in
    // group 1, look for bools["$x"], not bools["x"].
    void SetVariable(const std::string& key, bool value) override { bools[key] = value; }
    // The handler is discarded, so code that waits for it never hears of an end.
    Platform::Subscription OnCurrentDialogueComplete(std::function<void()>) override { return {}; }
    void MoveToTop() override {}
    void Reset() override {}

    std::vector<std::string> started;
    std::map<std::string, bool> bools;
};

// ready and readyEvent are independent. To play a late assignment, start with ready false, fill
// groups, set ready to true and then invoke readyEvent; invoking the event alone does not change
// ready.
class GardenFakeExperiments final : public PlayerState::IExperiments {
public:
    std::map<std::string, uint32_t> groups;
    bool ready = true;
    Platform::Event<> readyEvent;
    // Waits for the next readyEvent even if ready is already true.
    Platform::Subscription OnExperimentsReady(std::function<void()> handler) override {
        return readyEvent.Add(std::move(handler));
    }
    // When ready, the handler runs inside this call and is not kept, so the returned subscription
    // is empty and a later readyEvent does not reach it.
    Platform::Subscription OnExperimentsReadyOrNow(std::function<void()> handler) override {
        if (ready) {
            handler();
            return {};
        }
        return OnExperimentsReady(std::move(handler));
    }
    bool Ready() const override { return ready; }
    // A variable the test did not list is in group 0. The lookup uses find because operator[]
    // would add an entry for each name asked about. The ready flag plays no part here.
    uint32_t GroupForVariable(const std::string& variable) override {
        auto it = groups.find(variable);
        return it == groups.end() ? 0 : it->second;
    }
};

// A screen that closes at once when asked.
class GardenFakeScreen final : public Platform::Engine::Component,
                               public UI::DisplayableScreen::IDisplayableScreen {
public:
    Platform::Event<>& OnStartHideAndDestroy() override { return start_; }
    Platform::Event<>& OnFinishedHideAndDestroy() override { return finished_; }
    Platform::Engine::GameObject& RootObject() override { return GetGameObject(); }
    void Show() override {}
    // The flag is set before the events so that a handler calling this again returns at once
    // instead of raising them twice. Destroy comes last so that the object still exists while the
    // handlers run.
    void HideAndDestroy() override {
        if (hidden)
            return;
        hidden = true;
        start_.Invoke();
        finished_.Invoke();
        GetGameObject().Destroy();
    }
    void SetText(const std::string&, const std::string&) override {}
    // GardenFakeChain::CurrentModal reads this, so a closed screen stops being current even if its
    // Ref still resolves.
    bool hidden = false;

private:
    Platform::Event<> start_, finished_;
};

// The name passes through to the template, which is how a test recognises the screen in
// GardenFakeChain::names or GardenFakeModals::pushed.
inline UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen>
GardenFakeTemplate(const std::string& name) {
    return UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen>(
        Platform::Engine::Template(name, [](Platform::Engine::GameObject& root) {
            // LastData looks for SimpleData on this same root object, and ReplaceModal looks there
            // for the GardenFakeScreen added next.
            root.AddComponent<Platform::Engine::ObjectContext>().AddInstaller<PlayerState::SimpleData>();
            root.AddComponent<GardenFakeScreen>();
        }));
}

// The shared screens: a loading screen that records nothing; the others empty.
class GardenFakeTemplates : public UI::Modal::IScreenTemplates {
public:
    UI::Modal::ScreenTemplate<UI::Modal::ErrorDisplay::IDisplayScreen> ErrorDisplay() const override {
        return {};
    }
    UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen> LoadingTemplate() const override {
        return GardenFakeTemplate("Loading");
    }
    UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen>
    InitialLoadingErrorDisplay() const override {
        return {};
    }
    UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen> SaveErrorDisplay() const override {
        return {};
    }
    UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen>
    InvisibleClickBlocker() const override {
        return {};
    }
};

// Entries in names and screens are added in pairs, so the same index in both means the same
// screen. A replaced screen is not closed; it only stops being the last one.
class GardenFakeChain final : public UI::Modal::IModalChain {
public:
    explicit GardenFakeChain(Platform::Engine::Application& app) : app_(app) {}
    Platform::Event<>& OnLastModalHiding() override { return hiding_; }
    // Only the newest screen counts: once it is hidden or gone the result is empty, even if an
    // earlier screen is still open. Get() is tested first because hidden can be read only from a
    // living screen.
    Platform::Engine::Ref<UI::DisplayableScreen::IDisplayableScreen> CurrentModal() const override {
        if (screens.empty() || !screens.back().Get() || screens.back()->hidden)
            return {};
        return Platform::Engine::Ref<UI::DisplayableScreen::IDisplayableScreen>(screens.back().Get());
    }
    // Only notes the request. No screen closes and hiding_ is not raised; CloseByItself does both.
    void HideAndDestroy() override { destroyed = true; }
    Platform::Engine::GameObject* ReplaceModal(const Platform::Engine::Template& screen) override {
        auto& copy = app_.Instantiate(screen);
        names.push_back(screen.Name());
        // A template without a GardenFakeScreen still adds an entry, one that resolves to nothing;
        // CurrentModal and LastData then come back empty.
        screens.emplace_back(copy.GetComponent<GardenFakeScreen>());
        return &copy;
    }
    // The keyed data of the screen shown last.
    PlayerState::SimpleData* LastData() const {
        // Null when nothing was shown or the last screen is gone. Unlike CurrentModal it does not
        // look at hidden.
        return screens.empty() || !screens.back().Get()
                   ? nullptr
                   : screens.back()->GetGameObject().GetComponent<PlayerState::SimpleData>();
    }
    // Listeners hear of the hiding while the screen is still open. The last screen is looked up
    // only after they ran, so if a handler calls ReplaceModal, the new screen is the one closed.
    void CloseByItself() {
        hiding_.Invoke();
        if (auto* s = screens.empty() ? nullptr : screens.back().Get())
            s->HideAndDestroy();
    }
    std::vector<std::string> names;
    std::vector<Platform::Engine::Ref<GardenFakeScreen>> screens;
    bool destroyed = false;

private:
    Platform::Engine::Application& app_;
    Platform::Event<> hiding_;
};

// Shares ownership of each chain, so a test can still inspect one after the garden has let go of
// it.
class GardenFakeModals final : public UI::Modal::IManager {
public:
    explicit GardenFakeModals(Platform::Engine::Application& app) : app_(app) {}
    std::shared_ptr<UI::Modal::IModalChain> PushModalChain() override {
        chains.push_back(std::make_shared<GardenFakeChain>(app_));
        return chains.back();
    }
    // A modal made here belongs to no chain: its name goes to pushed, not to any chain's names.
    Platform::Engine::GameObject* CreateModal(const Platform::Engine::Template& screen) override {
        pushed.push_back(screen.Name());
        return &app_.Instantiate(screen);
    }
    std::vector<std::shared_ptr<GardenFakeChain>> chains;
    std::vector<std::string> pushed;

private:
    Platform::Engine::Application& app_;
};

// Focus and reset record the call first and then raise their started event, so a handler already
// finds the call in calls. Neither raises StartedBlend or FinishedBlend.
class GardenFakeCamera final : public CameraService::ICameraService {
public:
    void FocusOnVirtualCamera(const std::string& key) override {
        // For example, the key "plot3" is recorded as "focus plot3".
        calls.push_back("focus " + key);
        startedFocus_.Invoke();
    }
    void ResetToPrimary() override {
        calls.push_back("reset");
        startedReset_.Invoke();
    }
    Platform::Event<>& StartedFocus() override { return startedFocus_; }
    Platform::Event<>& StartedResetToPrimary() override { return startedReset_; }
    Platform::Event<const std::string&>& StartedBlend() override { return startedBlend_; }
    Platform::Event<const std::string&>& FinishedBlend() override { return finishedBlend_; }
    // No blend ends until the test calls this, so the state in the middle of a blend can be
    // checked first. It adds nothing to calls.
    void FinishBlend(const std::string& key = "primary") { finishedBlend_.Invoke(key); }
    std::vector<std::string> calls;

private:
    Platform::Event<> startedFocus_, startedReset_;
    Platform::Event<const std::string&> startedBlend_, finishedBlend_;
};

} // namespace Orvane::Tessary::FriendshipGarden::Testing
