#pragma once
// VendorMetricsSink: MetricsLog's events sent to the two analytics vendors' clients (their default
// instances unless others are given). Revenue goes to the product-analytics client; the attribution
// client gets it as MetricsLog's own "af_purchase" event.

#include "game/Util/MetricsLog.h"
#include "platform/Analytics/VendorClients.h"

namespace Orvane::Tessary::Bootstrap {

class VendorMetricsSink final : public MetricsLog::ISink {
public:
    explicit VendorMetricsSink(Platform::Analytics::AmplitudeClient& amplitude =
                                   Platform::Analytics::AmplitudeClient::DefaultInstance(),
                               Platform::Analytics::AppsFlyerClient& appsFlyer =
                                   Platform::Analytics::AppsFlyerClient::DefaultInstance())
        : amplitude_(amplitude), appsFlyer_(appsFlyer) {}

    void LogEvent(const std::string& eventName, const MetricsLog::Params& eventParams) override;
    void SetUserProperty(const std::string& propertyName, int32_t value) override;
    void LogRevenue(const std::string& productId, int32_t quantity, double price) override;
    void LogAppsFlyerEvent(const std::string& eventName, const MetricsLog::TextParams& eventValues) override;

private:
    Platform::Analytics::AmplitudeClient& amplitude_;
    Platform::Analytics::AppsFlyerClient& appsFlyer_;
};

} // namespace Orvane::Tessary::Bootstrap
