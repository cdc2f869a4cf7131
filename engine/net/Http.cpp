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
#include <utility>
#include <unordered_map>

namespace engine {

namespace {

// libcurl is opened at the first request rather than linked: with it come its TLS, LDAP, Kerberos and other
// libraries (about thirty), which a run that talks to no server never needs at its start.
#define RUNWAY_CURL_FUNCTIONS(X)                                                                                     \
    X(curl_global_init) X(curl_global_cleanup) X(curl_easy_strerror) X(curl_easy_init) X(curl_easy_setopt)          \
    X(curl_easy_getinfo) X(curl_easy_cleanup) X(curl_easy_escape) X(curl_free) X(curl_slist_append)                \
    X(curl_slist_free_all) X(curl_multi_init) X(curl_multi_cleanup) X(curl_multi_add_handle)                      \
    X(curl_multi_remove_handle) X(curl_multi_strerror) X(curl_multi_perform) X(curl_multi_info_read)               \
    X(curl_version_info)
// Its URL API, which reads an address as the library itself will request it. A library without it still
// serves requests, but refuses every redirect: where it leads could not be read as libcurl reads it.
#define RUNWAY_CURL_URL_FUNCTIONS(X) X(curl_url) X(curl_url_cleanup) X(curl_url_set) X(curl_url_get)

struct CurlLibrary {
#define RUNWAY_CURL_POINTER(f) decltype(&::f) f = nullptr;
    RUNWAY_CURL_FUNCTIONS(RUNWAY_CURL_POINTER)
    RUNWAY_CURL_URL_FUNCTIONS(RUNWAY_CURL_POINTER)
#undef RUNWAY_CURL_POINTER
    // The URL API is there, and the transfer takes its handles (CURLOPT_CURLU, 7.63).
    bool readsAddresses = false;
};
CurlLibrary lib;

void Log(const std::string& message);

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
#define RUNWAY_CURL_RESOLVE_OPTIONAL(f) found.f = reinterpret_cast<decltype(found.f)>(dlsym(opened, #f));
    RUNWAY_CURL_URL_FUNCTIONS(RUNWAY_CURL_RESOLVE_OPTIONAL)
#undef RUNWAY_CURL_RESOLVE_OPTIONAL
    const curl_version_info_data* version = found.curl_version_info(CURLVERSION_NOW);
    found.readsAddresses = found.curl_url && found.curl_url_cleanup && found.curl_url_set && found.curl_url_get &&
                           version && version->version_num >= 0x073f00;
    if (!found.readsAddresses)
        Log(std::string("Http: ") + RUNWAY_CURL_LIBRARY + " (libcurl " + (version ? version->version : "?") +
            ") has no URL API (7.63 or later): every redirect is refused, none is followed unchecked");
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

constexpr int kMaxRedirects = 10;

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::string Lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// An address as libcurl's URL API reads it, the reading the transfer is then given (so the host judged is the
// host requested), with the parts the rules compare.
struct Address {
    CURLU* handle = nullptr;
    std::string scheme;  // lower case
    std::string host;    // lower case; an IPv6 address without its brackets
    std::string port;    // as given, else the scheme's own

    Address() = default;
    Address(const Address&) = delete;
    Address& operator=(const Address&) = delete;
    ~Address() {
        if (handle) lib.curl_url_cleanup(handle);
    }
    // Hands the handle on to whoever frees it.
    CURLU* Release() { return std::exchange(handle, nullptr); }

    // The scheme, host and port together, for comparing.
    std::string Origin() const { return scheme + " " + host + " " + port; }
    bool PlainElsewhere() const { return scheme == "http" && !IsLoopbackHost(host); }

    // Reads text with the flags libcurl reads it with: an address given to a transfer, or a redirect's target.
    // False where libcurl would not take it.
    bool Read(const std::string& text, unsigned flags) {
        handle = lib.curl_url();
        if (!handle || lib.curl_url_set(handle, CURLUPART_URL, text.c_str(), flags) != CURLUE_OK) return false;
        scheme = Lowered(Part(CURLUPART_SCHEME, 0));
        host = Lowered(Part(CURLUPART_HOST, 0));
        if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
        port = Part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
        return !scheme.empty() && !host.empty();
    }

private:
    std::string Part(CURLUPart part, unsigned flags) const {
        char* value = nullptr;
        if (lib.curl_url_get(handle, part, &value, flags) != CURLUE_OK || !value) return {};
        std::string out = value;
        lib.curl_free(value);
        return out;
    }
};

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
    // Keeps the last status line, for the error of a status of 400 or more. Only that: what the reply means (its
    // status, a redirect and where it leads) is libcurl's own reading, never a second one of these lines.
    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* request = static_cast<HttpRequest*>(user);
        const size_t n = size * count;
        const std::string_view line = Trimmed(std::string_view(data, n));
        if (line.starts_with("HTTP/")) request->statusLine_ = std::string(line);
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

        // The settings a request is made under hold for every request of its redirects.
        if (s.timeoutSeconds > 0)
            request->deadline_ = std::chrono::steady_clock::now() +
                                 std::chrono::milliseconds(Milliseconds(s.timeoutSeconds));
        request->connectTimeoutMs_ = Milliseconds(s.connectTimeoutSeconds);
        request->maxBody_ = s.maxBodyBytes;
        request->hasBody_ = request->posting_ = form != nullptr;
        if (form) {
            for (const auto& [name, value] : *form) {
                if (!request->form_.empty()) request->form_ += '&';
                request->form_ += Escape(name) + '=' + Escape(value);
            }
            curl_slist* headers = lib.curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
            // Without this, curl holds larger bodies back waiting for a "100 Continue" many servers never send.
            if (headers) {
                curl_slist* more = lib.curl_slist_append(headers, "Expect:");
                if (more) headers = more;
            }
            request->headers_ = headers;
        }
        // Read as libcurl reads an address given to a transfer; one it cannot read it refuses in its own words.
        Address address;
        if (lib.readsAddresses && address.Read(request->url_, CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME))
            request->origin_ = address.Origin();
        const CURLcode rc = Open(*request, address);
        if (rc != CURLE_OK) return FailEarly(std::move(request), ErrorText(*request, rc));
        return Run(std::move(request));
    }

    // Hands the request's transfer to the multi handle.
    static std::shared_ptr<HttpRequest> Run(std::shared_ptr<HttpRequest> request) {
        State& s = state();
        CURL* easy = static_cast<CURL*>(request->easy_);
        const CURLMcode mrc = lib.curl_multi_add_handle(s.multi, easy);
        if (mrc != CURLM_OK) return FailEarly(std::move(request), lib.curl_multi_strerror(mrc));
        s.running.emplace(easy, request);
        return request;
    }

    // A transfer of its own for each request, the first and each redirect's: libcurl 7.88 reads freed memory when
    // a handle used before meets a reply whose first header line is folded.
    static CURLcode Open(HttpRequest& request, Address& address) {
        CURL* easy = lib.curl_easy_init();
        if (!easy) return CURLE_OUT_OF_MEMORY;
        request.easy_ = easy;
        if (!request.errorBuffer_) request.errorBuffer_ = std::make_unique<char[]>(CURL_ERROR_SIZE);
        request.errorBuffer_[0] = '\0';
        CURLcode rc = CURLE_OK;
        auto set = [&](CURLoption option, auto value) {
            if (rc == CURLE_OK) rc = lib.curl_easy_setopt(easy, option, value);
        };
        set(CURLOPT_ERRORBUFFER, request.errorBuffer_.get());
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are followed here, one request at a time, each judged before anything is sent where it leads.
        set(CURLOPT_FOLLOWLOCATION, 0L);
        set(CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs_);
        set(CURLOPT_WRITEFUNCTION, &OnBody);
        set(CURLOPT_WRITEDATA, &request);
        // A reply that announces more is refused before its body comes.
        if (request.maxBody_) set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBody_));
        set(CURLOPT_HEADERFUNCTION, &OnHeader);
        set(CURLOPT_HEADERDATA, &request);
        if (request.posting_) {
            set(CURLOPT_HTTPHEADER, static_cast<curl_slist*>(request.headers_));
            set(CURLOPT_POST, 1L);
            set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.form_.size()));
            set(CURLOPT_COPYPOSTFIELDS, request.form_.c_str());
        }
        if (rc == CURLE_OK) rc = Aim(request, address);
        return rc;
    }

    static std::string Escape(const std::string& text) {
        // The handle is not used by libcurl's escaping.
        char* escaped = lib.curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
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
        if (request.address_) lib.curl_url_cleanup(static_cast<CURLU*>(request.address_));
        request.address_ = nullptr;
        request.errorBuffer_.reset();
    }

    // Points the transfer at address (the handle libcurl then requests), or, where libcurl's URL API could not read
    // it, at the request's own text, which libcurl refuses in its own words. The time left of the whole request
    // bounds this transfer.
    static CURLcode Aim(HttpRequest& request, Address& address) {
        CURL* easy = request.easy_;
        CURLcode rc = CURLE_OK;
        auto set = [&](CURLoption option, auto value) {
            if (rc == CURLE_OK) rc = lib.curl_easy_setopt(easy, option, value);
        };
        const bool https = address.handle && address.scheme == "https";
        if (address.handle) {
            set(CURLOPT_CURLU, address.handle);
            if (rc != CURLE_OK) return rc;
            if (request.address_) lib.curl_url_cleanup(static_cast<CURLU*>(request.address_));
            request.address_ = address.Release();
        } else {
            set(CURLOPT_URL, request.url_.c_str());
        }
        // Plain http is taken only for this machine, and a proxy would carry it off it. An https request may go
        // through the user's proxy, whose tunnel keeps TLS to the host, but not to this machine.
        if (https) {
            set(CURLOPT_PROXY, static_cast<const char*>(nullptr));
            set(CURLOPT_NOPROXY, NoProxyHosts().c_str());
        } else {
            set(CURLOPT_PROXY, "");
        }
        long left = 0;  // no bound
        if (request.deadline_ != std::chrono::steady_clock::time_point{}) {
            const auto remaining = request.deadline_ - std::chrono::steady_clock::now();
            left = std::max(1L, static_cast<long>(std::chrono::ceil<std::chrono::milliseconds>(remaining).count()));
        }
        set(CURLOPT_TIMEOUT_MS, left);
        return rc;
    }

    // A reply that libcurl reads as a redirect to `to` (its absolute reading of the Location it would follow),
    // judged on libcurl's reading of that address before anything is sent there. Empty where the transfer is set
    // up to request it; otherwise why the request ends.
    static std::string Redirect(HttpRequest& request, long code, const std::string& to) {
        const char* current = nullptr;
        lib.curl_easy_getinfo(request.easy_, CURLINFO_EFFECTIVE_URL, &current);
        const std::string from = current ? std::string(current) : request.url_;
        if (!lib.readsAddresses) return Refuse(from, to, "this libcurl cannot read where it leads", true);
        if (request.redirects_ >= kMaxRedirects)
            return "Maximum (" + std::to_string(kMaxRedirects) + ") redirects followed";
        Address next;
        // As libcurl reads the target of a redirect it follows itself.
        if (!next.Read(to, CURLU_URLENCODE | CURLU_ALLOW_SPACE))
            return "the redirect target " + to + " cannot be read";
        if (next.PlainElsewhere())
            return Refuse(from, to, "plain http is taken only for 127.0.0.1, ::1 and localhost", false);
        // The login and the events carry the ids: re-posted elsewhere, they would reach a host never checked.
        if (request.hasBody_ && next.Origin() != request.origin_)
            return Refuse(from, to, "a request with a body goes only to the scheme, host and port it was sent to",
                          true);

        // libcurl's own rules: a 303, and a 301 or 302 after a post, asks again with a GET and no body (nor its
        // headers); any other redirect keeps the method and the body.
        if (code == 301 || code == 302 || code == 303) request.posting_ = false;
        lib.curl_easy_cleanup(static_cast<CURL*>(request.easy_));
        request.easy_ = nullptr;
        const CURLcode rc = Open(request, next);
        if (rc != CURLE_OK) return ErrorText(request, rc);
        ++request.redirects_;
        // The redirect's own reply is not the answer.
        std::string().swap(request.body_);
        request.statusLine_.clear();
        return {};
    }

    // The error of a refused redirect, and its one log line naming both addresses: the caller may log only on a
    // phone's debug switch, and what was not sent, and where, is said once here.
    static std::string Refuse(const std::string& from, const std::string& to, const std::string& why, bool namesFrom) {
        Log("Http: a redirect from " + from + " to " + to + " was not followed: " + why);
        return (namesFrom ? "a redirect from " + from + " to " : std::string("a redirect to ")) + to +
               " was not followed: " + why;
    }

    // After a transfer: sets it up again for the next request of a redirect it may follow (true), or ends the
    // request with its answer.
    static bool Conclude(HttpRequest& request, CURLcode rc) {
        long code = 0;
        lib.curl_easy_getinfo(request.easy_, CURLINFO_RESPONSE_CODE, &code);
        request.responseCode_ = code;
        std::string failure;
        const char* next = nullptr;
        if (rc == CURLE_OK && !request.tooLarge_ &&
            lib.curl_easy_getinfo(request.easy_, CURLINFO_REDIRECT_URL, &next) == CURLE_OK && next && *next) {
            failure = Redirect(request, code, next);
            if (failure.empty()) return true;
        }
        if (!failure.empty()) {
            request.error_ = failure;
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
        return false;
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
        std::vector<std::shared_ptr<HttpRequest>> onward;  // set up for the next request of a redirect
        while (CURLMsg* msg = lib.curl_multi_info_read(s.multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            const CURLcode rc = msg->data.result;
            auto it = s.running.find(easy);
            if (it == s.running.end()) continue;
            std::shared_ptr<HttpRequest> request = std::move(it->second);
            s.running.erase(it);
            lib.curl_multi_remove_handle(s.multi, easy);  // msg is gone with it
            if (HttpRequest::Private::Conclude(*request, rc))
                onward.push_back(std::move(request));
            else
                ended.push_back(std::move(request));
        }
        for (std::shared_ptr<HttpRequest>& request : onward) HttpRequest::Private::Run(std::move(request));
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
