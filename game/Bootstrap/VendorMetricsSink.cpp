#include "game/Bootstrap/VendorMetricsSink.h"

namespace Orvane::Tessary::Bootstrap {

void VendorMetricsSink::LogEvent(const std::string& eventName, const MetricsLog::Params& eventParams) {
    amplitude_.LogEvent(eventName, eventParams);
}

void VendorMetricsSink::SetUserProperty(const std::string& propertyName, int32_t value) {
    amplitude_.SetUserProperty(propertyName, value);
}

void VendorMetricsSink::LogRevenue(const std::string& productId, int32_t quantity, double price) {
    amplitude_.LogRevenue(productId, quantity, price);
}

void VendorMetricsSink::LogAppsFlyerEvent(const std::string& eventName,
                                          const MetricsLog::TextParams& eventValues) {
    appsFlyer_.SendEvent(eventName, eventValues);
}

} // namespace Orvane::Tessary::Bootstrap
