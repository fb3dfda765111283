#pragma once
// MetricsLog: the older layer's analytics, sent straight to the Amplitude client (and, for revenue,
// to AppsFlyer) without the analytics recorders. Static, main thread only.
//
// Two connections are made at start-up by the composition code:
//   SetSink            the analytics clients the events go to (nothing is sent while none is set)
//   SetSessionCounter  the game state's TotalNumberOfSessions while a game manager exists; nothing
//                      before, so events sent that early are dropped

#include "platform/Analytics/Properties.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class MetricsLog {
public:
    // An event's named values, in the order they were added.
    using Params = Platform::Analytics::Properties;
    // AppsFlyer's event values: text only, in order.
    using TextParams = Platform::Analytics::TextProperties;

    // One store item as the shop loaded it: its id and its virtual-currency prices (in hundredths).
    struct CatalogItem {
        std::string ItemId;
        std::map<std::string, uint32_t> VirtualCurrencyPrices;
    };

    // Where the events go: the Amplitude client's default instance and the AppsFlyer client.
    class ISink {
    public:
        virtual ~ISink() = default;
        virtual void LogEvent(const std::string& eventName, const Params& eventParams) = 0;
        virtual void SetUserProperty(const std::string& propertyName, int32_t value) = 0;
        virtual void LogRevenue(const std::string& productId, int32_t quantity, double price) = 0;
        virtual void LogAppsFlyerEvent(const std::string& eventName, const TextParams& eventValues) = 0;
    };

    using SessionCounter = std::function<std::optional<int32_t>()>;

    static void SetSink(std::shared_ptr<ISink> sink);
    static void SetSessionCounter(SessionCounter counter);

    // The shop's store items; absent until the shop has loaded the store.
    static std::optional<std::vector<CatalogItem>> ItemCatalogue;

    // As Event with no values (a null map).
    static void Event(const std::string& eventName);
    // Adds "TotalNumberofSessions" and sends the event to Amplitude; dropped before the game manager exists.
    static void Event(const std::string& eventName, Params eventParams);
    static void AmplitudeLogEvent(const std::string& eventName, const Params& eventParams);
    static void SetProperty(const std::string& propertyName, int32_t value);
    // Revenue of the first catalogue item with this id and a non-zero "RM" price, to Amplitude and AppsFlyer.
    static void Revenue(const std::string& productID);
    static void AppsFlyerLogRevenue(const std::string& revenue, const std::string& productID);

    // A double as the device writes numbers: shortest exact form with the locale's decimal point.
    static std::string FormatDeviceNumber(double value);
};
