#pragma once
// What the woodlands' tests share: a configuration whose expedition runs through December 2026 (clock
// readings), a save object whose participation the test sets, and recorders of analytics.

#include "game/Analytics/IEvent.h"
#include "game/Analytics/IService.h"
#include "game/Config/ConfigRoot.h"
#include "game/Config/IContainer.h"
#include "game/Woodlands/SaveDataV1.h"
#include "platform/Core/Clock.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvane::Tessary::Woodlands::Testing {

class WoodsConfig final : public Config::IContainer {
public:
    WoodsConfig() {
        root.Woodlands.OpeningTime = Platform::Core::DateTime(2026, 11, 20, 9, 0, 0);
        root.Woodlands.ExpeditionStart = Platform::Core::DateTime(2026, 12, 1, 0, 1, 0);
        root.Woodlands.ExpeditionEnd = Platform::Core::DateTime(2026, 12, 21, 0, 1, 0);
    }
    Platform::Async::Task<void> Initialize() override { return Platform::Async::Task<void>::CompletedTask(); }
    bool Ready() const override { return true; }
    const Config::ConfigRoot& Config() const override { return root; }
    void OnReadyOrNow(std::function<void()> callback) override { callback(); }
    void OnReadyOrNow(std::function<void(IContainer&)> callback) override { callback(*this); }
    Config::ConfigRoot root;
};

// The save object, with the player's participation (the expedition runs and three starts) set here.
class WoodsSave final : public SaveDataV1 {
public:
    using SaveDataV1::SaveDataV1;
    bool participates = true;
    bool AllowedToParticipateInExpedition() const override { return participates; }
};

class WoodsAnalytics final : public Analytics::IService {
public:
    struct Sent {
        std::string name;
        Analytics::Data data;
    };
    void Record(const Analytics::IEvent& event) override {
        Analytics::Data data;
        event.PopulateData(data, typeid(WoodsAnalytics));
        events.push_back({event.Type().simpleName, data});
    }
    void RecordUserProperty(const Analytics::IUserProperty&) override {}
    void InitializeBackends() override {}
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : events)
            names.push_back(e.name);
        return names;
    }
    std::vector<Sent> events;
};

} // namespace Orvane::Tessary::Woodlands::Testing
