/*
 * Grows the plant that a sibling displayer is showing, redraws it and raises the two events around
 * that. Grow changes the very plant object the displayer holds, then hands it back to be drawn
 * again. A missing plant or a logic_error from growing ends the call before either event. The
 * second event comes from a detached task that outlives the call.
 */
#include "game/LSystem/Runtime/LSystemGrower.h"

#include "game/LSystem/LSystemPlant.h"
#include "game/LSystem/Runtime/LSystemPlantDisplayer.h"
#include "game/LSystem/Runtime/LoadPlantFromTextAssetReference.h"
#include "game/LSystem/Runtime/PlantOverview.h"
#include "game/Util/Log.h"
#include "platform/Assets/Loader.h"
#include "platform/Async/Scheduler.h"
#include "platform/Async/Task.h"
#include "platform/Engine/GameObject.h"

#include <stdexcept>

namespace Orvane::Tessary::Runtime::LSystem {

namespace {

Platform::Async::Task<void> FinishAnimationLater(Platform::Engine::Ref<LSystemGrower> grower,
                                                 Platform::Async::CancellationToken token) {
    co_await Platform::Async::Delay(LSystemGrower::AnimationSeconds, false, token);
    // The grower can be destroyed during the wait, so the task holds a Ref and looks it up again
    // only after the delay.
    if (auto* g = grower.Get())
        g->FinishedAnimation.Invoke();
}

} // namespace

void LSystemGrower::Grow() {
    auto* displayer = GetComponent<LSystemPlantDisplayer>();
    std::shared_ptr<::LSystemPlant> plant = displayer ? displayer->SharedPlant() : nullptr;
    if (!plant) {
        Log::Error("Could not grow the plant because none is shown (" + GetGameObject().Name() + ")");
        return;
    }
    try {
        plant->ForceGrowPlant();
    } catch (const std::logic_error& e) {
        // A species the overview does not map has no rules to grow by.
        Log::Error(std::string("Could not grow the plant: ") + e.what());
        return;
    }
    // Drawing comes before FinishedData, so a handler that looks at the object finds the parts of
    // the new generation. The wait for FinishedAnimation starts only after those handlers have
    // run.
    displayer->ShowPlant(plant);
    FinishedData.Invoke();
    FinishAnimationLater(this, DestroyToken()).Forget();
}

LSystemGrower& AddRuntimePlant(Platform::Engine::GameObject& object, const std::string& plantAsset,
                               Platform::Engine::Ref<Platform::Render::SpriteRenderer> sortingReference) {
    auto& displayer = object.AddComponent<LSystemPlantDisplayer>();
    displayer.plantOverview = PlantOverview::Shipped();
    displayer.sortingLayerReference = sortingReference;
    auto& grower = object.AddComponent<LSystemGrower>();
    object.AddComponent<LoadPlantFromTextAssetReference>().textAsset = {plantAsset,
                                                                        Platform::Assets::AssetKind::Text};
    return grower;
}

} // namespace Orvane::Tessary::Runtime::LSystem
