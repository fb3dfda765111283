#include "game/Progression/XPToast/Factory.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Progression/IProgression.h"
#include "game/Progression/XPToast/Controller.h"
#include "platform/Engine/GameObject.h"

namespace Orvane::Tessary::XPToast {

void Factory::InjectDependencies(Platform::DI::Optional<DependencyInjection::SceneObjectFactory> factory,
                                 Platform::DI::Optional<PlayerState::IProgression> progression) {
    factory_ = factory;
    progression_ = progression;
}

void Factory::OnEnable() {
    if (!progression_)
        return;
    gain_ = progression_->OnXPGain([this](const PlayerState::IProgression::IXPGainMessage& message) {
        if (!progression_->ShowProgressionUI())
            return;
        if (!toastInstantiated_) {
            if (!factory_ || !toastTemplate.IsValid())
                return;
            toastInstance_ = &factory_->Instantiate<Controller>(toastTemplate, GetTransform());
            toastInstantiated_ = true;
            toastInstance_->Hide();
        }
        auto* toast = toastInstance_.Get();
        if (!toast)
            return;
        toast->SetData(message);
        toast->Show();
    });
}

void Factory::OnDisable() {
    gain_.Reset();
}

} // namespace Orvane::Tessary::XPToast
