/*
 * Decides when the prop is on screen and hands a waiting letter over when it is tapped. Start, an
 * awarded progression letter and a stopped delivery all lead to UpdateState, which can show the
 * prop but not hide it: it compares LetterWaits with Shown and calls Show. Hiding belongs to
 * ReceiveLetter, whose exit animation ends in a handler that turns the object off and may run
 * UpdateState again for the next letter. The flag exiting_ links the two sides, as a leaving prop
 * counts as not shown.
 */
#include "game/Letters/LetterDelivery.h"

#include "game/Hub/GameManager.h"
#include "game/Item/NPCLetterUnlockController.h"
#include "game/Letters/IProgressionLetters.h"
#include "game/Letters/ReceiveLetterUIManager.h"
#include "game/Util/Log.h"
#include "platform/Engine/GameObject.h"
#include "platform/Media/Skeleton.h"

namespace Orvane::Tessary::Letters {

void LetterDelivery::InjectDependencies(Platform::DI::Optional<GameManager> manager,
                                        Platform::DI::Optional<IProgressionLetters> progressionLetters) {
    gameManager = manager.Ptr();
    progression = progressionLetters.Ptr();
}

void LetterDelivery::Awake() {
    letterUi = GetGameObject().GetComponent<ReceiveLetterUIManager>();
}

void LetterDelivery::Start() {
    UpdateState();
}

// Uses the presenter found in Awake. These subscriptions capture this, so OnDisable has to drop
// them; the exit handler is not among them and checks its own reference instead.
void LetterDelivery::OnEnable() {
    if (progression)
        rewarded_ = progression->RewardedLetter().Add([this] { UpdateState(); });
    if (letterUi)
        stopped_ = letterUi->DeliveryStopped.Add([this] { UpdateState(); });
}

void LetterDelivery::OnDisable() {
    rewarded_.Reset();
    stopped_.Reset();
}

bool LetterDelivery::LetterWaits() const {
    if (progression && progression->ActiveLetter() >= 0)
        return true;
    auto* pacing = letterUi ? letterUi->Pacing() : nullptr;
    return pacing && pacing->HasStoriesToView();
}

bool LetterDelivery::Shown() const {
    auto* prop = skeleton.Get();
    return prop && prop->GetGameObject().ActiveSelf() && !exiting_;
}

void LetterDelivery::UpdateState() {
    if (LetterWaits() && !Shown())
        Show();
}

void LetterDelivery::Show() {
    auto* prop = skeleton.Get();
    if (!prop)
        return;
    // Show can run while an exit is still playing, since Shown is false then; clearing the handler
    // and the flag first keeps the old exit from hiding the prop again.
    exitCompleted_.Reset();
    exiting_ = false;
    prop->GetGameObject().SetActive(true);
    prop->Skeleton().Initialize(true);
    auto& state = prop->State();
    state.ClearTracks();
    try {
        state.SetAnimation(0, entryAnimation, false);
        state.AddAnimation(0, idleAnimation, true, 0);
    } catch (const std::exception& e) {
        Log::Error(std::string("The letter prop cannot play: ") + e.what());
    }
}

void LetterDelivery::ReceiveLetter() {
    auto* prop = skeleton.Get();
    if (!Shown() || !letterUi || letterUi->Delivering())
        return;
    if (progression && progression->ActiveLetter() >= 0)
        progression->ShowLetter(*letterUi);
    else if (auto* pacing = letterUi->Pacing())
        pacing->ShowReceiveLetterFlow(GetGameObject());
    // Set only after the handover: a stop raised during it finds the prop still shown and
    // UpdateState does nothing, so the check at the end of the exit brings the prop back.
    exiting_ = true;
    auto& state = prop->State();
    Platform::Engine::Ref<LetterDelivery> self(this);
    exitCompleted_ =
        state.Complete.Add([self, name = exitAnimation](const Platform::Media::TrackEntry& entry) {
            // Complete also fires for the entry and for each idle loop, hence the name test.
            auto* delivery = self.Get();
            if (!delivery || entry.animation != name || !delivery->exiting_)
                return;
            delivery->exiting_ = false;
            if (auto* p = delivery->skeleton.Get())
                p->GetGameObject().SetActive(false);
            // The subscription ends after this handler returns.
            delivery->exitCompleted_ = {};
            // A delivery that stopped meanwhile brings the prop back.
            if (delivery->letterUi && !delivery->letterUi->Delivering())
                delivery->UpdateState();
        });
    try {
        state.AddAnimation(0, exitAnimation, false, 0);
    } catch (const std::exception& e) {
        Log::Error(std::string("The letter prop cannot leave: ") + e.what());
        exiting_ = false;
        prop->GetGameObject().SetActive(false);
    }
}

} // namespace Orvane::Tessary::Letters
