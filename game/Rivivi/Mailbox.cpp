/*
 * Turns the letters' state into what the player sees in the scene, and a tap on the mailbox into a
 * screen. Injection has to come before enabling, because OnEnable subscribes only to the services
 * it already has; it then updates once to catch up with changes made while disabled. From then on
 * each event leads to a full recomputation from the manager and the saved letter, so no handler
 * depends on which event came or in what order. Disabling ends the subscriptions.
 */
#include "game/Rivivi/Mailbox.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Rivivi/ISaveData.h"
#include "game/Rivivi/Manager.h"
#include "game/Rivivi/ReceiveLetterManager.h"
#include "game/UI/ICanvasManager.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Media/Skeleton.h"
#include "platform/Render/ParticleSystem.h"
#include "platform/Render/Renderer.h"

namespace Orvane::Tessary::Rivivi {

void Mailbox::InjectDependencies(std::shared_ptr<ISaveData> saveData,
                                 std::shared_ptr<UI::ICanvasManager> canvases,
                                 std::shared_ptr<DependencyInjection::SceneObjectFactory> factory,
                                 std::shared_ptr<Manager> manager,
                                 std::shared_ptr<ReceiveLetterManager> receiver) {
    saveData_ = std::move(saveData);
    canvases_ = std::move(canvases);
    factory_ = std::move(factory);
    manager_ = std::move(manager);
    receiver_ = std::move(receiver);
}

void Mailbox::Awake() {
    // Remembers which optional parts were set up; UpdateStates leaves the others alone, and all of
    // them until this has run.
    particleSystemSet_ = particleSystem.Get() != nullptr;
    skeletonAnimatorSet_ = skeletonAnimator.Get() != nullptr;
    flagSet_ = flag.Get() != nullptr;
    // The raised angle has to be read before UpdateStates first turns the flag, or the lowered
    // angle could be taken for the raised one.
    if (auto* f = flag.Get())
        flagOrigRotation_ = f->GetTransform().LocalEulerAngles().z;
    if (auto* button = GetGameObject().GetComponent<Platform::Engine::UI::Button>()) {
        // The handler holds a Ref instead of this, so a tap that arrives after the mailbox is gone
        // does nothing.
        Platform::Engine::Ref<Mailbox> self(this);
        tap_ = button->OnClick.Add([self] {
            if (auto* mailbox = self.Get())
                mailbox->Tap();
        });
    }
}

void Mailbox::OnEnable() {
    if (manager_) {
        subscriptions_ += manager_->OnSelectedCategoriesChanged().Add([this] { UpdateStates(); });
        subscriptions_ += manager_->OnStatusChanged().Add([this] { UpdateStates(); });
    }
    if (receiver_)
        subscriptions_ += receiver_->ChangedLetterState().Add([this] { UpdateStates(); });
    UpdateStates();
}

void Mailbox::OnDisable() {
    subscriptions_.Clear();
}

bool Mailbox::HasLetter() const {
    return saveData_ && saveData_->CachedLetter().has_value();
}

void Mailbox::Tap() {
    if (HasLetter())
        ShowLetter();
    else
        ShowCategorySelection();
}

void Mailbox::ShowLetter() {
    ShowScreen(letterScreen);
}

void Mailbox::ShowCategorySelection() {
    ShowScreen(categoryScreen);
}

// Does nothing when a service, the template or the scene's root canvas is absent, so a tap in a
// half-built scene has no effect.
void Mailbox::ShowScreen(const Platform::Engine::Template& screen) {
    if (!factory_ || !canvases_ || !screen.IsValid())
        return;
    auto canvas = canvases_->GetCanvas(UI::CanvasType::SceneRoot);
    if (!canvas || !canvas->Canvas)
        return;
    factory_->Instantiate(screen, canvas->Canvas->GetTransform());
}

void Mailbox::UpdateStates() {
    // Without a manager the count is 0, so the particles play and the flag stays down.
    const size_t chosen = manager_ ? manager_->SelectedCategories().size() : 0;
    if (particleSystemSet_)
        if (auto* particles = particleSystem.Get()) {
            // Play and Stop are called only on a real change, because this runs on every event.
            // Going from 1 to 2 categories touches nothing; going from 1 to 0 starts the
            // particles.
            if (chosen == 0 && !particles->IsPlaying())
                particles->Play();
            else if (chosen > 0 && particles->IsPlaying())
                particles->Stop();
        }
    if (flagSet_)
        if (auto* f = flag.Get()) {
            const bool up = manager_ && manager_->Status() == ManagerStatus::Ready && chosen > 0;
            // Only z is replaced; x and y keep their current values. With the default setting a
            // lowered flag has z = -120.
            auto angles = f->GetTransform().LocalEulerAngles();
            angles.z = up ? flagOrigRotation_ : flagDownRotation;
            f->GetTransform().SetLocalEulerAngles(angles);
        }
    if (skeletonAnimatorSet_)
        if (auto* skeleton = skeletonAnimator.Get()) {
            const std::string& wanted = HasLetter() ? waitingAnimationName : idleAnimationName;
            // Status and category events also come here, so the animation is set only when its
            // name differs from the last one set.
            if (wanted != playing_) {
                skeleton->State().SetAnimation(0, wanted, true);
                playing_ = wanted;
            }
        }
}

void EnableRendererIfNewLetter::InjectDependencies(std::shared_ptr<ReceiveLetterManager> receiver) {
    receiver_ = std::move(receiver);
}

void EnableRendererIfNewLetter::OnEnable() {
    if (receiver_)
        changed_ = receiver_->ChangedLetterState().Add([this] { Refresh(); });
    Refresh();
}

void EnableRendererIfNewLetter::OnDisable() {
    changed_.Reset();
}

void EnableRendererIfNewLetter::Refresh() {
    // Without a receiver the picture is hidden. A Renderer takes precedence; a Graphic is switched
    // only on an object that has no Renderer.
    const bool waiting = receiver_ && receiver_->HasLetter();
    if (auto* renderer = GetGameObject().GetComponent<Platform::Render::Renderer>())
        renderer->SetEnabled(waiting);
    else if (auto* graphic = GetGameObject().GetComponent<Platform::Engine::UI::Graphic>())
        graphic->SetEnabled(waiting);
}

} // namespace Orvane::Tessary::Rivivi
