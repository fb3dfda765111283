#pragma once
// Rivivi::Manager: the root of the letters. It knows whether the letters backend is open (its status)
// and holds the receiving categories the player has chosen; SaveCategories makes the choice the saved
// one. One per project context; the room wakes it as the last step of its start.
//
// Status: Asleep at creation; every refresh goes through Loading and ends Ready (the letters are open),
// RiviviClosed (they are not) or LoadingFailed (the request or its reply failed: the error is kept in
// LastLoadingError). Each change raises OnStatusChanged once; a refresh while Loading does nothing.
// Coming back from pause refreshes unless asleep or loading.
//
// CharacterLimit is the longest letter text (in code points) of the last status read with a limit
// above 0; DefaultCharacterLimit until one is known.

#include "game/Rivivi/RiviviDataOverview.h"
#include "platform/Async/Task.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"

#include <exception>
#include <memory>
#include <vector>

namespace Platform::Core {
class IClock;
}
namespace Orvane::Tessary {
class IApplicationEventProvider;
}
namespace Orvane::Tessary::Analytics {
class IService;
}
namespace Orvane::Tessary::Telemetry {
class IBackend;
}
namespace Orvane::Tessary::Network::Rivivi {
class IManager;
}

namespace Orvane::Tessary::Rivivi {

class ISaveData;

enum class ManagerStatus : int32_t {
    Asleep = 0,
    Loading = 1,
    LoadingFailed = 2,
    Ready = 3,
    RiviviClosed = 4
};

class Manager : public std::enable_shared_from_this<Manager> {
public:
    static constexpr const char* TelemetryCategory = "Rivivi";
    static constexpr int DefaultCharacterLimit = 150;

    using Dependencies = Platform::DI::Deps<Network::Rivivi::IManager, IApplicationEventProvider,
                                            Telemetry::IBackend, RiviviDataOverview, Analytics::IService,
                                            ISaveData, Platform::DI::Optional<Platform::Core::IClock>>;
    Manager(std::shared_ptr<Network::Rivivi::IManager> client,
            std::shared_ptr<IApplicationEventProvider> events, std::shared_ptr<Telemetry::IBackend> telemetry,
            std::shared_ptr<RiviviDataOverview> catalogue, std::shared_ptr<Analytics::IService> analytics,
            std::shared_ptr<ISaveData> saveData, std::shared_ptr<Platform::Core::IClock> clock = nullptr);
    virtual ~Manager();

    ManagerStatus Status() const { return status_; }
    // The failure of the last refresh that failed; a later success keeps it.
    std::exception_ptr LastLoadingError() const { return lastLoadingError_; }
    int MaxSelectableCategories() const;
    int CharacterLimit() const { return characterLimit_; }
    bool IsMaxCategoriesSelected() const;
    // In the order they were chosen (loaded ones in catalogue order).
    const std::vector<std::shared_ptr<const LetterCategoryObject>>& SelectedCategories() const {
        return selectedCategories_;
    }

    Platform::Event<>& OnStatusChanged() { return onStatusChanged_; }
    Platform::Event<>& OnSelectedCategoriesChanged() { return onSelectedCategoriesChanged_; }
    Platform::Event<const std::shared_ptr<const LetterCategoryObject>&, bool>& OnSelectedCategoryChanged() {
        return onSelectedCategoryChanged_;
    }

    // Starts a refresh when asleep.
    virtual void WakeUp();
    // Asks the backend for the letters' status; callers start it without waiting.
    Platform::Async::Task<void> RefreshRivivi();

    void SelectCategory(const std::shared_ptr<const LetterCategoryObject>& category);
    void UnselectCategory(const std::shared_ptr<const LetterCategoryObject>& category);
    void ClearSelectedCategories();
    void SaveCategories();

private:
    void UpdateStatus(ManagerStatus status);
    void HandleApplicationPauseChanged(bool paused);
    void LoadSavedCategories();
    bool IsSelected(const LetterCategoryObject& category) const;

    std::shared_ptr<Network::Rivivi::IManager> client_;
    std::shared_ptr<IApplicationEventProvider> events_;
    std::shared_ptr<Telemetry::IBackend> telemetry_;
    std::shared_ptr<RiviviDataOverview> catalogue_;
    std::shared_ptr<Analytics::IService> analytics_;
    std::shared_ptr<ISaveData> saveData_;
    std::shared_ptr<Platform::Core::IClock> clock_;

    ManagerStatus status_ = ManagerStatus::Asleep;
    std::exception_ptr lastLoadingError_;
    int characterLimit_ = DefaultCharacterLimit;
    std::vector<std::shared_ptr<const LetterCategoryObject>> selectedCategories_;
    Platform::Event<> onStatusChanged_;
    Platform::Event<> onSelectedCategoriesChanged_;
    Platform::Event<const std::shared_ptr<const LetterCategoryObject>&, bool> onSelectedCategoryChanged_;
    Platform::Subscription pause_;
};

// The type name of an error as the breadcrumbs give it: its class without namespaces.
std::string ErrorTypeName(const std::exception& error);

} // namespace Orvane::Tessary::Rivivi
