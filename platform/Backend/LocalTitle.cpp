#include "platform/Backend/LocalTitle.h"

#include "platform/Async/Scheduler.h"
#include "platform/Backend/LocalTitleTreatment.h"
#include "platform/Backend/Serializer.h"
#include "platform/Core/Console.h"
#include "platform/Core/JsonInput.h"
#include "platform/Crypto/Random.h"
#include "platform/Files/Files.h"

#include <algorithm>
#include <deque>
#include <openssl/evp.h>
#include <set>
#include <stdexcept>
#include <variant>

namespace Platform::Backend {

namespace {

constexpr const char* EntityType = "title_player_account";
constexpr int FileVersion = 1;
// How many of the latest calls the call log keeps.
constexpr size_t MaxCallRecords = 500;
// What the call log shows in place of a custom id.
constexpr const char* HiddenCustomId = "\"<custom id>\"";

std::string Hex(const uint8_t* bytes, size_t count, bool upper) {
    static const char* lower = "0123456789abcdef";
    static const char* upperDigits = "0123456789ABCDEF";
    const char* digits = upper ? upperDigits : lower;
    std::string out;
    out.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 0xF]);
    }
    return out;
}

// Login secrets are kept only as digests.
std::string Digest(const std::string& secret) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(secret.data(), secret.size(), out, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 digest failed");
    return Hex(out, length, false);
}

std::string RandomHex(size_t bytes) {
    auto raw = Crypto::RandomBytes(bytes);
    return Hex(raw.data(), raw.size(), true);
}

struct Account {
    std::string PlayFabId;
    std::string EntityId;
    std::string CustomIdHash;
    DateTime Created;
    std::map<std::string, std::string> Providers; // provider name -> token digest
    std::map<std::string, UserDataRecord> UserData;
    std::map<std::string, UserDataRecord> ReadOnlyData;
    uint32_t DataVersion = 0;
    std::vector<ItemInstance> Inventory;
    std::map<std::string, int> Currency;
};

struct Session {
    std::string PlayFabId;
    EntityKey Entity;
};

// A whole number member of the title file, checked against T before it is converted; a value out of
// range or with a fraction makes the file unreadable.
template <std::integral T>
T WholeMember(const Json& j, const char* key, T fallback) {
    auto it = j.find(key);
    if (it == j.end())
        return fallback;
    auto value = JsonInput::WholeNumber<T>(*it);
    if (!value)
        throw std::runtime_error(std::string("the title file's ") + key + " is not a whole number in range");
    return *value;
}

template <std::integral T>
std::map<std::string, T> WholeMap(const Json& j, const char* key) {
    std::map<std::string, T> out;
    auto it = j.find(key);
    if (it == j.end())
        return out;
    for (const auto& [name, member] : it->items()) {
        auto value = JsonInput::WholeNumber<T>(member);
        if (!value)
            throw std::runtime_error(std::string("the title file's ") + key + " holds a number out of range");
        out[name] = *value;
    }
    return out;
}

const Json& MemberOr(const Json& j, const char* key, const Json& fallback) {
    auto it = j.find(key);
    return it == j.end() ? fallback : *it;
}

Json RecordToJson(const UserDataRecord& r) {
    Json j = {{"Value", r.Value}, {"LastUpdated", r.LastUpdated.ToIsoString()}};
    if (r.Permission)
        j["Permission"] = static_cast<int>(*r.Permission);
    return j;
}
UserDataRecord RecordFromJson(const Json& j) {
    UserDataRecord r;
    r.Value = j.value("Value", std::string());
    r.LastUpdated = DateTime::TryParseIso(j.value("LastUpdated", std::string())).value_or(DateTime());
    if (j.contains("Permission"))
        r.Permission = static_cast<UserDataPermission>(WholeMember<int>(j, "Permission", 0));
    return r;
}
Json InstanceToJson(const ItemInstance& i) {
    Json j = {{"ItemId", i.ItemId},
              {"ItemInstanceId", i.ItemInstanceId},
              {"CatalogVersion", i.CatalogVersion},
              {"DisplayName", i.DisplayName},
              {"UnitCurrency", i.UnitCurrency},
              {"UnitPrice", i.UnitPrice}};
    if (i.RemainingUses)
        j["RemainingUses"] = *i.RemainingUses;
    if (i.PurchaseDate)
        j["PurchaseDate"] = i.PurchaseDate->ToIsoString();
    return j;
}
ItemInstance InstanceFromJson(const Json& j) {
    ItemInstance i;
    i.ItemId = j.value("ItemId", std::string());
    i.ItemInstanceId = j.value("ItemInstanceId", std::string());
    i.CatalogVersion = j.value("CatalogVersion", std::string());
    i.DisplayName = j.value("DisplayName", std::string());
    i.UnitCurrency = j.value("UnitCurrency", std::string());
    i.UnitPrice = WholeMember<uint32_t>(j, "UnitPrice", 0u);
    if (j.contains("RemainingUses"))
        i.RemainingUses = WholeMember<int>(j, "RemainingUses", 0);
    if (j.contains("PurchaseDate"))
        i.PurchaseDate = DateTime::TryParseIso(j["PurchaseDate"].get<std::string>());
    return i;
}
Json CatalogToJson(const CatalogItem& c) {
    Json j = {{"ItemId", c.ItemId},
              {"ItemClass", c.ItemClass},
              {"CatalogVersion", c.CatalogVersion},
              {"DisplayName", c.DisplayName},
              {"VirtualCurrencyPrices", c.VirtualCurrencyPrices}};
    if (c.CustomData)
        j["CustomData"] = *c.CustomData;
    if (c.ConsumableUsageCount)
        j["ConsumableUsageCount"] = *c.ConsumableUsageCount;
    return j;
}
CatalogItem CatalogFromJson(const Json& j) {
    CatalogItem c;
    c.ItemId = j.value("ItemId", std::string());
    c.ItemClass = j.value("ItemClass", std::string());
    c.CatalogVersion = j.value("CatalogVersion", std::string());
    c.DisplayName = j.value("DisplayName", std::string());
    if (j.contains("VirtualCurrencyPrices"))
        c.VirtualCurrencyPrices = WholeMap<uint32_t>(j, "VirtualCurrencyPrices");
    if (j.contains("CustomData"))
        c.CustomData = j["CustomData"].get<std::string>();
    if (j.contains("ConsumableUsageCount"))
        c.ConsumableUsageCount = WholeMember<uint32_t>(j, "ConsumableUsageCount", 0u);
    return c;
}

Async::Task<void> DeliverAfter(double seconds, std::function<void()> deliver) {
    co_await Async::Delay(seconds, true);
    deliver();
}

// A callback's own failure ends that callback, never the frame.
void Contain(const std::function<void()>& callback) {
    try {
        callback();
    } catch (...) {
        Async::ReportUnhandledException(std::current_exception());
    }
}

} // namespace

struct LocalTitle::Data {
    Options options;
    std::shared_ptr<Core::IClock> clock;
    std::vector<Account> accounts;
    std::map<std::string, std::string> titleData;
    std::vector<CatalogItem> catalog;
    std::map<std::string, std::vector<StoreItem>> stores;
    std::vector<std::string> treatmentVariants;
    std::vector<TreatmentVariable> treatmentVariables;

    std::map<std::string, FunctionHandler> functions;
    std::map<std::string, FunctionHandler> scripts;
    std::map<std::string, std::deque<Error>> failNext;
    std::map<std::string, Error> failAlways;
    std::map<std::string, int> callCounts;
    std::vector<CallRecord> calls;
    // Digests of the custom ids that logins named, so the call log can hide them in bodies.
    std::set<std::string> customIdHashesSeen;
    double delay = 0;
    int dropLogins = 0;

    std::optional<Session> session;

    // Changes not yet in the file. A call changes the data while it runs and writes the file when
    // its reply is delivered, never inside the caller; outside a call a change is written at once.
    bool dirty = false;
    uint64_t revision = 0;
    uint64_t revisionAtBegin = 0;
    bool inCall = false;

    Account* FindById(const std::string& playFabId) {
        for (auto& a : accounts)
            if (a.PlayFabId == playFabId)
                return &a;
        return nullptr;
    }
    Account* FindByCustomId(const std::string& customId) {
        auto hash = Digest(customId);
        for (auto& a : accounts)
            if (a.CustomIdHash == hash)
                return &a;
        return nullptr;
    }
    Account* FindByProvider(LoginProvider provider, const std::string& token) {
        auto name = LoginProviderName(provider);
        auto hash = Digest(token);
        for (auto& a : accounts) {
            auto it = a.Providers.find(name);
            if (it != a.Providers.end() && it->second == hash)
                return &a;
        }
        return nullptr;
    }
    Account& NewAccount() {
        MarkChanged();
        Account a;
        do {
            a.PlayFabId = RandomHex(8);
        } while (FindById(a.PlayFabId));
        a.EntityId = RandomHex(8);
        a.Created = clock->UtcNow();
        accounts.push_back(std::move(a));
        return accounts.back();
    }
    // The logged-in account, or the error the call gets.
    std::variant<Account*, Error> Caller() {
        if (!session)
            return MakeError(ErrorCodes::NotAuthenticated, "Must be logged in to call this method", 401);
        if (auto* a = FindById(session->PlayFabId))
            return a;
        return MakeError(ErrorCodes::AccountNotFound, "User not found", 400);
    }

    Json ToJson() const {
        Json j;
        j["Version"] = FileVersion;
        j["TitleData"] = titleData;
        Json cat = Json::array();
        for (auto& c : catalog)
            cat.push_back(CatalogToJson(c));
        j["Catalog"] = cat;
        Json st = Json::object();
        for (auto& [id, items] : stores) {
            Json list = Json::array();
            for (auto& i : items)
                list.push_back({{"ItemId", i.ItemId}, {"VirtualCurrencyPrices", i.VirtualCurrencyPrices}});
            st[id] = list;
        }
        j["Stores"] = st;
        Json acc = Json::array();
        for (auto& a : accounts) {
            Json x = {{"PlayFabId", a.PlayFabId},       {"EntityId", a.EntityId},
                      {"CustomIdHash", a.CustomIdHash}, {"Created", a.Created.ToIsoString()},
                      {"Providers", a.Providers},       {"DataVersion", a.DataVersion},
                      {"Currency", a.Currency}};
            Json ud = Json::object(), rd = Json::object(), inv = Json::array();
            for (auto& [k, v] : a.UserData)
                ud[k] = RecordToJson(v);
            for (auto& [k, v] : a.ReadOnlyData)
                rd[k] = RecordToJson(v);
            for (auto& i : a.Inventory)
                inv.push_back(InstanceToJson(i));
            x["UserData"] = ud;
            x["ReadOnlyData"] = rd;
            x["Inventory"] = inv;
            acc.push_back(x);
        }
        j["Accounts"] = acc;
        j["Treatment"] = Detail::TreatmentToJson(treatmentVariants, treatmentVariables);
        return j;
    }

    void FromJson(const Json& j) {
        if (j.contains("TitleData"))
            titleData = j["TitleData"].get<std::map<std::string, std::string>>();
        // Members are read in place (references), never copied out whole.
        const Json emptyArray = Json::array(), emptyObject = Json::object();
        for (auto& c : MemberOr(j, "Catalog", emptyArray))
            catalog.push_back(CatalogFromJson(c));
        for (auto& [id, list] : MemberOr(j, "Stores", emptyObject).items()) {
            auto& items = stores[id];
            for (auto& i : list)
                items.push_back(
                    {i.value("ItemId", std::string()), WholeMap<uint32_t>(i, "VirtualCurrencyPrices")});
        }
        for (auto& x : MemberOr(j, "Accounts", emptyArray)) {
            Account a;
            a.PlayFabId = x.value("PlayFabId", std::string());
            a.EntityId = x.value("EntityId", std::string());
            a.CustomIdHash = x.value("CustomIdHash", std::string());
            a.Created = DateTime::TryParseIso(x.value("Created", std::string())).value_or(DateTime());
            a.Providers = x.value("Providers", std::map<std::string, std::string>());
            a.DataVersion = WholeMember<uint32_t>(x, "DataVersion", 0u);
            a.Currency = WholeMap<int>(x, "Currency");
            for (auto& [k, v] : MemberOr(x, "UserData", emptyObject).items())
                a.UserData[k] = RecordFromJson(v);
            for (auto& [k, v] : MemberOr(x, "ReadOnlyData", emptyObject).items())
                a.ReadOnlyData[k] = RecordFromJson(v);
            for (auto& i : MemberOr(x, "Inventory", emptyArray))
                a.Inventory.push_back(InstanceFromJson(i));
            if (!a.PlayFabId.empty())
                accounts.push_back(std::move(a));
        }
        if (j.contains("Treatment"))
            Detail::TreatmentFromJson(j["Treatment"], treatmentVariants, treatmentVariables);
    }

    void MarkChanged() {
        dirty = true;
        ++revision;
    }
    // A change made through the title's own operations: written now unless a call is running (which
    // writes when it delivers). A write failure reaches the caller; the change stays for a later write.
    void Changed() {
        MarkChanged();
        if (!inCall)
            Persist();
    }
    // Writes the file when something changed since the last write. Throws Files::FileError.
    void Persist() {
        if (!options.FilePath || !dirty)
            return;
        Files::WriteAllText(*options.FilePath, ToJson().dump(2));
        dirty = false;
    }
    // The failure's text when the file could not be written, else none.
    std::optional<std::string> TryPersist() {
        try {
            Persist();
            return std::nullopt;
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
    }

    bool IsCustomId(const std::string& text) const {
        if (text.empty())
            return false;
        auto hash = Digest(text);
        if (customIdHashesSeen.contains(hash))
            return true;
        return std::any_of(accounts.begin(), accounts.end(),
                           [&](const Account& a) { return a.CustomIdHash == hash; });
    }
    // The body as the call log keeps it: every text of `arrived` that is a known custom id is hidden
    // ("DeleteAccount" carries the caller's own). The walk keeps its own stack, however deep the body.
    std::string WithoutCustomIds(std::string body, const Json& arrived) const {
        std::vector<const Json*> pending{&arrived};
        std::set<std::string> hidden;
        while (!pending.empty()) {
            const Json* value = pending.back();
            pending.pop_back();
            if (value->is_string()) {
                const auto& text = value->get_ref<const std::string&>();
                if (!hidden.contains(text) && IsCustomId(text))
                    hidden.insert(text);
            } else if (value->is_structured()) {
                for (const auto& child : *value)
                    pending.push_back(&child);
            }
        }
        for (const auto& text : hidden) {
            const std::string quoted = Json(text).dump();
            for (size_t at = body.find(quoted); at != std::string::npos;
                 at = body.find(quoted, at + std::char_traits<char>::length(HiddenCustomId)))
                body.replace(at, quoted.size(), HiddenCustomId);
        }
        return body;
    }
};

namespace {

using DataPtr = std::shared_ptr<LocalTitle::Data>;

void Schedule(LocalTitle::Data& d, std::function<void()> deliver) {
    auto& scheduler = Async::Scheduler::Current();
    if (d.delay > 0)
        DeliverAfter(d.delay, std::move(deliver)).Forget();
    else
        scheduler.Post(std::move(deliver));
}

// Records the call (the log keeps the latest MaxCallRecords) and returns the scripted failure for
// it, if any. Every call goes Begin, then its work, then Finish, in the calling function.
std::optional<Error> Begin(LocalTitle::Data& d, const std::string& op, std::string body = {},
                           std::string functionName = {}) {
    d.revisionAtBegin = d.revision;
    d.inCall = true;
    ++d.callCounts[op];
    if (d.calls.size() >= MaxCallRecords)
        d.calls.erase(d.calls.begin(),
                      d.calls.begin() + static_cast<std::ptrdiff_t>(d.calls.size() - MaxCallRecords + 1));
    d.calls.push_back({op, std::move(body), std::move(functionName)});
    auto q = d.failNext.find(op);
    if (q != d.failNext.end() && !q->second.empty()) {
        Error e = std::move(q->second.front());
        q->second.pop_front();
        return e;
    }
    auto a = d.failAlways.find(op);
    if (a != d.failAlways.end())
        return a->second;
    return std::nullopt;
}

// Delivers an outcome: `afterDelivery` runs on the title's data just before a successful reply.
// A call that changed the title writes the file first; when that fails, this call fails with an
// internal error (the change stays in memory and goes with the next write). Reads never write.
template <typename R>
void Finish(const DataPtr& data, const std::string& op, std::variant<R, Error> outcome,
            ResultCallback<R> onResult, ErrorCallback onError, std::any customData,
            std::function<void(LocalTitle::Data&)> afterDelivery = {}) {
    const bool changed = data->revision != data->revisionAtBegin;
    data->inCall = false;
    std::weak_ptr<LocalTitle::Data> weak = data;
    auto deliver = [weak, op, changed, outcome = std::move(outcome), onResult = std::move(onResult),
                    onError = std::move(onError), customData = std::move(customData),
                    afterDelivery = std::move(afterDelivery)]() mutable {
        if (changed) {
            if (auto d = weak.lock()) {
                if (auto failure = d->TryPersist()) {
                    Core::Console::Error(
                        "LocalTitle: the title's file could not be written after " + op +
                        " (kept in memory, written again with the next change): " + *failure);
                    if (std::holds_alternative<R>(outcome))
                        outcome = MakeError(ErrorCodes::InternalServerError,
                                            "The title's data could not be stored: " + *failure, 500);
                }
            }
        }
        if (auto* error = std::get_if<Error>(&outcome)) {
            error->CustomData = customData;
            if (error->ApiEndpoint.empty())
                error->ApiEndpoint = "/Client/" + op;
            if (onError)
                Contain([&] { onError(*error); });
            return;
        }
        auto& result = std::get<R>(outcome);
        result.CustomData = customData;
        if (afterDelivery) {
            if (auto d = weak.lock())
                afterDelivery(*d);
        }
        if (onResult)
            Contain([&] { onResult(result); });
    };
    Schedule(*data, std::move(deliver));
}

// Runs `compute` unless a failure is scripted; an exception of `compute` becomes an internal error.
template <typename R, typename F>
std::variant<R, Error> Compute(LocalTitle::Data& d, const std::string& op, F&& compute) {
    if (auto scripted = Begin(d, op))
        return *scripted;
    try {
        return compute();
    } catch (const std::exception& e) {
        return MakeError(ErrorCodes::InternalServerError, e.what(), 500);
    }
}

std::string ErrorPrefix() {
    return "LocalTitle: ";
}

GetPlayerCombinedInfoResultPayload InfoFor(LocalTitle::Data& d, const Account& a,
                                           const std::optional<GetPlayerCombinedInfoRequestParams>& p) {
    GetPlayerCombinedInfoResultPayload info;
    if (!p)
        return info;
    auto pick = [&](const std::map<std::string, UserDataRecord>& from) {
        if (p->UserDataKeys.empty())
            return from;
        std::map<std::string, UserDataRecord> out;
        for (auto& k : p->UserDataKeys)
            if (auto it = from.find(k); it != from.end())
                out.insert(*it);
        return out;
    };
    if (p->GetUserData)
        info.UserData = pick(a.UserData);
    if (p->GetUserReadOnlyData)
        info.UserReadOnlyData = pick(a.ReadOnlyData);
    if (p->GetTitleData)
        info.TitleData = d.titleData;
    if (p->GetUserVirtualCurrency)
        info.UserVirtualCurrency = a.Currency;
    if (p->GetUserAccountInfo) {
        UserAccountInfo ai{a.PlayFabId, a.Created, a.EntityId, {}};
        for (auto& [name, hash] : a.Providers)
            ai.LinkedProviders.push_back(name);
        info.AccountInfo = ai;
    }
    return info;
}

LoginResult LoginFor(LocalTitle::Data& d, const Account& a, bool created,
                     const std::optional<GetPlayerCombinedInfoRequestParams>& p) {
    LoginResult r;
    r.PlayFabId = a.PlayFabId;
    r.SessionTicket = RandomHex(16);
    r.NewlyCreated = created;
    r.LastLoginTime = d.clock->UtcNow();
    r.EntityToken = EntityTokenResponse{EntityKey{a.EntityId, EntityType}, RandomHex(16)};
    r.InfoResultPayload = InfoFor(d, a, p);
    return r;
}

// The session starts when the reply arrives, unless scripted to be dropped.
std::function<void(LocalTitle::Data&)> StartSession(const LoginResult& r) {
    Session s{r.PlayFabId, r.EntityToken->Entity.value()};
    return [s](LocalTitle::Data& d) {
        if (d.dropLogins > 0) {
            --d.dropLogins;
            return;
        }
        d.session = s;
    };
}

std::map<std::string, UserDataRecord> PickKeys(const std::map<std::string, UserDataRecord>& from,
                                               const std::vector<std::string>& keys) {
    if (keys.empty())
        return from;
    std::map<std::string, UserDataRecord> out;
    for (auto& k : keys)
        if (auto it = from.find(k); it != from.end())
            out.insert(*it);
    return out;
}

} // namespace

// --- construction ---

LocalTitle::LocalTitle() : LocalTitle(Options{}) {}

LocalTitle::LocalTitle(Options options) : data_(std::make_shared<Data>()) {
    data_->options = std::move(options);
    data_->clock = data_->options.Clock ? data_->options.Clock : std::make_shared<Core::SystemClock>();
    if (auto path = data_->options.FilePath) {
        // Something at the path that cannot be read (no permission, a dangling link, damaged JSON) is
        // moved aside under a name of its own, never written over; when it cannot be moved the
        // title does not start (Files::FileError).
        std::error_code ec;
        const auto type = std::filesystem::symlink_status(*path, ec).type();
        const bool present =
            type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::none;
        std::optional<std::string> unreadable;
        if (auto text = Files::ReadAllText(*path)) {
            try {
                data_->FromJson(JsonInput::ParseOrdered(*text));
            } catch (const std::exception& e) {
                unreadable = e.what();
            }
        } else if (present) {
            unreadable = "it could not be opened";
        }
        if (unreadable) {
            auto fresh = std::make_shared<Data>();
            fresh->options = data_->options;
            fresh->clock = data_->clock;
            data_ = fresh;
            auto aside = *path;
            aside += ".unreadable";
            for (int n = 1;
                 std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found;
                 ++n) {
                aside = *path;
                aside += ".unreadable." + std::to_string(n);
            }
            Files::Replace(*path, aside);
            Core::Console::Error(ErrorPrefix() + "the title file could not be read (" + *unreadable +
                                 "); it was moved aside as " + aside.filename().string() +
                                 " and the title starts empty");
        }
    }
    if (data_->options.RegisterDefaultFunctions) {
        // Deletes the caller's own account; the payload must name the caller's custom id.
        RegisterFunction("DeleteAccount", [](LocalTitle& title, const FunctionCall& call) {
            const auto& p = call.Parameter;
            const Json* userId = p.is_object() && p.contains("UserId") ? &p["UserId"] : nullptr;
            auto* caller = title.data_->FindById(call.PlayFabId);
            if (!userId || !userId->is_string() || !caller ||
                caller->CustomIdHash != Digest(userId->get<std::string>()))
                return FunctionReply::Ok({{"deleted", false}});
            title.DeleteAccount(call.PlayFabId);
            return FunctionReply::Ok({{"deleted", true}});
        });
    }
}

LocalTitle::~LocalTitle() {
    // A change whose write failed is tried once more; a destructor reports, never throws.
    if (data_ && data_->dirty) {
        if (auto failure = data_->TryPersist())
            Core::Console::Error(ErrorPrefix() +
                                 "the title's last changes could not be written: " + *failure);
    }
}

// --- scripting ---

void LocalTitle::RegisterFunction(const std::string& name, FunctionHandler handler) {
    data_->functions[name] = std::move(handler);
}
void LocalTitle::RegisterScript(const std::string& name, FunctionHandler handler) {
    data_->scripts[name] = std::move(handler);
}
void LocalTitle::SetReplyDelay(double seconds) {
    data_->delay = std::max(0.0, seconds);
}
void LocalTitle::FailNext(const std::string& operation, Error error) {
    data_->failNext[operation].push_back(std::move(error));
}
void LocalTitle::FailAlways(const std::string& operation, std::optional<Error> error) {
    if (error)
        data_->failAlways[operation] = std::move(*error);
    else
        data_->failAlways.erase(operation);
}
void LocalTitle::DropNextLogins(int count) {
    data_->dropLogins = std::max(0, count);
}
int LocalTitle::CallCount(const std::string& operation) const {
    auto it = data_->callCounts.find(operation);
    return it == data_->callCounts.end() ? 0 : it->second;
}
const std::vector<LocalTitle::CallRecord>& LocalTitle::Calls() const {
    return data_->calls;
}
void LocalTitle::ClearCalls() {
    data_->calls.clear();
    data_->callCounts.clear();
}

// --- the title's own data ---

std::string LocalTitle::CreateAccount(const std::string& customId) {
    if (auto* a = data_->FindByCustomId(customId))
        return a->PlayFabId;
    auto& a = data_->NewAccount();
    a.CustomIdHash = Digest(customId);
    std::string id = a.PlayFabId;
    data_->Changed();
    return id;
}
bool LocalTitle::HasAccountFor(const std::string& customId) const {
    return data_->FindByCustomId(customId) != nullptr;
}
std::optional<std::string> LocalTitle::PlayFabIdFor(const std::string& customId) const {
    if (auto* a = data_->FindByCustomId(customId))
        return a->PlayFabId;
    return std::nullopt;
}
size_t LocalTitle::AccountCount() const {
    return data_->accounts.size();
}
bool LocalTitle::DeleteAccount(const std::string& playFabId) {
    auto& list = data_->accounts;
    auto it =
        std::find_if(list.begin(), list.end(), [&](const Account& a) { return a.PlayFabId == playFabId; });
    if (it == list.end())
        return false;
    list.erase(it);
    data_->Changed();
    return true;
}
void LocalTitle::SetTitleData(const std::string& key, const std::string& value) {
    data_->titleData[key] = value;
    data_->Changed();
}
void LocalTitle::RemoveTitleData(const std::string& key) {
    data_->titleData.erase(key);
    data_->Changed();
}
void LocalTitle::SetUserData(const std::string& playFabId, const std::string& key, const std::string& value,
                             bool readOnly) {
    auto* a = data_->FindById(playFabId);
    if (!a)
        throw std::invalid_argument("LocalTitle::SetUserData: no such player");
    auto& map = readOnly ? a->ReadOnlyData : a->UserData;
    map[key] = UserDataRecord{value, data_->clock->UtcNow(), UserDataPermission::Private};
    ++a->DataVersion;
    data_->Changed();
}
std::optional<std::string> LocalTitle::UserDataValue(const std::string& playFabId, const std::string& key,
                                                     bool readOnly) const {
    auto* a = data_->FindById(playFabId);
    if (!a)
        return std::nullopt;
    auto& map = readOnly ? a->ReadOnlyData : a->UserData;
    auto it = map.find(key);
    if (it == map.end())
        return std::nullopt;
    return it->second.Value;
}
void LocalTitle::AddCatalogItem(CatalogItem item) {
    std::erase_if(data_->catalog, [&](const CatalogItem& c) {
        return c.ItemId == item.ItemId && c.CatalogVersion == item.CatalogVersion;
    });
    data_->catalog.push_back(std::move(item));
    data_->Changed();
}
void LocalTitle::SetStore(const std::string& storeId, std::vector<StoreItem> items) {
    data_->stores[storeId] = std::move(items);
    data_->Changed();
}
void LocalTitle::SetCurrency(const std::string& playFabId, const std::string& code, int amount) {
    auto* a = data_->FindById(playFabId);
    if (!a)
        throw std::invalid_argument("LocalTitle::SetCurrency: no such player");
    a->Currency[code] = amount;
    data_->Changed();
}
int LocalTitle::Currency(const std::string& playFabId, const std::string& code) const {
    auto* a = data_->FindById(playFabId);
    if (!a)
        return 0;
    auto it = a->Currency.find(code);
    return it == a->Currency.end() ? 0 : it->second;
}
std::vector<ItemInstance> LocalTitle::Inventory(const std::string& playFabId) const {
    auto* a = data_->FindById(playFabId);
    return a ? a->Inventory : std::vector<ItemInstance>{};
}
void LocalTitle::SetTreatment(std::vector<std::string> variants, std::vector<TreatmentVariable> variables) {
    data_->treatmentVariants = std::move(variants);
    data_->treatmentVariables = std::move(variables);
    data_->Changed();
}
std::optional<std::string> LocalTitle::LoggedInPlayFabId() const {
    if (!data_->session)
        return std::nullopt;
    return data_->session->PlayFabId;
}
void LocalTitle::Save() const {
    if (!data_->options.FilePath)
        return;
    Files::WriteAllText(*data_->options.FilePath, data_->ToJson().dump(2));
    data_->dirty = false;
}

// --- login state ---

bool LocalTitle::IsClientLoggedIn() const {
    return data_->session.has_value();
}
std::optional<EntityKey> LocalTitle::CurrentEntity() const {
    if (!data_->session)
        return std::nullopt;
    return data_->session->Entity;
}
void LocalTitle::ForgetAllCredentials() {
    data_->session.reset();
}

// --- login and linking ---

void LocalTitle::LoginWithCustomID(const LoginWithCustomIDRequest& request,
                                   ResultCallback<LoginResult> onResult, ErrorCallback onError,
                                   std::any customData) {
    auto& d = *data_;
    auto outcome = Compute<LoginResult>(d, "LoginWithCustomID", [&]() -> std::variant<LoginResult, Error> {
        if (request.CustomId.empty())
            return MakeError(ErrorCodes::InvalidParams, "Invalid input parameters");
        d.customIdHashesSeen.insert(Digest(request.CustomId));
        bool created = false;
        Account* a = d.FindByCustomId(request.CustomId);
        if (!a) {
            if (!request.CreateAccount.value_or(false))
                return MakeError(ErrorCodes::AccountNotFound, "User not found");
            a = &d.NewAccount();
            a->CustomIdHash = Digest(request.CustomId);
            created = true;
        }
        return LoginFor(d, *a, created, request.InfoRequestParameters);
    });
    std::function<void(Data&)> after;
    if (auto* r = std::get_if<LoginResult>(&outcome))
        after = StartSession(*r);
    Finish(data_, "LoginWithCustomID", std::move(outcome), std::move(onResult), std::move(onError),
           std::move(customData), std::move(after));
}

void LocalTitle::LoginWithProvider(const LoginWithProviderRequest& request,
                                   ResultCallback<LoginResult> onResult, ErrorCallback onError,
                                   std::any customData) {
    auto& d = *data_;
    auto outcome = Compute<LoginResult>(d, "LoginWithProvider", [&]() -> std::variant<LoginResult, Error> {
        if (request.Token.empty())
            return MakeError(ErrorCodes::InvalidParams, "Invalid input parameters");
        bool created = false;
        Account* a = d.FindByProvider(request.Provider, request.Token);
        if (!a) {
            if (!request.CreateAccount.value_or(false))
                return MakeError(ErrorCodes::AccountNotFound, "User not found");
            a = &d.NewAccount();
            a->Providers[LoginProviderName(request.Provider)] = Digest(request.Token);
            created = true;
        }
        return LoginFor(d, *a, created, request.InfoRequestParameters);
    });
    std::function<void(Data&)> after;
    if (auto* r = std::get_if<LoginResult>(&outcome))
        after = StartSession(*r);
    Finish(data_, "LoginWithProvider", std::move(outcome), std::move(onResult), std::move(onError),
           std::move(customData), std::move(after));
}

void LocalTitle::LinkProvider(const LinkProviderRequest& request, ResultCallback<EmptyResult> onResult,
                              ErrorCallback onError, std::any customData) {
    auto& d = *data_;
    auto outcome = Compute<EmptyResult>(d, "LinkProvider", [&]() -> std::variant<EmptyResult, Error> {
        auto caller = d.Caller();
        if (auto* e = std::get_if<Error>(&caller))
            return *e;
        Account* me = std::get<Account*>(caller);
        auto name = LoginProviderName(request.Provider);
        Account* owner = d.FindByProvider(request.Provider, request.Token);
        if (owner && owner != me) {
            if (!request.ForceLink) {
                int code = request.Provider == LoginProvider::Apple
                               ? ErrorCodes::LinkedIdentifierAlreadyClaimed
                               : ErrorCodes::LinkedAccountAlreadyClaimed;
                return MakeError(code, "The " + name + " identity is already linked to another account");
            }
            owner->Providers.erase(name);
        }
        me->Providers[name] = Digest(request.Token);
        d.MarkChanged();
        return EmptyResult{};
    });
    Finish(data_, "LinkProvider", std::move(outcome), std::move(onResult), std::move(onError),
           std::move(customData));
}

void LocalTitle::UnlinkProvider(const UnlinkProviderRequest& request, ResultCallback<EmptyResult> onResult,
                                ErrorCallback onError, std::any customData) {
    auto& d = *data_;
    auto outcome = Compute<EmptyResult>(d, "UnlinkProvider", [&]() -> std::variant<EmptyResult, Error> {
        auto caller = d.Caller();
        if (auto* e = std::get_if<Error>(&caller))
            return *e;
        if (std::get<Account*>(caller)->Providers.erase(LoginProviderName(request.Provider)) != 0)
            d.MarkChanged();
        return EmptyResult{};
    });
    Finish(data_, "UnlinkProvider", std::move(outcome), std::move(onResult), std::move(onError),
           std::move(customData));
}

void LocalTitle::GetAccountInfo(const GetAccountInfoRequest& request,
                                ResultCallback<GetAccountInfoResult> onResult, ErrorCallback onError,
                                std::any customData) {
    auto& d = *data_;
    auto outcome = Compute<GetAccountInfoResult>(
        d, "GetAccountInfo", [&]() -> std::variant<GetAccountInfoResult, Error> {
            auto caller = d.Caller();
            if (auto* e = std::get_if<Error>(&caller))
                return *e;
            Account* a = std::get<Account*>(caller);
            if (request.PlayFabId)
                a = d.FindById(*request.PlayFabId);
            if (!a)
                return MakeError(ErrorCodes::AccountNotFound, "User not found");
            GetPlayerCombinedInfoRequestParams p;
            p.GetUserAccountInfo = true;
            GetAccountInfoResult r;
            r.AccountInfo = InfoFor(d, *a, p).AccountInfo;
            return r;
        });
    Finish(data_, "GetAccountInfo", std::move(outcome), std::move(onResult), std::move(onError),
           std::move(customData));
}

// --- data ---

void LocalTitle::GetTitleData(const GetTitleDataRequest& request, ResultCallback<GetTitleDataResult> onResult,
                              ErrorCallback onError, std::any customData) {
    auto& d = *data_;
    auto outcome =
        Compute<GetTitleDataResult>(d, "GetTitleData", [&]() -> std::variant<GetTitleDataResult, Error> {
            if (!request.AuthenticationContext && !d.session)
                return MakeError(ErrorCodes::NotAuthenticated, "Must be logged in to call this method", 401);
            GetTitleDataResult r;
            if (request.Keys.empty()) {
                r.Data = d.titleData;
            } else {
                for (auto& k : request.Keys)
                    if (auto it = d.titleData.find(k); it != d.titleData.end())
                        r.Data.insert(*it);
            }
            return r;
        });
    Finish(data_, "GetTitleData", std::move(outcome), std::move(onResult), std::move(onError),
           std::move(customData));
}

namespace {
std::variant<GetUserDataResult, Error> ReadUserData(LocalTitle::Data& d, const GetUserDataRequest& request,
                                                    bool readOnly) {
    auto caller = d.Caller();
    if (auto* e = std::get_if<Error>(&caller))
        return *e;
    Account* a = std::get<Account*>(caller);
    if (request.PlayFabId && !request.PlayFabId->empty())
        a = d.FindById(*request.PlayFabId);
    if (!a)
        return MakeError(ErrorCodes::AccountNotFound, "User not found");
    GetUserDataResult r;
    r.DataVersion = a->DataVersion;
    if (request.IfChangedFromDataVersion && *request.IfChangedFromDataVersion >= a->DataVersion)
        return r;
    auto all = PickKeys(readOnly ? a->ReadOnlyData : a->UserData, request.Keys);
    bool own = a->PlayFabId == d.session->PlayFabId;
    for (auto& [k, v] : all)
        if (own || v.Permission == UserDataPermission::Public)
            r.Data.emplace(k, v);
    return r;
}
} // namespace

void LocalTitle::GetUserData(const GetUserDataRequest& request, ResultCallback<GetUserDataResult> onResult,
                             ErrorCallback onError, std::any customData) {
    auto& d = *data_;
    auto outcome =
        Compute<GetUserDataResult>(d, "GetUserData", [&] { return ReadUserData(d, request, false); });
    Finish(data_, "GetUserData", std::move(outcome), std::move(onResult), std::move(onError),
           std::move(customData));
}

void LocalTitle::GetUserReadOnlyData(const GetUserDataRequest& request,
                                     ResultCallback<GetUserDataResult> onResult, ErrorCallback onError,
                                     std::any customData) {
    auto& d = *data_;
    auto outcome =
        Compute<GetUserDataResult>(d, "GetUserReadOnlyData", [&] { return ReadUserData(d, request, true); });
    Finish(data_, "GetUserReadOnlyData", std::move(outcome), std::move(onResult), std::move(onError),
           std::move(customData));
}

void LocalTitle::UpdateUserData(const UpdateUserDataRequest& request,
                                ResultCallback<UpdateUserDataResult> onResult, ErrorCallback onError,
                                std::any customData) {
    auto& d = *data_;
    auto outcome = Compute<
        UpdateUserDataResult>(d, "UpdateUserData", [&]() -> std::variant<UpdateUserDataResult, Error> {
        auto caller = d.Caller();
        if (auto* e = std::get_if<Error>(&caller))
            return *e;
        Account* a = std::get<Account*>(caller);
        auto now = d.clock->UtcNow();
        for (auto& [k, v] : request.Data)
            a->UserData[k] = UserDataRecord{v, now, request.Permission.value_or(UserDataPermission::Private)};
        for (auto& k : request.KeysToRemove)
            a->UserData.erase(k);
        ++a->DataVersion;
        d.MarkChanged();
        return UpdateUserDataResult{a->DataVersion, {}};
    });
    Finish(data_, "UpdateUserData", std::move(outcome), std::move(onResult), std::move(onError),
           std::move(customData));
}

// --- server logic ---

namespace {
// The body as it would travel: written and read back through the installed serializer.
Json ThroughWire(const Json& value, std::string* text = nullptr) {
    auto plugin = PluginManager::GetSerializerPlugin();
    auto written = plugin->SerializeObject(value);
    if (text)
        *text = written;
    return plugin->DeserializeObject(written);
}

LocalTitle::FunctionReply RunHandler(LocalTitle& title, const LocalTitle::FunctionHandler& handler,
                                     const LocalTitle::FunctionCall& call) {
    try {
        return handler(title, call);
    } catch (const std::exception& e) {
        return LocalTitle::FunctionReply::Failed(std::string("Function '") + call.FunctionName +
                                                 "' failed: " + e.what());
    } catch (...) {
        return LocalTitle::FunctionReply::Failed(std::string("Function '") + call.FunctionName + "' failed");
    }
}
} // namespace

void LocalTitle::ExecuteFunction(const ExecuteFunctionRequest& request,
                                 ResultCallback<ExecuteFunctionResult> onResult, ErrorCallback onError,
                                 std::any customData) {
    auto& d = *data_;
    Json body = {{"Entity",
                  request.Entity ? Json{{"Id", request.Entity->Id}, {"Type", request.Entity->Type}} : Json()},
                 {"FunctionName", request.FunctionName},
                 {"FunctionParameter", request.FunctionParameter},
                 {"GeneratePlayStreamEvent",
                  request.GeneratePlayStreamEvent ? Json(*request.GeneratePlayStreamEvent) : Json()}};
    std::string text;
    std::variant<ExecuteFunctionResult, Error> outcome;
    Json arrived;
    try {
        arrived = ThroughWire(body, &text);
    } catch (const std::exception& e) {
        Begin(d, "ExecuteFunction", "", request.FunctionName);
        Finish<ExecuteFunctionResult>(data_, "ExecuteFunction", MakeError(3, e.what()), std::move(onResult),
                                      std::move(onError), std::move(customData));
        return;
    }
    if (auto scripted =
            Begin(d, "ExecuteFunction", d.WithoutCustomIds(text, arrived), request.FunctionName)) {
        outcome = *scripted;
    } else {
        auto caller = d.Caller();
        if (auto* e = std::get_if<Error>(&caller)) {
            outcome = *e;
        } else if (!request.Entity || request.Entity->Id != std::get<Account*>(caller)->EntityId) {
            outcome =
                MakeError(ErrorCodes::InvalidParams, "The entity does not belong to the logged-in player");
        } else {
            ExecuteFunctionResult r;
            r.FunctionName = request.FunctionName;
            FunctionCall call{std::get<Account*>(caller)->PlayFabId, request.FunctionName,
                              arrived.value("FunctionParameter", Json()),
                              arrived.value("GeneratePlayStreamEvent", Json(false)).is_boolean() &&
                                  arrived["GeneratePlayStreamEvent"].get<bool>()};
            auto it = d.functions.find(request.FunctionName);
            if (it == d.functions.end()) {
                r.Error = FunctionExecutionError{
                    "CloudScriptNotFound",
                    "No function named " + request.FunctionName + " was found to execute", ""};
            } else {
                auto handler = it->second;
                auto reply = RunHandler(*this, handler, call);
                if (reply.TooLarge) {
                    r.FunctionResultTooLarge = true;
                } else if (reply.ExecutionError) {
                    r.Error = FunctionExecutionError{"CloudScriptFunctionError", *reply.ExecutionError, ""};
                } else {
                    try {
                        r.FunctionResult = ThroughWire(reply.Result);
                    } catch (const std::exception& e) {
                        r.Error = FunctionExecutionError{"CloudScriptFunctionError", e.what(), ""};
                    }
                }
            }
            outcome = std::move(r);
        }
    }
    Finish(data_, "ExecuteFunction", std::move(outcome), std::move(onResult), std::move(onError),
           std::move(customData));
}

void LocalTitle::ExecuteCloudScript(const ExecuteCloudScriptRequest& request,
                                    ResultCallback<ExecuteCloudScriptResult> onResult, ErrorCallback onError,
                                    std::any customData) {
    auto& d = *data_;
    Json body = {{"FunctionName", request.FunctionName},
                 {"FunctionParameter", request.FunctionParameter},
                 {"GeneratePlayStreamEvent",
                  request.GeneratePlayStreamEvent ? Json(*request.GeneratePlayStreamEvent) : Json()}};
    std::string text;
    Json arrived;
    std::variant<ExecuteCloudScriptResult, Error> outcome;
    try {
        arrived = ThroughWire(body, &text);
    } catch (const std::exception& e) {
        Begin(d, "ExecuteCloudScript", "", request.FunctionName);
        Finish<ExecuteCloudScriptResult>(data_, "ExecuteCloudScript", MakeError(3, e.what()),
                                         std::move(onResult), std::move(onError), std::move(customData));
        return;
    }
    if (auto scripted =
            Begin(d, "ExecuteCloudScript", d.WithoutCustomIds(text, arrived), request.FunctionName)) {
        outcome = *scripted;
    } else {
        auto caller = d.Caller();
        if (auto* e = std::get_if<Error>(&caller)) {
            outcome = *e;
        } else {
            ExecuteCloudScriptResult r;
            r.FunctionName = request.FunctionName;
            auto it = d.scripts.find(request.FunctionName);
            if (it == d.scripts.end()) {
                r.Error = ScriptExecutionError{
                    "CloudScriptNotFound",
                    "No function named " + request.FunctionName + " was found to execute", ""};
            } else {
                auto handler = it->second;
                FunctionCall call{std::get<Account*>(caller)->PlayFabId, request.FunctionName,
                                  arrived.value("FunctionParameter", Json()),
                                  request.GeneratePlayStreamEvent.value_or(false)};
                auto reply = RunHandler(*this, handler, call);
                if (reply.ExecutionError || reply.TooLarge) {
                    r.Error = ScriptExecutionError{"JavascriptException",
                                                   reply.ExecutionError.value_or("result too large"), ""};
                } else {
                    try {
                        r.FunctionResult = ThroughWire(reply.Result);
                    } catch (const std::exception& e) {
                        r.Error = ScriptExecutionError{"JavascriptException", e.what(), ""};
                    }
                }
            }
            outcome = std::move(r);
        }
    }
    Finish(data_, "ExecuteCloudScript", std::move(outcome), std::move(onResult), std::move(onError),
           std::move(customData));
}

// --- store, inventory, currency ---

void LocalTitle::GetCatalogItems(const GetCatalogItemsRequest& request,
                                 ResultCallback<GetCatalogItemsResult> onResult, ErrorCallback onError,
                                 std::any customData) {
    auto& d = *data_;
    auto outcome = Compute<GetCatalogItemsResult>(
        d, "GetCatalogItems", [&]() -> std::variant<GetCatalogItemsResult, Error> {
            auto caller = d.Caller();
            if (auto* e = std::get_if<Error>(&caller))
                return *e;
            GetCatalogItemsResult r;
            for (auto& c : d.catalog)
                if (c.CatalogVersion == request.CatalogVersion.value_or(""))
                    r.Catalog.push_back(c);
            return r;
        });
    Finish(data_, "GetCatalogItems", std::move(outcome), std::move(onResult), std::move(onError),
           std::move(customData));
}

void LocalTitle::GetStoreItems(const GetStoreItemsRequest& request,
                               ResultCallback<GetStoreItemsResult> onResult, ErrorCallback onError,
                               std::any customData) {
    auto& d = *data_;
    auto outcome =
        Compute<GetStoreItemsResult>(d, "GetStoreItems", [&]() -> std::variant<GetStoreItemsResult, Error> {
            auto caller = d.Caller();
            if (auto* e = std::get_if<Error>(&caller))
                return *e;
            auto it = d.stores.find(request.StoreId);
            if (it == d.stores.end())
                return MakeError(1075, "Store not found");
            return GetStoreItemsResult{request.CatalogVersion.value_or(""), request.StoreId, it->second, {}};
        });
    Finish(data_, "GetStoreItems", std::move(outcome), std::move(onResult), std::move(onError),
           std::move(customData));
}

void LocalTitle::GetUserInventory(const GetUserInventoryRequest&,
                                  ResultCallback<GetUserInventoryResult> onResult, ErrorCallback onError,
                                  std::any customData) {
    auto& d = *data_;
    auto outcome = Compute<GetUserInventoryResult>(
        d, "GetUserInventory", [&]() -> std::variant<GetUserInventoryResult, Error> {
            auto caller = d.Caller();
            if (auto* e = std::get_if<Error>(&caller))
                return *e;
            Account* a = std::get<Account*>(caller);
            return GetUserInventoryResult{a->Inventory, a->Currency, {}};
        });
    Finish(data_, "GetUserInventory", std::move(outcome), std::move(onResult), std::move(onError),
           std::move(customData));
}

void LocalTitle::ConsumeItem(const ConsumeItemRequest& request, ResultCallback<ConsumeItemResult> onResult,
                             ErrorCallback onError, std::any customData) {
    auto& d = *data_;
    auto outcome =
        Compute<ConsumeItemResult>(d, "ConsumeItem", [&]() -> std::variant<ConsumeItemResult, Error> {
            auto caller = d.Caller();
            if (auto* e = std::get_if<Error>(&caller))
                return *e;
            Account* a = std::get<Account*>(caller);
            if (request.ConsumeCount <= 0)
                return MakeError(ErrorCodes::InvalidParams, "Invalid input parameters");
            auto it = std::find_if(a->Inventory.begin(), a->Inventory.end(), [&](const ItemInstance& i) {
                return i.ItemInstanceId == request.ItemInstanceId;
            });
            if (it == a->Inventory.end())
                return MakeError(ErrorCodes::ItemNotFound, "Item not found");
            if (!it->RemainingUses || *it->RemainingUses < request.ConsumeCount)
                return MakeError(ErrorCodes::NoRemainingUses, "No remaining uses");
            int left = *it->RemainingUses - request.ConsumeCount;
            ConsumeItemResult r{it->ItemInstanceId, left, {}};
            if (left == 0)
                a->Inventory.erase(it);
            else
                it->RemainingUses = left;
            d.MarkChanged();
            return r;
        });
    Finish(data_, "ConsumeItem", std::move(outcome), std::move(onResult), std::move(onError),
           std::move(customData));
}

void LocalTitle::PurchaseItem(const PurchaseItemRequest& request, ResultCallback<PurchaseItemResult> onResult,
                              ErrorCallback onError, std::any customData) {
    auto& d = *data_;
    auto outcome =
        Compute<PurchaseItemResult>(d, "PurchaseItem", [&]() -> std::variant<PurchaseItemResult, Error> {
            auto caller = d.Caller();
            if (auto* e = std::get_if<Error>(&caller))
                return *e;
            Account* a = std::get<Account*>(caller);
            auto version = request.CatalogVersion.value_or("");
            auto item = std::find_if(d.catalog.begin(), d.catalog.end(), [&](const CatalogItem& c) {
                return c.ItemId == request.ItemId && c.CatalogVersion == version;
            });
            if (item == d.catalog.end())
                return MakeError(ErrorCodes::ItemNotFound, "Item not found");
            // The price is the store's when a store is named, else the catalogue's; the caller's must match
            // it.
            std::optional<uint32_t> price;
            if (request.StoreId) {
                auto store = d.stores.find(*request.StoreId);
                if (store == d.stores.end())
                    return MakeError(1075, "Store not found");
                for (auto& s : store->second)
                    if (s.ItemId == request.ItemId)
                        if (auto p = s.VirtualCurrencyPrices.find(request.VirtualCurrency);
                            p != s.VirtualCurrencyPrices.end())
                            price = p->second;
            }
            if (!price)
                if (auto p = item->VirtualCurrencyPrices.find(request.VirtualCurrency);
                    p != item->VirtualCurrencyPrices.end())
                    price = p->second;
            if (!price || static_cast<int64_t>(*price) != request.Price)
                return MakeError(1071, "The price does not match the item's price", 400);
            int& balance = a->Currency[request.VirtualCurrency];
            if (balance < request.Price)
                return MakeError(ErrorCodes::InsufficientFunds, "Insufficient funds");
            balance -= request.Price;
            ItemInstance instance;
            instance.ItemId = item->ItemId;
            instance.ItemInstanceId = RandomHex(8);
            instance.CatalogVersion = version;
            instance.DisplayName = item->DisplayName;
            if (item->ConsumableUsageCount)
                instance.RemainingUses = static_cast<int>(*item->ConsumableUsageCount);
            instance.PurchaseDate = d.clock->UtcNow();
            instance.UnitCurrency = request.VirtualCurrency;
            instance.UnitPrice = *price;
            a->Inventory.push_back(instance);
            d.MarkChanged();
            return PurchaseItemResult{{instance}, {}};
        });
    Finish(data_, "PurchaseItem", std::move(outcome), std::move(onResult), std::move(onError),
           std::move(customData));
}

namespace {
std::variant<ModifyUserVirtualCurrencyResult, Error>
Modify(LocalTitle::Data& d, const ModifyUserVirtualCurrencyRequest& request, int sign) {
    auto caller = d.Caller();
    if (auto* e = std::get_if<Error>(&caller))
        return *e;
    Account* a = std::get<Account*>(caller);
    if (request.Amount < 0 || request.VirtualCurrency.empty())
        return MakeError(ErrorCodes::InvalidParams, "Invalid input parameters");
    int& balance = a->Currency[request.VirtualCurrency];
    balance += sign * request.Amount;
    d.MarkChanged();
    return ModifyUserVirtualCurrencyResult{
        a->PlayFabId, request.VirtualCurrency, balance, sign * request.Amount, {}};
}
} // namespace

void LocalTitle::AddUserVirtualCurrency(const ModifyUserVirtualCurrencyRequest& request,
                                        ResultCallback<ModifyUserVirtualCurrencyResult> onResult,
                                        ErrorCallback onError, std::any customData) {
    auto& d = *data_;
    auto outcome = Compute<ModifyUserVirtualCurrencyResult>(d, "AddUserVirtualCurrency",
                                                            [&] { return Modify(d, request, 1); });
    Finish(data_, "AddUserVirtualCurrency", std::move(outcome), std::move(onResult), std::move(onError),
           std::move(customData));
}

void LocalTitle::SubtractUserVirtualCurrency(const ModifyUserVirtualCurrencyRequest& request,
                                             ResultCallback<ModifyUserVirtualCurrencyResult> onResult,
                                             ErrorCallback onError, std::any customData) {
    auto& d = *data_;
    auto outcome = Compute<ModifyUserVirtualCurrencyResult>(d, "SubtractUserVirtualCurrency",
                                                            [&] { return Modify(d, request, -1); });
    Finish(data_, "SubtractUserVirtualCurrency", std::move(outcome), std::move(onResult), std::move(onError),
           std::move(customData));
}

void LocalTitle::GetTreatmentAssignment(const GetTreatmentAssignmentRequest&,
                                        ResultCallback<GetTreatmentAssignmentResult> onResult,
                                        ErrorCallback onError, std::any customData) {
    auto& d = *data_;
    auto outcome = Compute<GetTreatmentAssignmentResult>(
        d, "GetTreatmentAssignment", [&]() -> std::variant<GetTreatmentAssignmentResult, Error> {
            auto caller = d.Caller();
            if (auto* e = std::get_if<Error>(&caller))
                return *e;
            return GetTreatmentAssignmentResult{d.treatmentVariants, d.treatmentVariables, {}};
        });
    Finish(data_, "GetTreatmentAssignment", std::move(outcome), std::move(onResult), std::move(onError),
           std::move(customData));
}

} // namespace Platform::Backend
