/*
 * Translates the backend's requests, results and errors to and from JSON, and holds the table of
 * operations with their endpoints, credentials and resend rules. Encode and Decode lead to the
 * ToJson and FromJson templates, which choose a conversion by type and, for a struct, hand a
 * Writer or a Reader to its Members overload. Shapes whose JSON nests differently, or depends on
 * the sign-in provider, have hand-written functions that reuse the same pieces. Reading skips
 * absent and unknown members but throws WireError for a member of the wrong type. The envelope
 * functions at the end wrap results and errors for the reply, and ErrorFromEnvelope reads an error
 * back.
 */
#include "platform/Backend/Http/Wire.h"

#include "platform/Core/JsonInput.h"
#include "platform/Core/TypeTraits.h"

#include <array>
#include <type_traits>

// Every shape is written and read through one list of its members (Members below), so the two
// directions cannot drift apart. Members that are absent or null read as their defaults.

namespace Platform::Backend::Wire {

namespace {

// --- the operation table ---

constexpr std::array Operations = {
    Operation{"LoginWithCustomID", "/Client/LoginWithCustomID", Credentials::None, Resend::Safe},
    Operation{"LoginWithApple", "/Client/LoginWithApple", Credentials::None, Resend::Safe},
    Operation{"LoginWithFacebook", "/Client/LoginWithFacebook", Credentials::None, Resend::Safe},
    Operation{"LoginWithGoogleAccount", "/Client/LoginWithGoogleAccount", Credentials::None, Resend::Safe},
    Operation{"LoginWithEmailAddress", "/Client/LoginWithEmailAddress", Credentials::None, Resend::Safe},
    Operation{"GetEntityToken", "/Authentication/GetEntityToken", Credentials::SessionTicket, Resend::Safe},
    Operation{"SendAccountRecoveryEmail", "/Client/SendAccountRecoveryEmail", Credentials::None,
              Resend::Never},
    Operation{"LinkCustomID", "/Client/LinkCustomID", Credentials::SessionTicket, Resend::Never},
    Operation{"LinkApple", "/Client/LinkApple", Credentials::SessionTicket, Resend::Never},
    Operation{"LinkFacebookAccount", "/Client/LinkFacebookAccount", Credentials::SessionTicket,
              Resend::Never},
    Operation{"LinkGoogleAccount", "/Client/LinkGoogleAccount", Credentials::SessionTicket, Resend::Never},
    Operation{"UnlinkApple", "/Client/UnlinkApple", Credentials::SessionTicket, Resend::Never},
    Operation{"UnlinkFacebookAccount", "/Client/UnlinkFacebookAccount", Credentials::SessionTicket,
              Resend::Never},
    Operation{"UnlinkGoogleAccount", "/Client/UnlinkGoogleAccount", Credentials::SessionTicket,
              Resend::Never},
    Operation{"GetAccountInfo", "/Client/GetAccountInfo", Credentials::SessionTicket, Resend::Safe},
    Operation{"GetTitleData", "/Client/GetTitleData", Credentials::SessionTicket, Resend::Safe},
    Operation{"GetUserData", "/Client/GetUserData", Credentials::SessionTicket, Resend::Safe},
    Operation{"GetUserReadOnlyData", "/Client/GetUserReadOnlyData", Credentials::SessionTicket, Resend::Safe},
    Operation{"UpdateUserData", "/Client/UpdateUserData", Credentials::SessionTicket, Resend::Never},
    Operation{"ExecuteFunction", "/CloudScript/ExecuteFunction", Credentials::EntityToken, Resend::Never},
    Operation{"ExecuteCloudScript", "/Client/ExecuteCloudScript", Credentials::SessionTicket, Resend::Never},
    Operation{"GetCatalogItems", "/Client/GetCatalogItems", Credentials::SessionTicket, Resend::Safe},
    Operation{"GetStoreItems", "/Client/GetStoreItems", Credentials::SessionTicket, Resend::Safe},
    Operation{"GetUserInventory", "/Client/GetUserInventory", Credentials::SessionTicket, Resend::Safe},
    Operation{"ConsumeItem", "/Client/ConsumeItem", Credentials::SessionTicket, Resend::Never},
    Operation{"PurchaseItem", "/Client/PurchaseItem", Credentials::SessionTicket, Resend::Never},
    Operation{"AddUserVirtualCurrency", "/Client/AddUserVirtualCurrency", Credentials::SessionTicket,
              Resend::Never},
    Operation{"SubtractUserVirtualCurrency", "/Client/SubtractUserVirtualCurrency",
              Credentials::SessionTicket, Resend::Never},
    Operation{"GetTreatmentAssignment", "/Experimentation/GetTreatmentAssignment", Credentials::EntityToken,
              Resend::Safe},
};

// The provider's part of an operation name. Facebook is the one that differs between the two uses:
// LoginWithFacebook, but LinkFacebookAccount and UnlinkFacebookAccount.
const char* ProviderSuffix(LoginProvider provider, bool login) {
    switch (provider) {
    case LoginProvider::Apple:
        return "Apple";
    case LoginProvider::Facebook:
        return login ? "Facebook" : "FacebookAccount";
    case LoginProvider::GooglePlay:
        return "GoogleAccount";
    }
    // Reached only by a value outside the enum, since each provider above returns.
    throw WireError("unknown sign-in provider");
}

// --- values ---

[[noreturn]] void Refuse(std::string_view what) {
    throw WireError("unreadable member " + std::string(what));
}

using Platform::Core::IsMap;
using Platform::Core::IsOptional;
using Platform::Core::IsVector;

// Declared ahead because the conversions call each other: a struct holds vectors and maps, whose
// elements may be structs again.
template <class T>
Json ToJson(const T& value);
template <class T>
void FromJson(const Json& j, T& value, std::string_view name);
// Shapes whose wire form nests differently from the struct.
Json ToJson(const UserAccountInfo& a);
// These plain overloads have to be visible before Writer and Reader, whose calls then prefer them
// to the template for these two types.
void FromJson(const Json& j, UserAccountInfo& a, std::string_view name);
Json ToJson(const CatalogItem& item);
void FromJson(const Json& j, CatalogItem& item, std::string_view name);

// The visitor that Members drives when writing. An empty optional leaves its member out
// altogether, while a plain member is always written, even with its default value.
struct Writer {
    // Starts as an object and not as null, so a shape without members is sent as {}.
    Json out = Json::object();
    template <class T>
    void operator()(const char* name, const T& value) {
        if constexpr (IsOptional<T>::value) {
            if (value)
                out[name] = ToJson(*value);
        } else {
            out[name] = ToJson(value);
        }
    }
};

// The visitor that Members drives when reading. It changes only what the JSON supplies, so
// defaults are whatever the target held before, and JSON members it is not asked for are ignored.
struct Reader {
    const Json& in;
    template <class T>
    void operator()(const char* name, T& value) {
        auto it = in.find(name);
        // Null counts as absent: "Price": null leaves the price untouched and is not an error,
        // although a string there would be refused.
        if (it == in.end() || it->is_null())
            return;
        if constexpr (IsOptional<T>::value) {
            // The optional gets a fresh value first, which the conversion then fills in place.
            value.emplace();
            FromJson(*it, *value, name);
        } else {
            FromJson(*it, value, name);
        }
    }
};

// The members of each shape, for both directions. `r` is only read when writing.
template <class V>
void Members(V& v, EntityKey& r) {
    v("Id", r.Id);
    v("Type", r.Type);
}
// The names given to `v` are the wire's member names, and a changed name alters reading and
// writing together. The time travels as ISO text in UTC and the permission as a word.
template <class V>
void Members(V& v, UserDataRecord& r) {
    v("Value", r.Value);
    v("LastUpdated", r.LastUpdated);
    v("Permission", r.Permission);
}
template <class V>
void Members(V& v, UserCustomIdInfo& r) {
    v("CustomId", r.CustomId);
}
template <class V>
void Members(V& v, UserPrivateAccountInfo& r) {
    v("Email", r.Email);
}
// Which parts of the player's data a login should return along with its result.
template <class V>
void Members(V& v, GetPlayerCombinedInfoRequestParams& r) {
    v("GetUserAccountInfo", r.GetUserAccountInfo);
    v("GetUserData", r.GetUserData);
    v("GetUserReadOnlyData", r.GetUserReadOnlyData);
    v("GetUserInventory", r.GetUserInventory);
    v("GetUserVirtualCurrency", r.GetUserVirtualCurrency);
    v("GetTitleData", r.GetTitleData);
    v("UserDataKeys", r.UserDataKeys);
}
template <class V>
void Members(V& v, GetPlayerCombinedInfoResultPayload& r) {
    v("AccountInfo", r.AccountInfo);
    v("UserData", r.UserData);
    v("UserReadOnlyData", r.UserReadOnlyData);
    v("TitleData", r.TitleData);
    v("UserVirtualCurrency", r.UserVirtualCurrency);
}
// Same members as GetEntityTokenResult, but this one is nested inside a login result.
template <class V>
void Members(V& v, EntityTokenResponse& r) {
    v("EntityToken", r.EntityToken);
    v("TokenExpiration", r.TokenExpiration);
    v("Entity", r.Entity);
}
// EntityToken here is a whole nested object; the token's text is the member of the same name
// inside it.
template <class V>
void Members(V& v, LoginResult& r) {
    v("PlayFabId", r.PlayFabId);
    v("SessionTicket", r.SessionTicket);
    v("NewlyCreated", r.NewlyCreated);
    v("LastLoginTime", r.LastLoginTime);
    v("EntityToken", r.EntityToken);
    v("InfoResultPayload", r.InfoResultPayload);
}
template <class V>
void Members(V& v, LoginWithCustomIDRequest& r) {
    v("CustomId", r.CustomId);
    v("CreateAccount", r.CreateAccount);
    v("InfoRequestParameters", r.InfoRequestParameters);
}
template <class V>
void Members(V& v, LoginWithEmailAddressRequest& r) {
    v("Email", r.Email);
    v("Password", r.Password);
    v("InfoRequestParameters", r.InfoRequestParameters);
}
// Empty lists like this one still matter: the type encodes as {} and decodes from an object of any
// content, while a body that is not an object is refused.
template <class V>
void Members(V&, GetEntityTokenRequest&) {}
template <class V>
void Members(V& v, GetEntityTokenResult& r) {
    v("EntityToken", r.EntityToken);
    v("TokenExpiration", r.TokenExpiration);
    v("Entity", r.Entity);
}
template <class V>
void Members(V& v, SendAccountRecoveryEmailRequest& r) {
    v("Email", r.Email);
    v("TitleId", r.TitleId);
}
template <class V>
void Members(V&, SendAccountRecoveryEmailResult&) {}
template <class V>
void Members(V& v, LinkCustomIDRequest& r) {
    v("CustomId", r.CustomId);
    v("ForceLink", r.ForceLink);
}
template <class V>
void Members(V&, LinkCustomIDResult&) {}
// The provider is not on the wire here: it is part of the endpoint's name, and the server sets it
// after decoding.
template <class V>
void Members(V&, UnlinkProviderRequest&) {}
template <class V>
void Members(V&, EmptyResult&) {}
template <class V>
void Members(V& v, GetAccountInfoRequest& r) {
    v("PlayFabId", r.PlayFabId);
}
template <class V>
void Members(V& v, GetAccountInfoResult& r) {
    v("AccountInfo", r.AccountInfo);
}
template <class V>
void Members(V& v, GetTitleDataRequest& r) {
    v("Keys", r.Keys);
    v("OverrideLabel", r.OverrideLabel);
}
template <class V>
void Members(V& v, GetTitleDataResult& r) {
    v("Data", r.Data);
}
template <class V>
void Members(V& v, GetUserDataRequest& r) {
    v("IfChangedFromDataVersion", r.IfChangedFromDataVersion);
    v("Keys", r.Keys);
    v("PlayFabId", r.PlayFabId);
}
template <class V>
void Members(V& v, GetUserDataResult& r) {
    v("Data", r.Data);
    v("DataVersion", r.DataVersion);
}
// KeysToRemove travels as a list of its own next to Data.
template <class V>
void Members(V& v, UpdateUserDataRequest& r) {
    v("Data", r.Data);
    v("KeysToRemove", r.KeysToRemove);
    v("Permission", r.Permission);
}
template <class V>
void Members(V& v, UpdateUserDataResult& r) {
    v("DataVersion", r.DataVersion);
}
template <class V>
void Members(V& v, ExecuteFunctionRequest& r) {
    v("Entity", r.Entity);
    v("FunctionName", r.FunctionName);
    v("FunctionParameter", r.FunctionParameter);
    v("GeneratePlayStreamEvent", r.GeneratePlayStreamEvent);
    v("CustomTags", r.CustomTags);
}
template <class V>
void Members(V& v, FunctionExecutionError& r) {
    v("Error", r.Error);
    v("Message", r.Message);
    v("StackTrace", r.StackTrace);
}
// A failure inside the called function is reported in Error of a successful reply, not through the
// error envelope.
template <class V>
void Members(V& v, ExecuteFunctionResult& r) {
    v("FunctionName", r.FunctionName);
    v("FunctionResult", r.FunctionResult);
    v("FunctionResultTooLarge", r.FunctionResultTooLarge);
    v("Error", r.Error);
    v("ExecutionTimeMilliseconds", r.ExecutionTimeMilliseconds);
}
template <class V>
void Members(V& v, ExecuteCloudScriptRequest& r) {
    v("FunctionName", r.FunctionName);
    v("FunctionParameter", r.FunctionParameter);
    v("GeneratePlayStreamEvent", r.GeneratePlayStreamEvent);
}
template <class V>
void Members(V& v, ScriptExecutionError& r) {
    v("Error", r.Error);
    v("Message", r.Message);
    v("StackTrace", r.StackTrace);
}
template <class V>
void Members(V& v, StoreItem& r) {
    v("ItemId", r.ItemId);
    v("VirtualCurrencyPrices", r.VirtualCurrencyPrices);
}
// Wire names and struct names are the same throughout, so a member added to the struct is sent
// only once it is listed here.
template <class V>
void Members(V& v, ItemInstance& r) {
    v("ItemId", r.ItemId);
    v("ItemInstanceId", r.ItemInstanceId);
    v("CatalogVersion", r.CatalogVersion);
    v("DisplayName", r.DisplayName);
    v("RemainingUses", r.RemainingUses);
    v("PurchaseDate", r.PurchaseDate);
    v("UnitCurrency", r.UnitCurrency);
    v("UnitPrice", r.UnitPrice);
}
template <class V>
void Members(V& v, GetCatalogItemsRequest& r) {
    v("CatalogVersion", r.CatalogVersion);
}
template <class V>
void Members(V& v, GetCatalogItemsResult& r) {
    v("Catalog", r.Catalog);
}
template <class V>
void Members(V& v, GetStoreItemsRequest& r) {
    v("CatalogVersion", r.CatalogVersion);
    v("StoreId", r.StoreId);
}
template <class V>
void Members(V& v, GetStoreItemsResult& r) {
    v("CatalogVersion", r.CatalogVersion);
    v("StoreId", r.StoreId);
    v("Store", r.Store);
}
template <class V>
void Members(V&, GetUserInventoryRequest&) {}
template <class V>
void Members(V& v, GetUserInventoryResult& r) {
    v("Inventory", r.Inventory);
    v("VirtualCurrency", r.VirtualCurrency);
}
template <class V>
void Members(V& v, ConsumeItemRequest& r) {
    v("ItemInstanceId", r.ItemInstanceId);
    v("ConsumeCount", r.ConsumeCount);
}
template <class V>
void Members(V& v, ConsumeItemResult& r) {
    v("ItemInstanceId", r.ItemInstanceId);
    v("RemainingUses", r.RemainingUses);
}
template <class V>
void Members(V& v, PurchaseItemRequest& r) {
    v("CatalogVersion", r.CatalogVersion);
    v("ItemId", r.ItemId);
    v("Price", r.Price);
    v("StoreId", r.StoreId);
    v("VirtualCurrency", r.VirtualCurrency);
}
template <class V>
void Members(V& v, PurchaseItemResult& r) {
    v("Items", r.Items);
}
// Says nothing about direction: adding and subtracting are separate endpoints.
template <class V>
void Members(V& v, ModifyUserVirtualCurrencyRequest& r) {
    v("VirtualCurrency", r.VirtualCurrency);
    v("Amount", r.Amount);
}
template <class V>
void Members(V& v, ModifyUserVirtualCurrencyResult& r) {
    v("PlayFabId", r.PlayFabId);
    v("VirtualCurrency", r.VirtualCurrency);
    v("Balance", r.Balance);
    v("BalanceChange", r.BalanceChange);
}
template <class V>
void Members(V& v, GetTreatmentAssignmentRequest& r) {
    v("Entity", r.Entity);
}
template <class V>
void Members(V& v, TreatmentVariable& r) {
    v("Name", r.Name);
    v("Value", r.Value);
}

// Picks the conversion at compile time; a type that no earlier branch claims is taken to be a
// struct and must have a Members overload. Optionals are not handled here, because Writer and
// Reader unwrap them first.
template <class T>
Json ToJson(const T& value) {
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, bool>) {
        return value;
    } else if constexpr (std::is_integral_v<T>) {
        return value;
    } else if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else if constexpr (std::is_same_v<T, DateTime>) {
        // Converted to UTC before writing, so the text does not depend on the local time zone.
        return value.ToUniversalTime().ToIsoString();
    } else if constexpr (std::is_same_v<T, UserDataPermission>) {
        // Any value other than Public is written as Private, the more restrictive of the two.
        return value == UserDataPermission::Public ? "Public" : "Private";
    } else if constexpr (IsVector<T>::value) {
        Json out = Json::array();
        for (const auto& e : value)
            out.push_back(ToJson(e));
        return out;
    } else if constexpr (IsMap<T>::value) {
        Json out = Json::object();
        // Map keys become member names as they are; only the values are converted.
        for (const auto& [k, e] : value)
            out[k] = ToJson(e);
        return out;
    } else {
        Writer w;
        // Members takes a non-const reference so that one list serves both directions. Casting
        // const away is sound because Writer only reads through it.
        Members(w, const_cast<T&>(value));
        // The move is needed: `out` is a member of a local, which a return statement does not move
        // by itself.
        return std::move(w.out);
    }
}

// The strict counterpart of ToJson: the JSON type must fit, and text such as "5" is not accepted
// as a number. `name` serves only the error message. A refusal part way through leaves the target
// partly filled, so callers must not use it after an exception.
template <class T>
void FromJson(const Json& j, T& value, std::string_view name) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string())
            Refuse(name);
        value = j.get<std::string>();
    } else if constexpr (std::is_same_v<T, bool>) {
        // Stands before the integral branch because bool is an integral type as well and would be
        // read there as a number.
        if (!j.is_boolean())
            Refuse(name);
        value = j.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        // Comes back empty when the JSON holds no whole number for T, which is then refused like
        // any other wrong type.
        auto n = JsonInput::WholeNumber<T>(j);
        if (!n)
            Refuse(name);
        value = *n;
    } else if constexpr (std::is_same_v<T, Json>) {
        // Free-form JSON is taken over as it is, whatever its type.
        value = j;
    } else if constexpr (std::is_same_v<T, DateTime>) {
        if (!j.is_string())
            Refuse(name);
        auto t = DateTime::TryParseIso(j.get<std::string>());
        if (!t)
            Refuse(name);
        // A time that names no zone is taken to be UTC already, so its digits stay the same; any
        // other kind is converted to UTC.
        value = t->Kind() == Core::DateTimeKind::Unspecified ? t->WithKind(Core::DateTimeKind::Utc)
                                                             : t->ToUniversalTime();
    } else if constexpr (std::is_same_v<T, UserDataPermission>) {
        // The words are case-sensitive, so "public" is refused and does not fall back to a
        // default.
        if (j == "Public")
            value = UserDataPermission::Public;
        else if (j == "Private")
            value = UserDataPermission::Private;
        else
            Refuse(name);
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array())
            Refuse(name);
        // The list replaces earlier contents. Each element is created with its defaults and then
        // filled in place. A null element is not skipped as a null member is: in a list of strings
        // it is refused, under the name of the list.
        value.clear();
        value.reserve(j.size());
        for (const auto& e : j)
            FromJson(e, value.emplace_back(), name);
    } else if constexpr (IsMap<T>::value) {
        if (!j.is_object())
            Refuse(name);
        value.clear();
        // `value[k]` creates the entry with defaults and hands it on to be filled, so nested
        // structs in a map work like members.
        for (const auto& [k, e] : j.items())
            FromJson(e, value[k], name);
    } else {
        // The check cannot be left to Reader: looking up a name in an array or a number finds
        // nothing, so such a value would pass as a struct full of defaults.
        if (!j.is_object())
            Refuse(name);
        Reader r{j};
        Members(r, value);
    }
}

// Linked providers are the service's per-provider members of the account.
constexpr std::array<std::pair<const char*, const char*>, 3> ProviderInfoMembers = {{
    {"Apple", "AppleAccountInfo"},
    {"Facebook", "FacebookInfo"},
    {"GooglePlay", "GoogleInfo"},
}};

// Written by hand because the title account's id lies two objects deep and linked providers become
// separate members.
Json ToJson(const UserAccountInfo& a) {
    Json out = Json::object();
    out["PlayFabId"] = a.PlayFabId;
    out["Created"] = ToJson(a.Created);
    // The struct keeps only the id, so the entity type is supplied here: id "A1" becomes
    // TitleInfo.TitlePlayerAccount with Id "A1" and Type "title_player_account".
    if (a.TitlePlayerAccountId)
        out["TitleInfo"] = {
            {"TitlePlayerAccount", {{"Id", *a.TitlePlayerAccountId}, {"Type", "title_player_account"}}}};
    // An empty object is enough to mark a provider as linked, since FromJson looks only for its
    // presence. A provider name that is not in the table is left out.
    for (const auto& provider : a.LinkedProviders)
        for (const auto& [name, member] : ProviderInfoMembers)
            if (provider == name)
                out[member] = Json::object();
    if (a.CustomIdInfo)
        out["CustomIdInfo"] = ToJson(*a.CustomIdInfo);
    if (a.PrivateInfo)
        out["PrivateInfo"] = ToJson(*a.PrivateInfo);
    return out;
}

// Uses Reader for the members that match the struct and picks out the nested ones itself.
void FromJson(const Json& j, UserAccountInfo& a, std::string_view name) {
    if (!j.is_object())
        Refuse(name);
    Reader r{j};
    r("PlayFabId", a.PlayFabId);
    r("Created", a.Created);
    r("CustomIdInfo", a.CustomIdInfo);
    r("PrivateInfo", a.PrivateInfo);
    // A TitleInfo that is absent or not an object is passed over and leaves the id as it was, but
    // a TitlePlayerAccount that is neither null nor an object is refused.
    if (auto t = j.find("TitleInfo"); t != j.end() && t->is_object())
        if (auto p = t->find("TitlePlayerAccount"); p != t->end() && !p->is_null()) {
            EntityKey key;
            FromJson(*p, key, "TitlePlayerAccount");
            a.TitlePlayerAccountId = key.Id;
        }
    // Rebuilt from the members found, so the result follows the table's order (Apple, Facebook,
    // GooglePlay) whatever order the writer had. Null members do not count as linked.
    a.LinkedProviders.clear();
    for (const auto& [provider, member] : ProviderInfoMembers)
        if (auto it = j.find(member); it != j.end() && it->is_object())
            a.LinkedProviders.emplace_back(provider);
}

// Written by hand because the usage count and the bundled items each sit in an object of their own
// on the wire.
Json ToJson(const CatalogItem& item) {
    Json out = Json::object();
    out["ItemId"] = item.ItemId;
    out["ItemClass"] = item.ItemClass;
    out["CatalogVersion"] = item.CatalogVersion;
    out["DisplayName"] = item.DisplayName;
    out["VirtualCurrencyPrices"] = ToJson(item.VirtualCurrencyPrices);
    if (item.CustomData)
        out["CustomData"] = *item.CustomData;
    // A count of 3 gives "Consumable": {"UsageCount": 3}, and no count gives no Consumable at all.
    // The inner braces form a name and value pair, which the JSON library turns into an object.
    if (item.ConsumableUsageCount)
        out["Consumable"] = {{"UsageCount", *item.ConsumableUsageCount}};
    // An empty bundle is left out; since reading leaves the list alone when Bundle is missing, a
    // fresh item comes back empty as before.
    if (!item.Bundle.empty())
        out["Bundle"] = {{"BundledItems", ToJson(item.Bundle)}};
    return out;
}

void FromJson(const Json& j, CatalogItem& item, std::string_view name) {
    if (!j.is_object())
        Refuse(name);
    Reader r{j};
    r("ItemId", item.ItemId);
    r("ItemClass", item.ItemClass);
    r("CatalogVersion", item.CatalogVersion);
    r("DisplayName", item.DisplayName);
    r("VirtualCurrencyPrices", item.VirtualCurrencyPrices);
    r("CustomData", item.CustomData);
    // Null or absent means the item has no usage count, but another type is refused under the name
    // of the outer member.
    if (auto c = j.find("Consumable"); c != j.end() && !c->is_null()) {
        if (!c->is_object())
            Refuse("Consumable");
        // A temporary Reader over the nested object, so UsageCount follows the same rules for
        // absent and null as the members above.
        Reader{*c}("UsageCount", item.ConsumableUsageCount);
    }
    if (auto b = j.find("Bundle"); b != j.end() && !b->is_null()) {
        if (!b->is_object())
            Refuse("Bundle");
        Reader{*b}("BundledItems", item.Bundle);
    }
}

template <class T>
void Read(const Json& j, T& value) {
    // The outermost value has no member name, so errors about it speak of "body".
    FromJson(j, value, "body");
}

} // namespace

// --- operations ---

const Operation* FindOperation(std::string_view endpoint) {
    // The endpoint must match exactly, including its leading slash and its case:
    // "/Client/GetUserData" is found, "GetUserData" is not. The pointer leads into the constant
    // table and stays valid for the whole run.
    for (const auto& op : Operations)
        if (endpoint == op.Endpoint)
            return &op;
    return nullptr;
}

// For names that the code itself supplies, so a miss is a programming error and throws
// logic_error, where FindOperation returns null for an endpoint that came from outside.
const Operation& OperationNamed(std::string_view name) {
    for (const auto& op : Operations)
        if (name == op.Name)
            return op;
    throw std::logic_error("no backend operation " + std::string(name));
}

// Builds the name and looks it up: GooglePlay gives "LoginWithGoogleAccount". A change to the
// table's names or to ProviderSuffix must keep the two in step, or the lookup throws.
const Operation& ProviderLogin(LoginProvider provider) {
    return OperationNamed(std::string("LoginWith") + ProviderSuffix(provider, true));
}
// Uses the account form of the suffix: Facebook gives "LinkFacebookAccount".
const Operation& ProviderLink(LoginProvider provider) {
    return OperationNamed(std::string("Link") + ProviderSuffix(provider, false));
}
const Operation& ProviderUnlink(LoginProvider provider) {
    return OperationNamed(std::string("Unlink") + ProviderSuffix(provider, false));
}

// Each provider's credential travels under a member name of its own, although the structs keep it
// in the one field Token. Encode and Decode both ask here, so the two sides agree.
const char* ProviderTokenMember(LoginProvider provider) {
    switch (provider) {
    case LoginProvider::Apple:
        return "IdentityToken";
    case LoginProvider::Facebook:
        return "AccessToken";
    case LoginProvider::GooglePlay:
        return "ServerAuthCode";
    }
    throw WireError("unknown sign-in provider");
}

// --- requests and replies ---

#define TESSARY_WIRE_SHAPE(Type)                                                                             \
    Json Encode(const Type& r) {                                                                             \
        return ToJson(r);                                                                                    \
    }                                                                                                        \
    void Decode(const Json& j, Type& r) {                                                                    \
        Read(j, r);                                                                                          \
    }

// Each line defines a matching Encode and Decode for one type. A new shape needs a Members
// overload above and a line here; types whose JSON depends on the provider or nests differently
// have their own pair below.
TESSARY_WIRE_SHAPE(LoginWithCustomIDRequest)
TESSARY_WIRE_SHAPE(LoginWithEmailAddressRequest)
TESSARY_WIRE_SHAPE(GetEntityTokenRequest)
TESSARY_WIRE_SHAPE(SendAccountRecoveryEmailRequest)
TESSARY_WIRE_SHAPE(LinkCustomIDRequest)
TESSARY_WIRE_SHAPE(UnlinkProviderRequest)
TESSARY_WIRE_SHAPE(GetAccountInfoRequest)
TESSARY_WIRE_SHAPE(GetTitleDataRequest)
TESSARY_WIRE_SHAPE(GetUserDataRequest)
TESSARY_WIRE_SHAPE(UpdateUserDataRequest)
TESSARY_WIRE_SHAPE(ExecuteFunctionRequest)
TESSARY_WIRE_SHAPE(ExecuteCloudScriptRequest)
TESSARY_WIRE_SHAPE(GetCatalogItemsRequest)
TESSARY_WIRE_SHAPE(GetStoreItemsRequest)
TESSARY_WIRE_SHAPE(GetUserInventoryRequest)
TESSARY_WIRE_SHAPE(ConsumeItemRequest)
TESSARY_WIRE_SHAPE(PurchaseItemRequest)
TESSARY_WIRE_SHAPE(ModifyUserVirtualCurrencyRequest)
TESSARY_WIRE_SHAPE(GetTreatmentAssignmentRequest)
TESSARY_WIRE_SHAPE(LoginResult)
TESSARY_WIRE_SHAPE(GetEntityTokenResult)
TESSARY_WIRE_SHAPE(SendAccountRecoveryEmailResult)
TESSARY_WIRE_SHAPE(EmptyResult)
TESSARY_WIRE_SHAPE(LinkCustomIDResult)
TESSARY_WIRE_SHAPE(GetAccountInfoResult)
TESSARY_WIRE_SHAPE(GetTitleDataResult)
TESSARY_WIRE_SHAPE(GetUserDataResult)
TESSARY_WIRE_SHAPE(UpdateUserDataResult)
TESSARY_WIRE_SHAPE(ExecuteFunctionResult)
TESSARY_WIRE_SHAPE(GetCatalogItemsResult)
TESSARY_WIRE_SHAPE(GetStoreItemsResult)
TESSARY_WIRE_SHAPE(GetUserInventoryResult)
TESSARY_WIRE_SHAPE(ConsumeItemResult)
TESSARY_WIRE_SHAPE(PurchaseItemResult)
TESSARY_WIRE_SHAPE(ModifyUserVirtualCurrencyResult)
#undef TESSARY_WIRE_SHAPE

Json Encode(const LoginWithProviderRequest& r) {
    Json out = Json::object();
    // The provider itself is not written: the receiver learns it from the endpoint and only needs
    // the token under the right name.
    out[ProviderTokenMember(r.Provider)] = r.Token;
    // An unset option is left out, so the receiver can tell it from an explicit false.
    if (r.CreateAccount)
        out["CreateAccount"] = *r.CreateAccount;
    if (r.InfoRequestParameters)
        out["InfoRequestParameters"] = ToJson(*r.InfoRequestParameters);
    return out;
}
// The provider comes in as an argument because the JSON does not name it, and it also decides
// which member holds the token. A token sent under another provider's name is ignored, which
// leaves r.Token as it was.
void Decode(const Json& j, LoginWithProviderRequest& r, LoginProvider provider) {
    if (!j.is_object())
        Refuse("body");
    r.Provider = provider;
    Reader in{j};
    in(ProviderTokenMember(provider), r.Token);
    in("CreateAccount", r.CreateAccount);
    in("InfoRequestParameters", r.InfoRequestParameters);
}

Json Encode(const LinkProviderRequest& r) {
    // ForceLink is sent in every case, even when it is false.
    return Json{{ProviderTokenMember(r.Provider), r.Token}, {"ForceLink", r.ForceLink}};
}
// Mirrors the login variant: the caller names the provider from the endpoint, and a missing token
// or ForceLink keeps its default.
void Decode(const Json& j, LinkProviderRequest& r, LoginProvider provider) {
    if (!j.is_object())
        Refuse("body");
    r.Provider = provider;
    Reader in{j};
    in(ProviderTokenMember(provider), r.Token);
    in("ForceLink", r.ForceLink);
}

// Written by hand because the struct keeps log lines as plain strings, while the wire wraps each
// one in an object: "hi" becomes {"Message": "hi"}.
Json Encode(const ExecuteCloudScriptResult& r) {
    Json out = {{"FunctionName", r.FunctionName}, {"FunctionResult", r.FunctionResult}};
    if (r.Error)
        out["Error"] = ToJson(*r.Error);
    // Written even without any lines, so the reader finds an empty array and not a missing member.
    out["Logs"] = Json::array();
    for (const auto& line : r.Logs)
        out["Logs"].push_back({{"Message", line}});
    return out;
}
void Decode(const Json& j, ExecuteCloudScriptResult& r) {
    if (!j.is_object())
        Refuse("body");
    Reader in{j};
    in("FunctionName", r.FunctionName);
    in("FunctionResult", r.FunctionResult);
    in("Error", r.Error);
    // Missing logs are accepted, but logs that are not an array, or a line that is not an object,
    // are refused.
    if (auto logs = j.find("Logs"); logs != j.end() && !logs->is_null()) {
        if (!logs->is_array())
            Refuse("Logs");
        for (const auto& line : *logs) {
            if (!line.is_object())
                Refuse("Logs");
            // The line is added first and filled afterwards, so an entry without a Message still
            // counts as an empty line. Lines are appended to what r.Logs already holds.
            Reader{line}("Message", r.Logs.emplace_back());
        }
    }
}

Json Encode(const GetTreatmentAssignmentResult& r) {
    // The struct is flat; the wire puts both lists inside a TreatmentAssignment object.
    return Json{
        {"TreatmentAssignment", {{"Variants", ToJson(r.Variants)}, {"Variables", ToJson(r.Variables)}}}};
}
void Decode(const Json& j, GetTreatmentAssignmentResult& r) {
    if (!j.is_object())
        Refuse("body");
    auto t = j.find("TreatmentAssignment");
    // No assignment is a valid reply and leaves the result as it was; only a value of the wrong
    // type is an error.
    if (t == j.end() || t->is_null())
        return;
    if (!t->is_object())
        Refuse("TreatmentAssignment");
    Reader in{*t};
    in("Variants", r.Variants);
    in("Variables", r.Variables);
}

// --- envelopes ---

std::string StatusName(int httpCode) {
    switch (httpCode) {
    case 200:
        return "OK";
    case 400:
        return "BadRequest";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "NotFound";
    case 413:
        return "PayloadTooLarge";
    case 429:
        return "TooManyRequests";
    case 500:
        return "InternalServerError";
    case 502:
        return "BadGateway";
    case 503:
        return "ServiceUnavailable";
    case 504:
        return "GatewayTimeout";
    default:
        // Codes without a name of their own fall back by range: 599 gives ServiceUnavailable and
        // 418 gives BadRequest.
        return httpCode >= 500 ? "ServiceUnavailable" : "BadRequest";
    }
}

// Takes the data by value so that a caller's temporary is moved into the envelope and not copied.
Json SuccessEnvelope(Json data) {
    return Json{{"code", 200}, {"status", "OK"}, {"data", std::move(data)}};
}

// The body repeats the HTTP code, so the caller must have settled error.HttpCode before calling.
// An empty status or error name is filled in from the matching code.
Json ErrorEnvelope(const Error& error) {
    Json details = Json::object();
    for (const auto& [key, messages] : error.ErrorDetails)
        details[key] = messages;
    Json out = {{"code", error.HttpCode},
                {"status", error.HttpStatus.empty() ? StatusName(error.HttpCode) : error.HttpStatus},
                {"error", error.Name.empty() ? ErrorNameForCode(error.Code) : error.Name},
                {"errorCode", error.Code},
                {"errorMessage", error.ErrorMessage}};
    // Left out when there are no details, so the member's presence means there is something to
    // read.
    if (!details.empty())
        out["errorDetails"] = std::move(details);
    return out;
}

// Reads what ErrorEnvelope writes. An empty result means that the body is not such an envelope, so
// the caller has to judge by the HTTP code alone.
std::optional<Error> ErrorFromEnvelope(const Json& envelope, int httpCode) {
    if (!envelope.is_object())
        return std::nullopt;
    // The numeric error code is the one member that must be there; the texts below have fallbacks
    // or may stay empty.
    auto code = JsonInput::WholeNumberField<int>(envelope, "errorCode");
    if (!code)
        return std::nullopt;
    Error e;
    // Takes the code of the actual HTTP reply and not the "code" member of the body.
    e.HttpCode = httpCode;
    e.Code = *code;
    // Gives an empty string for a missing member or one of another type, so a badly typed text
    // does not cost the caller the error code.
    auto text = [&](const char* key) {
        auto it = envelope.find(key);
        return it != envelope.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    e.HttpStatus = text("status");
    if (e.HttpStatus.empty())
        e.HttpStatus = StatusName(httpCode);
    e.Name = text("error");
    if (e.Name.empty())
        e.Name = ErrorNameForCode(*code);
    e.ErrorMessage = text("errorMessage");
    // Details are read leniently: an entry that is not an array is skipped, as are messages that
    // are not strings. A key appears in the result only once a message has been found for it, so
    // an empty array leaves no trace.
    if (auto d = envelope.find("errorDetails"); d != envelope.end() && d->is_object())
        for (const auto& [key, messages] : d->items()) {
            if (!messages.is_array())
                continue;
            for (const auto& m : messages)
                if (m.is_string())
                    e.ErrorDetails[key].push_back(m.get<std::string>());
        }
    return e;
}

} // namespace Platform::Backend::Wire
