#pragma once
// TitleServer: a loopback HTTP(S) server on 127.0.0.1 that plays the backend title over its REST
// protocol, for tests and development. Each request becomes the LocalTitle operation on the client of
// its login: a login opens a client of the title (LocalTitle::OpenClient), later calls find it again by
// their session ticket or entity token. Headers are checked as the service checks them (no or an
// unknown ticket: 401 with NotAuthenticated; an entity call without a known entity token: 401).
//
// The server's threads never touch the title: each request is posted to the main thread
// (Async::Scheduler::Post) and its answer waited for at most AnswerTimeoutSeconds (then 503), so the
// main thread must tick the scheduler while calls are outstanding. Faults can be scripted per endpoint.
//
// Made and destroyed on the main thread, with the scheduler alive; destruction stops the server and
// answers every waiting request.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Backend {

class LocalTitle;

class TitleServer {
public:
    struct Options {
        // TLS with this certificate chain and key (PEM files); none: plain http.
        std::optional<std::filesystem::path> CertificateFile;
        std::optional<std::filesystem::path> KeyFile;
        // 0: a port the system chooses.
        int Port = 0;
        double AnswerTimeoutSeconds = 10;
        // Entity tokens given out expire this long after they are given (none: no expiry is written).
        std::optional<double> EntityTokenLifetimeSeconds;
        // How long a stalled request is held before the server gives up on it.
        double StallSeconds = 30;
    };

    enum class Fault {
        DropConnection, // the headers of a reply, then the connection closes
        Stall,          // no answer for StallSeconds
        Html503,        // 503 with an HTML page
        Internal500,    // 500 with the envelope of InternalServerError (1110)
        TruncatedJson,  // 200 with half of its envelope
        OmitData,       // 200 with an envelope lacking "data"
    };

    // What arrived: the endpoint, the headers the service reads, and the body. Test support.
    struct Received {
        std::string Endpoint;
        std::string ContentType;
        std::string Sdk;
        std::optional<std::string> Ticket;
        std::optional<std::string> EntityToken;
        std::string Body;
    };

    TitleServer(std::shared_ptr<LocalTitle> title, Options options);
    explicit TitleServer(std::shared_ptr<LocalTitle> title);
    ~TitleServer();
    TitleServer(const TitleServer&) = delete;
    TitleServer& operator=(const TitleServer&) = delete;

    // False when the server could not listen (the reason is in Failure()).
    bool IsListening() const;
    const std::string& Failure() const;
    int Port() const;
    // "http://127.0.0.1:PORT" or "https://127.0.0.1:PORT".
    std::string BaseUrl() const;

    // The next request to `endpoint` ("/Client/GetUserData") meets `fault` (queued, one per request).
    void FailNext(const std::string& endpoint, Fault fault, int count = 1);
    // Requests that reached `endpoint` so far (each attempt counts).
    int RequestCount(const std::string& endpoint) const;
    // Every request so far; Requests keeps the latest 500.
    int TotalRequests() const;
    std::vector<Received> Requests() const;
    // Main thread: requests handed to the title whose answer the title has not given yet (a reply it
    // delays, for example); the rest of a client's outstanding calls are on their way.
    size_t WaitingOnTitle() const;
    void ClearRequests();
    // Stops listening and answers every waiting request; the destructor does it too.
    void Stop();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace Platform::Backend
