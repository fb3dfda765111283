/*
 * Walks a reward pack and its sub-packs one dialogue at a time. GiveReward copies what the walk
 * needs into a Chain; Present shows one pack and gives the dialogue a continuation holding a copy
 * of that Chain, so a finished dialogue starts the next step. There is no loop and no progress
 * kept in the component: the place in the list is the index the continuation captured. A pack that
 * cannot be shown is granted on the spot and its continuation runs straight away.
 */
#include "game/RewardService/Packs/GiveRewardHelper.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/GameManager.h"
#include "game/RewardService/Packs/LoadDisplayReward.h"
#include "game/RewardService/Packs/RewardPackSO.h"
#include "game/Util/Log.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Ref.h"

namespace Engine = Platform::Engine;

struct GiveRewardHelper::Chain {
    Engine::Application* app = nullptr;
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory;
    // Weak, so the chain does not keep the manager alive; once it is gone, an item or snap grant
    // without a dialogue logs an error.
    std::weak_ptr<GameManager> gameManager;
    // Looked up again for each dialogue, because the parent may be destroyed between two of them.
    Engine::Ref<Engine::GameObject> parent;
    std::function<void()> decorationTutorialCallback;
    std::function<void()> finish;

    void Finish() const {
        if (finish)
            finish();
    }

    // The pack's dialogue under the parent with `then` as its finish; without a registered template
    // the pack is granted at once and `then` runs.
    void Present(const std::shared_ptr<const RewardPackSO>& pack, std::function<void()> then) const {
        const std::string& name = pack->RewardTemplateReference().RuntimeKey;
        Engine::GameObject* parentObject = parent.Get();
        LoadDisplayReward* display = nullptr;
        if (!app || !app->Templates().Has(name))
            Log::Error("The reward pack '" + pack->key + "' names the dialogue '" + name +
                       "', which is not registered; it is granted without one");
        else if (!parentObject || !factory)
            Log::Error("The reward pack '" + pack->key + "' has no parent to show its dialogue under");
        else {
            Engine::GameObject& copy =
                factory->Instantiate(app->Templates().Get(name), parentObject->GetTransform());
            display = copy.GetComponentInChildren<LoadDisplayReward>(true);
            if (!display) {
                Log::Error("The dialogue '" + name + "' of the reward pack '" + pack->key +
                           "' has no LoadDisplayReward; the pack is granted without it");
                // A copy without the component could never report its finish, so it is removed and
                // the pack takes the path below.
                copy.Destroy();
            }
        }
        if (!display) {
            // The pointer from lock() lives until this statement ends, so the manager cannot
            // vanish during the grant.
            LoadDisplayReward::GrantWithoutDialogue(gameManager.lock().get(), *pack);
            if (then)
                then();
            return;
        }
        // Set before the display call, so the continuation is in place before anything can end the
        // dialogue.
        display->FinishedGivingRewardCallback = std::move(then);
        display->DisplayReward(pack);
    }

    void PresentSubPack(const std::shared_ptr<const MixedRewardPackSO>& mixed, size_t index) const {
        if (index >= mixed->rewardPacks.size())
            return;
        const auto& pack = mixed->rewardPacks[index];
        // The continuation outlives this call, so it owns its Chain. With two sub-packs, index 0
        // goes on to 1, and index 1 finishes because 2 < 2 is false.
        Chain next = *this;
        auto then = [next, mixed, index] {
            if (index + 1 < mixed->rewardPacks.size())
                next.PresentSubPack(mixed, index + 1);
            else
                next.Finish();
        };
        // An empty slot counts as finished, so the sub-packs after it still get their turn.
        if (!pack) {
            then();
            return;
        }
        Present(pack, std::move(then));
    }

    void PresentPack(const std::shared_ptr<const RewardPackSO>& pack) const {
        const MixedRewardPackSO* mixed = pack->AsMixed();
        // Shares ownership with the pack while pointing at its mixed view, so the continuation
        // keeps the whole pack alive.
        std::shared_ptr<const MixedRewardPackSO> mixedPack =
            mixed ? std::shared_ptr<const MixedRewardPackSO>(pack, mixed) : nullptr;
        if (mixedPack && pack->rewardItems.empty()) {
            if (mixedPack->rewardPacks.empty())
                Finish(); // nothing to show: the caller is not kept waiting
            else
                PresentSubPack(mixedPack, 0);
            return;
        }
        Chain next = *this;
        Present(pack, [next, mixedPack] {
            if (mixedPack && !mixedPack->rewardPacks.empty())
                next.PresentSubPack(mixedPack, 0);
            else
                next.Finish();
        });
    }
};

void GiveRewardHelper::InjectDependencies(
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> objectFactory,
    Platform::DI::Optional<GameManager> gameManager) {
    objectFactory_ = std::move(objectFactory);
    gameManager_ = gameManager.Ptr();
}

void GiveRewardHelper::GiveReward(std::shared_ptr<const RewardPackSO> rewardData,
                                  Engine::GameObject& parentObject,
                                  std::function<void()> decorationTutorialCallback,
                                  std::function<void()> finishRewardCallback) {
    Chain chain{&App(),
                objectFactory_,
                gameManager_,
                &parentObject,
                std::move(decorationTutorialCallback),
                std::move(finishRewardCallback)};
    // The finish still runs, so a caller waiting for it goes on.
    if (!rewardData) {
        Log::Error("No reward pack to give");
        chain.Finish();
        return;
    }
    chain.PresentPack(rewardData);
}

// Enters the walk at a sub-pack and leaves out the mixed pack's own items; with three sub-packs,
// index 1 shows the second and third.
void GiveRewardHelper::GiveRewardPackRewards(std::shared_ptr<const MixedRewardPackSO> rewardData,
                                             Engine::GameObject& parentObject,
                                             std::function<void()> decorationTutorialCallback,
                                             std::function<void()> finishRewardCallback, size_t index) {
    if (!rewardData)
        return;
    Chain chain{&App(),
                objectFactory_,
                gameManager_,
                &parentObject,
                std::move(decorationTutorialCallback),
                std::move(finishRewardCallback)};
    chain.PresentSubPack(rewardData, index);
}
