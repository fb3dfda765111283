#include "game/Bootstrap/VendorMetricsSink.h"

#include <gtest/gtest.h>

using namespace Orvane::Tessary;
using Platform::Analytics::AmplitudeClient;
using Platform::Analytics::AppsFlyerClient;

TEST(VendorMetricsSink, ClassicMetricsReachBothVendors) {
    AmplitudeClient amplitude;
    AppsFlyerClient appsFlyer;
    Bootstrap::VendorMetricsSink sink(amplitude, appsFlyer);

    sink.LogEvent("OpenSnap", {});
    sink.SetUserProperty("KindClippings_Referrals", 2);
    sink.LogRevenue("pot.gold", 1, 4.99);
    sink.LogAppsFlyerEvent("af_purchase", {{"af_revenue", "4.99"}});

    ASSERT_EQ(amplitude.Calls().size(), 3u);
    EXPECT_EQ(amplitude.Calls()[0].kind, AmplitudeClient::CallKind::LogEvent);
    EXPECT_EQ(amplitude.Calls()[0].name, "OpenSnap");
    EXPECT_EQ(amplitude.Calls()[1].kind, AmplitudeClient::CallKind::SetUserPropertyInt);
    const auto& revenue = amplitude.Calls()[2];
    EXPECT_EQ(revenue.kind, AmplitudeClient::CallKind::LogRevenue);
    EXPECT_EQ(revenue.name, "pot.gold");
    EXPECT_EQ(revenue.quantity, 1);
    EXPECT_DOUBLE_EQ(revenue.price, 4.99);

    ASSERT_EQ(appsFlyer.Calls().size(), 1u);
    EXPECT_EQ(appsFlyer.Calls()[0].name, "af_purchase");
}
