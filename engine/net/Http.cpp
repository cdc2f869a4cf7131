#include "engine/net/Http.h"

#include "engine/net/Url.h"

// The headers give the functions' types; the calls go through the table below (the checking macros would not).
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <unordered_map>

namespace engine {

namespace {

// libcurl is opened at the first request rather than linked: with it come its TLS, LDAP, Kerberos and other
// libraries (about thirty), which a run that talks to no server never needs at its start.
#define RUNWAY_CURL_FUNCTIONS(X)                                                                                     \
    X(curl_global_init) X(curl_global_cleanup) X(curl_easy_strerror) X(curl_easy_init) X(curl_easy_setopt)          \
    X(curl_easy_getinfo) X(curl_easy_cleanup) X(curl_easy_escape) X(curl_free) X(curl_slist_append)                \
    X(curl_slist_free_all) X(curl_multi_init) X(curl_multi_cleanup) X(curl_multi_add_handle)                      \
    X(curl_multi_remove_handle) X(curl_multi_strerror) X(curl_multi_perform) X(curl_multi_info_read)

struct CurlLibrary {
#define RUNWAY_CURL_POINTER(f) decltype(&::f) f = nullptr;
    RUNWAY_CURL_FUNCTIONS(RUNWAY_CURL_POINTER)
#undef RUNWAY_CURL_POINTER
};
CurlLibrary lib;

// Opens the library and finds its functions once; false with error set when it cannot (asked again next time).
bool OpenCurl(std::string& error) {
    static void* handle = nullptr;
    if (handle) return true;
    void* opened = dlopen(RUNWAY_CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!opened) {
        const char* why = dlerror();
        error = std::string("cannot start libcurl: ") + (why ? why : "cannot open " RUNWAY_CURL_LIBRARY);
        return false;
    }
    CurlLibrary found;
#define RUNWAY_CURL_RESOLVE(f)                                                                                       \
    found.f = reinterpret_cast<decltype(found.f)>(dlsym(opened, #f));                                               \
    if (!found.f) {                                                                                                  \
        error = "cannot start libcurl: " RUNWAY_CURL_LIBRARY " has no " #f;                                          \
        dlclose(opened);                                                                                             \
        return false;                                                                                                \
    }
    RUNWAY_CURL_FUNCTIONS(RUNWAY_CURL_RESOLVE)
#undef RUNWAY_CURL_RESOLVE
    lib = found;
    handle = opened;  // kept open to the end: libcurl's resolver threads may outlive a clean-up
    return true;
}

struct State {
    CURLM* multi = nullptr;
    bool curlReady = false;
    // Requests with a transfer in the multi handle, by easy handle.
    std::unordered_map<CURL*, std::shared_ptr<HttpRequest>> running;
    // Ended requests whose completion runs at the next Step (failed to start, or given a completion late).
    std::vector<std::shared_ptr<HttpRequest>> toReport;
    float timeoutSeconds = Http::kDefaultTimeoutSeconds;
    float connectTimeoutSeconds = Http::kDefaultConnectTimeoutSeconds;
    size_t maxBodyBytes = Http::kDefaultMaxBodyBytes;
    bool stepping = false;
    std::function<void(const std::string&)> sink;
};

// Never destroyed: transfers still running at exit must not be torn down after libcurl's own clean-up.
State& state() {
    static State* s = new State();
    return *s;
}

void Log(const std::string& message) {
    if (state().sink) {
        state().sink(message);
    } else {
        std::fprintf(stderr, "%s\n", message.c_str());
    }
}

long Milliseconds(float seconds) { return seconds > 0 ? std::max(1L, std::lround(seconds * 1000.0f)) : 0L; }


std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// The scheme of an absolute address ("http" from "HTTP://..."), lower case; empty for a relative one.
std::string SchemeOf(std::string_view url) {
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme;
    for (char c : url.substr(0, colon)) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return std::isalpha(static_cast<unsigned char>(scheme[0])) ? scheme : std::string();
}

// Whether a redirect from current to location may be followed: never to plain http on a host other than this
// machine, whatever the request started with, so nothing sent over TLS (or to a local server) is sent on in the
// clear. Another scheme is left to the transport, which refuses all but http and https.
bool RedirectAllowed(std::string_view current, std::string_view location) {
    std::string scheme = SchemeOf(location);
    std::string target(location);
    if (scheme.empty()) {
        // Relative: the scheme, and for a path the host, stay those of the current address.
        scheme = SchemeOf(current);
        target = location.starts_with("//") ? scheme + ":" + target : std::string(current);
    }
    if (scheme != "http") return true;
    const std::optional<Url> url = Url::Parse(target);
    return url && url->IsLoopback();
}

// Whether location, read against current, keeps current's scheme, host and port (a relative path always does).
bool SameOrigin(std::string_view current, std::string_view location) {
    std::string target(location);
    if (SchemeOf(location).empty()) {
        if (!location.starts_with("//")) return true;
        target = SchemeOf(current) + ":" + target;
    }
    const std::optional<Url> from = Url::Parse(current);
    const std::optional<Url> to = Url::Parse(target);
    return from && to && from->scheme == to->scheme && from->host == to->host && from->port == to->port;
}

// The hosts an https request reaches without the user's proxy: the user's own no_proxy list, and this machine,
// where a redirect may still take it over plain http.
std::string NoProxyHosts() {
    const char* given = std::getenv("no_proxy");
    if (!given || !*given) given = std::getenv("NO_PROXY");
    const std::string own = given ? std::string(Trimmed(given)) : std::string();
    if (own == "*") return own;
    return own + (own.empty() ? "" : ",") + "localhost,127.0.0.1,::1";
}

}  // namespace

struct HttpRequest::Private {
    // Keeps the last status line, so after redirects and interim answers it is the final one; stops the transfer
    // (a short count ends it as a write error) at the Location of a redirect that may not be followed.
    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* request = static_cast<HttpRequest*>(user);
        const size_t n = size * count;
        const std::string_view line = Trimmed(std::string_view(data, n));
        if (line.starts_with("HTTP/")) {
            request->statusLine_ = std::string(line);
            const size_t space = line.find(' ');
            const int code = space == std::string_view::npos ? 0 : std::atoi(std::string(line.substr(space + 1, 3)).c_str());
            request->redirecting_ = code >= 300 && code < 400 && code != 304;
        } else if (request->redirecting_ && StartsWithNoCase(line, "location:")) {
            const std::string_view location = Trimmed(line.substr(9));
            const char* current = nullptr;
            lib.curl_easy_getinfo(request->easy_, CURLINFO_EFFECTIVE_URL, &current);
            const std::string from = current ? std::string(current) : request->url_;
            const bool plainElsewhere = !RedirectAllowed(from, location);
            // The login and the events carry the ids: re-posted elsewhere, they would reach a host never checked.
            if (plainElsewhere || (request->hasBody_ && !SameOrigin(from, location))) {
                request->refusedRedirect_ = std::string(location);
                request->redirectedFrom_ = from;
                request->bodyKept_ = !plainElsewhere;
                return 0;
            }
        }
        return n;
    }

    // Past the limit the transfer stops at once (a short count ends it as a write error).
    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* request = static_cast<HttpRequest*>(user);
        const size_t n = size * count;
        std::string& body = request->body_;
        if (request->maxBody_ && n > request->maxBody_ - body.size()) {
            request->tooLarge_ = true;
            return 0;
        }
        if (n > body.capacity() - body.size()) Grow(*request, body.size() + n);
        body.append(data, n);
        return n;
    }

    // Room for `need` bytes and more, never past the limit: at first the announced length (a lying server costs
    // at most the limit), later twice the room. The string's own growth would double past the limit, and so
    // would its reserve(), so the body moves into a string made with the room it is given.
    static void Grow(HttpRequest& request, size_t need) {
        std::string& body = request.body_;
        size_t room = std::max(need, 2 * body.capacity());
        curl_off_t announced = -1;
        if (body.empty() && request.easy_ &&
            lib.curl_easy_getinfo(request.easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
            announced > 0)
            room = std::max(need, static_cast<size_t>(announced));
        if (request.maxBody_) room = std::min(room, request.maxBody_);
        std::string bigger;
        bigger.reserve(room);
        bigger.append(body);
        body.swap(bigger);
    }

    static std::shared_ptr<HttpRequest> Make(const std::string& url) {
        return std::shared_ptr<HttpRequest>(new HttpRequest(url));
    }

    static bool EnsureCurl(std::string& error) {
        State& s = state();
        if (!s.curlReady) {
            if (!OpenCurl(error)) return false;
            CURLcode rc = lib.curl_global_init(CURL_GLOBAL_DEFAULT);
            if (rc != CURLE_OK) {
                error = std::string("cannot start libcurl: ") + lib.curl_easy_strerror(rc);
                return false;
            }
            s.curlReady = true;
        }
        if (!s.multi) s.multi = lib.curl_multi_init();
        if (!s.multi) {
            error = "cannot start libcurl: no multi handle";
            return false;
        }
        return true;
    }

    // Sets up the transfer; on failure the request ends as a ConnectionError reported at the next Step.
    static std::shared_ptr<HttpRequest> Start(std::shared_ptr<HttpRequest> request, const HttpForm* form,
                                              HttpRequest::Completion completion) {
        State& s = state();
        request->completion_ = std::move(completion);
        std::string error;
        if (!EnsureCurl(error)) return FailEarly(std::move(request), error);

        CURL* easy = lib.curl_easy_init();
        if (!easy) return FailEarly(std::move(request), "cannot start libcurl: no easy handle");
        request->easy_ = easy;
        request->errorBuffer_ = std::make_unique<char[]>(CURL_ERROR_SIZE);
        request->errorBuffer_[0] = '\0';

        CURLcode rc = CURLE_OK;
        auto set = [&](CURLoption option, auto value) {
            if (rc == CURLE_OK) rc = lib.curl_easy_setopt(easy, option, value);
        };
        set(CURLOPT_ERRORBUFFER, request->errorBuffer_.get());
        set(CURLOPT_URL, request->url_.c_str());
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_PROTOCOLS_STR, "http,https");
        set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        set(CURLOPT_FOLLOWLOCATION, 1L);
        set(CURLOPT_MAXREDIRS, 10L);
        // Plain http is taken only for this machine, and a proxy would carry it off it.
        if (SchemeOf(request->url_) == "https")
            set(CURLOPT_NOPROXY, NoProxyHosts().c_str());
        else
            set(CURLOPT_PROXY, "");
        set(CURLOPT_TIMEOUT_MS, Milliseconds(s.timeoutSeconds));
        set(CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(s.connectTimeoutSeconds));
        request->maxBody_ = s.maxBodyBytes;
        set(CURLOPT_WRITEFUNCTION, &OnBody);
        set(CURLOPT_WRITEDATA, request.get());
        // A reply that announces more is refused before its body comes.
        if (request->maxBody_) set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request->maxBody_));
        set(CURLOPT_HEADERFUNCTION, &OnHeader);
        set(CURLOPT_HEADERDATA, request.get());
        request->hasBody_ = form != nullptr;
        if (form && rc == CURLE_OK) {
            std::string body;
            for (const auto& [name, value] : *form) {
                if (!body.empty()) body += '&';
                body += Escape(easy, name) + '=' + Escape(easy, value);
            }
            curl_slist* headers = lib.curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
            // Without this, curl holds larger bodies back waiting for a "100 Continue" many servers never send.
            if (headers) {
                curl_slist* more = lib.curl_slist_append(headers, "Expect:");
                if (more) headers = more;
            }
            request->headers_ = headers;
            set(CURLOPT_HTTPHEADER, headers);
            set(CURLOPT_POST, 1L);
            set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
            set(CURLOPT_COPYPOSTFIELDS, body.c_str());
        }
        if (rc != CURLE_OK) return FailEarly(std::move(request), ErrorText(*request, rc));

        CURLMcode mrc = lib.curl_multi_add_handle(s.multi, easy);
        if (mrc != CURLM_OK) return FailEarly(std::move(request), lib.curl_multi_strerror(mrc));
        s.running.emplace(easy, request);
        return request;
    }

    static std::string Escape(CURL* easy, const std::string& text) {
        char* escaped = lib.curl_easy_escape(easy, text.data(), static_cast<int>(text.size()));
        std::string out = escaped ? escaped : "";
        lib.curl_free(escaped);
        return out;
    }

    static std::string ErrorText(const HttpRequest& request, CURLcode rc) {
        if (request.errorBuffer_ && request.errorBuffer_[0] != '\0') return request.errorBuffer_.get();
        return lib.curl_easy_strerror(rc);
    }

    static std::shared_ptr<HttpRequest> FailEarly(std::shared_ptr<HttpRequest> request, const std::string& error) {
        Release(*request);
        request->error_ = error;
        request->result_ = HttpResult::ConnectionError;
        state().toReport.push_back(request);
        return request;
    }

    // Frees the transfer; the answer stays readable.
    static void Release(HttpRequest& request) {
        State& s = state();
        if (request.easy_) {
            if (s.multi) lib.curl_multi_remove_handle(s.multi, request.easy_);
            lib.curl_easy_cleanup(request.easy_);
            request.easy_ = nullptr;
        }
        if (request.headers_) lib.curl_slist_free_all(static_cast<curl_slist*>(request.headers_));
        request.headers_ = nullptr;
        request.errorBuffer_.reset();
    }

    static void Finish(HttpRequest& request, CURLcode rc) {
        long code = 0;
        lib.curl_easy_getinfo(request.easy_, CURLINFO_RESPONSE_CODE, &code);
        request.responseCode_ = code;
        if (!request.refusedRedirect_.empty()) {
            const std::string why = request.bodyKept_
                                        ? "a request with a body goes only to the scheme, host and port it was sent to"
                                        : "plain http is taken only for 127.0.0.1, ::1 and localhost";
            request.error_ = (request.bodyKept_ ? "a redirect from " + request.redirectedFrom_ + " to "
                                                : std::string("a redirect to ")) +
                             request.refusedRedirect_ + " was not followed: " + why;
            // The caller may log only on a phone's debug switch: what was not sent, and where, is said once here.
            Log("Http: a redirect from " + request.redirectedFrom_ + " to " + request.refusedRedirect_ +
                " was not followed: " + why);
            request.result_ = HttpResult::ConnectionError;
            std::string().swap(request.body_);
        } else if (request.tooLarge_ || rc == CURLE_FILESIZE_EXCEEDED) {
            request.error_ = "the reply is larger than the limit of " + std::to_string(request.maxBody_) + " bytes";
            request.result_ = HttpResult::ConnectionError;
            std::string().swap(request.body_);
        } else if (rc != CURLE_OK) {
            request.error_ = ErrorText(request, rc);
            request.result_ = HttpResult::ConnectionError;
        } else if (code >= 400) {
            bool hasLine = request.statusLine_.find(" " + std::to_string(code)) != std::string::npos;
            request.error_ = hasLine ? request.statusLine_ : "HTTP " + std::to_string(code);
            request.result_ = HttpResult::ProtocolError;
        } else {
            request.result_ = HttpResult::Success;
        }
        Release(request);
    }

    static void Report(HttpRequest& request) {
        if (request.aborted_ || !request.completion_) return;
        // Moved out first: the completion runs once, and what it captured is released after it.
        HttpRequest::Completion completion = std::move(request.completion_);
        request.completion_ = nullptr;
        try {
            completion(request);
        } catch (const std::exception& e) {
            Log("Http: completion for " + request.url_ + " failed: " + e.what());
        } catch (...) {
            Log("Http: completion for " + request.url_ + " failed with an unknown exception");
        }
    }

    static void Abort(HttpRequest& request) {
        if (request.isDone()) return;
        std::shared_ptr<HttpRequest> keep = request.shared_from_this();
        State& s = state();
        s.running.erase(static_cast<CURL*>(request.easy_));
        Release(request);
        request.aborted_ = true;
        request.completion_ = nullptr;
        request.error_ = "Request aborted";
        request.result_ = HttpResult::ConnectionError;
    }

    // Aborts a running request; one that ended but is not reported yet keeps its answer, loses its completion.
    static void Drop(HttpRequest& request) {
        Abort(request);
        request.aborted_ = true;
        request.completion_ = nullptr;
    }
};

HttpRequest::~HttpRequest() { Private::Release(*this); }

void HttpRequest::SetCompletion(Completion completion) {
    completion_ = std::move(completion);
    // Already ended and reported: the new completion runs at the next Step. Requests still queued
    // for a report, or still running, will use it when they get there.
    if (isDone() && !aborted_ && completion_) {
        auto& queue = state().toReport;
        for (const auto& queued : queue)
            if (queued.get() == this) return;
        queue.push_back(shared_from_this());
    }
}

void HttpRequest::Abort() { Private::Abort(*this); }

std::shared_ptr<HttpRequest> Http::Get(const std::string& url, HttpRequest::Completion completion) {
    return HttpRequest::Private::Start(HttpRequest::Private::Make(url), nullptr, std::move(completion));
}

std::shared_ptr<HttpRequest> Http::PostForm(const std::string& url, const HttpForm& fields,
                                            HttpRequest::Completion completion) {
    return HttpRequest::Private::Start(HttpRequest::Private::Make(url), &fields, std::move(completion));
}

void Http::Step() {
    State& s = state();
    if (s.stepping) return;  // a completion that steps again would only reorder completions
    s.stepping = true;
    std::vector<std::shared_ptr<HttpRequest>> ended = std::move(s.toReport);
    s.toReport.clear();
    if (s.multi && !s.running.empty()) {
        int stillRunning = 0;
        CURLMcode mrc = lib.curl_multi_perform(s.multi, &stillRunning);
        if (mrc != CURLM_OK) Log(std::string("Http: ") + lib.curl_multi_strerror(mrc));
        int left = 0;
        while (CURLMsg* msg = lib.curl_multi_info_read(s.multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = s.running.find(msg->easy_handle);
            if (it == s.running.end()) continue;
            std::shared_ptr<HttpRequest> request = std::move(it->second);
            s.running.erase(it);
            HttpRequest::Private::Finish(*request, msg->data.result);
            ended.push_back(std::move(request));
        }
    }
    // Completions run after the multi handle is left alone, so they may start or abort requests.
    for (const auto& request : ended) HttpRequest::Private::Report(*request);
    s.stepping = false;
}

void Http::SetTimeoutSeconds(float seconds) { state().timeoutSeconds = seconds; }
float Http::TimeoutSeconds() { return state().timeoutSeconds; }
void Http::SetConnectTimeoutSeconds(float seconds) { state().connectTimeoutSeconds = seconds; }
float Http::ConnectTimeoutSeconds() { return state().connectTimeoutSeconds; }

void Http::SetMaxBodyBytes(size_t bytes) { state().maxBodyBytes = bytes; }
size_t Http::MaxBodyBytes() { return state().maxBodyBytes; }

size_t Http::PendingCount() { return state().running.size() + state().toReport.size(); }

void Http::Shutdown() {
    State& s = state();
    std::vector<std::shared_ptr<HttpRequest>> all;
    for (auto& [easy, request] : s.running) all.push_back(request);
    for (auto& request : s.toReport) all.push_back(request);
    for (auto& request : all) HttpRequest::Private::Drop(*request);
    s.running.clear();
    s.toReport.clear();
    if (s.multi) lib.curl_multi_cleanup(s.multi);
    s.multi = nullptr;
    if (s.curlReady) lib.curl_global_cleanup();
    s.curlReady = false;
}

void Http::SetLogSink(std::function<void(const std::string&)> sink) { state().sink = std::move(sink); }

}  // namespace engine
