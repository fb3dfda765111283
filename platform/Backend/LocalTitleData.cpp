/*
 * Holds the state behind the local title and carries it between memory and one JSON file. Opening
 * a title parses the file into a Data object through checked readers; if that throws, the file is
 * moved aside and the title starts empty. Most setters change an account or a map and then call
 * Changed, which writes the whole file unless inCall is set, while a few only mark the change and
 * leave the write for later. Clients made by OpenClient share one Data but keep their own Login,
 * and Use points Data at the right one. Custom ids and tokens are matched by digest, so their
 * lookups hash the argument first.
 */
#include "platform/Backend/LocalTitleData.h"

#include "platform/Backend/LocalTitleInternalData.h"
#include "platform/Backend/LocalTitleTreatment.h"
#include "platform/Core/Console.h"
#include "platform/Core/JsonInput.h"
#include "platform/Crypto/Random.h"
#include "platform/Files/Files.h"

#include <algorithm>
#include <concepts>
#include <filesystem>
#include <openssl/evp.h>
#include <stdexcept>
#include <system_error>

// The local title's data and its file: accounts and the title's own data, written as JSON and read
// back checked; the title's own setters and getters.

namespace Platform::Backend {

using namespace LocalTitleDetail;

namespace {

// Written as the file's Version member. Loading goes by which members are present, each absent one
// having a default.
constexpr int FileVersion = 1;

// Two digits for each byte, high half first: 0x5A becomes "5a", or "5A" with upper. Digests use
// lower case and random ids upper case. Stored digests are compared as plain strings, so changing
// their case would stop existing accounts from matching.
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

// A whole number member of the title file, checked against T before it is converted; a value out of
// range or with a fraction makes the file unreadable.
template <std::integral T>
T WholeMember(const Json& j, const char* key, T fallback) {
    // Absent and wrong are kept apart: a missing member gives the fallback, a present one that
    // does not fit T throws. A UnitPrice of -1 read as uint32_t therefore fails the whole load,
    // and the constructor moves the file aside.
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
    // A missing member is an empty map, but one number that does not fit rejects the whole map, so
    // a balance or price is not silently lost.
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

// Returns a reference to either argument, so the fallback must outlive the use of the result.
// Passing a temporary would leave the caller's loop reading a destroyed object; FromJson keeps
// named empty values for this.
const Json& MemberOr(const Json& j, const char* key, const Json& fallback) {
    auto it = j.find(key);
    return it == j.end() ? fallback : *it;
}

Json RecordToJson(const UserDataRecord& r) {
    Json j = {{"Value", r.Value}, {"LastUpdated", r.LastUpdated.ToIsoString()}};
    // The member is left out when no permission is set, so that reading it back gives an unset
    // permission again and not the value 0.
    if (r.Permission)
        j["Permission"] = static_cast<int>(*r.Permission);
    return j;
}
UserDataRecord RecordFromJson(const Json& j) {
    UserDataRecord r;
    r.Value = j.value("Value", std::string());
    // A missing or unparsable date becomes the default DateTime and does not fail the load, unlike
    // a bad number.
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
    // Unset optionals are omitted. An item without RemainingUses has no use count at all, which is
    // different from one with 0 uses left.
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
    // A string that is not a date leaves PurchaseDate unset; a member that is not a string throws
    // and makes the file unreadable.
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
    // An empty bundle is not written, and a missing one reads back as empty, so both forms mean a
    // product that stands for itself.
    if (!c.Bundle.empty())
        j["Bundle"] = c.Bundle;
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
    if (j.contains("Bundle"))
        c.Bundle = j["Bundle"].get<std::vector<std::string>>();
    return c;
}

std::string ErrorPrefix() {
    return "LocalTitle: ";
}

} // namespace

namespace LocalTitleDetail {

// SHA-256 gives 32 bytes, so the result has 64 lower-case digits. There is no salt on purpose of
// lookup: the same input must give the same text for the Find methods to compare. Failure throws,
// so a partial digest is not stored or matched.
std::string Digest(const std::string& secret) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(secret.data(), secret.size(), out, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 digest failed");
    return Hex(out, length, false);
}

// The salt goes in as its text, not decoded back to bytes. Neither the iteration count nor the
// output length is stored beside the digest, so changing either makes every saved password fail to
// match.
std::string PasswordDigest(const std::string& password, const std::string& salt) {
    constexpr int Iterations = 20000;
    unsigned char out[32];
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          Iterations, EVP_sha256(), sizeof out, out) != 1)
        throw std::runtime_error("PBKDF2 digest failed");
    return Hex(out, sizeof out, false);
}

// The argument counts bytes, not characters: 8 gives the 16 digits of an account id, and 16 gives
// a 32-digit salt.
std::string RandomHex(size_t bytes) {
    auto raw = Crypto::RandomBytes(bytes);
    return Hex(raw.data(), raw.size(), true);
}

} // namespace LocalTitleDetail

// --- accounts and the file ---

Account* LocalTitle::Data::FindById(const std::string& playFabId) {
    for (auto& a : accounts)
        if (a.PlayFabId == playFabId)
            return &a;
    return nullptr;
}

// Compares the digest and not the plain CustomId, so an account whose plain id is missing is still
// found. An account without a custom id has an empty CustomIdHash, which cannot equal a 64-digit
// digest.
Account* LocalTitle::Data::FindByCustomId(const std::string& customId) {
    auto hash = Digest(customId);
    for (auto& a : accounts)
        if (a.CustomIdHash == hash)
            return &a;
    return nullptr;
}

// Both the provider's name and the token's digest must match, so the same token text under another
// provider finds nothing.
Account* LocalTitle::Data::FindByProvider(LoginProvider provider, const std::string& token) {
    auto name = LoginProviderName(provider);
    auto hash = Digest(token);
    for (auto& a : accounts) {
        auto it = a.Providers.find(name);
        if (it != a.Providers.end() && it->second == hash)
            return &a;
    }
    return nullptr;
}

Account* LocalTitle::Data::FindByEmail(const std::string& email) {
    // Folds A to Z only and leaves other bytes alone, so the result does not depend on the locale:
    // "ANA" and "ana" match, accented letters must match exactly.
    const auto lower = [](std::string s) {
        for (auto& c : s)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return s;
    };
    const auto wanted = lower(email);
    // An empty address finds no one. Accounts without an email login store an empty Email, and the
    // loop skips those as well.
    if (wanted.empty())
        return nullptr;
    for (auto& a : accounts)
        if (!a.Email.empty() && lower(a.Email) == wanted)
            return &a;
    return nullptr;
}

// Marks the change but does not write, because the account has no login identity yet. The caller
// fills that in through the returned reference and then calls Changed, as CreateAccount does.
Account& LocalTitle::Data::NewAccount() {
    MarkChanged();
    Account a;
    // Draws again while the id is taken, so ids stay unique within the title.
    do {
        a.PlayFabId = RandomHex(8);
    } while (FindById(a.PlayFabId));
    a.EntityId = RandomHex(8);
    a.Created = clock->UtcNow();
    accounts.push_back(std::move(a));
    return accounts.back();
}

// Needs login to have been set by Use. No session gives 401; a session whose account is gone, for
// example deleted while logged in, gives 400 with AccountNotFound.
std::variant<Account*, Error> LocalTitle::Data::Caller() {
    if (!login || !login->session)
        return MakeError(ErrorCodes::NotAuthenticated, "Must be logged in to call this method", 401);
    if (auto* a = FindById(login->session->PlayFabId))
        return a;
    return MakeError(ErrorCodes::AccountNotFound, "User not found", 400);
}

Json LocalTitle::Data::ToJson() const {
    Json j;
    j["Version"] = FileVersion;
    j["TitleData"] = titleData;
    Json cat = Json::array();
    for (auto& c : catalog)
        cat.push_back(CatalogToJson(c));
    j["Catalog"] = cat;
    // Starting from an object makes an empty collection appear as {} in the file; a default Json
    // would be written as null.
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
        Json x = {{"PlayFabId", a.PlayFabId},           {"EntityId", a.EntityId},
                  {"CustomIdHash", a.CustomIdHash},     {"CustomId", a.CustomId},
                  {"Created", a.Created.ToIsoString()}, {"Providers", a.Providers},
                  {"DataVersion", a.DataVersion},       {"Currency", a.Currency}};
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
        x["InternalData"] = Detail::InternalDataToJson(a.InternalData);
        // This member and EmailLogin are written only when there is something to keep, and
        // FromJson treats their absence as none.
        if (!a.DeliveredTransactions.empty())
            x["DeliveredTransactions"] = a.DeliveredTransactions;
        if (!a.Email.empty())
            x["EmailLogin"] = {{"Email", a.Email}, {"Salt", a.PasswordSalt}, {"Digest", a.PasswordDigest}};
        acc.push_back(x);
    }
    j["Accounts"] = acc;
    j["Treatment"] = Detail::TreatmentToJson(treatmentVariants, treatmentVariables);
    j["TitleInternalData"] = Detail::InternalDataToJson(titleInternalData);
    return j;
}

// Fills this object by adding to it, so it is meant for a fresh Data: called twice, it would list
// catalog items and accounts twice. It can throw halfway with part of the data already in place,
// which is why callers read into an object they can discard.
void LocalTitle::Data::FromJson(const Json& j) {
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
        a.CustomId = x.value("CustomId", std::string());
        // An id that does not match its digest is not this account's: it is recorded again at the
        // next login.
        if (!a.CustomId.empty() && Digest(a.CustomId) != a.CustomIdHash)
            a.CustomId.clear();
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
        if (auto it = x.find("InternalData"); it != x.end())
            a.InternalData = Detail::InternalDataFromJson(*it, "InternalData");
        if (auto it = x.find("DeliveredTransactions"); it != x.end())
            a.DeliveredTransactions = it->get<std::set<std::string>>();
        if (auto it = x.find("EmailLogin"); it != x.end() && it->is_object()) {
            a.Email = it->value("Email", std::string());
            a.PasswordSalt = it->value("Salt", std::string());
            a.PasswordDigest = it->value("Digest", std::string());
        }
        // An account without an id is left out, since sessions and the title's setters reach
        // accounts by that id.
        if (!a.PlayFabId.empty())
            accounts.push_back(std::move(a));
    }
    if (j.contains("Treatment"))
        Detail::TreatmentFromJson(j["Treatment"], treatmentVariants, treatmentVariables);
    if (auto it = j.find("TitleInternalData"); it != j.end())
        titleInternalData = Detail::InternalDataFromJson(*it, "TitleInternalData");
}

// Raises revision on every change, while dirty only says that the file is behind. Persist clears
// dirty and leaves revision alone.
void LocalTitle::Data::MarkChanged() {
    dirty = true;
    ++revision;
}

// While inCall is set, nothing is written here and dirty stays set for a later Persist. Otherwise
// a failed write throws out of the setter, with the change already made in memory.
void LocalTitle::Data::Changed() {
    MarkChanged();
    if (!inCall)
        Persist();
}

// Does nothing for a title without a file or without changes. dirty is cleared after the write, so
// an exception leaves it set and the next attempt writes the same changes.
void LocalTitle::Data::Persist() {
    if (!options.FilePath || !dirty)
        return;
    Files::WriteAllText(*options.FilePath, ToJson().dump(2));
    dirty = false;
}

// Returns the failure text instead of throwing, for callers such as the destructor; no value means
// that nothing went wrong.
std::optional<std::string> LocalTitle::Data::TryPersist() {
    try {
        Persist();
        return std::nullopt;
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
}

// --- construction ---

LocalTitle::LocalTitle() : LocalTitle(Options{}) {}

// Shares the given Data but starts with an empty Login, so a new client sees the same accounts and
// is not logged in.
LocalTitle::LocalTitle(std::shared_ptr<Data> data)
    : data_(std::move(data)), login_(std::make_shared<Login>()) {}

std::unique_ptr<LocalTitle> LocalTitle::OpenClient() const {
    return std::unique_ptr<LocalTitle>(new LocalTitle(data_));
}

// Caller takes the login from the shared Data, so a call that depends on the caller must come
// through here first. Otherwise it would act for whichever client used the Data last.
LocalTitle::Data& LocalTitle::Use() const {
    data_->login = login_;
    return *data_;
}

LocalTitle::LocalTitle(Options options) : data_(std::make_shared<Data>()), login_(std::make_shared<Login>()) {
    data_->options = std::move(options);
    // The clock is settled before the file is read, and the replacement Data below gets the same
    // one.
    data_->clock = data_->options.Clock ? data_->options.Clock : std::make_shared<Core::SystemClock>();
    if (auto path = data_->options.FilePath) {
        // Something at the path that cannot be read (no permission, a dangling link, damaged JSON) is
        // moved aside under a name of its own, never written over; when it cannot be moved the
        // title does not start (Files::FileError).
        std::error_code ec;
        // The link itself is examined, not its target, so a dangling link counts as present. A
        // path with nothing there is simply a new title and raises no error.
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
            // FromJson may have stored part of the file before it threw. A new Data discards that,
            // and only the options and the clock are carried over.
            auto fresh = std::make_shared<Data>();
            fresh->options = data_->options;
            fresh->clock = data_->clock;
            data_ = fresh;
            auto aside = *path;
            aside += ".unreadable";
            // Looks for the first free name: ".unreadable", then ".unreadable.1", ".unreadable.2"
            // and so on, so files set aside earlier are kept.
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
            // Each mismatch gets the same reply, deleted false. The account comes from the call
            // and the payload only confirms it, so naming another player's id deletes nothing. An
            // account without a custom id cannot be deleted this way, because its empty hash
            // matches no digest.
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
        // Runs for each client of a shared Data. The first successful write clears dirty, so the
        // clients destroyed later have nothing to write.
        if (auto failure = data_->TryPersist())
            Core::Console::Error(ErrorPrefix() +
                                 "the title's last changes could not be written: " + *failure);
    }
}

// --- the title's own data ---

std::string LocalTitle::CreateAccount(const std::string& customId) {
    // Asking again for a known custom id returns the existing account and writes nothing. No
    // session is opened either way.
    if (auto* a = data_->FindByCustomId(customId))
        return a->PlayFabId;
    auto& a = data_->NewAccount();
    a.CustomIdHash = Digest(customId);
    a.CustomId = customId;
    std::string id = a.PlayFabId;
    data_->Changed();
    return id;
}
bool LocalTitle::SetEmailLogin(const std::string& playFabId, const std::string& email,
                               const std::string& password) {
    auto* a = data_->FindById(playFabId);
    if (!a || email.empty())
        return false;
    a->Email = email;
    // A new salt each time gives the same password a different digest. Salt and digest must be
    // replaced together, or the password stops matching.
    a->PasswordSalt = RandomHex(16);
    a->PasswordDigest = PasswordDigest(password, a->PasswordSalt);
    // Only marks the change: the file follows at the next Persist, or when the title is destroyed.
    data_->MarkChanged();
    return true;
}

bool LocalTitle::SetPassword(const std::string& playFabId, const std::string& password) {
    auto* a = data_->FindById(playFabId);
    // Without an email there is no login for a password to belong to; SetEmailLogin has to come
    // first.
    if (!a || a->Email.empty())
        return false;
    a->PasswordSalt = RandomHex(16);
    a->PasswordDigest = PasswordDigest(password, a->PasswordSalt);
    data_->MarkChanged();
    return true;
}

bool LocalTitle::IsEntityTokenOf(const std::string& playFabId, const std::string& token) const {
    if (token.empty())
        return false;
    // Tokens are kept under their digest, so the given one is hashed before the search. A known
    // token that belongs to another player also gives false.
    auto it = data_->entityTokens.find(Digest(token));
    return it != data_->entityTokens.end() && it->second == playFabId;
}

const std::vector<std::pair<std::string, std::string>>& LocalTitle::RecoveryEmailsRequested() const {
    return data_->recoveryEmails;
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
std::vector<std::string> LocalTitle::AccountIds() const {
    std::vector<std::string> ids;
    for (const auto& a : data_->accounts)
        ids.push_back(a.PlayFabId);
    return ids;
}
bool LocalTitle::DeleteAccount(const std::string& playFabId) {
    if (!data_->FindById(playFabId))
        return false;
    // Handlers run before the erase, so they can still read the account's data by its id.
    data_->accountDeleted.Invoke(*this, playFabId);
    // A handler may have changed the list; the account is found again.
    auto& list = data_->accounts;
    auto it =
        std::find_if(list.begin(), list.end(), [&](const Account& a) { return a.PlayFabId == playFabId; });
    // A handler already deleted the account, so this call reports false and does not write again.
    if (it == list.end())
        return false;
    list.erase(it);
    data_->Changed();
    return true;
}
Event<LocalTitle&, const std::string&>& LocalTitle::OnAccountDeleted() {
    return data_->accountDeleted;
}
DateTime LocalTitle::UtcNow() const {
    return data_->clock->UtcNow();
}
std::optional<DateTime> LocalTitle::AccountCreated(const std::string& playFabId) const {
    auto* a = data_->FindById(playFabId);
    if (!a)
        return std::nullopt;
    return a->Created;
}
Json LocalTitle::InternalData(const std::string& playFabId, const std::string& key) const {
    auto* a = data_->FindById(playFabId);
    // An unknown player and a missing key both give null. The setter turns null into removal, so
    // it does not store one that could be mistaken for a value.
    if (!a)
        return nullptr;
    auto it = a->InternalData.find(key);
    return it == a->InternalData.end() ? Json() : it->second;
}
void LocalTitle::SetInternalData(const std::string& playFabId, const std::string& key, Json value) {
    auto* a = data_->FindById(playFabId);
    if (!a)
        throw std::invalid_argument("LocalTitle::SetInternalData: no such player");
    // Null removes the key. An unknown player throws here, while the getter above only answers
    // null.
    if (value.is_null())
        a->InternalData.erase(key);
    else
        a->InternalData[key] = std::move(value);
    data_->Changed();
}
Json LocalTitle::TitleInternalData(const std::string& key) const {
    auto it = data_->titleInternalData.find(key);
    return it == data_->titleInternalData.end() ? Json() : it->second;
}
void LocalTitle::SetTitleInternalData(const std::string& key, Json value) {
    // The same rule as for a player's data: null removes the key, and TitleInternalData answers
    // null for a key that is not there.
    if (value.is_null())
        data_->titleInternalData.erase(key);
    else
        data_->titleInternalData[key] = std::move(value);
    data_->Changed();
}
std::optional<std::string> LocalTitle::TitleDataValue(const std::string& key) const {
    auto it = data_->titleData.find(key);
    if (it == data_->titleData.end())
        return std::nullopt;
    return it->second;
}
size_t LocalTitle::AddMissing(const Json& titleWide) {
    if (!titleWide.is_object())
        throw std::invalid_argument("the title-wide data is not an object");
    // Everything is parsed into a scratch Data first, so a bad number or a wrong type throws
    // before the real title has changed.
    Data read;
    Json wanted = Json::object();
    // Only these four members are taken over; accounts or treatments in the input are ignored.
    for (const char* key : {"TitleData", "Catalog", "Stores", "TitleInternalData"})
        if (auto it = titleWide.find(key); it != titleWide.end())
            wanted[key] = *it;
    read.FromJson(wanted);
    auto& d = *data_;
    size_t added = 0;
    // emplace leaves an existing key untouched and reports false, which adds 0. With two title
    // data keys of which one is known, plus one new catalog item, the result is 2.
    for (auto& [key, value] : read.titleData)
        added += d.titleData.emplace(key, value).second;
    for (auto& item : read.catalog) {
        // A catalog item is identified by id and version together, so the same id under another
        // version counts as missing and is added.
        bool present = std::any_of(d.catalog.begin(), d.catalog.end(), [&](const CatalogItem& c) {
            return c.ItemId == item.ItemId && c.CatalogVersion == item.CatalogVersion;
        });
        if (!present) {
            d.catalog.push_back(item);
            ++added;
        }
    }
    // Stores are compared by id alone: one that exists keeps its own item list and gets none of
    // the new items.
    for (auto& [id, items] : read.stores)
        added += d.stores.emplace(id, items).second;
    for (auto& [key, value] : read.titleInternalData)
        added += d.titleInternalData.emplace(key, value).second;
    if (added > 0)
        d.Changed();
    return added;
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
    // One counter covers both maps, so a write to read-only data raises it too.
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
    // Replaces the item with the same id and version, which also moves it to the end of the
    // catalog. The item is moved away only after this comparison has used it.
    std::erase_if(data_->catalog, [&](const CatalogItem& c) {
        return c.ItemId == item.ItemId && c.CatalogVersion == item.CatalogVersion;
    });
    data_->catalog.push_back(std::move(item));
    data_->Changed();
}
LocalTitle::Delivery LocalTitle::DeliverPurchase(const std::string& productId,
                                                 const std::string& transactionId) {
    // Reads this client's own login, not the one in the shared Data, so the purchase goes to the
    // player of this client. Nothing is recorded while waiting, and the same transaction can be
    // offered again after login.
    if (!login_->session)
        return Delivery::WaitingForLogin;
    auto* a = data_->FindById(login_->session->PlayFabId);
    if (!a)
        return Delivery::WaitingForLogin;
    // Makes repeats harmless: a transaction already recorded for this account adds no items. Other
    // accounts are not searched.
    if (a->DeliveredTransactions.contains(transactionId))
        return Delivery::AlreadyDelivered;
    auto find = [&](const std::string& id) -> const CatalogItem* {
        auto it = std::find_if(data_->catalog.begin(), data_->catalog.end(), [&](const CatalogItem& c) {
            // Only entries without a catalog version are considered, both for the product and for
            // its parts.
            return c.ItemId == id && c.CatalogVersion.empty();
        });
        return it == data_->catalog.end() ? nullptr : &*it;
    };
    const CatalogItem* product = find(productId);
    if (!product)
        return Delivery::UnknownProduct;
    // All parts are found before the inventory is touched: a bundle of three with one unknown id
    // delivers nothing and records nothing. The pointers stay valid because the catalog does not
    // change until the delivery is done.
    std::vector<const CatalogItem*> parts;
    for (const auto& id : product->Bundle) {
        const CatalogItem* part = find(id);
        if (!part)
            return Delivery::UnknownProduct;
        parts.push_back(part);
    }
    // A product without a bundle delivers itself. With a bundle, only the parts are delivered, and
    // a part's own bundle is not opened. An id listed twice gives two separate items.
    if (parts.empty())
        parts.push_back(product);
    for (const CatalogItem* part : parts) {
        ItemInstance instance;
        instance.ItemId = part->ItemId;
        instance.ItemInstanceId = LocalTitleDetail::RandomHex(8);
        instance.DisplayName = part->DisplayName;
        if (part->ConsumableUsageCount)
            instance.RemainingUses = static_cast<int>(*part->ConsumableUsageCount);
        instance.PurchaseDate = data_->clock->UtcNow();
        instance.UnitCurrency = RealMoneyCurrency;
        a->Inventory.push_back(std::move(instance));
    }
    // Recorded before the one Changed, so items and transaction reach the file in the same write.
    // Written apart, a stop in between could deliver the purchase twice or lose it.
    a->DeliveredTransactions.insert(transactionId);
    data_->Changed();
    return Delivery::Delivered;
}
std::string LocalTitle::GrantItem(const std::string& playFabId, const std::string& itemId) {
    auto* a = data_->FindById(playFabId);
    if (!a)
        throw std::invalid_argument("LocalTitle::GrantItem: no such player");
    ItemInstance instance;
    instance.ItemId = itemId;
    instance.ItemInstanceId = LocalTitleDetail::RandomHex(8);
    // The catalog only adds the display name and the uses. An id it does not know is still
    // granted, with neither of them set.
    auto it = std::find_if(data_->catalog.begin(), data_->catalog.end(), [&](const CatalogItem& c) {
        return c.ItemId == itemId && c.CatalogVersion.empty();
    });
    if (it != data_->catalog.end()) {
        instance.DisplayName = it->DisplayName;
        if (it->ConsumableUsageCount)
            instance.RemainingUses = static_cast<int>(*it->ConsumableUsageCount);
    }
    instance.PurchaseDate = data_->clock->UtcNow();
    a->Inventory.push_back(instance);
    data_->Changed();
    return instance.ItemInstanceId;
}
void LocalTitle::SetStore(const std::string& storeId, std::vector<StoreItem> items) {
    data_->stores[storeId] = std::move(items);
    data_->Changed();
}
void LocalTitle::SetCurrency(const std::string& playFabId, const std::string& code, int amount) {
    auto* a = data_->FindById(playFabId);
    if (!a)
        throw std::invalid_argument("LocalTitle::SetCurrency: no such player");
    // Sets the balance to this amount and does not add to it: 50 over a balance of 30 leaves 50.
    a->Currency[code] = amount;
    data_->Changed();
}
int LocalTitle::Currency(const std::string& playFabId, const std::string& code) const {
    auto* a = data_->FindById(playFabId);
    // An unknown player and a currency never set both read as 0.
    if (!a)
        return 0;
    auto it = a->Currency.find(code);
    return it == a->Currency.end() ? 0 : it->second;
}
std::vector<ItemInstance> LocalTitle::Inventory(const std::string& playFabId) const {
    auto* a = data_->FindById(playFabId);
    // Returns a copy, so the caller can keep it or change it without affecting the account.
    return a ? a->Inventory : std::vector<ItemInstance>{};
}
void LocalTitle::SetTreatment(std::vector<std::string> variants, std::vector<TreatmentVariable> variables) {
    // Both lists are replaced whole before the single write, so the file does not pair new
    // variants with old variables.
    data_->treatmentVariants = std::move(variants);
    data_->treatmentVariables = std::move(variables);
    data_->Changed();
}
std::optional<std::string> LocalTitle::LoggedInPlayFabId() const {
    // Answers for this client alone; another client of the same Data may have a different player
    // logged in.
    if (!login_->session)
        return std::nullopt;
    return login_->session->PlayFabId;
}
void LocalTitle::Save() const {
    if (!data_->options.FilePath)
        return;
    // Writes even when nothing has changed, unlike Persist, and lets a failure reach the caller.
    // dirty is cleared only once the write has returned.
    Files::WriteAllText(*data_->options.FilePath, data_->ToJson().dump(2));
    data_->dirty = false;
}

} // namespace Platform::Backend
