/*
 * Builds a list of letter categories and keeps it in step with the player's choice. When
 * receiving, a tap goes from OptionTap through OptionController to SelectorController, which
 * changes the letters manager; the manager's event comes back through OnCategoryUpdated, each
 * enabled option works out its flags again, and OptionUI redraws. When sending, the tap ends as an
 * OnSelected event and the manager is not touched. An option has no category until OptionSpawner
 * calls Setup on it. Listeners for changes live from OnEnable to OnDisable, while button clicks
 * are hooked up once in Awake.
 */
#include "game/Rivivi/LetterCategories/Selector.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Rivivi/Manager.h"
#include "game/Rivivi/ReceiveLetterManager.h"
#include "game/Telemetry/IBackend.h"
#include "game/UI/DisplayableScreen/IDisplayableScreen.h"
#include "platform/DI/Container.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/Selectable.h"

namespace Orvane::Tessary::Rivivi::LetterCategories {

using Platform::Engine::NonOwning;

namespace {

// CurrentlySelected returns a reference, so its empty answer needs a list that outlives the call;
// a temporary would dangle.
const std::vector<Category>& NoCategories() {
    static const std::vector<Category> none;
    return none;
}

// Compares numbers, not pointers, so two objects for the same category match. A null matches
// nothing, not even another null.
bool SameCategory(const Category& a, const Category& b) {
    return a && b && a->ID() == b->ID();
}

} // namespace

// Returns null without an object factory, with an invalid template, or when the new object carries
// no OptionController, so callers must test the result. The pointer is not theirs to delete.
IOptionController* OptionFactory::Create(const Platform::Engine::Template& option,
                                         Platform::Engine::Transform& parent) {
    if (!objects_ || !option.IsValid())
        return nullptr;
    auto& made = objects_->Instantiate(option, parent);
    return made.GetComponent<OptionController>();
}

// ------------------------------------------------------------------ the selector

void SelectorController::InstallBindings(Platform::DI::Container& container) {
    container.Bind<ISelectorController, SelectorController>().FromInstance(NonOwning(*this));
    container.Bind<OptionFactory>().FromMethod<OptionFactory>([](Platform::DI::Container& c) {
        return std::make_shared<OptionFactory>(c.TryResolve<DependencyInjection::SceneObjectFactory>());
    });
}

void SelectorController::InjectDependencies(std::shared_ptr<Manager> manager,
                                            std::shared_ptr<Telemetry::IBackend> telemetry,
                                            std::shared_ptr<RiviviDataOverview> catalogue) {
    manager_ = std::move(manager);
    telemetry_ = std::move(telemetry);
    catalogue_ = std::move(catalogue);
}

void SelectorController::OnEnable() {
    // Options hear of the manager's changes only through this relay. The lambda captures this, so
    // OnDisable must drop the subscription.
    if (manager_)
        managerChanged_ =
            manager_->OnSelectedCategoryChanged().Add([this](const Category& category, bool selected) {
                onCategoryUpdated_.Invoke(category, selected);
            });
}

void SelectorController::OnDisable() {
    managerChanged_.Reset();
}

int SelectorController::MaxSelectable() const {
    return catalogue_ ? catalogue_->MaxCategoriesSelectable() : 0;
}

bool SelectorController::IsMaxSelected() const {
    return manager_ && manager_->IsMaxCategoriesSelected();
}

const std::vector<Category>& SelectorController::CurrentlySelected() const {
    return manager_ ? manager_->SelectedCategories() : NoCategories();
}

// Sending ignores the selected argument and only announces the category. Receiving asks the
// manager to change and leaves the option's flags alone; they follow when the manager's event
// comes back.
void SelectorController::SelectCategory(IOptionController& option, bool selected) {
    switch (state) {
    case SelectorControllerState::Sending:
        onSelected_.Invoke(option.Data());
        break;
    case SelectorControllerState::Receiving:
        if (!manager_)
            break;
        if (selected)
            manager_->SelectCategory(option.Data());
        else
            manager_->UnselectCategory(option.Data());
        break;
    }
}

void SelectorController::InfoSelected(IOptionController& option) {
    onInfoSelected_.Invoke(option.Data());
}

void SelectorController::ClearAndClose() {
    if (manager_) {
        // Clearing comes before saving so that the empty choice is what gets stored, and closing
        // comes last because it destroys the screen.
        manager_->ClearSelectedCategories();
        manager_->SaveCategories();
    }
    Close();
}

void SelectorController::SaveAndClose() {
    if (manager_)
        manager_->SaveCategories();
    Close();
}

void SelectorController::Close() {
    // The screen is looked up on this same object. If it is not there, an error is logged and the
    // selector stays open, but a save made by the caller still stands.
    auto* screen = GetGameObject().GetComponent<UI::DisplayableScreen::IDisplayableScreen>();
    if (!screen) {
        if (telemetry_)
            telemetry_->LogMessage(NoScreenError, Telemetry::LogLevel::Error);
        return;
    }
    screen->HideAndDestroy();
}

// ------------------------------------------------------------------ one option

void OptionController::InstallBindings(Platform::DI::Container& container) {
    container.Bind<IOptionController, OptionController>().FromInstance(NonOwning(*this));
}

void OptionController::InjectDependencies(std::shared_ptr<ISelectorController> parentController) {
    parent_ = std::move(parentController);
}

Platform::Engine::Transform& OptionController::Transform() {
    return GetGameObject().GetTransform();
}

// Listens for every category, not just its own, because a change to another one can fill the
// selection or free a place in it.
void OptionController::OnEnable() {
    if (parent_)
        categoryUpdated_ = parent_->OnCategoryUpdated().Add(
            [this](const Category& category, bool selected) { ApplyRule(category, selected); });
}

void OptionController::OnDisable() {
    categoryUpdated_.Reset();
}

void OptionController::Setup(Category data, SelectorControllerState state) {
    // Category and state are stored first because ApplyRule compares against data_.
    data_ = std::move(data);
    state_ = state;
    if (state_ == SelectorControllerState::Receiving && parent_) {
        const auto& chosen = parent_->CurrentlySelected();
        const bool selected = std::any_of(chosen.begin(), chosen.end(),
                                          [&](const Category& c) { return SameCategory(c, data_); });
        ApplyRule(data_, selected);
    } else {
        isDisabled_ = false;
        isSelected_ = false;
    }
    // Raised even if ApplyRule changed no flag, since the view still has to show the new category
    // and its texts.
    onUpdated_.Invoke();
}

// Works out both flags after a change to the given category. With a maximum of 3 and categories 1
// and 2 chosen, selecting 3 makes option 3 selected and enabled, disables option 4, and leaves 1
// and 2 enabled. Removing 1 then enables 4 again.
void OptionController::ApplyRule(const Category& category, bool selected) {
    // Read while the event is being handled, so the manager must have updated its selection before
    // it raises the change.
    const bool full = parent_ && parent_->IsMaxSelected();
    bool nowSelected = isSelected_;
    bool nowDisabled = isDisabled_;
    if (SameCategory(category, data_)) {
        nowSelected = selected;
        nowDisabled = !selected && full;
    } else {
        nowDisabled = !isSelected_ && full;
    }
    const bool changed = nowSelected != isSelected_ || nowDisabled != isDisabled_;
    isSelected_ = nowSelected;
    isDisabled_ = nowDisabled;
    // Options whose flags stay the same raise nothing, which spares their views a redraw.
    if (changed)
        onUpdated_.Invoke();
}

void OptionController::Selected() {
    // Asks for the opposite of the current flag without flipping it here, so the option cannot
    // drift from the manager's selection.
    if (parent_)
        parent_->SelectCategory(*this, !isSelected_);
}

void OptionController::InfoSelected() {
    if (parent_)
        parent_->InfoSelected(*this);
}

// ------------------------------------------------------------------ the option's view and taps

void OptionUI::InjectDependencies(std::shared_ptr<IOptionController> option) {
    option_ = std::move(option);
}

void OptionUI::OnEnable() {
    if (option_)
        updated_ = option_->OnUpdated().Add([this] { Refresh(); });
    // Catches up with changes raised while the view was disabled and not listening.
    Refresh();
}

void OptionUI::OnDisable() {
    updated_.Reset();
}

void OptionUI::Refresh() {
    // The view can be enabled before Setup has supplied a category; the update raised by Setup
    // then fills it in.
    if (!option_ || !option_->Data())
        return;
    const bool disabled = option_->IsDisabled();
    const auto state = option_->State();
    const auto& category = *option_->Data();
    if (auto* group = canvas.Get())
        group->alpha = disabled ? 0.5f : 1.0f;
    if (auto* t = toggle.Get()) {
        // Sets the toggle without raising its change event, so a redraw is not mistaken for a tap.
        t->SetIsOnWithoutNotify(option_->IsSelected());
        t->SetInteractable(!disabled);
    }
    const bool sending = state == SelectorControllerState::Sending;
    const bool known = sending || state == SelectorControllerState::Receiving;
    if (auto* title = categoryTitleDisplay.Get(); title && known)
        title->SetStringReference(category.GetTitle(sending));
    if (auto* description = categoryDescriptionDisplay.Get(); description && known)
        description->SetStringReference(category.GetDescription(sending));
    if (auto* icon = categoryIcon.Get()) {
        icon->spriteKey = category.Icon();
        // A category with an empty icon key hides the image instead of showing a blank one.
        icon->SetEnabled(!category.Icon().empty());
    }
    if (auto* info = infoButton.Get())
        info->SetActive(sending);
    if (auto* check = checkBox.Get())
        check->SetActive(state == SelectorControllerState::Receiving);
}

void OptionTap::InjectDependencies(std::shared_ptr<IOptionController> option) {
    option_ = std::move(option);
}

void OptionTap::Awake() {
    if (auto* button = GetGameObject().GetComponent<Platform::Engine::UI::Button>()) {
        // The click handler goes through a Ref, so a click after this component is gone does
        // nothing. The disabled flag is tested at each tap, not when the handler is added.
        Platform::Engine::Ref<OptionTap> self(this);
        click_ = button->OnClick.Add([self] {
            auto* tap = self.Get();
            if (tap && tap->option_ && !tap->option_->IsDisabled())
                tap->Tapped(*tap->option_);
        });
    }
}

void OptionSpawner::InjectDependencies(std::shared_ptr<ISelectorController> selector,
                                       std::shared_ptr<RiviviDataOverview> catalogue,
                                       std::shared_ptr<OptionFactory> factory) {
    selector_ = std::move(selector);
    catalogue_ = std::move(catalogue);
    factory_ = std::move(factory);
}

void OptionSpawner::Start() {
    auto* root = listRoot.Get();
    if (!root || !catalogue_ || !factory_ || !selector_)
        return;
    // A category whose option could not be made is skipped and the rest are still listed.
    for (const auto& category : catalogue_->Categories())
        if (auto* option = factory_->Create(optionTemplate, root->GetTransform())) {
            // Named by the category's number, so each option can be found ("LetterCategoryOption5").
            auto& object = option->Transform().GetGameObject();
            object.SetName(object.Name() + std::to_string(category->ID()));
            // Setup gives the option the selector's own state, which decides whether it starts
            // from the manager's selection or with both flags off.
            option->Setup(category, selector_->State());
        }
}

// ------------------------------------------------------------------ save and clear

void SaveSelectedSelect::InjectDependencies(std::shared_ptr<ISelectorController> selector,
                                            std::shared_ptr<Manager> manager,
                                            std::shared_ptr<ReceiveLetterManager> receiver) {
    selector_ = std::move(selector);
    manager_ = std::move(manager);
    receiver_ = std::move(receiver);
}

void SaveSelectedSelect::Awake() {
    button_ = GetGameObject().GetComponent<Platform::Engine::UI::Button>();
    if (auto* button = button_.Get()) {
        Platform::Engine::Ref<SaveSelectedSelect> self(this);
        click_ = button->OnClick.Add([self] {
            auto* save = self.Get();
            // Tested again at the tap, so an empty choice is not saved this way; emptying it is
            // left to ClearAndClose.
            if (!save || !save->IsSoundAllowed())
                return;
            // Copied out first because SaveAndClose may destroy this component, after which save
            // must not be used. The request follows the save so that it is made with the new
            // categories in place.
            auto receiver = save->receiver_;
            if (auto selector = save->selector_)
                selector->SaveAndClose();
            // Just chosen: a letter in this visit, not at the next resume.
            if (receiver)
                receiver->RequestMessageIfPossible();
        });
    }
}

void SaveSelectedSelect::OnEnable() {
    if (manager_)
        changed_ = manager_->OnSelectedCategoriesChanged().Add([this] { Refresh(); });
    // The choice may have changed while this was disabled, so the button is brought up to date at
    // once.
    Refresh();
}

void SaveSelectedSelect::OnDisable() {
    changed_.Reset();
}

// One rule serves the press sound, the tap and the button's interactable state, so the three
// agree.
bool SaveSelectedSelect::IsSoundAllowed() {
    return selector_ && !selector_->CurrentlySelected().empty();
}

void SaveSelectedSelect::Refresh() {
    if (auto* button = button_.Get())
        button->SetInteractable(IsSoundAllowed());
}

void ClearAndCloseSelect::InjectDependencies(std::shared_ptr<ISelectorController> selector) {
    selector_ = std::move(selector);
}

void ClearAndCloseSelect::Awake() {
    if (auto* button = GetGameObject().GetComponent<Platform::Engine::UI::Button>()) {
        Platform::Engine::Ref<ClearAndCloseSelect> self(this);
        // Unlike Save, this works with nothing chosen: the empty list is saved and the screen
        // closes.
        click_ = button->OnClick.Add([self] {
            if (auto* clear = self.Get(); clear && clear->selector_)
                clear->selector_->ClearAndClose();
        });
    }
}

} // namespace Orvane::Tessary::Rivivi::LetterCategories
