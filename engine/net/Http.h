#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class HttpResult {
    InProgress,
    Success,          // a response with a status below 400
    ConnectionError,  // no usable response: refused, reset, closed, timed out, bad address, aborted
    ProtocolError,    // a response with status 400 or above; its body is still readable
};

// Fields of a URL-encoded form, in order; names and values are UTF-8.
using HttpForm = std::vector<std::pair<std::string, std::string>>;

// One HTTP exchange, made by Http::Get or Http::PostForm and advanced by Http::Step.
// Read its answer once isDone(); the completion, if any, runs from Http::Step, never from the call
// that made the request. Http keeps the request alive until it ends, so a caller may drop its pointer.
class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
public:
    using Completion = std::function<void(HttpRequest&)>;

    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const std::string& url() const { return url_; }
    bool isDone() const { return result_ != HttpResult::InProgress; }
    HttpResult result() const { return result_; }
    // The final status code; 0 when no response arrived.
    long responseCode() const { return responseCode_; }
    // The body, as text and as bytes.
    const std::string& text() const { return body_; }
    std::span<const std::uint8_t> data() const {
        return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
    }
    // Empty on success; the transport's message for a connection error; the status line
    // ("HTTP/1.1 404 Not Found", or "HTTP 404" when there is none) for an error status.
    const std::string& error() const { return error_; }
    // Moves the body out (a large download handed on without a copy); text() is empty afterwards.
    std::string TakeBody() { return std::move(body_); }

    // Called once, from Http::Step, when the request ends (at the next Step if it already has ended).
    // An aborted request never calls it.
    void SetCompletion(Completion completion);
    // Ends the request at once as a ConnectionError "Request aborted"; nothing if it has ended.
    void Abort();

    struct Private;

private:
    friend struct Private;
    explicit HttpRequest(std::string url) : url_(std::move(url)) {}

    std::string url_;
    HttpResult result_ = HttpResult::InProgress;
    long responseCode_ = 0;
    std::string body_;
    std::string error_;
    std::string statusLine_;
    Completion completion_;
    bool aborted_ = false;
    size_t maxBody_ = 0;       // 0: no limit
    bool tooLarge_ = false;
    bool hasBody_ = false;     // a form is posted: it is never sent on to another scheme, host or port
    bool posting_ = false;     // and the request being made still posts it
    std::string form_;         // the form, encoded
    long connectTimeoutMs_ = 0;
    std::string origin_;       // the scheme, host and port it was sent to, as libcurl read them
    int redirects_ = 0;        // redirects followed so far
    std::chrono::steady_clock::time_point deadline_{};  // of the whole request, with a time-out

    void* easy_ = nullptr;     // the transfer while it runs
    void* headers_ = nullptr;  // its request headers
    void* address_ = nullptr;  // the address being requested, as libcurl's URL API read it
    std::unique_ptr<char[]> errorBuffer_;
};

// HTTP through libcurl's multi interface: requests run side by side and advance only in Step, which
// the frame loop calls once per frame and which never blocks (names are resolved off-thread).
// Redirects are followed (http and https only, at most 10), each judged on libcurl's own reading of the reply and
// of the address it leads to, before anything is sent there: never to plain http on a host other than 127.0.0.1,
// ::1 and localhost, whatever scheme the request started with, and a request with a body (PostForm) never to
// another scheme, host or port. Such a redirect ends the request as a ConnectionError, and one log line names both
// addresses.
// A plain-http request never goes through a proxy, whatever http_proxy or ALL_PROXY say (it is taken only for
// this machine, and a proxy would carry it off it); an https one may go through the user's proxy, whose tunnel
// keeps TLS to the host, except to a loopback host.
// TLS certificates and host names are always verified.
// Main thread only.
class Http {
public:
    static std::shared_ptr<HttpRequest> Get(const std::string& url, HttpRequest::Completion completion = {});
    // POST of application/x-www-form-urlencoded fields, each name and value percent-encoded.
    static std::shared_ptr<HttpRequest> PostForm(const std::string& url, const HttpForm& fields,
                                                 HttpRequest::Completion completion = {});

    // Advances every transfer, then finishes the ended ones and runs their completions.
    static void Step();

    // Longest time a whole request may take, for requests made from now on; <= 0 means no limit.
    // Running out is a ConnectionError.
    static void SetTimeoutSeconds(float seconds);
    static float TimeoutSeconds();
    // Longest time to set up the connection (bounded by the whole-request limit too).
    static void SetConnectTimeoutSeconds(float seconds);
    static float ConnectTimeoutSeconds();
    static constexpr float kDefaultTimeoutSeconds = 15.0f;
    static constexpr float kDefaultConnectTimeoutSeconds = 10.0f;
    // Largest reply body a request keeps, for requests made from now on; 0 means no limit. A larger reply
    // fails as a ConnectionError "the reply is larger than the limit of N bytes" and keeps no body. The
    // default leaves room many times over for the largest bundle the build packs (a test holds it to that).
    static void SetMaxBodyBytes(size_t bytes);
    static size_t MaxBodyBytes();
    static constexpr size_t kDefaultMaxBodyBytes = size_t(64) << 20;

    // Requests not yet finished by Step.
    static size_t PendingCount();
    // Aborts every request and releases libcurl; a later request starts it again.
    static void Shutdown();

    // Where log lines go until the engine log exists (a completion that throws is logged and the
    // others still run); an empty function restores stderr.
    static void SetLogSink(std::function<void(const std::string&)> sink);
};

}  // namespace engine
