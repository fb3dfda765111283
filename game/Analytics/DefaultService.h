/*
 * Declares the service that stands between game code and the recorders. It shares ownership of
 * them, and the list is fixed at construction.
 */
#pragma once
// DefaultService: hands every record to each bound recorder, in binding order.

#include "game/Analytics/IService.h"
#include "platform/DI/Interfaces.h"

#include <memory>
#include <vector>

namespace Orvane::Tessary::Analytics {

class DefaultService final : public IService {
public:
    using Dependencies = Platform::DI::Deps<Platform::DI::All<IBackendRecorder>>;
    // The order of this vector is the order in which each call is passed on.
    explicit DefaultService(std::vector<std::shared_ptr<IBackendRecorder>> backends);

    void Record(const IEvent& event) override;
    void RecordUserProperty(const IUserProperty& property) override;
    void InitializeBackends() override;

private:
    std::vector<std::shared_ptr<IBackendRecorder>> backends_;
};

} // namespace Orvane::Tessary::Analytics
