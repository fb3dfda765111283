/*
 * Plays the backend in memory over one shared Data record of accounts, title data, catalogue,
 * stores and registered functions. An operation takes that record from Use and passes Compute a
 * lambda that yields a result or an Error in one variant; Finish then gets the variant with both
 * callbacks. Logins also give Finish a follow-up that installs the session, so operations that
 * need a caller work only after a login reply has arrived. ExecuteFunction and ExecuteCloudScript
 * call Begin themselves instead of Compute, because their body goes through the serializer before
 * anything else.
 */
#include "platform/Backend/LocalTitle.h"

#include "platform/Backend/LocalTitleData.h"
#include "platform/Backend/LocalTitleReplies.h"
#include "platform/Backend/Serializer.h"

#include <exception>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

// The local title's operations: each checks its request against the title's data, changes it and
// replies through Finish.

namespace Platform::Backend {

using namespace LocalTitleDetail;

namespace {

// Paired with the account's EntityId to form the entity key of a login reply.
constexpr const char* EntityType = "title_player_account";

// `own`: the account is the caller's, so its custom id may be answered.
GetPlayerCombinedInfoResultPayload InfoFor(LocalTitle::Data& d, const Account& a,
                                           const std::optional<GetPlayerCombinedInfoRequestParams>& p,
                                           bool own) {
    // Returned as it is when no parameters came. Otherwise a section is filled only if its flag
    // asks for it, so an empty section can mean either that it wasn't requested or that nothing is
    // stored.
    GetPlayerCombinedInfoResultPayload info;
    if (!p)
        return info;
    // An empty key list selects all records. Otherwise only names that exist are copied: keys a
    // and x against records a and b give just a, with no error for x.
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
    // Title data goes out whole; UserDataKeys narrows only the two sets of user records.
    if (p->GetTitleData)
        info.TitleData = d.titleData;
    if (p->GetUserVirtualCurrency)
        info.UserVirtualCurrency = a.Currency;
    if (p->GetUserAccountInfo) {
        // The initialiser goes by position, so it has to follow the field order of
        // UserAccountInfo. The optional parts start unset and are filled below only for the owner.
        UserAccountInfo ai{a.PlayFabId, a.Created, a.EntityId, {}, std::nullopt, std::nullopt};
        // Only the provider names enter the reply; the stored token digests stay inside the title.
        for (auto& [name, hash] : a.Providers)
            ai.LinkedProviders.push_back(name);
        // CustomId can be empty for an account made through a provider, or for one that has only
        // the digest. CustomIdInfo then stays unset instead of holding an empty id.
        if (own && !a.CustomId.empty())
            ai.CustomIdInfo = UserCustomIdInfo{a.CustomId};
        // The email address follows the same rule as the custom id: another player's lookup never
        // gets it.
        if (own && !a.Email.empty())
            ai.PrivateInfo = UserPrivateAccountInfo{a.Email};
        info.AccountInfo = ai;
    }
    return info;
}

// Builds the reply only. The new entity token is not yet known to the title; the function from
// StartSession registers it later. The account is the one that just logged in, so InfoFor is told
// it is the caller's own.
LoginResult LoginFor(LocalTitle::Data& d, const Account& a, bool created,
                     const std::optional<GetPlayerCombinedInfoRequestParams>& p) {
    LoginResult r;
    r.PlayFabId = a.PlayFabId;
    r.SessionTicket = RandomHex(16);
    r.NewlyCreated = created;
    r.LastLoginTime = d.clock->UtcNow();
    r.EntityToken = EntityTokenResponse{EntityKey{a.EntityId, EntityType}, RandomHex(16), std::nullopt};
    r.InfoResultPayload = InfoFor(d, a, p, true);
    return r;
}

// The session starts when the reply arrives, unless scripted to be dropped.
std::function<void(LocalTitle::Data&)> StartSession(const LocalTitle::Data& caller, const LoginResult& r) {
    // Copies what the session needs, because the LoginResult is moved into Finish before the
    // returned function runs. Both the entity token and its Entity must be set in the reply;
    // value() throws when the Entity is missing.
    Session s{r.PlayFabId, r.EntityToken->Entity.value(), r.EntityToken->EntityToken};
    // The login object is taken from the caller's Data now, not from the Data passed in later, so
    // the session lands with the client that asked for it.
    return [s, login = caller.login](LocalTitle::Data& d) {
        // Each dropped login uses up one count. With dropLogins at 1, the next successful login
        // reply starts no session and brings the count to 0, and the one after it works normally.
        if (d.dropLogins > 0) {
            --d.dropLogins;
            return;
        }
        // The replaced session is the only place that still holds the old token, so its entry has
        // to be erased before the session is overwritten. In the other order the old token would
        // go on pointing at an account.
        if (login->session)
            d.entityTokens.erase(Digest(login->session->EntityToken));
        // The map is keyed by the token's digest and leads to the PlayFabId, so looking up a token
        // means digesting it first.
        d.entityTokens[Digest(s.EntityToken)] = s.PlayFabId;
        login->session = s;
    };
}

// Follows the same rule as the key filter in InfoFor, here for the user data reads. A key named
// twice still gives one record, since insert leaves an existing entry alone. The result is a copy,
// so filtering it doesn't touch the account.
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

// --- login state ---

bool LocalTitle::IsClientLoggedIn() const {
    // A login that was only requested doesn't count: the session appears when its reply is
    // delivered, so this stays false between the call and the reply.
    return login_->session.has_value();
}
std::optional<EntityKey> LocalTitle::CurrentEntity() const {
    // An empty optional must not be dereferenced, so the logged-out case leaves first.
    if (!login_->session)
        return std::nullopt;
    return login_->session->Entity;
}
void LocalTitle::ForgetAllCredentials() {
    // Only the session goes. The accounts stay, so logging in again with the same custom id leads
    // back to the same account.
    login_->session.reset();
}

// --- login and linking ---

void LocalTitle::LoginWithCustomID(const LoginWithCustomIDRequest& request,
                                   ResultCallback<LoginResult> onResult, ErrorCallback onError,
                                   std::any customData) {
    auto& d = Use();
    // The return type is spelled out because the lambda returns both LoginResult and Error; with a
    // deduced type the differing returns would not compile.
    auto outcome = Compute<LoginResult>(d, "LoginWithCustomID", [&]() -> std::variant<LoginResult, Error> {
        if (request.CustomId.empty())
            return MakeError(ErrorCodes::InvalidParams, "Invalid input parameters");
        // Recorded before the lookup, so an id whose login ends in AccountNotFound is noted as
        // well.
        d.customIdHashesSeen.insert(Digest(request.CustomId));
        bool created = false;
        Account* a = d.FindByCustomId(request.CustomId);
        if (!a) {
            // An unset CreateAccount counts as false, so an unknown id is an error unless the
            // caller asks for a new account.
            if (!request.CreateAccount.value_or(false))
                return MakeError(ErrorCodes::AccountNotFound, "User not found");
            // Only the digest is set here. The block below fills in the id itself whenever
            // CustomId is empty, which covers a new account and an older one in the same way.
            a = &d.NewAccount();
            a->CustomIdHash = Digest(request.CustomId);
            created = true;
        }
        if (a->CustomId.empty()) {
            // An account of an older file kept only the digest.
            a->CustomId = request.CustomId;
            // Marked only when the id was really added; a repeated login with a complete account
            // changes nothing here.
            d.MarkChanged();
        }
        return LoginFor(d, *a, created, request.InfoRequestParameters);
    });
    // Stays empty when the login failed, so Finish then has no session to start. It is built
    // before the call to Finish because r points into outcome, which is moved away there.
    std::function<void(Data&)> after;
    if (auto* r = std::get_if<LoginResult>(&outcome))
        after = StartSession(d, *r);
    Finish(data_, "LoginWithCustomID", std::move(outcome), std::move(onResult), std::move(onError),
           std::move(customData), std::move(after));
}

void LocalTitle::LoginWithProvider(const LoginWithProviderRequest& request,
                                   ResultCallback<LoginResult> onResult, ErrorCallback onError,
                                   std::any customData) {
    auto& d = Use();
    auto outcome = Compute<LoginResult>(d, "LoginWithProvider", [&]() -> std::variant<LoginResult, Error> {
        if (request.Token.empty())
            return MakeError(ErrorCodes::InvalidParams, "Invalid input parameters");
        bool created = false;
        // Accounts keep the digest of the provider token under the provider's name, and the lookup
        // needs both parts.
        Account* a = d.FindByProvider(request.Provider, request.Token);
        if (!a) {
            if (!request.CreateAccount.value_or(false))
                return MakeError(ErrorCodes::AccountNotFound, "User not found");
            a = &d.NewAccount();
            // There is one slot per provider name, so an account holds at most one identity of
            // each provider.
            a->Providers[LoginProviderName(request.Provider)] = Digest(request.Token);
            created = true;
        }
        return LoginFor(d, *a, created, request.InfoRequestParameters);
    });
    std::function<void(Data&)> after;
    // Only a successful login yields a LoginResult to start a session from; an error leaves the
    // current session as it was.
    if (auto* r = std::get_if<LoginResult>(&outcome))
        after = StartSession(d, *r);
    Finish(data_, "LoginWithProvider", std::move(outcome), std::move(onResult), std::move(onError),
           std::move(customData), std::move(after));
}

// Logs in to an existing account only: no branch creates one, and the reply is built with
// `created` as false.
void LocalTitle::LoginWithEmailAddress(const LoginWithEmailAddressRequest& request,
                                       ResultCallback<LoginResult> onResult, ErrorCallback onError,
                                       std::any customData) {
    auto& d = Use();
    auto outcome =
        Compute<LoginResult>(d, "LoginWithEmailAddress", [&]() -> std::variant<LoginResult, Error> {
            if (request.Email.empty() || request.Password.empty())
                return MakeError(ErrorCodes::InvalidParams, "Invalid input parameters");
            // An unknown address and a wrong password read the same, as the service answers them.
            Account* a = d.FindByEmail(request.Email);
            // The null check has to come first, because the digest is computed with the salt of
            // the account found. The same password therefore can't be checked without knowing the
            // account.
            if (!a || a->PasswordDigest != PasswordDigest(request.Password, a->PasswordSalt))
                return MakeError(ErrorCodes::InvalidEmailOrPassword, "Invalid email address or password");
            return LoginFor(d, *a, false, request.InfoRequestParameters);
        });
    std::function<void(Data&)> after;
    if (auto* r = std::get_if<LoginResult>(&outcome))
        after = StartSession(d, *r);
    Finish(data_, "LoginWithEmailAddress", std::move(outcome), std::move(onResult), std::move(onError),
           std::move(customData), std::move(after));
}

// Hands back the token stored with the session and issues no new one, so two calls within one
// session give the same token.
void LocalTitle::GetEntityToken(const GetEntityTokenRequest&, ResultCallback<GetEntityTokenResult> onResult,
                                ErrorCallback onError, std::any customData) {
    auto& d = Use();
    auto outcome = Compute<GetEntityTokenResult>(
        d, "GetEntityToken", [&]() -> std::variant<GetEntityTokenResult, Error> {
            // The session itself is needed for its entity and token, so it is tested directly here
            // instead of asking Caller for an account.
            if (!d.login->session)
                return MakeError(ErrorCodes::NotAuthenticated, "Must be logged in to call this method", 401);
            GetEntityTokenResult r;
            r.Entity = d.login->session->Entity;
            r.EntityToken = d.login->session->EntityToken;
            return r;
        });
    Finish(data_, "GetEntityToken", std::move(outcome), std::move(onResult), std::move(onError),
           std::move(customData));
}

// Needs no session, as Caller is not consulted; the address alone finds the account. Both the
// address and the title id must be given.
void LocalTitle::SendAccountRecoveryEmail(const SendAccountRecoveryEmailRequest& request,
                                          ResultCallback<SendAccountRecoveryEmailResult> onResult,
                                          ErrorCallback onError, std::any customData) {
    auto& d = Use();
    auto outcome = Compute<SendAccountRecoveryEmailResult>(
        d, "SendAccountRecoveryEmail", [&]() -> std::variant<SendAccountRecoveryEmailResult, Error> {
            if (request.Email.empty() || request.TitleId.empty())
                return MakeError(ErrorCodes::InvalidParams, "Invalid input parameters");
            if (!d.FindByEmail(request.Email))
                return MakeError(ErrorCodes::AccountNotFound, "User not found");
            // Recorded, never sent.
            d.recoveryEmails.emplace_back(request.Email, request.TitleId);
            return SendAccountRecoveryEmailResult{};
        });
    Finish(data_, "SendAccountRecoveryEmail", std::move(outcome), std::move(onResult), std::move(onError),
           std::move(customData));
}

void LocalTitle::LinkProvider(const LinkProviderRequest& request, ResultCallback<EmptyResult> onResult,
                              ErrorCallback onError, std::any customData) {
    auto& d = Use();
    auto outcome = Compute<EmptyResult>(d, "LinkProvider", [&]() -> std::variant<EmptyResult, Error> {
        // Caller yields either the logged-in account or an Error, and the Error becomes this
        // operation's outcome. The later operations that need a player open the same way, before
        // they look at anything else.
        auto caller = d.Caller();
        if (auto* e = std::get_if<Error>(&caller))
            return *e;
        Account* me = std::get<Account*>(caller);
        auto name = LoginProviderName(request.Provider);
        Account* owner = d.FindByProvider(request.Provider, request.Token);
        // An identity that nobody holds, or that the caller already has, skips this block and goes
        // straight to the assignment. Linking the same identity twice therefore succeeds.
        if (owner && owner != me) {
            if (!request.ForceLink) {
                // Apple identities have an error code of their own; the other providers share one
                // and differ only in the name within the message.
                int code = request.Provider == LoginProvider::Apple
                               ? ErrorCodes::LinkedIdentifierAlreadyClaimed
                               : ErrorCodes::LinkedAccountAlreadyClaimed;
                return MakeError(code, "The " + name + " identity is already linked to another account");
            }
            // The identity moves, it isn't shared. If the former owner kept its entry, two
            // accounts would match the same token and a provider login could lead to either.
            owner->Providers.erase(name);
        }
        me->Providers[name] = Digest(request.Token);
        d.MarkChanged();
        return EmptyResult{};
    });
    Finish(data_, "LinkProvider", std::move(outcome), std::move(onResult), std::move(onError),
           std::move(customData));
}

// Gives the caller a custom id, taking it from another account or replacing the caller's own only
// under ForceLink. All refusals come before the first change to an account, so a refused request
// leaves both accounts as they were.
void LocalTitle::LinkCustomID(const LinkCustomIDRequest& request, ResultCallback<LinkCustomIDResult> onResult,
                              ErrorCallback onError, std::any customData) {
    auto& d = Use();
    auto outcome =
        Compute<LinkCustomIDResult>(d, "LinkCustomID", [&]() -> std::variant<LinkCustomIDResult, Error> {
            auto caller = d.Caller();
            if (auto* e = std::get_if<Error>(&caller))
                return *e;
            if (request.CustomId.empty())
                return MakeError(ErrorCodes::InvalidParams, "Invalid input parameters");
            // Noted before any refusal, as in LoginWithCustomID, so the id counts as seen even
            // when linking fails.
            d.customIdHashesSeen.insert(Digest(request.CustomId));
            Account* me = std::get<Account*>(caller);
            Account* owner = d.FindByCustomId(request.CustomId);
            // The caller already has this id. It counts as success, and nothing is marked as
            // changed.
            if (owner == me)
                return LinkCustomIDResult{};
            // The messages never carry the id itself.
            if (!request.ForceLink) {
                // When both reasons apply, the claim by another account is the one reported.
                if (owner)
                    return MakeError(ErrorCodes::LinkedIdentifierAlreadyClaimed,
                                     "The custom id is already linked to another account");
                // The digest is tested and not CustomId, since an account from an older file may
                // have the digest while its CustomId is empty.
                if (!me->CustomIdHash.empty())
                    return MakeError(ErrorCodes::AccountAlreadyLinked, "The account already has a custom id");
            }
            // Both fields have to go together: a digest left behind would still match the id, and
            // an id left behind would still show up in the former owner's account info.
            if (owner) {
                owner->CustomIdHash.clear();
                owner->CustomId.clear();
            }
            // Say the caller has id a and another account has b. A forced link to b leaves the
            // caller with b, the other account with none, and a on no account at all.
            me->CustomIdHash = Digest(request.CustomId);
            me->CustomId = request.CustomId;
            d.MarkChanged();
            return LinkCustomIDResult{};
        });
    Finish(data_, "LinkCustomID", std::move(outcome), std::move(onResult), std::move(onError),
           std::move(customData));
}

void LocalTitle::UnlinkProvider(const UnlinkProviderRequest& request, ResultCallback<EmptyResult> onResult,
                                ErrorCallback onError, std::any customData) {
    auto& d = Use();
    auto outcome = Compute<EmptyResult>(d, "UnlinkProvider", [&]() -> std::variant<EmptyResult, Error> {
        auto caller = d.Caller();
        if (auto* e = std::get_if<Error>(&caller))
            return *e;
        // erase returns the number of entries removed. Zero means the provider wasn't linked,
        // which still succeeds but leaves the data unmarked.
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
    auto& d = Use();
    auto outcome = Compute<GetAccountInfoResult>(
        d, "GetAccountInfo", [&]() -> std::variant<GetAccountInfoResult, Error> {
            auto caller = d.Caller();
            if (auto* e = std::get_if<Error>(&caller))
                return *e;
            // Starts with the caller and switches to another account only when the request names
            // one. An id that isn't found makes the pointer null and ends in AccountNotFound.
            Account* a = std::get<Account*>(caller);
            if (request.PlayFabId)
                a = d.FindById(*request.PlayFabId);
            if (!a)
                return MakeError(ErrorCodes::AccountNotFound, "User not found");
            // Comparing pointers is enough, since both come from the same title's data. A caller
            // who names their own id still counts as the owner and sees the private parts.
            const bool own = a == std::get<Account*>(caller);
            // Sets a single flag so that InfoFor fills just the account section; the rules on what
            // other players may see then stay in one place.
            GetPlayerCombinedInfoRequestParams p;
            p.GetUserAccountInfo = true;
            GetAccountInfoResult r;
            r.AccountInfo = InfoFor(d, *a, p, own).AccountInfo;
            return r;
        });
    Finish(data_, "GetAccountInfo", std::move(outcome), std::move(onResult), std::move(onError),
           std::move(customData));
}

// --- data ---

void LocalTitle::GetTitleData(const GetTitleDataRequest& request, ResultCallback<GetTitleDataResult> onResult,
                              ErrorCallback onError, std::any customData) {
    auto& d = Use();
    auto outcome =
        Compute<GetTitleDataResult>(d, "GetTitleData", [&]() -> std::variant<GetTitleDataResult, Error> {
            // A request that brings its own AuthenticationContext needs no session in this client;
            // without one, a session must exist.
            if (!request.AuthenticationContext && !d.login->session)
                return MakeError(ErrorCodes::NotAuthenticated, "Must be logged in to call this method", 401);
            GetTitleDataResult r;
            // No keys means the whole title data. Named keys that don't exist are left out of the
            // reply without an error, so a caller has to check for them.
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
// Serves both user data reads, with readOnly choosing the map. One DataVersion per account covers
// both maps.
std::variant<GetUserDataResult, Error> ReadUserData(LocalTitle::Data& d, const GetUserDataRequest& request,
                                                    bool readOnly) {
    auto caller = d.Caller();
    if (auto* e = std::get_if<Error>(&caller))
        return *e;
    Account* a = std::get<Account*>(caller);
    // An empty id counts as no id, so the read falls back to the caller's own account.
    if (request.PlayFabId && !request.PlayFabId->empty())
        a = d.FindById(*request.PlayFabId);
    if (!a)
        return MakeError(ErrorCodes::AccountNotFound, "User not found");
    GetUserDataResult r;
    // Set before the version check, so even a reply without records tells the caller the current
    // version.
    r.DataVersion = a->DataVersion;
    // With a stored version of 7, a caller that already has 7 or more gets no records, while one
    // that has 6 gets them. Empty Data here means unchanged, not that the player has none.
    if (request.IfChangedFromDataVersion && *request.IfChangedFromDataVersion >= a->DataVersion)
        return r;
    auto all = PickKeys(readOnly ? a->ReadOnlyData : a->UserData, request.Keys);
    bool own = a->PlayFabId == d.login->session->PlayFabId;
    // On another player's account only Public records are copied. Private ones are dropped
    // silently, so the reader can't tell them from keys that don't exist.
    for (auto& [k, v] : all)
        if (own || v.Permission == UserDataPermission::Public)
            r.Data.emplace(k, v);
    return r;
}
} // namespace

void LocalTitle::GetUserData(const GetUserDataRequest& request, ResultCallback<GetUserDataResult> onResult,
                             ErrorCallback onError, std::any customData) {
    auto& d = Use();
    // No return type is needed here, as ReadUserData already returns the variant.
    auto outcome =
        Compute<GetUserDataResult>(d, "GetUserData", [&] { return ReadUserData(d, request, false); });
    Finish(data_, "GetUserData", std::move(outcome), std::move(onResult), std::move(onError),
           std::move(customData));
}

void LocalTitle::GetUserReadOnlyData(const GetUserDataRequest& request,
                                     ResultCallback<GetUserDataResult> onResult, ErrorCallback onError,
                                     std::any customData) {
    auto& d = Use();
    auto outcome =
        Compute<GetUserDataResult>(d, "GetUserReadOnlyData", [&] { return ReadUserData(d, request, true); });
    Finish(data_, "GetUserReadOnlyData", std::move(outcome), std::move(onResult), std::move(onError),
           std::move(customData));
}

void LocalTitle::UpdateUserData(const UpdateUserDataRequest& request,
                                ResultCallback<UpdateUserDataResult> onResult, ErrorCallback onError,
                                std::any customData) {
    auto& d = Use();
    auto outcome = Compute<
        UpdateUserDataResult>(d, "UpdateUserData", [&]() -> std::variant<UpdateUserDataResult, Error> {
        auto caller = d.Caller();
        if (auto* e = std::get_if<Error>(&caller))
            return *e;
        Account* a = std::get<Account*>(caller);
        // As the backend does: at most 10 keys to set and 10 to remove in one request.
        if (request.Data.size() > MaxUserDataKeysPerUpdate ||
            request.KeysToRemove.size() > MaxUserDataKeysPerUpdate)
            return MakeError(ErrorCodes::InvalidParams, "Invalid input parameters");
        // Read once, so all records set by one request carry the same time.
        auto now = d.clock->UtcNow();
        // Each assignment replaces the whole record, including its permission. A Public record
        // that is updated by a request without a Permission becomes Private.
        for (auto& [k, v] : request.Data)
            a->UserData[k] = UserDataRecord{v, now, request.Permission.value_or(UserDataPermission::Private)};
        // Removal runs after setting, so a key that appears in both lists ends up removed.
        for (auto& k : request.KeysToRemove)
            a->UserData.erase(k);
        // Goes up once per request, however many keys it touches: three keys set at version 4 give
        // version 5. ReadUserData compares against this number, so leaving it out would make
        // changed data look unchanged.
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
    // Exceptions from the plugin pass through; the callers catch them and turn them into an error
    // reply.
    auto plugin = PluginManager::GetSerializerPlugin();
    auto written = plugin->SerializeObject(value);
    // Filled before the text is read back, so the caller has it even when reading back throws.
    if (text)
        *text = written;
    return plugin->DeserializeObject(written);
}

// Turns anything a handler throws into a failed reply. Without this an exception would leave the
// operation before Finish, and neither callback would be called.
LocalTitle::FunctionReply RunHandler(LocalTitle& title, const LocalTitle::FunctionHandler& handler,
                                     const LocalTitle::FunctionCall& call) {
    try {
        return handler(title, call);
    } catch (const std::exception& e) {
        return LocalTitle::FunctionReply::Failed(std::string("Function '") + call.FunctionName +
                                                 "' failed: " + e.what());
    } catch (...) {
        // Something thrown that isn't a std::exception has no message to add, so only the
        // function's name is reported.
        return LocalTitle::FunctionReply::Failed(std::string("Function '") + call.FunctionName + "' failed");
    }
}
} // namespace

// Runs a registered function as if the request had crossed the network. The steps go in order:
// serializer, scripted answer, login, entity, lookup, handler. The earlier ones fail through
// onError, while an unknown or failing function is reported inside a result.
void LocalTitle::ExecuteFunction(const ExecuteFunctionRequest& request,
                                 ResultCallback<ExecuteFunctionResult> onResult, ErrorCallback onError,
                                 std::any customData) {
    auto& d = Use();
    // Unset options keep their key and travel as an empty Json value, so the body has the same
    // four keys for each request.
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
        // Begin is still told about the call, with an empty body because there may be no usable
        // text. Its return value is ignored: the serializer's error is already the answer.
        Begin(d, "ExecuteFunction", "", request.FunctionName);
        // The result type has to be named, because a bare Error doesn't show which result it
        // stands in for.
        Finish<ExecuteFunctionResult>(data_, "ExecuteFunction", MakeError(3, e.what()), std::move(onResult),
                                      std::move(onError), std::move(customData));
        return;
    }
    // A scripted answer wins over all the checks below, and no handler runs. The body is passed
    // through WithoutCustomIds before Begin receives it.
    if (auto scripted =
            Begin(d, "ExecuteFunction", d.WithoutCustomIds(text, arrived), request.FunctionName)) {
        outcome = *scripted;
    } else {
        auto caller = d.Caller();
        if (auto* e = std::get_if<Error>(&caller)) {
            outcome = *e;
        } else if (!request.Entity || request.Entity->Id != std::get<Account*>(caller)->EntityId) {
            // An entity is required here. Leaving it out fails in the same way as naming another
            // player's.
            outcome =
                MakeError(ErrorCodes::InvalidParams, "The entity does not belong to the logged-in player");
        } else {
            ExecuteFunctionResult r;
            r.FunctionName = request.FunctionName;
            // The parameter is taken from the body that was read back, not from the request, so
            // the handler sees what the serializer made of it. The event flag counts only when it
            // arrived as a boolean true; testing is_boolean first keeps get from throwing on the
            // empty value of an unset flag.
            FunctionCall call{std::get<Account*>(caller)->PlayFabId, request.FunctionName,
                              arrived.value("FunctionParameter", Json()),
                              arrived.value("GeneratePlayStreamEvent", Json(false)).is_boolean() &&
                                  arrived["GeneratePlayStreamEvent"].get<bool>()};
            auto it = d.functions.find(request.FunctionName);
            // An unknown function is a normal result with its Error set, so the caller hears of it
            // through onResult.
            if (it == d.functions.end()) {
                r.Error = FunctionExecutionError{
                    "CloudScriptNotFound",
                    "No function named " + request.FunctionName + " was found to execute", ""};
            } else {
                // Works on a copy, so a change to d.functions while the handler runs can't destroy
                // the handler or leave it behind a stale iterator. The handler receives the title
                // itself and may call back into it.
                auto handler = it->second;
                auto reply = RunHandler(*this, handler, call);
                // Tested first, so an oversized result is reported as such even if the reply also
                // has an error. FunctionResult is left unset in both cases.
                if (reply.TooLarge) {
                    r.FunctionResultTooLarge = true;
                } else if (reply.ExecutionError) {
                    r.Error = FunctionExecutionError{"CloudScriptFunctionError", *reply.ExecutionError, ""};
                } else {
                    // The handler's result goes through the serializer like the request did. If
                    // that fails, it is reported as an error of the function, not as a failed
                    // call.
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

// The script counterpart of ExecuteFunction: the steps are the same, but the body has no entity to
// check and the handler comes from d.scripts.
void LocalTitle::ExecuteCloudScript(const ExecuteCloudScriptRequest& request,
                                    ResultCallback<ExecuteCloudScriptResult> onResult, ErrorCallback onError,
                                    std::any customData) {
    auto& d = Use();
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
        // As in ExecuteFunction, the call is announced even though its body couldn't be
        // serialized, and the answer is the serializer's error.
        Begin(d, "ExecuteCloudScript", "", request.FunctionName);
        Finish<ExecuteCloudScriptResult>(data_, "ExecuteCloudScript", MakeError(3, e.what()),
                                         std::move(onResult), std::move(onError), std::move(customData));
        return;
    }
    // Begin is asked before the login check, so a scripted answer is given even when nobody is
    // logged in.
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
            // A missing script is reported within the result, so the operation as a whole still
            // succeeds.
            if (it == d.scripts.end()) {
                r.Error = ScriptExecutionError{
                    "CloudScriptNotFound",
                    "No function named " + request.FunctionName + " was found to execute", ""};
            } else {
                auto handler = it->second;
                // The parameter has been through the serializer, while the event flag comes
                // straight from the request, where unset means false.
                FunctionCall call{std::get<Account*>(caller)->PlayFabId, request.FunctionName,
                                  arrived.value("FunctionParameter", Json()),
                                  request.GeneratePlayStreamEvent.value_or(false)};
                auto reply = RunHandler(*this, handler, call);
                // An oversized reply becomes an ordinary script error here, unlike in
                // ExecuteFunction. When the reply has an error text of its own, that text is used;
                // otherwise it reads "result too large".
                if (reply.ExecutionError || reply.TooLarge) {
                    r.Error = ScriptExecutionError{"JavascriptException",
                                                   reply.ExecutionError.value_or("result too large"), ""};
                } else {
                    // A result that the serializer can't carry is shown as an exception of the
                    // script itself.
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
    auto& d = Use();
    auto outcome = Compute<GetCatalogItemsResult>(
        d, "GetCatalogItems", [&]() -> std::variant<GetCatalogItemsResult, Error> {
            auto caller = d.Caller();
            if (auto* e = std::get_if<Error>(&caller))
                return *e;
            GetCatalogItemsResult r;
            // Only items of the requested version are returned, in catalogue order. A version that
            // no item has gives an empty list, not an error.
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
    auto& d = Use();
    auto outcome =
        Compute<GetStoreItemsResult>(d, "GetStoreItems", [&]() -> std::variant<GetStoreItemsResult, Error> {
            auto caller = d.Caller();
            if (auto* e = std::get_if<Error>(&caller))
                return *e;
            // The store is found by its id alone. The catalogue version doesn't take part in the
            // search and is only repeated in the reply.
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
    auto& d = Use();
    auto outcome = Compute<GetUserInventoryResult>(
        d, "GetUserInventory", [&]() -> std::variant<GetUserInventoryResult, Error> {
            auto caller = d.Caller();
            if (auto* e = std::get_if<Error>(&caller))
                return *e;
            Account* a = std::get<Account*>(caller);
            // The fields are filled by position: first the items, then the balances per currency.
            return GetUserInventoryResult{a->Inventory, a->Currency, {}};
        });
    Finish(data_, "GetUserInventory", std::move(outcome), std::move(onResult), std::move(onError),
           std::move(customData));
}

void LocalTitle::ConsumeItem(const ConsumeItemRequest& request, ResultCallback<ConsumeItemResult> onResult,
                             ErrorCallback onError, std::any customData) {
    auto& d = Use();
    auto outcome =
        Compute<ConsumeItemResult>(d, "ConsumeItem", [&]() -> std::variant<ConsumeItemResult, Error> {
            auto caller = d.Caller();
            if (auto* e = std::get_if<Error>(&caller))
                return *e;
            Account* a = std::get<Account*>(caller);
            // A negative count would add uses: 3 left minus -2 would give 5. Zero is refused as
            // well.
            if (request.ConsumeCount <= 0)
                return MakeError(ErrorCodes::InvalidParams, "Invalid input parameters");
            auto it = std::find_if(a->Inventory.begin(), a->Inventory.end(), [&](const ItemInstance& i) {
                return i.ItemInstanceId == request.ItemInstanceId;
            });
            if (it == a->Inventory.end())
                return MakeError(ErrorCodes::ItemNotFound, "Item not found");
            // An item with no use count can't be consumed at all, and the null test has to come
            // before the comparison. Nothing is consumed in part: asking for 3 with 2 left is
            // refused and leaves the 2.
            if (!it->RemainingUses || *it->RemainingUses < request.ConsumeCount)
                return MakeError(ErrorCodes::NoRemainingUses, "No remaining uses");
            int left = *it->RemainingUses - request.ConsumeCount;
            // Built before the erase, because erasing the item makes the iterator unusable.
            ConsumeItemResult r{it->ItemInstanceId, left, {}};
            // An item that reaches zero uses leaves the inventory: consuming 3 of 3 removes it and
            // the reply says 0, while consuming 1 of 3 keeps it with 2.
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

// Checks the item, the price and the balance in that order, and only then charges the player and
// adds the item. The price always comes from the title; the one in the request is only compared
// with it.
void LocalTitle::PurchaseItem(const PurchaseItemRequest& request, ResultCallback<PurchaseItemResult> onResult,
                              ErrorCallback onError, std::any customData) {
    auto& d = Use();
    auto outcome =
        Compute<PurchaseItemResult>(d, "PurchaseItem", [&]() -> std::variant<PurchaseItemResult, Error> {
            auto caller = d.Caller();
            if (auto* e = std::get_if<Error>(&caller))
                return *e;
            Account* a = std::get<Account*>(caller);
            auto version = request.CatalogVersion.value_or("");
            // The item must be in the catalogue even when a store is named, because its display
            // name and number of uses are read from there.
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
                // The loop doesn't stop at a match, so if a store lists the item twice with a
                // price in this currency, the later entry counts.
                for (auto& s : store->second)
                    if (s.ItemId == request.ItemId)
                        if (auto p = s.VirtualCurrencyPrices.find(request.VirtualCurrency);
                            p != s.VirtualCurrencyPrices.end())
                            price = p->second;
            }
            // Also reached when the named store has no price for this item in the chosen currency;
            // the catalogue price is then used.
            if (!price)
                if (auto p = item->VirtualCurrencyPrices.find(request.VirtualCurrency);
                    p != item->VirtualCurrencyPrices.end())
                    price = p->second;
            // Fails when no price exists in this currency, or when the caller expects another one:
            // 90 against 100 is refused. Both sides are compared as signed 64-bit values, since a
            // signed -1 compared directly with an unsigned 32-bit price would count as 4294967295.
            if (!price || static_cast<int64_t>(*price) != request.Price)
                return MakeError(1071, "The price does not match the item's price", 400);
            // A currency the player never held is created with 0, so the funds check needs no
            // special case. The reference lets the subtraction below write straight into the
            // account.
            int& balance = a->Currency[request.VirtualCurrency];
            if (balance < request.Price)
                return MakeError(ErrorCodes::InsufficientFunds, "Insufficient funds");
            // With 120 held and a price of 100, 20 remain. No step after this returns an error, so
            // the charge and the new item go together.
            balance -= request.Price;
            ItemInstance instance;
            instance.ItemId = item->ItemId;
            // Each purchase gets its own instance id. Buying the same item twice gives two
            // inventory entries, whose uses are not added together.
            instance.ItemInstanceId = RandomHex(8);
            instance.CatalogVersion = version;
            instance.DisplayName = item->DisplayName;
            // Without a usage count RemainingUses stays unset, and ConsumeItem refuses such an
            // item.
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
// Shared by adding and subtracting; sign is 1 or -1 and sets the direction.
std::variant<ModifyUserVirtualCurrencyResult, Error>
Modify(LocalTitle::Data& d, const ModifyUserVirtualCurrencyRequest& request, int sign) {
    auto caller = d.Caller();
    if (auto* e = std::get_if<Error>(&caller))
        return *e;
    Account* a = std::get<Account*>(caller);
    // A negative Amount would reverse the direction, making an addition subtract, so it is
    // refused. Zero is allowed.
    if (request.Amount < 0 || request.VirtualCurrency.empty())
        return MakeError(ErrorCodes::InvalidParams, "Invalid input parameters");
    // A currency not held yet starts at 0.
    int& balance = a->Currency[request.VirtualCurrency];
    balance += sign * request.Amount;
    d.MarkChanged();
    // Reports the new balance together with the signed change: 50 held, Amount 20 and sign -1 give
    // a balance of 30 and a change of -20.
    return ModifyUserVirtualCurrencyResult{
        a->PlayFabId, request.VirtualCurrency, balance, sign * request.Amount, {}};
}
} // namespace

void LocalTitle::AddUserVirtualCurrency(const ModifyUserVirtualCurrencyRequest& request,
                                        ResultCallback<ModifyUserVirtualCurrencyResult> onResult,
                                        ErrorCallback onError, std::any customData) {
    auto& d = Use();
    // Modify already returns the variant, so the lambda only passes on the direction.
    auto outcome = Compute<ModifyUserVirtualCurrencyResult>(d, "AddUserVirtualCurrency",
                                                            [&] { return Modify(d, request, 1); });
    Finish(data_, "AddUserVirtualCurrency", std::move(outcome), std::move(onResult), std::move(onError),
           std::move(customData));
}

void LocalTitle::SubtractUserVirtualCurrency(const ModifyUserVirtualCurrencyRequest& request,
                                             ResultCallback<ModifyUserVirtualCurrencyResult> onResult,
                                             ErrorCallback onError, std::any customData) {
    auto& d = Use();
    auto outcome = Compute<ModifyUserVirtualCurrencyResult>(d, "SubtractUserVirtualCurrency",
                                                            [&] { return Modify(d, request, -1); });
    Finish(data_, "SubtractUserVirtualCurrency", std::move(outcome), std::move(onResult), std::move(onError),
           std::move(customData));
}

void LocalTitle::GetTreatmentAssignment(const GetTreatmentAssignmentRequest&,
                                        ResultCallback<GetTreatmentAssignmentResult> onResult,
                                        ErrorCallback onError, std::any customData) {
    auto& d = Use();
    auto outcome = Compute<GetTreatmentAssignmentResult>(
        d, "GetTreatmentAssignment", [&]() -> std::variant<GetTreatmentAssignmentResult, Error> {
            auto caller = d.Caller();
            if (auto* e = std::get_if<Error>(&caller))
                return *e;
            // The assignment is stored in the title and not per account, so each logged-in player
            // gets the same variants and variables.
            return GetTreatmentAssignmentResult{d.treatmentVariants, d.treatmentVariables, {}};
        });
    Finish(data_, "GetTreatmentAssignment", std::move(outcome), std::move(onResult), std::move(onError),
           std::move(customData));
}

} // namespace Platform::Backend
