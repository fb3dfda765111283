#pragma once
// The letter-category selector, for sending (pick the letter's one category) and receiving (choose up
// to the catalogue's maximum of categories to receive, then save or clear).
//   SelectorController   installer of the selector screen's context: binds itself and the option
//                        factory; while enabled it re-raises the letters manager's per-category changes
//                        as OnCategoryUpdated. Receiving keeps no selection of its own: it is the
//                        letters manager's.
//   OptionController     installer of one option's context: its category, selected and disabled flags.
//                        A full Receiving selector greys out (disables) every unselected option; selected
//                        ones can always be tapped to remove them.
//   OptionUI             the option's view: half alpha when disabled, toggle, texts for the state, icon,
//                        the info button (sending) or the check box (receiving)
//   OptionSelect, InfoSelect   a tap on the option or its info button, unless it is disabled (and then
//                        silent)
//   OptionSpawner        one option per catalogue category, in catalogue order, under listRoot
//   SaveSelectedSelect   Save: tappable with at least one category chosen; saves, closes the screen and
//                        asks for a letter at once when the player may receive one
//   ClearAndCloseSelect  Clear: empties the choice (saved), closes the screen

#include "game/Rivivi/RiviviDataOverview.h"
#include "game/UI/ButtonEffects.h"
#include "platform/Core/Event.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform::Engine {
class Transform;
namespace UI {
class Button;
class CanvasGroup;
class Image;
class LocalizedText;
class Toggle;
} // namespace UI
} // namespace Platform::Engine
namespace Orvane::Tessary::Telemetry {
class IBackend;
}
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}
namespace Orvane::Tessary::Rivivi {
class Manager;
class ReceiveLetterManager;
} // namespace Orvane::Tessary::Rivivi

namespace Orvane::Tessary::Rivivi::LetterCategories {

enum class SelectorControllerState : int32_t { Sending = 0, Receiving = 1 };
using Category = std::shared_ptr<const LetterCategoryObject>;

class IOptionController {
public:
    virtual ~IOptionController() = default;
    virtual SelectorControllerState State() const = 0;
    virtual const Category& Data() const = 0;
    virtual Platform::Engine::Transform& Transform() = 0;
    virtual bool IsDisabled() const = 0;
    virtual bool IsSelected() const = 0;
    virtual Platform::Event<>& OnUpdated() = 0;
    virtual void Setup(Category data, SelectorControllerState state) = 0;
    virtual void Selected() = 0;
    virtual void InfoSelected() = 0;
};

class ISelectorController {
public:
    virtual ~ISelectorController() = default;
    virtual int MaxSelectable() const = 0;
    virtual bool IsMaxSelected() const = 0;
    virtual const std::vector<Category>& CurrentlySelected() const = 0;
    virtual Platform::Event<const Category&>& OnSelected() = 0;
    virtual Platform::Event<const Category&>& OnInfoSelected() = 0;
    virtual Platform::Event<const Category&, bool>& OnCategoryUpdated() = 0;
    virtual SelectorControllerState State() const = 0;
    virtual void SelectCategory(IOptionController& option, bool selected) = 0;
    virtual void ClearAndClose() = 0;
    virtual void SaveAndClose() = 0;
    virtual void InfoSelected(IOptionController& option) = 0;
};

class OptionController;

// Makes an option from its template under a parent, injected through the containers.
class OptionFactory {
public:
    explicit OptionFactory(std::shared_ptr<DependencyInjection::SceneObjectFactory> objects)
        : objects_(std::move(objects)) {}
    IOptionController* Create(const Platform::Engine::Template& option, Platform::Engine::Transform& parent);

private:
    std::shared_ptr<DependencyInjection::SceneObjectFactory> objects_;
};

class SelectorController final : public Platform::Engine::ComponentInstaller, public ISelectorController {
public:
    static constexpr const char* NoScreenError =
        "Tried to execute a clear and close on a rivivi category display, when screen not set!";
    SelectorControllerState state = SelectorControllerState::Receiving;

    void InstallBindings(Platform::DI::Container& container) override;
    void InjectDependencies(std::shared_ptr<Manager> manager, std::shared_ptr<Telemetry::IBackend> telemetry,
                            std::shared_ptr<RiviviDataOverview> catalogue);

    int MaxSelectable() const override;
    bool IsMaxSelected() const override;
    const std::vector<Category>& CurrentlySelected() const override;
    Platform::Event<const Category&>& OnSelected() override { return onSelected_; }
    Platform::Event<const Category&>& OnInfoSelected() override { return onInfoSelected_; }
    Platform::Event<const Category&, bool>& OnCategoryUpdated() override { return onCategoryUpdated_; }
    SelectorControllerState State() const override { return state; }
    void SelectCategory(IOptionController& option, bool selected) override;
    void ClearAndClose() override;
    void SaveAndClose() override;
    void InfoSelected(IOptionController& option) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Close();

    std::shared_ptr<Manager> manager_;
    std::shared_ptr<Telemetry::IBackend> telemetry_;
    std::shared_ptr<RiviviDataOverview> catalogue_;
    Platform::Event<const Category&> onSelected_, onInfoSelected_;
    Platform::Event<const Category&, bool> onCategoryUpdated_;
    Platform::Subscription managerChanged_;
};

class OptionController final : public Platform::Engine::ComponentInstaller, public IOptionController {
public:
    void InstallBindings(Platform::DI::Container& container) override;
    void InjectDependencies(std::shared_ptr<ISelectorController> parentController);

    SelectorControllerState State() const override { return state_; }
    const Category& Data() const override { return data_; }
    Platform::Engine::Transform& Transform() override;
    bool IsDisabled() const override { return isDisabled_; }
    bool IsSelected() const override { return isSelected_; }
    Platform::Event<>& OnUpdated() override { return onUpdated_; }
    void Setup(Category data, SelectorControllerState state) override;
    void Selected() override;
    void InfoSelected() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplyRule(const Category& category, bool selected);

    std::shared_ptr<ISelectorController> parent_;
    SelectorControllerState state_ = SelectorControllerState::Sending;
    Category data_;
    bool isSelected_ = false, isDisabled_ = false;
    Platform::Event<> onUpdated_;
    Platform::Subscription categoryUpdated_;
};

class OptionUI final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::UI::CanvasGroup> canvas;
    Platform::Engine::Ref<Platform::Engine::UI::Toggle> toggle;
    Platform::Engine::Ref<Platform::Engine::UI::LocalizedText> categoryTitleDisplay,
        categoryDescriptionDisplay;
    Platform::Engine::Ref<Platform::Engine::UI::Image> categoryIcon;
    Platform::Engine::Ref<Platform::Engine::GameObject> checkBox, infoButton;

    void InjectDependencies(std::shared_ptr<IOptionController> option);
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<IOptionController> option_;
    Platform::Subscription updated_;
};

// The base of the option's tap areas: a tap on the button of its object, unless disabled.
class OptionTap : public Platform::Engine::Component, public UI::ButtonEffects::IAllowSound {
public:
    void InjectDependencies(std::shared_ptr<IOptionController> option);
    bool IsSoundAllowed() override { return option_ && !option_->IsDisabled(); }

protected:
    void Awake() override;
    virtual void Tapped(IOptionController& option) = 0;

private:
    std::shared_ptr<IOptionController> option_;
    Platform::Subscription click_;
};

class OptionSelect final : public OptionTap {
protected:
    void Tapped(IOptionController& option) override { option.Selected(); }
};

class InfoSelect final : public OptionTap {
protected:
    void Tapped(IOptionController& option) override { option.InfoSelected(); }
};

class OptionSpawner final : public Platform::Engine::Component {
public:
    Platform::Engine::Template optionTemplate;
    Platform::Engine::Ref<Platform::Engine::GameObject> listRoot;

    void InjectDependencies(std::shared_ptr<ISelectorController> selector,
                            std::shared_ptr<RiviviDataOverview> catalogue,
                            std::shared_ptr<OptionFactory> factory);

protected:
    void Start() override;

private:
    std::shared_ptr<ISelectorController> selector_;
    std::shared_ptr<RiviviDataOverview> catalogue_;
    std::shared_ptr<OptionFactory> factory_;
};

class SaveSelectedSelect final : public Platform::Engine::Component, public UI::ButtonEffects::IAllowSound {
public:
    void InjectDependencies(std::shared_ptr<ISelectorController> selector, std::shared_ptr<Manager> manager,
                            std::shared_ptr<ReceiveLetterManager> receiver);
    bool IsSoundAllowed() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();
    std::shared_ptr<ISelectorController> selector_;
    std::shared_ptr<Manager> manager_;
    std::shared_ptr<ReceiveLetterManager> receiver_;
    Platform::Engine::Ref<Platform::Engine::UI::Button> button_;
    Platform::Subscription click_, changed_;
};

class ClearAndCloseSelect final : public Platform::Engine::Component {
public:
    void InjectDependencies(std::shared_ptr<ISelectorController> selector);

protected:
    void Awake() override;

private:
    std::shared_ptr<ISelectorController> selector_;
    Platform::Subscription click_;
};

} // namespace Orvane::Tessary::Rivivi::LetterCategories
