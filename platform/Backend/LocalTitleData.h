#pragma once
// The local title's state, shared by its three parts: the data and its file (LocalTitleData.cpp),
// the reply delivery with its scripted failures and call log (LocalTitleReplies.cpp) and the
// operations (LocalTitle.cpp). Only those files include this header.

#include "platform/Backend/LocalTitle.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace Platform::Backend {

namespace LocalTitleDetail {

// Provider tokens are kept only as digests; custom ids beside theirs.
std::string Digest(const std::string& secret);
std::string RandomHex(size_t bytes);

struct Account {
    std::string PlayFabId;
    std::string EntityId;
    std::string CustomIdHash;
    std::string CustomId; // empty for an account of an older file until its next custom-id login
    DateTime Created;
    std::map<std::string, std::string> Providers; // provider name -> token digest
    std::map<std::string, UserDataRecord> UserData;
    std::map<std::string, UserDataRecord> ReadOnlyData;
    uint32_t DataVersion = 0;
    std::vector<ItemInstance> Inventory;
    std::map<std::string, int> Currency;
    std::map<std::string, Json> InternalData;
    // The device store's transactions already delivered to this player.
    std::set<std::string> DeliveredTransactions;
    // The e-mail login: the address as given, the password's salt and PBKDF2-SHA256 digest.
    std::string Email;
    std::string PasswordSalt;
    std::string PasswordDigest;
};

// The digest an e-mail login keeps of its password with `salt`.
std::string PasswordDigest(const std::string& password, const std::string& salt);

struct Session {
    std::string PlayFabId;
    EntityKey Entity;
    std::string EntityToken;
};

} // namespace LocalTitleDetail

// One client's login; the title and each client opened from it hold their own.
struct LocalTitle::Login {
    std::optional<LocalTitleDetail::Session> session;
};

struct LocalTitle::Data {
    using Account = LocalTitleDetail::Account;

    Options options;
    std::shared_ptr<Core::IClock> clock;
    std::vector<Account> accounts;
    std::map<std::string, std::string> titleData;
    std::vector<CatalogItem> catalog;
    std::map<std::string, std::vector<StoreItem>> stores;
    std::vector<std::string> treatmentVariants;
    std::vector<TreatmentVariable> treatmentVariables;
    std::map<std::string, Json> titleInternalData;
    Event<LocalTitle&, const std::string&> accountDeleted;

    std::map<std::string, FunctionHandler> functions;
    std::map<std::string, FunctionHandler> scripts;
    std::map<std::string, std::deque<Error>> failNext;
    std::map<std::string, Error> failAlways;
    std::map<std::string, int> callCounts;
    std::vector<CallRecord> calls;
    // Digests of the custom ids that logins named, so the call log can hide them in bodies.
    std::set<std::string> customIdHashesSeen;
    // The digests of the entity tokens given to logins, with their player ids (never in the file).
    std::map<std::string, std::string> entityTokens;
    std::vector<std::pair<std::string, std::string>> recoveryEmails;
    double delay = 0;
    int dropLogins = 0;

    // The login of the client whose call is running (set by LocalTitle::Use).
    std::shared_ptr<LocalTitle::Login> login;

    // Changes not yet in the file. A call changes the data while it runs and writes the file when
    // its reply is delivered, never inside the caller; outside a call a change is written at once.
    bool dirty = false;
    uint64_t revision = 0;
    uint64_t revisionAtBegin = 0;
    bool inCall = false;

    Account* FindById(const std::string& playFabId);
    Account* FindByCustomId(const std::string& customId);
    Account* FindByProvider(LoginProvider provider, const std::string& token);
    Account* FindByEmail(const std::string& email);
    Account& NewAccount();
    // The logged-in account, or the error the call gets.
    std::variant<Account*, Error> Caller();

    // The title's file.
    Json ToJson() const;
    void FromJson(const Json& j);

    void MarkChanged();
    // A change made through the title's own operations: written now unless a call is running (which
    // writes when it delivers). A write failure reaches the caller; the change stays for a later write.
    void Changed();
    // Writes the file when something changed since the last write. Throws Files::FileError.
    void Persist();
    // The failure's text when the file could not be written, else none.
    std::optional<std::string> TryPersist();

    bool IsCustomId(const std::string& text) const;
    // The body as the call log keeps it: every text of `arrived` that is a known custom id is hidden
    // ("DeleteAccount" carries the caller's own). The walk keeps its own stack, however deep the body.
    std::string WithoutCustomIds(std::string body, const Json& arrived) const;
};

} // namespace Platform::Backend
