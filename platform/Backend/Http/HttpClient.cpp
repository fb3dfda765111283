#include "platform/Backend/Http/HttpClient.h"

#include "platform/Async/Scheduler.h"
#include "platform/Backend/Http/Wire.h"
#include "platform/Backend/Serializer.h"
#include "platform/Core/Console.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

namespace Platform::Backend {

namespace {

using Wire::Credentials;
using Wire::Operation;

constexpr const char* UnreadableReply = "unreadable reply";
constexpr const char* SystemCaBundle = "/etc/ssl/certs/ca-certificates.crt";

void ContainCallback(const std::function<void()>& callback) {
    try {
        callback();
    } catch (...) {
        Async::ReportUnhandledException(std::current_exception());
    }
}

Error ConnectionFailure(std::string text) {
    Error e = MakeError(ErrorCodes::ConnectionError, std::move(text), 0);
    e.HttpStatus = "";
    return e;
}

std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Why the address must not be used, or none. Plain http is for this machine only.
std::optional<std::string> RefusalOf(const std::string& url, bool& plain) {
    CURLU* parsed = curl_url();
    std::optional<std::string> refusal;
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) != CURLUE_OK) {
        refusal = "the backend address is not a URL";
    } else {
        std::string s = scheme, h = host;
        std::transform(h.begin(), h.end(), h.begin(), [](unsigned char c) { return std::tolower(c); });
        plain = s == "http";
        if (s != "http" && s != "https")
            refusal = "the backend address must use https";
        else if (plain && h != "127.0.0.1" && h != "localhost" && h != "[::1]")
            refusal = "plain http is refused except to this machine (127.0.0.1, localhost, [::1])";
    }
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(parsed);
    return refusal;
}

struct Session {
    std::string PlayFabId;
    std::string SessionTicket;
    std::optional<EntityKey> Entity;
    std::string EntityToken;
    std::optional<DateTime> TokenExpiration;
};

} // namespace

// One operation's call, over every attempt.
struct Call {
    const Operation* Op = nullptr;
    std::string Body;
    // Reads the reply's data (throws for a body of the wrong shape) and gives the callback to run.
    std::function<std::function<void()>(const Json& data)> Read;
    ErrorCallback OnError;
    std::any CustomData;
    std::optional<std::string> Ticket; // a login of the caller's own (AuthenticationContext)
    bool Renewed = false;
    int Attempt = 0;
    // --- the current attempt ---
    CURL* Easy = nullptr;
    curl_slist* Headers = nullptr;
    std::string Reply;
    bool TooLarge = false;
    size_t MaxBytes = 0;
    std::string SentTicket;
    std::chrono::steady_clock::time_point Started;
    char ErrorText[CURL_ERROR_SIZE] = {};

    ~Call() { Release(); }
    void Release() {
        if (Headers)
            curl_slist_free_all(Headers);
        Headers = nullptr;
        if (Easy)
            curl_easy_cleanup(Easy);
        Easy = nullptr;
    }
};

struct HttpClient::State : std::enable_shared_from_this<HttpClient::State> {
    Options options;
    std::string baseUrl;
    std::optional<std::string> refusal;
    std::string caBlob;
    std::shared_ptr<Core::IClock> clock;
    CURLM* multi = nullptr;
    bool closed = false;
    bool pumping = false;
    size_t waiting = 0; // calls between attempts or about to fail
    std::vector<std::unique_ptr<Call>> running;
    std::optional<Session> session;

    ~State() { Close(); }

    void Close() {
        closed = true;
        for (auto& call : running) {
            if (call->Easy && multi)
                curl_multi_remove_handle(multi, call->Easy);
            call->Release();
        }
        running.clear();
        if (multi)
            curl_multi_cleanup(multi);
        multi = nullptr;
    }

    // --- starting ---

    void Submit(std::unique_ptr<Call> call) {
        if (refusal) {
            FailLater(std::move(call), ConnectionFailure(*refusal));
            return;
        }
        if (call->Op->Carries == Credentials::EntityToken && !call->Renewed && NeedsRenewal()) {
            call->Renewed = true;
            RenewThen(std::move(call));
            return;
        }
        StartAttempt(std::move(call));
    }

    bool NeedsRenewal() const {
        if (!session || !session->TokenExpiration)
            return false;
        auto left = (*session->TokenExpiration - clock->UtcNow()).TotalSeconds();
        return left < options.RenewEntityTokenBeforeSeconds;
    }

    void RenewThen(std::unique_ptr<Call> call);

    void StartAttempt(std::unique_ptr<Call> call) {
        call->Reply.clear();
        call->TooLarge = false;
        call->MaxBytes = options.MaxReplyBytes;
        call->ErrorText[0] = 0;
        CURL* easy = curl_easy_init();
        if (!easy) {
            FailLater(std::move(call), ConnectionFailure("the transfer could not be made"));
            return;
        }
        call->Easy = easy;
        std::string url = baseUrl + call->Op->Endpoint;
        curl_slist* headers = nullptr;
        headers = curl_slist_append(headers, "Content-Type: application/json");
        headers = curl_slist_append(headers, ("X-PlayFabSDK: " + SdkName()).c_str());
        headers = curl_slist_append(headers, "Expect:");
        call->SentTicket.clear();
        if (call->Op->Carries == Credentials::SessionTicket) {
            call->SentTicket = call->Ticket ? *call->Ticket : session ? session->SessionTicket : "";
            if (!call->SentTicket.empty())
                headers = curl_slist_append(headers, ("X-Authorization: " + call->SentTicket).c_str());
        } else if (call->Op->Carries == Credentials::EntityToken && session) {
            call->SentTicket = session->SessionTicket;
            headers = curl_slist_append(headers, ("X-EntityToken: " + session->EntityToken).c_str());
        }
        call->Headers = headers;
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(call->Body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, call->Body.data());
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!caBlob.empty()) {
            curl_blob blob{caBlob.data(), caBlob.size(), CURL_BLOB_NOCOPY};
            curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
        }
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(options.ConnectTimeoutSeconds * 1000));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.CallTimeoutSeconds * 1000));
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.MaxReplyBytes));
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, call->ErrorText);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &State::Write);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, call.get());
        curl_easy_setopt(easy, CURLOPT_PRIVATE, call.get());
        call->Started = std::chrono::steady_clock::now();
        if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
            call->Release();
            FailLater(std::move(call), ConnectionFailure("the transfer could not be started"));
            return;
        }
        running.push_back(std::move(call));
        StartPumping();
    }

    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* call = static_cast<Call*>(user);
        size_t n = size * count;
        if (call->Reply.size() + n > call->MaxBytes) {
            call->TooLarge = true;
            return 0;
        }
        call->Reply.append(data, n);
        return n;
    }

    // A call that cannot start reports on the next tick, never inside the caller.
    void FailLater(std::unique_ptr<Call> call, Error error) {
        ++waiting;
        std::weak_ptr<State> weak = weak_from_this();
        auto shared = std::make_shared<std::unique_ptr<Call>>(std::move(call));
        Async::Scheduler::Current().Post([weak, shared, error = std::move(error)]() mutable {
            auto s = weak.lock();
            if (!s || s->closed)
                return;
            --s->waiting;
            s->Fail(**shared, std::move(error));
        });
    }

    void Fail(Call& call, Error error) {
        error.ApiEndpoint = call.Op->Endpoint;
        error.CustomData = call.CustomData;
        if (call.OnError)
            ContainCallback([&] { call.OnError(error); });
    }

    // --- pumping ---

    void StartPumping() {
        if (pumping)
            return;
        pumping = true;
        Pump(weak_from_this()).Forget();
    }

    // Closes the client when the pump is destroyed while calls are running (its scheduler went first, as
    // at the program's end): the callbacks those calls hold may hold the client itself.
    struct PumpGuard {
        std::weak_ptr<State> weak;
        bool done = false;
        ~PumpGuard() {
            if (done)
                return;
            if (auto s = weak.lock())
                s->Close();
        }
    };

    static Async::Task<void> Pump(std::weak_ptr<State> weak) {
        PumpGuard guard{weak};
        while (true) {
            co_await Async::NextFrame();
            auto s = weak.lock();
            if (!s || s->closed) {
                guard.done = true;
                co_return;
            }
            s->PumpOnce();
            if (s->closed || s->running.empty()) {
                s->pumping = false;
                guard.done = true;
                co_return;
            }
        }
    }

    void PumpOnce() {
        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int left = 0;
        while (!closed) {
            CURLMsg* message = curl_multi_info_read(multi, &left);
            if (!message)
                break;
            if (message->msg != CURLMSG_DONE)
                continue;
            CURL* easy = message->easy_handle;
            CURLcode result = message->data.result;
            auto it = std::find_if(running.begin(), running.end(),
                                   [&](const std::unique_ptr<Call>& c) { return c->Easy == easy; });
            if (it == running.end())
                continue;
            std::unique_ptr<Call> call = std::move(*it);
            running.erase(it);
            curl_multi_remove_handle(multi, easy);
            Finish(std::move(call), result);
        }
    }

    // --- replies ---

    void Finish(std::unique_ptr<Call> call, CURLcode result);
    bool MayResend(const Call& call, CURLcode result, long status, bool reachedService) const;
    void ResendLater(std::unique_ptr<Call> call);
    static Async::Task<void> ResendAfter(std::weak_ptr<State> weak,
                                         std::shared_ptr<std::unique_ptr<Call>> call, double seconds);
    void Log(const Call& call, long status, int code) const;
};

namespace {

bool IsServerBusy(long status) {
    return status == 429 || status == 502 || status == 503 || status == 504;
}

// Failures where the request never reached the service: nothing was sent.
bool NeverConnected(CURLcode result) {
    return result == CURLE_COULDNT_CONNECT || result == CURLE_COULDNT_RESOLVE_HOST ||
           result == CURLE_COULDNT_RESOLVE_PROXY;
}

} // namespace

bool HttpClient::State::MayResend(const Call& call, CURLcode result, long status, bool reachedService) const {
    if (call.Attempt >= options.MaxExtraAttempts)
        return false;
    if (result != CURLE_OK && NeverConnected(result))
        return true;
    if (result == CURLE_OPERATION_TIMEDOUT && !reachedService)
        return true;
    if (call.Op->Retries != Wire::Resend::Safe)
        return false;
    if (result == CURLE_OPERATION_TIMEDOUT)
        return true;
    return result == CURLE_OK && IsServerBusy(status);
}

void HttpClient::State::Log(const Call& call, long status, int code) const {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                    call.Started);
    Core::Console::Warning("HttpClient: " + std::string(call.Op->Endpoint) + " failed: HTTP " +
                           std::to_string(status) + ", error " + std::to_string(code) + ", " +
                           std::to_string(ms.count()) + " ms");
}

Async::Task<void> HttpClient::State::ResendAfter(std::weak_ptr<State> weak,
                                                 std::shared_ptr<std::unique_ptr<Call>> call,
                                                 double seconds) {
    co_await Async::Delay(seconds, true);
    auto s = weak.lock();
    if (!s || s->closed)
        co_return;
    --s->waiting;
    s->StartAttempt(std::move(*call));
}

void HttpClient::State::ResendLater(std::unique_ptr<Call> call) {
    double delay = options.RetryDelaySeconds[std::min<size_t>(static_cast<size_t>(call->Attempt),
                                                              options.RetryDelaySeconds.size() - 1)];
    ++call->Attempt;
    ++waiting;
    ResendAfter(weak_from_this(), std::make_shared<std::unique_ptr<Call>>(std::move(call)), delay).Forget();
}

void HttpClient::State::Finish(std::unique_ptr<Call> call, CURLcode result) {
    long status = 0;
    curl_easy_getinfo(call->Easy, CURLINFO_RESPONSE_CODE, &status);
    long sent = 0;
    curl_easy_getinfo(call->Easy, CURLINFO_REQUEST_SIZE, &sent);
    std::string curlText = call->ErrorText[0] ? call->ErrorText : curl_easy_strerror(result);
    call->Release();

    if (MayResend(*call, result, status, sent > 0)) {
        ResendLater(std::move(call));
        return;
    }
    if (result != CURLE_OK) {
        if (call->TooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            Log(*call, status, ErrorCodes::Unknown);
            Fail(*call,
                 MakeError(ErrorCodes::Unknown, std::string(UnreadableReply) + ": larger than the limit",
                           static_cast<int>(status)));
            return;
        }
        Log(*call, status, ErrorCodes::ConnectionError);
        Fail(*call, ConnectionFailure(curlText));
        return;
    }

    Json envelope;
    bool readable = true;
    try {
        envelope = PluginManager::GetSerializerPlugin()->DeserializeObject(call->Reply);
    } catch (const std::exception&) {
        readable = false;
    }
    call->Reply.clear();

    if (status == 200) {
        std::function<void()> deliver;
        if (readable && envelope.is_object()) {
            if (auto data = envelope.find("data"); data != envelope.end() && data->is_object()) {
                try {
                    deliver = call->Read(*data);
                } catch (const std::exception&) {
                }
            }
        }
        if (!deliver) {
            Log(*call, status, ErrorCodes::Unknown);
            Fail(*call, MakeError(ErrorCodes::Unknown, UnreadableReply, static_cast<int>(status)));
            return;
        }
        ContainCallback(deliver);
        return;
    }

    std::optional<Error> error =
        readable ? Wire::ErrorFromEnvelope(envelope, static_cast<int>(status)) : std::nullopt;
    if (!error) {
        if (status >= 500)
            error =
                MakeError(ErrorCodes::ServiceUnavailable,
                          "the service answered HTTP " + std::to_string(status), static_cast<int>(status));
        else
            error = MakeError(ErrorCodes::Unknown, UnreadableReply, static_cast<int>(status));
        error->HttpStatus = Wire::StatusName(static_cast<int>(status));
    }
    if ((status == 401 || error->Code == ErrorCodes::NotAuthenticated) && session &&
        (call->SentTicket.empty() || call->SentTicket == session->SessionTicket))
        session.reset();
    Log(*call, status, error->Code);
    Fail(*call, std::move(*error));
}

void HttpClient::State::RenewThen(std::unique_ptr<Call> call) {
    auto renewal = std::make_unique<Call>();
    renewal->Op = &Wire::OperationNamed("GetEntityToken");
    renewal->Body = "{}";
    std::weak_ptr<State> weak = weak_from_this();
    auto pending = std::make_shared<std::unique_ptr<Call>>(std::move(call));
    renewal->Read = [weak, pending](const Json& data) -> std::function<void()> {
        GetEntityTokenResult r;
        Wire::Decode(data, r);
        if (r.EntityToken.empty())
            throw Wire::WireError("no entity token");
        return [weak, pending, r] {
            auto s = weak.lock();
            if (!s || s->closed)
                return;
            if (s->session) {
                s->session->EntityToken = r.EntityToken;
                s->session->TokenExpiration = r.TokenExpiration;
                if (r.Entity)
                    s->session->Entity = r.Entity;
            }
            s->StartAttempt(std::move(*pending));
        };
    };
    renewal->OnError = [weak, pending](const Error& e) {
        auto s = weak.lock();
        if (!s || s->closed)
            return;
        s->Fail(**pending, e);
    };
    StartAttempt(std::move(renewal));
}

// --- the client ---

namespace {

template <class Result>
std::unique_ptr<Call> MakeCall(const Operation& op, const Json& body, ResultCallback<Result> onResult,
                               ErrorCallback onError, std::any customData,
                               std::function<void(const Result&)> onSuccess = {},
                               std::function<void(const Result&)> check = {}) {
    auto call = std::make_unique<Call>();
    call->Op = &op;
    call->Body = PluginManager::GetSerializerPlugin()->SerializeObject(body);
    call->OnError = std::move(onError);
    call->CustomData = customData;
    call->Read = [onResult = std::move(onResult), customData = std::move(customData),
                  onSuccess = std::move(onSuccess),
                  check = std::move(check)](const Json& data) -> std::function<void()> {
        auto result = std::make_shared<Result>();
        Wire::Decode(data, *result);
        if (check)
            check(*result);
        result->CustomData = customData;
        return [result, onResult, onSuccess] {
            if (onSuccess)
                onSuccess(*result);
            if (onResult)
                onResult(*result);
        };
    };
    return call;
}

void CurlGlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

HttpClient::HttpClient(Options options) : state_(std::make_shared<State>()) {
    CurlGlobalInit();
    auto& s = *state_;
    s.clock = options.Clock ? options.Clock : std::make_shared<Core::SystemClock>();
    s.baseUrl = options.BaseUrl.empty() ? "https://" + options.TitleId + ".playfabapi.com" : options.BaseUrl;
    while (!s.baseUrl.empty() && s.baseUrl.back() == '/')
        s.baseUrl.pop_back();
    bool plain = false;
    s.refusal = RefusalOf(s.baseUrl, plain);
    if (options.CaFile) {
        // libcurl's own file replaces the store, so the added root goes with the system's.
        std::string added = ReadWhole(*options.CaFile);
        if (added.empty())
            s.refusal = "the trusted root " + options.CaFile->string() + " cannot be read";
        s.caBlob = ReadWhole(SystemCaBundle) + "\n" + added;
    }
    s.multi = curl_multi_init();
    if (!s.multi)
        s.refusal = "the transfers could not be set up";
    s.options = std::move(options);
}

HttpClient::~HttpClient() {
    Shutdown();
}

void HttpClient::Shutdown() {
    state_->Close();
}

const std::string& HttpClient::BaseUrl() const {
    return state_->baseUrl;
}

size_t HttpClient::CallsInFlight() const {
    return state_->running.size() + state_->waiting;
}

std::string HttpClient::SdkName() {
#ifdef TESSARY_VERSION
    return std::string("tessary-") + TESSARY_VERSION;
#else
    return "tessary-0";
#endif
}

bool HttpClient::IsClientLoggedIn() const {
    return state_->session.has_value();
}

std::optional<EntityKey> HttpClient::CurrentEntity() const {
    if (!state_->session)
        return std::nullopt;
    return state_->session->Entity;
}

void HttpClient::ForgetAllCredentials() {
    state_->session.reset();
}

namespace {

Json WithTitleId(const std::string& titleId, const Json& body) {
    Json out = {{"TitleId", titleId}};
    for (const auto& [key, value] : body.items())
        out[key] = value;
    return out;
}

} // namespace

#define TESSARY_HTTP_LOGIN(Operation, Request, op)                                                           \
    void HttpClient::Operation(const Request& request, ResultCallback<LoginResult> onResult,                 \
                               ErrorCallback onError, std::any customData) {                                 \
        std::weak_ptr<State> weak = state_;                                                                  \
        auto keep = [weak](const LoginResult& r) {                                                           \
            if (auto s = weak.lock()) {                                                                      \
                Session session{r.PlayFabId, r.SessionTicket, std::nullopt, "", std::nullopt};               \
                if (r.EntityToken) {                                                                         \
                    session.Entity = r.EntityToken->Entity;                                                  \
                    session.EntityToken = r.EntityToken->EntityToken;                                        \
                    session.TokenExpiration = r.EntityToken->TokenExpiration;                                \
                }                                                                                            \
                s->session = std::move(session);                                                             \
            }                                                                                                \
        };                                                                                                   \
        auto check = [](const LoginResult& r) {                                                              \
            if (r.SessionTicket.empty() || r.PlayFabId.empty())                                              \
                throw Wire::WireError("a login without its ticket");                                         \
        };                                                                                                   \
        state_->Submit(MakeCall<LoginResult>(                                                                \
            op, WithTitleId(state_->options.TitleId, Wire::Encode(request)), std::move(onResult),            \
            std::move(onError), std::move(customData), keep, check));                                        \
    }

TESSARY_HTTP_LOGIN(LoginWithCustomID, LoginWithCustomIDRequest, Wire::OperationNamed("LoginWithCustomID"))
TESSARY_HTTP_LOGIN(LoginWithProvider, LoginWithProviderRequest, Wire::ProviderLogin(request.Provider))
TESSARY_HTTP_LOGIN(LoginWithEmailAddress, LoginWithEmailAddressRequest,
                   Wire::OperationNamed("LoginWithEmailAddress"))
#undef TESSARY_HTTP_LOGIN

#define TESSARY_HTTP_CALL(Operation, Request, Result)                                                        \
    void HttpClient::Operation(const Request& request, ResultCallback<Result> onResult,                      \
                               ErrorCallback onError, std::any customData) {                                 \
        state_->Submit(MakeCall<Result>(Wire::OperationNamed(#Operation), Wire::Encode(request),             \
                                        std::move(onResult), std::move(onError), std::move(customData)));    \
    }

TESSARY_HTTP_CALL(LinkCustomID, LinkCustomIDRequest, LinkCustomIDResult)
TESSARY_HTTP_CALL(GetAccountInfo, GetAccountInfoRequest, GetAccountInfoResult)
TESSARY_HTTP_CALL(UpdateUserData, UpdateUserDataRequest, UpdateUserDataResult)
TESSARY_HTTP_CALL(ExecuteCloudScript, ExecuteCloudScriptRequest, ExecuteCloudScriptResult)
TESSARY_HTTP_CALL(GetCatalogItems, GetCatalogItemsRequest, GetCatalogItemsResult)
TESSARY_HTTP_CALL(GetStoreItems, GetStoreItemsRequest, GetStoreItemsResult)
TESSARY_HTTP_CALL(GetUserInventory, GetUserInventoryRequest, GetUserInventoryResult)
TESSARY_HTTP_CALL(ConsumeItem, ConsumeItemRequest, ConsumeItemResult)
TESSARY_HTTP_CALL(PurchaseItem, PurchaseItemRequest, PurchaseItemResult)
TESSARY_HTTP_CALL(AddUserVirtualCurrency, ModifyUserVirtualCurrencyRequest, ModifyUserVirtualCurrencyResult)
TESSARY_HTTP_CALL(SubtractUserVirtualCurrency, ModifyUserVirtualCurrencyRequest,
                  ModifyUserVirtualCurrencyResult)
#undef TESSARY_HTTP_CALL

void HttpClient::GetEntityToken(const GetEntityTokenRequest& request,
                                ResultCallback<GetEntityTokenResult> onResult, ErrorCallback onError,
                                std::any customData) {
    std::weak_ptr<State> weak = state_;
    auto keep = [weak](const GetEntityTokenResult& r) {
        auto s = weak.lock();
        if (s && s->session && !r.EntityToken.empty()) {
            s->session->EntityToken = r.EntityToken;
            s->session->TokenExpiration = r.TokenExpiration;
            if (r.Entity)
                s->session->Entity = r.Entity;
        }
    };
    state_->Submit(MakeCall<GetEntityTokenResult>(Wire::OperationNamed("GetEntityToken"),
                                                  Wire::Encode(request), std::move(onResult),
                                                  std::move(onError), std::move(customData), keep));
}

void HttpClient::SendAccountRecoveryEmail(const SendAccountRecoveryEmailRequest& request,
                                          ResultCallback<SendAccountRecoveryEmailResult> onResult,
                                          ErrorCallback onError, std::any customData) {
    auto withTitle = request;
    if (withTitle.TitleId.empty())
        withTitle.TitleId = state_->options.TitleId;
    state_->Submit(MakeCall<SendAccountRecoveryEmailResult>(Wire::OperationNamed("SendAccountRecoveryEmail"),
                                                            Wire::Encode(withTitle), std::move(onResult),
                                                            std::move(onError), std::move(customData)));
}

void HttpClient::LinkProvider(const LinkProviderRequest& request, ResultCallback<EmptyResult> onResult,
                              ErrorCallback onError, std::any customData) {
    state_->Submit(MakeCall<EmptyResult>(Wire::ProviderLink(request.Provider), Wire::Encode(request),
                                         std::move(onResult), std::move(onError), std::move(customData)));
}

void HttpClient::UnlinkProvider(const UnlinkProviderRequest& request, ResultCallback<EmptyResult> onResult,
                                ErrorCallback onError, std::any customData) {
    state_->Submit(MakeCall<EmptyResult>(Wire::ProviderUnlink(request.Provider), Wire::Encode(request),
                                         std::move(onResult), std::move(onError), std::move(customData)));
}

namespace {

// A read that may act for a login of the caller's own (AuthenticationContext) instead of the client's.
template <class Result, class Request>
std::unique_ptr<Call> ReadFor(const char* name, const Request& request, ResultCallback<Result> onResult,
                              ErrorCallback onError, std::any customData) {
    auto call = MakeCall<Result>(Wire::OperationNamed(name), Wire::Encode(request), std::move(onResult),
                                 std::move(onError), std::move(customData));
    if (request.AuthenticationContext && !request.AuthenticationContext->SessionTicket.empty())
        call->Ticket = request.AuthenticationContext->SessionTicket;
    return call;
}

} // namespace

void HttpClient::GetTitleData(const GetTitleDataRequest& request, ResultCallback<GetTitleDataResult> onResult,
                              ErrorCallback onError, std::any customData) {
    state_->Submit(
        ReadFor("GetTitleData", request, std::move(onResult), std::move(onError), std::move(customData)));
}

void HttpClient::GetUserData(const GetUserDataRequest& request, ResultCallback<GetUserDataResult> onResult,
                             ErrorCallback onError, std::any customData) {
    state_->Submit(
        ReadFor("GetUserData", request, std::move(onResult), std::move(onError), std::move(customData)));
}

void HttpClient::GetUserReadOnlyData(const GetUserDataRequest& request,
                                     ResultCallback<GetUserDataResult> onResult, ErrorCallback onError,
                                     std::any customData) {
    state_->Submit(ReadFor("GetUserReadOnlyData", request, std::move(onResult), std::move(onError),
                           std::move(customData)));
}

void HttpClient::ExecuteFunction(const ExecuteFunctionRequest& request,
                                 ResultCallback<ExecuteFunctionResult> onResult, ErrorCallback onError,
                                 std::any customData) {
    auto withEntity = request;
    if (!withEntity.Entity && state_->session)
        withEntity.Entity = state_->session->Entity;
    Json body = Wire::Encode(withEntity);
    if (withEntity.CustomTags.empty())
        body.erase("CustomTags");
    state_->Submit(MakeCall<ExecuteFunctionResult>(Wire::OperationNamed("ExecuteFunction"), body,
                                                   std::move(onResult), std::move(onError),
                                                   std::move(customData)));
}

void HttpClient::GetTreatmentAssignment(const GetTreatmentAssignmentRequest& request,
                                        ResultCallback<GetTreatmentAssignmentResult> onResult,
                                        ErrorCallback onError, std::any customData) {
    auto withEntity = request;
    if (!withEntity.Entity && state_->session)
        withEntity.Entity = state_->session->Entity;
    state_->Submit(MakeCall<GetTreatmentAssignmentResult>(Wire::OperationNamed("GetTreatmentAssignment"),
                                                          Wire::Encode(withEntity), std::move(onResult),
                                                          std::move(onError), std::move(customData)));
}

} // namespace Platform::Backend
