/*
 * Stands in for a real metrics sink by storing calls instead of sending them. Each override
 * appends its arguments to the vector for its kind of call, so entries keep their call order
 * within one kind, but the order between kinds is not recorded. Nothing here empties the vectors;
 * a test that needs a clean start creates a new sink.
 */
#pragma once
// RecordingMetricsSink: a MetricsLog::ISink that keeps what it is sent, for tests.

#include "game/Util/MetricsLog.h"

#include <string>
#include <vector>

class RecordingMetricsSink : public MetricsLog::ISink {
public:
    struct SentEvent {
        std::string name;
        MetricsLog::Params params;
    };
    struct SentProperty {
        std::string name;
        int32_t value;
    };
    struct SentRevenue {
        std::string productId;
        int32_t quantity;
        double price;
    };
    struct SentAppsFlyerEvent {
        std::string name;
        MetricsLog::TextParams values;
    };

    void LogEvent(const std::string& eventName, const MetricsLog::Params& eventParams) override {
        events.push_back({eventName, eventParams});
    }
    void SetUserProperty(const std::string& propertyName, int32_t value) override {
        properties.push_back({propertyName, value});
    }
    void LogRevenue(const std::string& productId, int32_t quantity, double price) override {
        revenues.push_back({productId, quantity, price});
    }
    void LogAppsFlyerEvent(const std::string& eventName, const MetricsLog::TextParams& eventValues) override {
        appsFlyerEvents.push_back({eventName, eventValues});
    }

    // Public so that tests can check sizes and fields directly.
    std::vector<SentEvent> events;
    std::vector<SentProperty> properties;
    std::vector<SentRevenue> revenues;
    std::vector<SentAppsFlyerEvent> appsFlyerEvents;
};
