/*
 * Tracks whether the letters can be used and which categories the player wants to receive. The
 * status is fetched by a coroutine that can outlive the manager, so it checks after the wait that
 * the manager still exists. The choice is loaded from the save data at construction, changed in
 * memory by selecting and unselecting, and written back only by SaveCategories or
 * ClearSelectedCategories. State is changed before its event is raised, so listeners can read the
 * new values from the manager.
 */
#include "game/Rivivi/Manager.h"

#include "game/Analytics/Events/Rivivi.h"
#include "game/Analytics/IService.h"
#include "game/DependencyInjection/IApplicationEventProvider.h"
#include "game/Network/Rivivi/IManager.h"
#include "game/Rivivi/ISaveData.h"
#include "game/SaveSystem/TypeName.h"
#include "game/Telemetry/IBackend.h"
#include "platform/Core/Clock.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

namespace Orvane::Tessary::Rivivi {

using Model::Rivivi::Shared::MessageCategory;

// typeid on the reference gives the thrown class, not std::exception. For a name such as
// std::invalid_argument the last "::" is at 3, so the text from 5 on is returned:
// invalid_argument.
std::string ErrorTypeName(const std::exception& error) {
    std::string name = SaveSystem::TypeNameOf(typeid(error));
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

Manager::Manager(std::shared_ptr<Network::Rivivi::IManager> client,
                 std::shared_ptr<IApplicationEventProvider> events,
                 std::shared_ptr<Telemetry::IBackend> telemetry,
                 std::shared_ptr<RiviviDataOverview> catalogue,
                 std::shared_ptr<Analytics::IService> analytics, std::shared_ptr<ISaveData> saveData,
                 std::shared_ptr<Platform::Core::IClock> clock)
    : client_(std::move(client)), events_(std::move(events)), telemetry_(std::move(telemetry)),
      catalogue_(std::move(catalogue)), analytics_(std::move(analytics)), saveData_(std::move(saveData)),
      clock_(clock ? std::move(clock) : std::make_shared<Platform::Core::SystemClock>()) {
    if (events_)
        pause_ = events_->PauseChanged().Add([this](bool paused) { HandleApplicationPauseChanged(paused); });
    // Runs before anyone can subscribe, and raises no event; listeners have to read the loaded
    // choice themselves.
    LoadSavedCategories();
}

Manager::~Manager() = default;

int Manager::MaxSelectableCategories() const {
    return catalogue_ ? catalogue_->MaxCategoriesSelectable() : 0;
}

// Uses >= because loading does not apply the limit: 4 saved categories with a limit of 3 still
// count as full. Without a catalogue the limit is 0, so nothing can be selected.
bool Manager::IsMaxCategoriesSelected() const {
    return static_cast<int>(selectedCategories_.size()) >= MaxSelectableCategories();
}

void Manager::UpdateStatus(ManagerStatus status) {
    if (status == status_)
        return;
    status_ = status;
    onStatusChanged_.Invoke();
}

// Acts only on the first wake. After a failed load it does nothing; a return from pause or a
// direct refresh tries again.
void Manager::WakeUp() {
    if (status_ == ManagerStatus::Asleep)
        RefreshRivivi().Forget();
}

Platform::Async::Task<void> Manager::RefreshRivivi() {
    if (status_ == ManagerStatus::Loading)
        co_return;
    // A manager the container owns may be gone when the reply comes; one owned otherwise must outlive it.
    std::weak_ptr<Manager> weak = weak_from_this();
    const bool shared = !weak.expired();
    UpdateStatus(ManagerStatus::Loading);
    // The local copy keeps the client alive during the wait even if the manager is destroyed.
    auto client = client_;
    std::exception_ptr failure;
    bool enabled = false;
    int32_t limit = 0;
    try {
        auto status = co_await client->GetStatus(clock_->Now());
        // A reply without a configuration is thrown into the catch below, so it ends like a failed
        // request.
        if (!status || !status->RiviviConfiguration)
            throw std::invalid_argument("Value cannot be null. (Parameter 'RiviviConfiguration')");
        enabled = status->RiviviConfiguration->Enabled;
        limit = status->RiviviConfiguration->CharacterLimit;
    } catch (...) {
        failure = std::current_exception();
    }
    // Members may be touched again only after this check. The strong reference then keeps a shared
    // manager alive to the end, also while listeners run.
    auto self = weak.lock();
    if (shared && !self)
        co_return;
    Manager* manager = shared ? self.get() : this;
    if (failure) {
        // Stays as the name for anything thrown that is not a std::exception.
        std::string type = "Exception";
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            type = ErrorTypeName(e);
        } catch (...) {
        }
        if (manager->telemetry_) {
            manager->telemetry_->AddBreadCrumb("Failed to get rivivi status with error: " + type,
                                               TelemetryCategory, Telemetry::LogLevel::Info);
            manager->telemetry_->LogException(failure);
        }
        // Stored before the status changes, so a listener that sees LoadingFailed can already read
        // the error.
        manager->lastLoadingError_ = failure;
        manager->UpdateStatus(ManagerStatus::LoadingFailed);
        co_return;
    }
    // A limit of 0 or less keeps the earlier one: replies of 200 and then 0 leave 200. It is set
    // before the status, so listeners to Ready see the new limit.
    if (limit > 0)
        manager->characterLimit_ = limit;
    manager->UpdateStatus(enabled ? ManagerStatus::Ready : ManagerStatus::RiviviClosed);
}

void Manager::HandleApplicationPauseChanged(bool paused) {
    if (paused)
        return;
    // A refresh from Ready passes through Loading, so listeners such as the mailbox flag see the
    // letters as not ready until the reply comes.
    if (status_ == ManagerStatus::LoadingFailed || status_ == ManagerStatus::Ready ||
        status_ == ManagerStatus::RiviviClosed)
        RefreshRivivi().Forget();
}

// Compares by ID, so two objects describing the same category count as one.
bool Manager::IsSelected(const LetterCategoryObject& category) const {
    return std::any_of(selectedCategories_.begin(), selectedCategories_.end(),
                       [&](const auto& c) { return c && c->ID() == category.ID(); });
}

// Ignores null, a full selection and a category already chosen, without raising events. The choice
// is not saved here.
void Manager::SelectCategory(const std::shared_ptr<const LetterCategoryObject>& category) {
    if (!category || IsMaxCategoriesSelected() || IsSelected(*category))
        return;
    selectedCategories_.push_back(category);
    onSelectedCategoryChanged_.Invoke(category, true);
    onSelectedCategoriesChanged_.Invoke();
}

void Manager::UnselectCategory(const std::shared_ptr<const LetterCategoryObject>& category) {
    if (!category)
        return;
    auto it = std::find_if(selectedCategories_.begin(), selectedCategories_.end(),
                           [&](const auto& c) { return c && c->ID() == category->ID(); });
    if (it == selectedCategories_.end())
        return;
    // The argument may refer to an element of the selection itself, which erase would shift or
    // destroy. The copy keeps the category alive for the listeners.
    auto removed = *it;
    selectedCategories_.erase(it);
    onSelectedCategoryChanged_.Invoke(removed, false);
    onSelectedCategoriesChanged_.Invoke();
}

// Saves at once, before the event, and raises only the event for the whole selection, not one for
// each category removed.
void Manager::ClearSelectedCategories() {
    selectedCategories_.clear();
    SaveCategories();
    onSelectedCategoriesChanged_.Invoke();
}

void Manager::SaveCategories() {
    if (!saveData_)
        return;
    std::vector<int32_t> numbers;
    std::vector<MessageCategory> inOrder;
    for (const auto& category : selectedCategories_) {
        numbers.push_back(category->ID());
        inOrder.push_back(category->MessageCategory());
    }
    // Both lists are sorted so that order does not count as a change: choosing 3 then 1 when 1 and
    // 3 are saved records and writes nothing.
    std::sort(numbers.begin(), numbers.end());
    std::vector<int32_t> saved = saveData_->CategoriesToReceive();
    std::sort(saved.begin(), saved.end());
    if (saved == numbers)
        return;
    // Analytics gets the categories in the order they were chosen, while the save gets the sorted
    // IDs, so the chosen order is lost on the next load.
    if (analytics_)
        analytics_->Record(Analytics::Events::Rivivi::RiviviReceiverCategoriesChanged(inOrder));
    saveData_->SetCategoriesToReceive(std::move(numbers));
}

void Manager::LoadSavedCategories() {
    selectedCategories_.clear();
    if (!saveData_ || !catalogue_)
        return;
    const auto& saved = saveData_->CategoriesToReceive();
    // Walking the catalogue drops saved IDs it no longer has, and an ID saved twice is selected
    // once.
    for (const auto& category : catalogue_->Categories())
        if (category && std::find(saved.begin(), saved.end(), category->ID()) != saved.end())
            selectedCategories_.push_back(category);
}

} // namespace Orvane::Tessary::Rivivi
