#pragma once
// Small single-purpose button components of the older scenes.
//   UI::Interactions::BackButton            a click asks the scene transition for LoadPreviousScene
//   UI::Interactions::ButtonSwitchScene     a click loads `sceneName` through the scene transition; a
//                                           blank name logs "ButtonSwitchScene used without specifying
//                                           a scene!" and the component removes itself
//   UI::Interactions::CopyTextToClipboard   a click copies the text on its object to the clipboard
//   UI::DialogUIController                  a dialog that CloseDialog destroys
//   UI::CloseDialogButton                   a click closes the DialogUIController on its object or
//                                           above; without one it logs "{0} Dialog UI controller not
//                                           found, nor is it in a parent object" and disables itself
//   UI::QuitApplicationButton               a click quits the application
//   DisableWhenEnabled                      whenever enabled, deactivates its own object
//   SpawnObjectOnCreate                     created, puts a copy of `objectTemplate` under its object
//                                           through the factory, named as the template

#include "game/UI/ClickListener.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <memory>
#include <string>

namespace Platform::Engine::UI {
class Button;
class Text;
} // namespace Platform::Engine::UI
namespace Platform::Device {
class IClipboard;
}
namespace Orvane::Tessary::Navigation {
class ISceneTransition;
}
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}

namespace Orvane::Tessary::UI {

namespace Interactions {

class BackButton final : public ClickListener {
public:
    void InjectDependencies(Platform::DI::Optional<Navigation::ISceneTransition> transition);

protected:
    void OnClick() override;

private:
    std::shared_ptr<Navigation::ISceneTransition> transition_;
};

class ButtonSwitchScene final : public ClickListener {
public:
    static constexpr const char* NoSceneError = "ButtonSwitchScene used without specifying a scene!";
    std::string sceneName;

    void InjectDependencies(Platform::DI::Optional<Navigation::ISceneTransition> transition);

protected:
    void Awake() override;
    void OnClick() override;

private:
    std::shared_ptr<Navigation::ISceneTransition> transition_;
};

class CopyTextToClipboard final : public ClickListener {
public:
    void InjectDependencies(Platform::DI::Optional<Platform::Device::IClipboard> clipboard);

protected:
    void Awake() override;
    void OnClick() override;

private:
    std::shared_ptr<Platform::Device::IClipboard> clipboard_;
    Platform::Engine::Ref<Platform::Engine::UI::Text> text_;
};

} // namespace Interactions

class DialogUIController final : public Platform::Engine::Component {
public:
    void CloseDialog();
};

class CloseDialogButton final : public ClickListener {
public:
    Platform::Engine::Ref<DialogUIController> controller;

protected:
    void Awake() override;
    void OnClick() override;
};

class QuitApplicationButton final : public ClickListener {
protected:
    void OnClick() override;
};

} // namespace Orvane::Tessary::UI

class DisableWhenEnabled final : public Platform::Engine::Component {
protected:
    void OnEnable() override;
};

class SpawnObjectOnCreate final : public Platform::Engine::Component {
public:
    Platform::Engine::Template objectTemplate;

    void
    InjectDependencies(std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory);
    Platform::Engine::GameObject* Spawned() const { return spawned_.Get(); }

protected:
    void Awake() override;

private:
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
    Platform::Engine::Ref<Platform::Engine::GameObject> spawned_;
};
