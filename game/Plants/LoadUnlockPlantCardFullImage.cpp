#include "game/Plants/LoadUnlockPlantCardFullImage.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/UI/LoadedSprite.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Engine/UI/UITweens.h"
#include "platform/Tween/TransformTweens.h"

namespace Engine = Platform::Engine;
namespace EngineUI = Platform::Engine::UI;
using Platform::Tween::Ease;

void LoadUnlockPlantCardFullImage::InjectDependencies(
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory,
    Platform::DI::Optional<Platform::Assets::Loader> loader) {
    factory_ = std::move(factory);
    loader_ = loader.Ptr();
}

void LoadUnlockPlantCardFullImage::Start() {
    auto& tweens = App().Tweens();
    if (factory_ && whitePanelTemplate.IsValid()) {
        Engine::GameObject& flash = factory_->Instantiate(whitePanelTemplate, GetGameObject().GetTransform());
        if (auto* image = flash.GetComponent<EngineUI::Image>()) {
            image->SetColor({1, 1, 1, FlashAlpha});
            EngineUI::FadeGraphic(tweens, *image, 0, FlashSeconds).SetEase(Ease::InOutSine);
        }
    }
    if (auto* seed = SeedPackImage.Get()) {
        Engine::Transform& t = seed->GetGameObject().GetTransform();
        Platform::Tween::ScaleTo(tweens, t, t.LocalScale() * 1.2f, 0.9).SetEase(Ease::Punch).SetDelay(1.0);
    }
    if (auto* card = CardImage.Get()) {
        card->GetTransform().SetLocalEulerAngles({0, 90, 0});
        EngineUI::RotateAxisTo(tweens, card->GetTransform(), EngineUI::Axis::Y, 0, FlipSeconds)
            .SetEase(Ease::OutBounce)
            .SetDelay(FlipDelaySeconds);
    }
    if (auto* text = ContinueText.Get()) {
        text->SetAlpha(0);
        Engine::Ref<EngineUI::Text> ref(text);
        EngineUI::FadeGraphic(tweens, *text, 1, 0.5)
            .SetEase(Ease::InSine)
            .SetDelay(ContinueDelaySeconds)
            .OnComplete([this, ref] {
                if (!ref)
                    return;
                EngineUI::FadeGraphic(App().Tweens(), *ref, 0.5f, 0.8)
                    .SetDelay(0.2)
                    .SetLoops(-1, Platform::Tween::LoopType::Yoyo);
            });
    }
}

void LoadUnlockPlantCardFullImage::DisplaySeedPack(const std::string& spriteReference) {
    if (!loader_ || spriteReference.empty())
        return;
    seedPack_ = loader_->LoadAssetAsync(spriteReference);
    seedPack_.OnCompleted([self = Engine::Ref<LoadUnlockPlantCardFullImage>(this)] {
        if (auto* image = self ? self->SeedPackImage.Get() : nullptr)
            SetLoadedSprite(self->seedPack_, *image);
    });
}
