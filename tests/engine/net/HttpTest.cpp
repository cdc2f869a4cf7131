#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <cstdlib>
#include <new>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/net/Http.h"
#include "tests/engine/EnvVar.h"
#include "tests/engine/net/RawListener.h"

using namespace engine;
using namespace std::chrono_literals;
using nettest::RawListener;

// The largest single allocation this thread makes while it watches: the reply body's buffer is one.
namespace {
thread_local bool t_watching = false;
thread_local size_t t_largest = 0;
}  // namespace

// Replaced as a pair over malloc and free (GCC cannot see that the pair matches).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t n) {
    if (t_watching) t_largest = std::max(t_largest, n);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// Steps the way the frame loop does, until done or a deadline.
bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        Http::Step();
        std::this_thread::sleep_for(1ms);
    }
    return done();
}

bool StepUntilDone(const std::vector<std::shared_ptr<HttpRequest>>& requests) {
    return StepUntil([&] {
        for (const auto& r : requests)
            if (!r->isDone()) return false;
        return true;
    });
}

// Server side of the many-in-flight test: each request waits until all of them have arrived.
struct Gathering {
    std::mutex mutex;
    std::condition_variable arrived;
    int count = 0;
    int expected = 0;
};

// A cpp-httplib server on 127.0.0.1 with an OS-chosen port, in its own thread.
class LocalServer {
public:
    LocalServer() {
        server_.new_task_queue = [] { return new httplib::ThreadPool(32); };
        const auto hello = [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello, 世界", "text/plain; charset=utf-8");
        };
        server_.Get("/hello", hello);
        server_.Post("/hello", hello);  // where a redirect that keeps the method re-posts
        server_.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string("\0\x01\xff\0z", 5), "application/octet-stream");
        });
        server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        // /to?u=LOCATION&s=STATUS redirects anywhere.
        const auto redirectTo = [](const httplib::Request& req, httplib::Response& res) {
            res.status = req.has_param("s") ? std::stoi(req.get_param_value("s")) : 302;
            res.set_header("Location", req.get_param_value("u"));
        };
        server_.Get("/to", redirectTo);
        server_.Post("/to", redirectTo);
        server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            if (res.status != 204) res.set_content("status " + std::string(req.matches[1]), "text/plain");
        });
        // /size/N answers N bytes, with a Content-Length; /chunked/N the same in chunks without one.
        server_.Get(R"(/size/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 'b'), "application/octet-stream");
        });
        server_.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const size_t total = std::stoul(req.matches[1]);
            res.set_chunked_content_provider("application/octet-stream", [total](size_t offset, httplib::DataSink& sink) {
                if (offset >= total) {
                    sink.done();
                    return true;
                }
                const std::string chunk(std::min<size_t>(1000, total - offset), 'c');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        server_.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
            std::string problems;
            if (req.get_header_value("Content-Type") != "application/x-www-form-urlencoded")
                problems += "content type " + req.get_header_value("Content-Type") + "; ";
            for (const auto& [name, value] : ExpectedForm()) {
                if (!req.has_param(name.c_str()))
                    problems += "missing " + name + "; ";
                else if (req.get_param_value(name.c_str()) != value)
                    problems += name + " = " + req.get_param_value(name.c_str()) + "; ";
            }
            if (req.params.size() != ExpectedForm().size()) problems += "field count; ";
            res.set_content(problems.empty() ? "ok" : problems, "text/plain");
        });
        server_.Get("/together", [this](const httplib::Request& req, httplib::Response& res) {
            std::unique_lock lock(gathering.mutex);
            ++gathering.count;
            gathering.arrived.notify_all();
            bool all = gathering.arrived.wait_for(lock, 5s, [&] { return gathering.count >= gathering.expected; });
            res.set_content(req.get_param_value("i") + (all ? ":together" : ":alone"), "text/plain");
        });
        server_.set_tcp_nodelay(true);
        server_.set_socket_options([this](int sock) { listenFd_ = sock; });
        port_ = server_.bind_to_any_port("127.0.0.1");
        // The library listens with a backlog of 5; connections beyond it would wait for a SYN retry (1 s).
        if (port_ > 0) ::listen(listenFd_, 128);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 5000 && !server_.is_running(); ++i) std::this_thread::sleep_for(1ms);
    }
    ~LocalServer() {
        server_.stop();
        thread_.join();
    }

    static const HttpForm& ExpectedForm() {
        static const HttpForm form = {
            {"data", "{\"app_id\":\"a&b=c\",\"n\":1}"},
            {"plus", "1+1 = 2"},
            {"utf8", "女孩 ✓"},
            {"empty", ""},
            {"odd name&=", "100%"},
        };
        return form;
    }

    bool running() const { return port_ > 0 && server_.is_running(); }
    int port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    Gathering gathering;

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    int listenFd_ = -1;
};

// A loopback port that nothing listens on.
int ClosedPort() {
    RawListener probe(RawListener::NeverAnswer);
    return probe.port();
}

class HttpTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new LocalServer(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(server->running());
        Http::SetLogSink([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        Http::Shutdown();
        Http::SetTimeoutSeconds(Http::kDefaultTimeoutSeconds);
        Http::SetMaxBodyBytes(Http::kDefaultMaxBodyBytes);
        Http::SetLogSink({});
    }

    static LocalServer* server;
    std::vector<std::string> logs;
};

LocalServer* HttpTest::server = nullptr;

TEST_F(HttpTest, GetAnswersTheBodyAsTextAndBytes) {
    auto text = Http::Get(server->Url("/hello"));
    auto bytes = Http::Get(server->Url("/bytes"));
    EXPECT_FALSE(text->isDone());
    EXPECT_EQ(text->result(), HttpResult::InProgress);
    ASSERT_TRUE(StepUntilDone({text, bytes}));

    EXPECT_EQ(text->result(), HttpResult::Success);
    EXPECT_EQ(text->responseCode(), 200);
    EXPECT_EQ(text->text(), "hello, 世界");
    EXPECT_EQ(text->error(), "");

    EXPECT_EQ(bytes->result(), HttpResult::Success);
    const std::vector<uint8_t> expected = {0x00, 0x01, 0xff, 0x00, 'z'};
    EXPECT_EQ(std::vector<uint8_t>(bytes->data().begin(), bytes->data().end()), expected);
    EXPECT_EQ(Http::PendingCount(), 0u);
}

// A reply body larger than the limit fails the request with the limit's error, whether its size is announced
// or not, and nothing of it is kept.
TEST_F(HttpTest, AReplyLargerThanTheBodyLimitFailsTheRequest) {
    Http::SetMaxBodyBytes(4096);
    struct Case {
        const char* path;
        bool fits;
    } cases[] = {{"/size/4096", true},  {"/size/4097", false},   {"/size/1000000", false},
                 {"/chunked/4000", true}, {"/chunked/5000", false}, {"/chunked/1000000", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto r = Http::Get(server->Url(c.path));
        ASSERT_TRUE(StepUntilDone({r}));
        if (c.fits) {
            EXPECT_EQ(r->result(), HttpResult::Success);
            EXPECT_EQ(r->error(), "");
            EXPECT_FALSE(r->text().empty());
        } else {
            EXPECT_EQ(r->result(), HttpResult::ConnectionError);
            EXPECT_EQ(r->error(), "the reply is larger than the limit of 4096 bytes");
            EXPECT_EQ(r->text(), "");
        }
    }
    // The limit is taken when a request is made; 0 means none.
    Http::SetMaxBodyBytes(0);
    auto unbounded = Http::Get(server->Url("/size/1000000"));
    ASSERT_TRUE(StepUntilDone({unbounded}));
    EXPECT_EQ(unbounded->text().size(), 1000000u);
}

// The body's memory stays within the limit: room for the announced length when it is smaller, and growth that
// stops at the limit when none is announced, also for a reply the limit refuses.
TEST_F(HttpTest, TheBodyBufferNeverGrowsPastTheLimit) {
    constexpr size_t kLimit = 1 << 20;
    Http::SetMaxBodyBytes(kLimit);
    struct Case {
        std::string path;
        bool fits;
        size_t capacity;  // of a body that fits: exactly this
    } cases[] = {
        {"/size/5000", true, 5000},                // the announced length, not the limit
        {"/size/" + std::to_string(kLimit), true, kLimit},
        {"/chunked/" + std::to_string(kLimit), true, kLimit},
        {"/chunked/" + std::to_string(kLimit + 1000), false, 0},
        {"/chunked/" + std::to_string(3 * kLimit), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto r = Http::Get(server->Url(c.path));
        t_largest = 0;
        t_watching = true;
        const bool done = StepUntilDone({r});
        t_watching = false;
        ASSERT_TRUE(done);
        EXPECT_LE(t_largest, kLimit + 1);  // the string's terminating NUL
        EXPECT_EQ(r->result(), c.fits ? HttpResult::Success : HttpResult::ConnectionError) << r->error();
        if (c.fits) {
            EXPECT_EQ(r->text().capacity(), c.capacity);
        }
    }
}

TEST_F(HttpTest, PostFormSendsEveryFieldEscaped) {
    auto request = Http::PostForm(server->Url("/form"), LocalServer::ExpectedForm());
    ASSERT_TRUE(StepUntilDone({request}));
    EXPECT_EQ(request->result(), HttpResult::Success) << request->error();
    EXPECT_EQ(request->text(), "ok");
}

TEST_F(HttpTest, StatusCodesAndRedirects) {
    struct Case {
        const char* path;
        HttpResult result;
        long code;
        const char* error;
        const char* body;
    } cases[] = {
        {"/status/404", HttpResult::ProtocolError, 404, "HTTP/1.1 404 Not Found", "status 404"},
        {"/status/500", HttpResult::ProtocolError, 500, "HTTP/1.1 500 Internal Server Error", "status 500"},
        {"/status/204", HttpResult::Success, 204, "", ""},
        {"/redirect", HttpResult::Success, 200, "", "hello, 世界"},
        {"/loop", HttpResult::ConnectionError, 302, "Maximum (10) redirects followed", ""},
        {"/no/such/path", HttpResult::ProtocolError, 404, "HTTP/1.1 404 Not Found", ""},
    };
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (const auto& c : cases) requests.push_back(Http::Get(server->Url(c.path)));
    ASSERT_TRUE(StepUntilDone(requests));
    for (size_t i = 0; i < requests.size(); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(requests[i]->result(), c.result) << c.path;
        EXPECT_EQ(requests[i]->responseCode(), c.code) << c.path;
        EXPECT_EQ(requests[i]->error(), c.error) << c.path;
        EXPECT_EQ(requests[i]->text(), c.body) << c.path;
    }
}

std::string Escaped(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// What a redirect from `from` to `to` that is refused ends its request with, and the one log line it writes:
// plain http to another host, or a body to another scheme, host or port.
struct Refusal {
    Refusal(bool plain, const std::string& from, const std::string& to) {
        const std::string why = plain ? "plain http is taken only for 127.0.0.1, ::1 and localhost"
                                      : "a request with a body goes only to the scheme, host and port it was sent to";
        error = (plain ? "a redirect to " : "a redirect from " + from + " to ") + to + " was not followed: " + why;
        line = "Http: a redirect from " + from + " to " + to + " was not followed: " + why;
    }
    std::string error, line;
};

// Nothing is sent on in the clear to another host: a redirect to plain http on a host other than this machine ends
// the request, however it is written, while one that stays on a loopback host is followed. A request with a body
// (the ids) is sent on only to the scheme, host and port it was sent to; a GET may go to another one.
TEST_F(HttpTest, RedirectsGoOnlyWhereTheyMay) {
    const std::string port = std::to_string(server->port());
    RawListener other(RawListener::CloseWithoutAnswer);  // another host, as far as the origin goes
    const std::string otherPort = std::to_string(other.port());
    enum Outcome { Followed, PlainRefused, BodyRefused, ToOther };
    struct Case {
        std::string location;
        const char* status;
        Outcome get, post;
        std::string named = {};  // the address a refusal names, libcurl's absolute reading, where not the location
    } cases[] = {
        {"http://example.invalid/", "302", PlainRefused, PlainRefused},
        {"HTTP://Example.Invalid:80/as/login/v2", "307", PlainRefused, PlainRefused,
         "http://Example.Invalid:80/as/login/v2"},
        {"//example.invalid/path", "301", PlainRefused, PlainRefused, "http://example.invalid/path"},
        {"http://127.0.0.1@example.invalid/", "308", PlainRefused, PlainRefused},
        {"http://127.0.0.2:" + port + "/hello", "303", PlainRefused, PlainRefused},
        // Hosts judged as libcurl reads them, which is where it connects: 127.0.0.2 in decimal, 127.0.0.1 in hex.
        {"http://2130706434:" + port + "/hello", "302", PlainRefused, PlainRefused,
         "http://127.0.0.2:" + port + "/hello"},
        {"http://0x7f.1:" + port + "/hello", "307", Followed, Followed},
        {"http://localhost:" + port + "/hello", "302", Followed, BodyRefused},
        {"http://[::1]:" + port + "/hello", "302", Followed, BodyRefused},  // refused to connect: 127.0.0.1 only
        {"http://127.0.0.1:" + otherPort + "/as/login/v2", "307", ToOther, BodyRefused},
        {"//127.0.0.1:" + otherPort + "/as/login/v2", "308", ToOther, BodyRefused,
         "http://127.0.0.1:" + otherPort + "/as/login/v2"},
        {"https://127.0.0.1:" + port + "/hello", "307", Followed, BodyRefused},  // no TLS there: fails to connect
        {"http://127.0.0.1:" + port + "/hello", "307", Followed, Followed},
        {"/hello", "302", Followed, Followed},
        {"hello", "301", Followed, Followed},
    };
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (const auto& c : cases) {
        const std::string url = server->Url("/to?s=" + std::string(c.status) + "&u=" + Escaped(c.location));
        requests.push_back(Http::Get(url));
        requests.push_back(Http::PostForm(url, {{"uuid", "0123456789abcdef"}}));
    }
    ASSERT_TRUE(StepUntilDone(requests));
    int toOther = 0;
    std::vector<std::string> refusals;  // the log line each refusal should write, naming both addresses
    for (size_t i = 0; i < requests.size(); ++i) {
        const Case& c = cases[i / 2];
        const bool post = i % 2;
        SCOPED_TRACE(c.location + (post ? " (post)" : " (get)"));
        const HttpRequest& r = *requests[i];
        const std::string& named = c.named.empty() ? c.location : c.named;
        const Refusal plainRefused(true, r.url(), named), bodyRefused(false, r.url(), named);
        switch (post ? c.post : c.get) {
            case PlainRefused:
            case BodyRefused: {
                const Refusal& refusal = (post ? c.post : c.get) == PlainRefused ? plainRefused : bodyRefused;
                EXPECT_EQ(r.result(), HttpResult::ConnectionError);
                EXPECT_EQ(r.error(), refusal.error);
                EXPECT_EQ(r.text(), "");
                refusals.push_back(refusal.line);
                break;
            }
            case ToOther:
                ++toOther;
                EXPECT_EQ(r.result(), HttpResult::ConnectionError);  // the stand-in closes without an answer
                break;
            case Followed:
                EXPECT_NE(r.error(), plainRefused.error);
                EXPECT_NE(r.error(), bodyRefused.error);
                if (c.location.find("::1") == std::string::npos && c.location.find("https") == std::string::npos) {
                    EXPECT_EQ(r.result(), HttpResult::Success) << r.error();
                    EXPECT_EQ(r.text(), "hello, 世界");  // a post redirected by 301 or 302 goes on as a get
                }
                break;
        }
    }
    std::sort(refusals.begin(), refusals.end());
    std::sort(logs.begin(), logs.end());
    EXPECT_EQ(logs, refusals);
    // Only the GETs reached the other port; the posts' ids never did.
    EXPECT_EQ(other.received(), std::vector<std::string>(toOther, "GET /as/login/v2 HTTP/1.1"));
}

// Replies of an unfriendly server that a second reading of their raw lines took another way than libcurl does:
// status lines of other forms, white space around a Location's value, header names in any case, interim and
// unusual 3xx codes. Each redirect is judged on libcurl's own reading, so nothing goes to another host (127.0.0.2
// stands for one) over plain http, nor a post's body over any scheme, and each refusal is said once; a GET still
// goes on to https there.
TEST_F(HttpTest, HostileRedirectsAreJudgedAsLibcurlReadsThem) {
    RawListener elsewhere(RawListener::CloseWithoutAnswer, "127.0.0.2");
    const std::string to = elsewhere.HostPort() + "/as/login/v2";
    struct Row {
        const char* kind;
        std::string head;  // the reply up to its Location's value
        bool https;        // to https there, where a GET may go
    } rows[] = {
        {"304 with a Location", "HTTP/1.1 304 Not Modified\r\nLocation: http://" + to, false},
        {"two spaces before the code", "HTTP/1.1  307 Temporary Redirect\r\nLocation: http://" + to, false},
        {"a vertical tab before the value", "HTTP/1.1 302 Found\r\nLocation:\vhttp://" + to, false},
        {"a form feed before the value", "HTTP/1.1 302 Found\r\nLocation:\fhttp://" + to, false},
        {"a carriage return before the value", "HTTP/1.1 302 Found\r\nLocation:\rhttp://" + to, false},
        {"a space and a tab before the code", "HTTP/1.1 \t308 Permanent Redirect\r\nLocation: https://" + to, true},
        {"HTTP/1.0, three spaces, a lower-case name, white space before a scheme-relative value",
         "HTTP/1.0   301 Moved Permanently\r\nlocation: \v //" + to, false},
        {"an interim 100, then a 304 and a name in capitals",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 304 Not Modified\r\nLOCATION: http://" + to, false},
        {"an interim 103 with headers, then two spaces before the code",
         "HTTP/1.1 103 Early Hints\r\nLink: </style.css>\r\n\r\nHTTP/1.1  303 See Other\r\nLocation: http://" + to,
         false},
        {"300 and a form feed before a scheme-relative value", "HTTP/1.1 300 Multiple Choices\r\nLocation:\f//" + to,
         false},
        {"an unknown 399, a name in mixed case, mixed white space", "HTTP/1.1 399 Odd\r\nlOcAtIoN:\v\f https://" + to,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        RawListener hostile({row.head + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"});
        const size_t before = elsewhere.received().size();
        logs.clear();
        auto get = Http::Get(hostile.Url());
        auto post = Http::PostForm(hostile.Url(), {{"uuid", "0123456789abcdef"}});
        ASSERT_TRUE(StepUntilDone({get, post}));
        const std::string named = (row.https ? "https://" : "http://") + to;
        const Refusal postRefused(!row.https, hostile.Url(), named);
        EXPECT_EQ(post->result(), HttpResult::ConnectionError);
        EXPECT_EQ(post->error(), postRefused.error);
        std::vector<std::string> lines = {postRefused.line};
        EXPECT_EQ(get->result(), HttpResult::ConnectionError);  // refused, or the stand-in's TLS closes at once
        if (!row.https) {
            const Refusal getRefused(true, hostile.Url(), named);
            EXPECT_EQ(get->error(), getRefused.error);
            lines.push_back(getRefused.line);
        }
        std::sort(lines.begin(), lines.end());
        std::sort(logs.begin(), logs.end());
        EXPECT_EQ(logs, lines);
        // Only a GET to https reached the other host.
        EXPECT_EQ(elsewhere.received().size() - before, row.https ? 1u : 0u);
    }
}

// The environment's proxy settings, set for one test and put back after it.
class ProxyEnvironment {
public:
    explicit ProxyEnvironment(const std::vector<std::pair<const char*, std::string>>& values) {
        for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy",
                                 "no_proxy", "NO_PROXY"}) {
            const char* value = nullptr;
            for (const auto& [given, text] : values)
                if (std::string_view(given) == name) value = text.c_str();
            variables_.emplace_back(name, value);
        }
    }

private:
    std::list<enginetest::EnvVar> variables_;
};

// Plain http is taken only for this machine: a proxy named by the environment would carry it off it, ids and all,
// so it never goes through one. An https request still goes through the user's proxy (its tunnel keeps TLS to
// the host), but not to a loopback host.
TEST_F(HttpTest, PlainHttpNeverGoesThroughAProxy) {
    RawListener proxy(RawListener::CloseWithoutAnswer);
    const std::string proxyUrl = "http://127.0.0.1:" + std::to_string(proxy.port());
    for (const char* variable : {"http_proxy", "HTTP_PROXY", "ALL_PROXY", "all_proxy"}) {
        SCOPED_TRACE(variable);
        ProxyEnvironment environment({{variable, proxyUrl}});
        auto get = Http::Get(server->Url("/hello"));
        auto post = Http::PostForm(server->Url("/form"), LocalServer::ExpectedForm());
        auto redirected = Http::Get(server->Url("/redirect"));
        ASSERT_TRUE(StepUntilDone({get, post, redirected}));
        EXPECT_EQ(get->text(), "hello, 世界") << get->error();
        EXPECT_EQ(post->text(), "ok") << post->error();
        EXPECT_EQ(redirected->text(), "hello, 世界") << redirected->error();
    }
    EXPECT_EQ(proxy.received(), std::vector<std::string>());

    ProxyEnvironment environment({{"https_proxy", proxyUrl}, {"no_proxy", "127.0.0.2"}});
    auto tunnelled = Http::Get("https://example.invalid/bundles/");
    auto loopback = Http::Get("https://127.0.0.1:" + std::to_string(server->port()) + "/hello");  // no TLS there
    auto exempt = Http::Get("https://127.0.0.2:" + std::to_string(ClosedPort()) + "/");  // in the user's no_proxy
    ASSERT_TRUE(StepUntilDone({tunnelled, loopback, exempt}));
    EXPECT_EQ(tunnelled->result(), HttpResult::ConnectionError);  // the stand-in closes without an answer
    EXPECT_EQ(proxy.received(), std::vector<std::string>{"CONNECT example.invalid:443 HTTP/1.1"});
}

TEST_F(HttpTest, TransportFailuresAreConnectionErrors) {
    RawListener closer(RawListener::CloseWithoutAnswer);
    struct Case {
        const char* name;
        std::string url;
    } cases[] = {
        {"closed without answer", closer.Url()},
        {"refused", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/"},
        {"not http", "ftp://127.0.0.1:" + std::to_string(closer.port()) + "/"},
        {"malformed", "http://"},
    };
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (const auto& c : cases) requests.push_back(Http::PostForm(c.url, {{"data", "x"}}));
    ASSERT_TRUE(StepUntilDone(requests));
    for (size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i]->result(), HttpResult::ConnectionError) << cases[i].name;
        EXPECT_EQ(requests[i]->responseCode(), 0) << cases[i].name;
        EXPECT_FALSE(requests[i]->error().empty()) << cases[i].name;
    }
}

TEST_F(HttpTest, ServerThatNeverAnswersTimesOut) {
    RawListener silent(RawListener::NeverAnswer);
    Http::SetTimeoutSeconds(0.3f);
    auto request = Http::Get(silent.Url());
    ASSERT_TRUE(StepUntilDone({request}));
    EXPECT_EQ(request->result(), HttpResult::ConnectionError);
    EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();
}

TEST_F(HttpTest, CompletionRunsFromStepNeverFromTheCreatingCall) {
    std::vector<std::string> order;
    std::shared_ptr<HttpRequest> chained;
    auto first = Http::Get(server->Url("/hello"), [&](HttpRequest& r) {
        order.push_back("first " + r.text());
        // Started from a completion: it runs on later steps, not inside this one.
        chained = Http::Get(server->Url("/status/404"), [&](HttpRequest& c) { order.push_back("chained " + c.error()); });
        EXPECT_EQ(order.back(), "first hello, 世界");
    });
    // Fails before any transfer starts; it still answers only from Step.
    auto early = Http::Get("ftp://127.0.0.1/", [&](HttpRequest& r) { order.push_back("early " + std::to_string(r.isDone())); });
    EXPECT_TRUE(order.empty());

    ASSERT_TRUE(StepUntil([&] { return chained && chained->isDone() && order.size() == 3; }));
    EXPECT_EQ(order[0], "early 1");
    EXPECT_EQ(order[1], "first hello, 世界");
    EXPECT_EQ(order[2], "chained HTTP/1.1 404 Not Found");

    // A completion given after the end runs once, at the next step.
    first->SetCompletion([&](HttpRequest&) { order.push_back("late"); });
    EXPECT_EQ(order.size(), 3u);
    Http::Step();
    Http::Step();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[3], "late");
}

TEST_F(HttpTest, ManyRequestsInFlightAtOnce) {
    constexpr int kCount = 16;
    server->gathering.expected = kCount;
    server->gathering.count = 0;
    std::vector<std::shared_ptr<HttpRequest>> requests;
    int completions = 0;
    for (int i = 0; i < kCount; ++i)
        requests.push_back(Http::Get(server->Url("/together?i=" + std::to_string(i)), [&](HttpRequest&) { ++completions; }));
    EXPECT_EQ(Http::PendingCount(), static_cast<size_t>(kCount));
    ASSERT_TRUE(StepUntilDone(requests));
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(requests[i]->result(), HttpResult::Success) << i << " " << requests[i]->error();
        EXPECT_EQ(requests[i]->text(), std::to_string(i) + ":together");
    }
    EXPECT_EQ(completions, kCount);
}

TEST_F(HttpTest, AbortAndShutdownEndRequestsWithoutCompletions) {
    RawListener silent(RawListener::NeverAnswer);
    int completions = 0;
    auto aborted = Http::Get(silent.Url(), [&](HttpRequest&) { ++completions; });
    auto dropped = Http::Get(silent.Url(), [&](HttpRequest&) { ++completions; });
    // A request that has ended but whose completion has not run yet.
    auto unreported = Http::Get("ftp://127.0.0.1/", [&](HttpRequest&) { ++completions; });
    Http::Step();
    EXPECT_EQ(completions, 1);
    auto queued = Http::Get("ftp://127.0.0.1/", [&](HttpRequest&) { ++completions; });

    aborted->Abort();
    EXPECT_TRUE(aborted->isDone());
    EXPECT_EQ(aborted->result(), HttpResult::ConnectionError);
    EXPECT_EQ(aborted->error(), "Request aborted");
    aborted->Abort();

    Http::Shutdown();
    EXPECT_EQ(dropped->result(), HttpResult::ConnectionError);
    EXPECT_EQ(queued->result(), HttpResult::ConnectionError);
    EXPECT_EQ(Http::PendingCount(), 0u);
    Http::Step();
    EXPECT_EQ(completions, 1);

    // Usable again after shutdown.
    auto again = Http::Get(server->Url("/hello"));
    ASSERT_TRUE(StepUntilDone({again}));
    EXPECT_EQ(again->text(), "hello, 世界");
}

TEST_F(HttpTest, ThrowingCompletionIsLoggedAndTheOthersStillRun) {
    bool secondRan = false;
    auto first = Http::Get("ftp://127.0.0.1/", [](HttpRequest&) { throw std::runtime_error("boom"); });
    auto second = Http::Get("ftp://127.0.0.1/", [&](HttpRequest&) { secondRan = true; });
    Http::Step();
    EXPECT_TRUE(secondRan);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("boom"), std::string::npos) << logs[0];
}

}  // namespace
