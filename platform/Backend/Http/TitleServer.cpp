/*
 * Serves a LocalTitle over HTTP by passing each request from a server thread to the main thread
 * and back. Handle runs on a pool thread: it records the request, plays a scripted fault if one is
 * queued, and otherwise posts Dispatch to the scheduler and blocks on an Answer. Dispatch finds
 * the client by its credentials, ServeCall decodes the body and picks the operation, and the
 * title's callbacks fill in the Answer, which wakes the waiting thread. LoopbackTitle is touched
 * on the main thread only and so has no lock, while answers are guarded by the mutex in Waits and
 * the fault script and request log by scriptMutex. Stop must raise the stopping flag before it
 * joins the server thread.
 */
#include "platform/Backend/Http/TitleServer.h"

#include "platform/Async/Scheduler.h"
#include "platform/Backend/Http/Wire.h"
#include "platform/Backend/LocalTitle.h"
#include "platform/Core/JsonInput.h"
#include "platform/Core/TimeSpan.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace Platform::Backend {

namespace TitleServerDetail {

// What the main thread answers a waiting request, and the flag that ends every wait.
struct Waits {
    // One mutex and condition serve all waiting requests, so a wake-up must use notify_all: each
    // waiter has its own predicate, and notify_one could wake the wrong one.
    std::mutex mutex;
    std::condition_variable changed;
    bool stopping = false;
};

// The reply to one request, shared by the waiting server thread and the title's callbacks. Shared
// ownership lets a callback that comes after the timeout still write to a live object.
struct Answer {
    std::shared_ptr<Waits> waits;
    bool done = false;
    int status = 0;
    std::string body;

    void Set(int httpStatus, const Json& envelope) {
        std::lock_guard lock(waits->mutex);
        // The first answer wins; a later one is dropped, so a body that may already be on its way
        // out does not change.
        if (done)
            return;
        done = true;
        status = httpStatus;
        body = envelope.dump();
        waits->changed.notify_all();
    }
};
using AnswerPtr = std::shared_ptr<Answer>;

// Keeps a code from 400 to 599 and turns the rest into 400, so an error is not sent with a success
// status: 503 stays 503, 0 becomes 400.
int HttpCodeOf(const Error& e) {
    return e.HttpCode >= 400 && e.HttpCode <= 599 ? e.HttpCode : 400;
}

void AnswerError(const AnswerPtr& answer, Error e) {
    // The code is settled first, because the status name and the envelope are derived from it.
    e.HttpCode = HttpCodeOf(e);
    if (e.HttpStatus.empty())
        e.HttpStatus = Wire::StatusName(e.HttpCode);
    answer->Set(e.HttpCode, Wire::ErrorEnvelope(e));
}

void AnswerNotAuthenticated(const AnswerPtr& answer, const std::string& message) {
    Error e = MakeError(ErrorCodes::NotAuthenticated, message, 401);
    e.HttpStatus = "Unauthorized";
    answer->Set(401, Wire::ErrorEnvelope(e));
}

// The main thread's half: the title and the logins of its clients.
struct LoopbackTitle {
    // The logins below point to clients opened from this title. Entries are added at login or
    // token renewal and not removed, so an older ticket goes on finding its client.
    std::shared_ptr<LocalTitle> title;
    std::optional<double> tokenLifetime;
    std::map<std::string, std::shared_ptr<LocalTitle>> byTicket;
    std::map<std::string, std::shared_ptr<LocalTitle>> byEntityToken;
    // Operations handed to the title and not yet answered by it.
    size_t waiting = 0;

    // Uses the title's own clock rather than the system's, so expiry follows the time the title
    // reports. No lifetime gives no expiry.
    std::optional<DateTime> Expiry() const {
        if (!tokenLifetime)
            return std::nullopt;
        return title->UtcNow() + Core::TimeSpan::FromSeconds(*tokenLifetime);
    }
};
using TitlePtr = std::shared_ptr<LoopbackTitle>;

} // namespace TitleServerDetail

using namespace TitleServerDetail;

namespace {

struct Context {
    TitlePtr title;
    std::shared_ptr<LocalTitle> client;
    AnswerPtr answer;
};

// The common signature of the title's operations. Request and Result are deduced from the member
// pointer, which is why Serve needs no explicit types.
template <class Request, class Result>
using Method = void (LocalTitle::*)(const Request&, ResultCallback<Result>, ErrorCallback, std::any);

// Calls the operation and turns its outcome into the Answer. The callbacks capture copies of the
// shared pointers, not the Context, because the title may answer long after Dispatch has returned
// and its Context is gone.
template <class Request, class Result>
void Run(const Context& c, Method<Request, Result> method, const Request& request,
         std::function<void(Result&)> after = {}) {
    auto client = c.client;
    auto answer = c.answer;
    auto title = c.title;
    // Counted before the call: a title that answers at once runs the callback inside it, and the
    // unsigned counter would otherwise drop below zero.
    ++title->waiting;
    ((*client).*method)(
        request,
        [client, answer, after, title](const Result& r) {
            --title->waiting;
            // The result arrives const, so `after` edits a copy, and it does so before encoding so
            // that its changes reach the client.
            Result out = r;
            if (after)
                after(out);
            answer->Set(200, Wire::SuccessEnvelope(Wire::Encode(out)));
        },
        [answer, title](const Error& e) {
            --title->waiting;
            AnswerError(answer, e);
        },
        {});
}

template <class Request, class Result>
void Serve(const Context& c, const Json& body, Method<Request, Result> method) {
    Request request;
    // A body of the wrong shape throws here, before the title has seen anything; Dispatch turns
    // the exception into an error reply.
    Wire::Decode(body, request);
    Run(c, method, request);
}

// A login: its client is found again by the ticket and the entity token it was given.
std::function<void(LoginResult&)> KeepLogin(const Context& c) {
    // Runs only when the login succeeds, so a refused login leaves no entry behind. The expiry
    // overwrites whatever the title put there, and clears it when no lifetime is set.
    return [title = c.title, client = c.client](LoginResult& r) {
        title->byTicket[r.SessionTicket] = client;
        if (r.EntityToken) {
            title->byEntityToken[r.EntityToken->EntityToken] = client;
            r.EntityToken->TokenExpiration = title->Expiry();
        }
    };
}

void ServeLogin(const Context& c, const Json& body, const std::string& name) {
    if (name == "LoginWithCustomID") {
        LoginWithCustomIDRequest r;
        Wire::Decode(body, r);
        Run<LoginWithCustomIDRequest, LoginResult>(c, &LocalTitle::LoginWithCustomID, r, KeepLogin(c));
    } else if (name == "LoginWithEmailAddress") {
        LoginWithEmailAddressRequest r;
        Wire::Decode(body, r);
        Run<LoginWithEmailAddressRequest, LoginResult>(c, &LocalTitle::LoginWithEmailAddress, r,
                                                       KeepLogin(c));
    } else {
        // The operation names are unique, so at most one provider matches. Nothing answers a name
        // that matches no branch, so a new LoginWith row in Wire's table needs its branch here as
        // well.
        for (auto provider : {LoginProvider::Apple, LoginProvider::Facebook, LoginProvider::GooglePlay})
            if (name == Wire::ProviderLogin(provider).Name) {
                LoginWithProviderRequest r;
                Wire::Decode(body, r, provider);
                Run<LoginWithProviderRequest, LoginResult>(c, &LocalTitle::LoginWithProvider, r,
                                                           KeepLogin(c));
            }
    }
}

// Returns true once it has taken the request. LinkFacebookAccount is taken for Facebook, while
// LinkCustomID matches no provider and goes back to ServeCall.
bool ServeProviderLink(const Context& c, const Json& body, const std::string& name) {
    for (auto provider : {LoginProvider::Apple, LoginProvider::Facebook, LoginProvider::GooglePlay}) {
        if (name == Wire::ProviderLink(provider).Name) {
            LinkProviderRequest r;
            Wire::Decode(body, r, provider);
            Run<LinkProviderRequest, EmptyResult>(c, &LocalTitle::LinkProvider, r);
            return true;
        }
        if (name == Wire::ProviderUnlink(provider).Name) {
            UnlinkProviderRequest r;
            Wire::Decode(body, r);
            // The body of an unlink request does not say which provider is meant; only the
            // endpoint does.
            r.Provider = provider;
            Run<UnlinkProviderRequest, EmptyResult>(c, &LocalTitle::UnlinkProvider, r);
            return true;
        }
    }
    return false;
}

// The name comes from Wire's operation table, so the final branch is reached only by a row that
// has no case here. The link branch is empty because its condition has already done the work.
void ServeCall(const Context& c, const Json& body, const std::string& name) {
    using T = LocalTitle;
    if (name.starts_with("LoginWith")) {
        ServeLogin(c, body, name);
    } else if (ServeProviderLink(c, body, name)) {
    } else if (name == "GetEntityToken") {
        GetEntityTokenRequest r;
        Wire::Decode(body, r);
        // The types are spelled out because a lambda is not yet a std::function, so Result could
        // not be deduced from it. The new token is registered next to earlier ones and leads to
        // the same client.
        Run<GetEntityTokenRequest, GetEntityTokenResult>(
            c, &T::GetEntityToken, r, [title = c.title, client = c.client](GetEntityTokenResult& out) {
                title->byEntityToken[out.EntityToken] = client;
                out.TokenExpiration = title->Expiry();
            });
    } else if (name == "SendAccountRecoveryEmail") {
        Serve(c, body, &T::SendAccountRecoveryEmail);
    } else if (name == "LinkCustomID") {
        Serve(c, body, &T::LinkCustomID);
    } else if (name == "GetAccountInfo") {
        Serve(c, body, &T::GetAccountInfo);
    } else if (name == "GetTitleData") {
        Serve(c, body, &T::GetTitleData);
    } else if (name == "GetUserData") {
        Serve(c, body, &T::GetUserData);
    } else if (name == "GetUserReadOnlyData") {
        Serve(c, body, &T::GetUserReadOnlyData);
    } else if (name == "UpdateUserData") {
        Serve(c, body, &T::UpdateUserData);
    } else if (name == "ExecuteFunction") {
        Serve(c, body, &T::ExecuteFunction);
    } else if (name == "ExecuteCloudScript") {
        Serve(c, body, &T::ExecuteCloudScript);
    } else if (name == "GetCatalogItems") {
        Serve(c, body, &T::GetCatalogItems);
    } else if (name == "GetStoreItems") {
        Serve(c, body, &T::GetStoreItems);
    } else if (name == "GetUserInventory") {
        Serve(c, body, &T::GetUserInventory);
    } else if (name == "ConsumeItem") {
        Serve(c, body, &T::ConsumeItem);
    } else if (name == "PurchaseItem") {
        Serve(c, body, &T::PurchaseItem);
    } else if (name == "AddUserVirtualCurrency") {
        Serve(c, body, &T::AddUserVirtualCurrency);
    } else if (name == "SubtractUserVirtualCurrency") {
        Serve(c, body, &T::SubtractUserVirtualCurrency);
    } else if (name == "GetTreatmentAssignment") {
        Serve(c, body, &T::GetTreatmentAssignment);
    } else {
        AnswerError(c.answer, MakeError(ErrorCodes::InvalidParams, "unknown operation", 404));
    }
}

// On the main thread: finds the request's login as the service does and runs its operation.
void Dispatch(const TitlePtr& title, const std::string& endpoint, const std::string& text,
              const std::optional<std::string>& ticket, const std::optional<std::string>& entityToken,
              const AnswerPtr& answer) {
    const Wire::Operation* op = Wire::FindOperation(endpoint);
    if (!op) {
        AnswerError(answer, MakeError(ErrorCodes::InvalidParams, "unknown endpoint", 404));
        return;
    }
    // The client is filled in below, according to the credentials the operation carries.
    Context c{title, nullptr, answer};
    // Gives null both for a missing header and for an unknown key; the callers look at the header
    // again to choose the message.
    auto find = [](const auto& logins, const std::optional<std::string>& key) -> std::shared_ptr<LocalTitle> {
        if (!key)
            return nullptr;
        auto it = logins.find(*key);
        return it == logins.end() ? nullptr : it->second;
    };
    switch (op->Carries) {
    case Wire::Credentials::None:
        // Each such call gets a client of its own. A login registers it through KeepLogin; an
        // account recovery mail does not, so that client is let go once the call is over.
        c.client = title->title->OpenClient();
        break;
    case Wire::Credentials::SessionTicket:
        c.client = find(title->byTicket, ticket);
        // The entity token serves for the token's own renewal too.
        if (!c.client && std::string_view(op->Name) == "GetEntityToken")
            c.client = find(title->byEntityToken, entityToken);
        if (!c.client) {
            AnswerNotAuthenticated(answer,
                                   ticket ? "unknown session ticket" : "this call needs a session ticket");
            return;
        }
        break;
    case Wire::Credentials::EntityToken:
        c.client = find(title->byEntityToken, entityToken);
        if (!c.client) {
            AnswerNotAuthenticated(answer,
                                   entityToken ? "unknown entity token" : "this call needs an entity token");
            return;
        }
        break;
    }
    // Credentials were checked first, so a broken body sent with an unknown ticket gets 401 and
    // not an input error. The catch also covers exceptions the title throws during the call
    // itself.
    try {
        Json body = JsonInput::ParseOrdered(text);
        ServeCall(c, body, op->Name);
    } catch (const std::exception& e) {
        AnswerError(answer, MakeError(ErrorCodes::InvalidParams,
                                      std::string("Invalid input parameters: ") + e.what()));
    }
}

// Keeps an absent header (nullopt) apart from an empty one, which decides between the "needs" and
// "unknown" messages in Dispatch.
std::optional<std::string> HeaderOf(const httplib::Request& req, const char* name) {
    if (!req.has_header(name))
        return std::nullopt;
    return req.get_header_value(name);
}

} // namespace

struct TitleServer::Impl {
    Options options;
    // Shared, because closures posted to the scheduler hold it and may run after the server is
    // gone.
    TitlePtr title = std::make_shared<LoopbackTitle>();
    std::shared_ptr<Waits> waits = std::make_shared<Waits>();
    // Set in the constructor before the server thread starts and only read afterwards, so server
    // threads use it without a lock.
    Async::Scheduler* scheduler = nullptr;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    bool tls = false;
    bool stopped = false;
    std::string failure;

    // Guards the members from here to `total`: server threads write them in Record while the test
    // reads them. It is separate from the mutex in Waits, so reading the log does not hold up
    // answers.
    mutable std::mutex scriptMutex;
    std::map<std::string, std::deque<Fault>> faults;
    std::map<std::string, int> counts;
    std::vector<Received> received;
    int total = 0;
    static constexpr size_t MaxReceived = 500;

    // Logs the request and takes its fault under one lock, so two simultaneous requests cannot
    // take the same queued fault. Faulted requests are counted like the others.
    std::optional<Fault> Record(const httplib::Request& req) {
        std::lock_guard lock(scriptMutex);
        ++counts[req.path];
        ++total;
        // The latest requests only: a development server runs for long.
        if (received.size() >= MaxReceived)
            received.erase(received.begin());
        received.push_back({req.path, req.get_header_value("Content-Type"),
                            req.get_header_value("X-PlayFabSDK"), HeaderOf(req, "X-Authorization"),
                            HeaderOf(req, "X-EntityToken"), req.body});
        auto it = faults.find(req.path);
        if (it == faults.end() || it->second.empty())
            return std::nullopt;
        // Faults are used up in the order they were queued, one per request to that exact path.
        Fault f = it->second.front();
        it->second.pop_front();
        return f;
    }

    // On a server thread.
    void Handle(const httplib::Request& req, httplib::Response& res) {
        if (auto fault = Record(req)) {
            if (Act(*fault, res))
                return;
        }
        auto answer = std::make_shared<Answer>();
        answer->waits = waits;
        auto ticket = HeaderOf(req, "X-Authorization");
        auto entityToken = HeaderOf(req, "X-EntityToken");
        // Everything is copied into the closure, because it may run after this call has timed out
        // and the request object is gone.
        scheduler->Post([title = title, path = req.path, body = req.body, ticket, entityToken, answer] {
            Dispatch(title, path, body, ticket, entityToken, answer);
        });
        // Taking the lock after posting loses no wake-up: wait_for tests the predicate before it
        // sleeps, so an answer already given is seen at once.
        std::unique_lock lock(waits->mutex);
        bool answered =
            waits->changed.wait_for(lock, std::chrono::duration<double>(options.AnswerTimeoutSeconds),
                                    [&] { return answer->done || waits->stopping; });
        // Reached with no answer on a timeout or when the server stops. A 503 does not mean that
        // nothing happened: the posted operation may still run, and its late answer is dropped
        // with the Answer object.
        if (!answered || !answer->done) {
            Error e = MakeError(ErrorCodes::ServiceUnavailable, "the title did not answer in time", 503);
            res.status = 503;
            res.set_content(Wire::ErrorEnvelope(e).dump(), "application/json");
            return;
        }
        // The lock is still held, so status and body are read under the mutex that Set writes them
        // with.
        res.status = answer->status;
        res.set_content(answer->body, "application/json");
    }

    // Answers a scripted fault; false when the request goes on to the title.
    bool Act(Fault fault, httplib::Response& res) {
        switch (fault) {
        case Fault::DropConnection:
            // Announces 64 bytes, then the provider fails without sending any, so httplib closes
            // the connection after the headers.
            res.set_content_provider(64, "application/json",
                                     [](size_t, size_t, httplib::DataSink&) { return false; });
            return true;
        case Fault::Stall: {
            std::unique_lock lock(waits->mutex);
            // Waits for the stopping flag alone; answers to other requests wake it too, but the
            // predicate sends it back to sleep. Stop therefore ends a stall early.
            waits->changed.wait_for(lock, std::chrono::duration<double>(options.StallSeconds),
                                    [&] { return waits->stopping; });
            res.status = 503;
            return true;
        }
        case Fault::Html503:
            res.status = 503;
            res.set_content("<html><body><h1>503 Service Unavailable</h1></body></html>", "text/html");
            return true;
        case Fault::Internal500: {
            Error e = MakeError(ErrorCodes::InternalServerError, "An internal server error occurred", 500);
            e.HttpStatus = "InternalServerError";
            res.status = 500;
            res.set_content(Wire::ErrorEnvelope(e).dump(), "application/json");
            return true;
        }
        case Fault::TruncatedJson: {
            std::string whole =
                Wire::SuccessEnvelope(Json{{"PlayFabId", "0000"}, {"Data", Json::object()}}).dump();
            res.status = 200;
            // Half of an object lacks its closing brace, so the client gets a 200 whose body
            // cannot be parsed.
            res.set_content(whole.substr(0, whole.size() / 2), "application/json");
            return true;
        }
        case Fault::OmitData:
            res.status = 200;
            res.set_content(R"({"code":200,"status":"OK"})", "application/json");
            return true;
        }
        // Each enumerator above returns true, so only a value outside the enum gets here and goes
        // on to the title.
        return false;
    }
};

TitleServer::TitleServer(std::shared_ptr<LocalTitle> title) : TitleServer(std::move(title), Options{}) {}

// Binds and starts listening before it returns, so Port and BaseUrl can be used straight away.
// Failure to do so does not throw: it sets the failure text and leaves the server stopped.
TitleServer::TitleServer(std::shared_ptr<LocalTitle> title, Options options)
    : impl_(std::make_unique<Impl>()) {
    auto& m = *impl_;
    m.options = std::move(options);
    m.title->title = std::move(title);
    m.title->tokenLifetime = m.options.EntityTokenLifetimeSeconds;
    // Takes the scheduler current at construction; Handle posts every request it passes on to this
    // one.
    m.scheduler = &Async::Scheduler::Current();
    // TLS needs both files; with only one of them set the server speaks plain http.
    if (m.options.CertificateFile && m.options.KeyFile) {
        m.tls = true;
        auto ssl = std::make_unique<httplib::SSLServer>(m.options.CertificateFile->c_str(),
                                                        m.options.KeyFile->c_str());
        if (!ssl->is_valid()) {
            m.failure = "the certificate or its key cannot be read";
            m.stopped = true;
            return;
        }
        m.server = std::move(ssl);
    } else {
        m.server = std::make_unique<httplib::Server>();
    }
    // Each waiting request holds a thread: enough for every call a client keeps in flight.
    m.server->new_task_queue = [] { return new httplib::ThreadPool(32); };
    // An idle connection keeps its pool thread until this many seconds have passed, so a short
    // time frees threads and keeps Stop from waiting long.
    m.server->set_keep_alive_timeout(1);
    // A body over 16 MiB (16777216 bytes) is refused by httplib itself and so does not reach
    // Handle.
    m.server->set_payload_max_length(16u * 1024 * 1024);
    // A plain pointer is enough: Impl lives on the heap at a fixed address, and Stop joins the
    // server thread before it is destroyed.
    Impl* impl = &m;
    m.server->Post(".*",
                   [impl](const httplib::Request& req, httplib::Response& res) { impl->Handle(req, res); });
    // A fixed port that cannot be bound becomes -1, so the check below covers both ways of
    // binding.
    if (m.options.Port > 0)
        m.port = m.server->bind_to_port("127.0.0.1", m.options.Port) ? m.options.Port : -1;
    else
        m.port = m.server->bind_to_any_port("127.0.0.1");
    if (m.port <= 0) {
        m.failure = "cannot listen on 127.0.0.1";
        m.stopped = true;
        return;
    }
    // The port is bound already, so the thread only runs the accept loop. The wait that follows
    // gives up after 2000 sleeps of 1 ms, about two seconds.
    m.thread = std::thread([impl] { impl->server->listen_after_bind(); });
    // A stop before the loop runs would be lost: the server is ready only once it listens.
    for (int i = 0; i < 2000 && !m.server->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TitleServer::~TitleServer() {
    Stop();
}

void TitleServer::Stop() {
    auto& m = *impl_;
    {
        // The flag goes first. Joining waits for requests still in progress, and the main thread,
        // busy here, cannot answer them, so without it Stop would last until their answer or stall
        // timeouts ran out.
        std::lock_guard lock(m.waits->mutex);
        m.waits->stopping = true;
        m.waits->changed.notify_all();
    }
    // There is no server if the certificate could not be read, and no joinable thread on a second
    // call, so Stop can be repeated.
    if (m.server)
        m.server->stop();
    if (m.thread.joinable())
        m.thread.join();
    m.stopped = true;
}

// Read without a lock, because the counter changes on the main thread only.
size_t TitleServer::WaitingOnTitle() const {
    return impl_->title->waiting;
}

bool TitleServer::IsListening() const {
    return !impl_->stopped && impl_->port > 0;
}

const std::string& TitleServer::Failure() const {
    return impl_->failure;
}

// Keeps its value after Stop; it is 0 if the certificate failed and -1 or 0 if the port could not
// be bound.
int TitleServer::Port() const {
    return impl_->port;
}

std::string TitleServer::BaseUrl() const {
    return std::string(impl_->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(impl_->port);
}

// Adds to faults already queued for the endpoint. A count of 3 makes the next three requests fail;
// zero or less queues nothing.
void TitleServer::FailNext(const std::string& endpoint, Fault fault, int count) {
    std::lock_guard lock(impl_->scriptMutex);
    for (int i = 0; i < count; ++i)
        impl_->faults[endpoint].push_back(fault);
}

int TitleServer::RequestCount(const std::string& endpoint) const {
    std::lock_guard lock(impl_->scriptMutex);
    auto it = impl_->counts.find(endpoint);
    return it == impl_->counts.end() ? 0 : it->second;
}

int TitleServer::TotalRequests() const {
    std::lock_guard lock(impl_->scriptMutex);
    return impl_->total;
}

// Returns a copy, so the caller can go through it while further requests arrive.
std::vector<TitleServer::Received> TitleServer::Requests() const {
    std::lock_guard lock(impl_->scriptMutex);
    return impl_->received;
}

// Clears the log and the counts per endpoint; the total and the queued faults stay.
void TitleServer::ClearRequests() {
    std::lock_guard lock(impl_->scriptMutex);
    impl_->received.clear();
    impl_->counts.clear();
}

} // namespace Platform::Backend
