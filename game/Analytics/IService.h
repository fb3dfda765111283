#pragma once
// Analytics::IService: where features report analytics records, at the moment the fact happens.
// Analytics::IBackendRecorder: the adapter to one analytics vendor.

#include "game/Analytics/IEvent.h"

namespace Orvane::Tessary::Analytics {

class IService {
public:
    virtual ~IService() = default;
    virtual void Record(const IEvent& event) = 0;
    virtual void RecordUserProperty(const IUserProperty& property) = 0;
    // Starts the recorders (called once analytics may be sent: the privacy notice was accepted).
    virtual void InitializeBackends() = 0;
};

class IBackendRecorder {
public:
    virtual ~IBackendRecorder() = default;
    virtual void Initialize() = 0;
    virtual void Record(const IEvent& event) = 0;
    virtual void RecordUserProperty(const IUserProperty& property) = 0;
};

} // namespace Orvane::Tessary::Analytics
