/*
 * Defines events that choose their own name and data per destination: a recorder passes in its
 * Destination and receives what is meant for it. An event that does not override EventName leaves
 * the name to its base.
 */
#pragma once
// Account and collection events.

#include "game/Analytics/IEvent.h"
#include "game/Analytics/Types.h"

#include <cstdint>

namespace Orvane::Tessary::Analytics::Events::Account {

class AcceptPrivacyPolicy final : public Event<AcceptPrivacyPolicy> {
public:
    std::string EventName(Destination destination) const override {
        return IsAppsFlyer(destination) ? "af_data_disclaimer_complete" : Type().simpleName;
    }
};

class UserLinkedAccount final : public Event<UserLinkedAccount> {
public:
    explicit UserLinkedAccount(Analytics::AccountType accountType) : AccountType(accountType) {}
    std::string EventName(Destination destination) const override {
        return IsAppsFlyer(destination) ? "af_link_method" : Type().simpleName;
    }
    void PopulateData(Data& data, Destination destination) const override {
        // Key and text both depend on the destination: Facebook is af_link_method = "facebook" for
        // AppsFlyer and AccountType = "Facebook" otherwise.
        if (IsAppsFlyer(destination))
            data.Set("af_link_method", AppsFlyerTextOf(AccountType));
        else
            data.Set("AccountType", NameOf(AccountType));
    }
    Analytics::AccountType AccountType;
};

class PlantCardUnlocked final : public Event<PlantCardUnlocked> {
public:
    explicit PlantCardUnlocked(int32_t plantId) : PlantId(plantId) {}
    // Stored as a number for both destinations; AppsFlyer still ends up with text, 17 becoming
    // "17".
    void PopulateData(Data& data, Destination) const override { data.Set("CardID", PlantId); }
    int32_t PlantId;
};

} // namespace Orvane::Tessary::Analytics::Events::Account
