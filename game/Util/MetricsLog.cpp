/*
 * Sends events, user properties and purchases to the configured sink and echoes events and
 * properties to the console. Event and SetProperty first ask the session counter and stop without
 * a count; Revenue depends on the item catalogue instead. The sink and the counter live in one
 * shared state that the two setters fill.
 */
#include "game/Util/MetricsLog.h"

#include "game/Util/Log.h"

#include <fmt/format.h>

#include <charconv>
#include <clocale>
#include <cmath>

namespace {

struct MetricsState {
    std::shared_ptr<MetricsLog::ISink> sink;
    MetricsLog::SessionCounter sessions;
};

// Built on first use, so a setter works even when called while other static objects are still
// being initialised.
MetricsState& State() {
    static MetricsState s;
    return s;
}

// Gives nothing both when no counter is set and when the counter itself has no number.
std::optional<int32_t> SessionCount() {
    auto& counter = State().sessions;
    return counter ? counter() : std::nullopt;
}

} // namespace

std::optional<std::vector<MetricsLog::CatalogItem>> MetricsLog::ItemCatalogue;

void MetricsLog::SetSink(std::shared_ptr<ISink> sink) {
    State().sink = std::move(sink);
}

void MetricsLog::SetSessionCounter(SessionCounter counter) {
    State().sessions = std::move(counter);
}

void MetricsLog::Event(const std::string& eventName) {
    Event(eventName, Params());
}

void MetricsLog::Event(const std::string& eventName, Params eventParams) {
    const auto sessions = SessionCount();
    if (!sessions)
        return;
    eventParams.Set("TotalNumberofSessions", *sessions);
    AmplitudeLogEvent(eventName, eventParams);
}

// Makes no session check of its own; Event does that before calling here.
void MetricsLog::AmplitudeLogEvent(const std::string& eventName, const Params& eventParams) {
    if (auto& sink = State().sink)
        sink->LogEvent(eventName, eventParams);
    Log::Debug("Event sent. Event name: " + eventName, LogTags::Amplitude);
}

void MetricsLog::SetProperty(const std::string& propertyName, int32_t value) {
    // The count only decides whether to go on; it is not sent with the property.
    if (!SessionCount())
        return;
    if (auto& sink = State().sink)
        sink->SetUserProperty(propertyName, value);
    Log::Debug(fmt::format("Property sent. Name: {0} | Value: {1}", propertyName, value), LogTags::Amplitude);
}

void MetricsLog::Revenue(const std::string& productID) {
    if (!ItemCatalogue)
        return;
    for (const auto& item : *ItemCatalogue) {
        if (item.ItemId != productID)
            continue;
        auto price = item.VirtualCurrencyPrices.find("RM");
        // Moves on instead of returning, so a later entry with the same id and a usable price can
        // still count.
        if (price == item.VirtualCurrencyPrices.end() || price->second == 0)
            continue;
        // Prices are in hundredths: 499 becomes 4.99.
        const double revenue = static_cast<double>(price->second) / 100.0;
        if (auto& sink = State().sink)
            sink->LogRevenue(productID, 1, revenue);
        AppsFlyerLogRevenue(FormatDeviceNumber(revenue), productID);
        return;
    }
}

void MetricsLog::AppsFlyerLogRevenue(const std::string& revenue, const std::string& productID) {
    const TextParams values{
        {"af_currency", "USD"},     {"af_revenue", revenue},      {"af_quantity", "1"},
        {"af_content_type", "IAP"}, {"af_content_id", productID},
    };
    if (auto& sink = State().sink)
        sink->LogAppsFlyerEvent("af_purchase", values);
}

std::string MetricsLog::FormatDeviceNumber(double value) {
    // The device writes plain decimals from 0.0001 up to below 1E+15 and exponent form only outside
    // that range; the shortest form alone would write 100000 as "1e+05".
    const double magnitude = std::fabs(value);
    // Zero lies below 1e-4, so it is admitted separately to keep the plain form.
    const bool plain = magnitude == 0.0 || (magnitude >= 1e-4 && magnitude < 1e15);
    char buf[400];
    auto [end, ec] = plain ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed)
                           : std::to_chars(buf, buf + sizeof buf, value);
    std::string text(buf, ec == std::errc() ? end : buf);
    // to_chars ignores the locale and writes '.', so the point is swapped afterwards: 4.99 becomes
    // "4,99" where the locale uses a comma.
    const char* point = std::localeconv()->decimal_point;
    if (point && std::string_view(point) != ".") {
        auto dot = text.find('.');
        if (dot != std::string::npos)
            text.replace(dot, 1, point);
    }
    return text;
}
