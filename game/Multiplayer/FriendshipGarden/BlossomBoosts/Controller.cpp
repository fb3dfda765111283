#include "game/Multiplayer/FriendshipGarden/BlossomBoosts/Controller.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Multiplayer/FriendshipGarden/Controller.h"
#include "game/Multiplayer/FriendshipGarden/FriendshipPlot.h"
#include "platform/Core/Console.h"
#include "platform/DI/Container.h"
#include "platform/Engine/GameObject.h"
#include "platform/Media/Skeleton.h"

#include <random>

namespace Orvane::Tessary::BlossomBoosts {

namespace Engine = Platform::Engine;
using Platform::Core::Console;

Controller::Controller() {
    randomIndex = [engine = std::make_shared<std::mt19937>(std::random_device{}())](size_t count) -> size_t {
        return count == 0 ? 0 : std::uniform_int_distribution<size_t>(0, count - 1)(*engine);
    };
}

void Controller::InstallBindings(Platform::DI::Container& container) {
    container.Bind<Controller>().FromInstance(Engine::NonOwning(*this));
}

void Controller::InjectDependencies(std::shared_ptr<DependencyInjection::SceneObjectFactory> factory,
                                    std::shared_ptr<FriendshipGarden::Controller> garden) {
    factory_ = std::move(factory);
    garden_ = Platform::Engine::Ref<std::remove_reference_t<decltype(*garden)>>(garden.get());
}

void Controller::OnDestroy() {
    completion_.Reset();
    queuedBoostEffectIds_.clear();
}

Controller::EffectPtr Controller::GetGardenEffect(const std::string& id) const {
    for (const auto& effect : gardenEffects)
        if (effect && effect->effectId == id)
            return effect;
    Console::Log("Garden Effect Id: " + id);
    Console::Error(UnknownEffectError);
    return fallbackEffect;
}

void Controller::SpawnGardenEffect(EffectPtr effect) {
    if (!effect) {
        Console::Error(MissingEffectError);
        effect = fallbackEffect;
    }
    if (!effect || !effect->effectTemplate.IsValid() || !factory_)
        return;
    auto& object = factory_->Instantiate(effect->effectTemplate);
    auto* skeleton = object.GetComponent<Platform::Media::SkeletonAnimation>();
    if (!skeleton) {
        // Nothing would ever complete: the queue must not wait behind it.
        Console::Error("The garden effect '" + effect->effectId + "' has no skeleton animation");
        object.Destroy();
        return;
    }
    activeSkeletonAnimation_ = Engine::Ref<Platform::Media::SkeletonAnimation>(skeleton);
    if (!skeleton->Skeleton().IsValid())
        skeleton->Skeleton().Initialize(false);
    completion_ = skeleton->State().Complete.Add(
        [this](const Platform::Media::TrackEntry& entry) { OnAnimationComplete(entry); });
    auto current = skeleton->State().GetCurrent(0);
    activeAnimationName_ = current ? current->animation : std::string();
}

void Controller::OnAnimationComplete(const Platform::Media::TrackEntry& entry) {
    if (entry.animation == activeAnimationName_) {
        completion_.Reset();
        if (auto* skeleton = activeSkeletonAnimation_.Get())
            skeleton->GetGameObject().Destroy();
        activeSkeletonAnimation_ = {};
    }
    if (!queuedBoostEffectIds_.empty()) {
        DequeueAndSpawn();
        return;
    }
    if (garden_)
        for (const auto& ref : garden_->Plots())
            if (auto* plot = ref.Get(); plot && plot->PlotInfo())
                plot->SetIdle();
}

void Controller::DequeueAndSpawn() {
    if (queuedBoostEffectIds_.empty())
        return;
    const std::string id = queuedBoostEffectIds_.front();
    queuedBoostEffectIds_.pop_front();
    SpawnGardenEffect(GetGardenEffect(id));
}

std::optional<Platform::Render::Sprite> Controller::GetSticker(std::optional<int32_t> id) const {
    if (!id) {
        if (stickers.empty())
            return std::nullopt;
        return stickers[randomIndex(stickers.size()) % stickers.size()].sprite;
    }
    if (*id == noSticker.id)
        return std::nullopt;
    for (const auto& sticker : stickers)
        if (sticker.id == *id)
            return sticker.sprite;
    return std::nullopt;
}

} // namespace Orvane::Tessary::BlossomBoosts
