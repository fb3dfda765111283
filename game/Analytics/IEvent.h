#pragma once
// The typed analytics records that features hand to Analytics::IService.
//
// - Destination: the kind of recorder asking (compared for identity only).
// - Data: the map a record fills for one recorder.
// - RecordType: identity and names of a record's class (for block and allow lists, and messages).
// - IEvent / IUserProperty: the two kinds of record.
// - Event<Self> / UserProperty<Self>: bases that give a record class its RecordType.

#include "platform/Analytics/Properties.h"

#include <string>
#include <typeindex>
#include <typeinfo>

namespace Orvane::Tessary::Analytics {

using Destination = std::type_index;
using Data = Platform::Analytics::Properties;
using Value = Platform::Analytics::Value;

struct RecordType {
    std::type_index id;
    std::string fullName;   // the qualified class name, e.g. "...::ApplicationLifecycle::NewInstall"
    std::string simpleName; // the class name alone, e.g. "NewInstall"

    template <typename T>
    static const RecordType& Of() {
        static const RecordType type = Make(typeid(T));
        return type;
    }
    static RecordType Make(const std::type_info& info);
};

// True when `destination` is the AppsFlyer recorder; records answer differently only for it.
bool IsAppsFlyer(Destination destination);

class IEvent {
public:
    virtual ~IEvent() = default;
    virtual const RecordType& Type() const = 0;
    virtual std::string EventName(Destination) const { return Type().simpleName; }
    virtual void PopulateData(Data&, Destination) const {}
};

class IUserProperty {
public:
    virtual ~IUserProperty() = default;
    virtual const RecordType& Type() const = 0;
    virtual bool Once() const { return false; }
    virtual std::string PropertyName(Destination) const { return Type().simpleName; }
    virtual void PopulateData(Data&, Destination) const {}
};

template <typename Self>
class Event : public IEvent {
public:
    const RecordType& Type() const override { return RecordType::Of<Self>(); }
};

template <typename Self>
class UserProperty : public IUserProperty {
public:
    const RecordType& Type() const override { return RecordType::Of<Self>(); }
};

} // namespace Orvane::Tessary::Analytics
