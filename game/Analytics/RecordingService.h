#pragma once
// RecordingService: an Analytics::IService that keeps what it is given, as each record names and
// fills itself for a recorder of no particular vendor. For tests.

#include "game/Analytics/IService.h"

#include <string>
#include <vector>

namespace Orvane::Tessary::Analytics {

class RecordingService final : public IService {
public:
    struct Entry {
        std::string name; // the record's class name
        Data data;
    };

    void Record(const IEvent& event) override { events.push_back(Fill(event)); }
    void RecordUserProperty(const IUserProperty& property) override {
        userProperties.push_back(Fill(property));
    }
    void InitializeBackends() override { ++initializeCount; }

    // The user properties of one record class, in order.
    std::vector<Entry> UserPropertiesNamed(const std::string& name) const {
        std::vector<Entry> out;
        for (const auto& p : userProperties)
            if (p.name == name)
                out.push_back(p);
        return out;
    }

    std::vector<Entry> events;
    std::vector<Entry> userProperties;
    int initializeCount = 0;

private:
    struct Recorder {}; // the destination the records fill themselves for

    template <typename R>
    static Entry Fill(const R& record) {
        Entry entry{record.Type().simpleName, {}};
        record.PopulateData(entry.data, typeid(Recorder));
        return entry;
    }
};

} // namespace Orvane::Tessary::Analytics
