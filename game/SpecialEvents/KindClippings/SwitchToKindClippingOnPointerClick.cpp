/*
 * Answers a click by creating a panel and handing it to the shared animation helper, which carries
 * out the fade and scene change.
 */
#include "game/SpecialEvents/KindClippings/SwitchToKindClippingOnPointerClick.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "platform/Engine/GameObject.h"

namespace Orvane::Tessary::SpecialEvents::KindClippings {

void SwitchToKindClippingOnPointerClick::InjectDependencies(
    std::shared_ptr<DependencyInjection::SceneObjectFactory> factory) {
    factory_ = std::move(factory);
}

void SwitchToKindClippingOnPointerClick::OnPointerClick(Platform::Engine::UI::PointerEventData&) {
    auto* helper = AnimationHelper::instance.Get();
    auto* canvas = canvasTransform.Get();
    // Everything needed is checked before the panel is created, so a click that cannot lead to the
    // scene leaves no stray panel on the canvas.
    if (!helper || !canvas || !factory_ || !helper->GenericBlackPanel().IsValid())
        return;
    auto& panel = factory_->Instantiate(helper->GenericBlackPanel(), canvas->GetTransform());
    helper->SceneFadeout(panel, SceneName);
}

} // namespace Orvane::Tessary::SpecialEvents::KindClippings
