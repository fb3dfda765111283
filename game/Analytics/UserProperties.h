#pragma once
// The user-property records.

#include "game/Analytics/IEvent.h"
#include "game/Analytics/Types.h"

#include "platform/Core/DateTime.h"

#include <cstdint>
#include <string>

namespace Orvane::Tessary::Analytics::UserProperties {

// One entry of the remote configuration's experiment map.
class ExperimentProperty final : public UserProperty<ExperimentProperty> {
public:
    ExperimentProperty(std::string name, std::string value)
        : Name(std::move(name)), Value(std::move(value)) {}
    void PopulateData(Data& data, Destination) const override { data.Set(Name, Value); }
    std::string Name;
    std::string Value;
};

class ExperimentVariant final : public UserProperty<ExperimentVariant> {
public:
    ExperimentVariant(std::string name, ExperimentVariableSource source, uint32_t group)
        : Name(std::move(name)), Source(source), Group(group) {}
    void PopulateData(Data& data, Destination) const override;
    std::string Name;
    ExperimentVariableSource Source;
    uint32_t Group;
};

namespace Notifications {
class NotificationReminder final : public UserProperty<NotificationReminder> {
public:
    NotificationReminder(bool enabled, std::string selection)
        : NotificationsEnabled(enabled), NotificationsSelection(std::move(selection)) {}
    void PopulateData(Data& data, Destination) const override {
        data.Set("NotificationReminder", NotificationsEnabled);
        data.Set("NotificationReminderSelection", NotificationsSelection);
    }
    bool NotificationsEnabled;
    std::string NotificationsSelection;
};
} // namespace Notifications

namespace Install {
class InstallDate final : public UserProperty<InstallDate> {
public:
    explicit InstallDate(std::string utcTime) : UtcTime(std::move(utcTime)) {}
    // The culture-independent general form of a time: "MM/dd/yyyy HH:mm:ss".
    static std::string Format(const Platform::Core::DateTime& utcTime);
    bool Once() const override { return true; }
    void PopulateData(Data& data, Destination) const override { data.Set("InstallDate", UtcTime); }
    std::string UtcTime;
};
} // namespace Install

} // namespace Orvane::Tessary::Analytics::UserProperties
