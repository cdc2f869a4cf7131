// Server replies to the transport. The input is one or more raw replies, separated by a line "==" ("\n==\n"); a
// listener on 127.0.0.1 answers the requests it is sent with them in turn (the last one again once they run out),
// so a redirect chain is a reply a hop. In a reply "@A" stands for that listener's address and port, "@C" for
// another listener on 127.0.0.1 (another port: another origin) and "@L" for it by the name localhost, "@B" for a
// listener on 127.0.0.2, which stands for a host off this machine. The replies answer a GET and then a form post:
// neither crashes or trips a sanitizer, the post never connects to another listener than the first, plain http
// never reaches the one off this machine (a GET may go there over https), and each request's completion runs
// exactly once.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/net/Http.h"
#include "fuzz/FuzzCheck.h"
#include "tests/engine/net/RawListener.h"

using namespace engine;
using nettest::RawListener;

namespace {

// Made once, never destroyed: their threads run to the end of the process.
RawListener* first = nullptr;      // answers with the input's replies
RawListener* other = nullptr;      // another port on this machine
RawListener* offHost = nullptr;    // 127.0.0.2, standing for another host

std::string Replaced(std::string text, std::string_view token, const std::string& with) {
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + with.size()))
        text.replace(at, token.size(), with);
    return text;
}

std::vector<std::string> Replies(std::string_view input) {
    std::vector<std::string> replies;
    for (;;) {
        const size_t cut = input.find("\n==\n");
        std::string reply(input.substr(0, cut));
        reply = Replaced(std::move(reply), "@A", first->HostPort());
        reply = Replaced(std::move(reply), "@B", offHost->HostPort());
        reply = Replaced(std::move(reply), "@C", other->HostPort());
        reply = Replaced(std::move(reply), "@L", "localhost:" + std::to_string(other->port()));
        replies.push_back(std::move(reply));
        if (cut == std::string_view::npos) return replies;
        input.remove_prefix(cut + 4);
    }
}

// Steps as the frame loop does until the request ends, then a few frames more: its completion ran exactly once.
void Answered(const std::shared_ptr<HttpRequest>& request, const int& completions) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (!request->isDone() && std::chrono::steady_clock::now() < deadline) {
        Http::Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    FUZZ_CHECK(request->isDone());
    for (int i = 0; i < 3; ++i) Http::Step();
    FUZZ_CHECK(completions == 1);
}

// What the host off this machine received over plain http: anything but a TLS handshake (a record of type 22).
bool PlainReachedOffHost() {
    for (const std::string& line : offHost->received())
        if (!line.empty() && line[0] != '\x16') return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Http::SetLogSink([](const std::string&) {});
    first = new RawListener(std::vector<std::string>{});
    other = new RawListener(RawListener::CloseWithoutAnswer);
    offHost = new RawListener(RawListener::CloseWithoutAnswer, "127.0.0.2");
    FUZZ_CHECK(first->port() > 0 && other->port() > 0 && offHost->port() > 0);
    // Every reply ends as its listener closes the connection; the bounds only stop a transfer that would wait.
    Http::SetConnectTimeoutSeconds(2);
    Http::SetTimeoutSeconds(4);
    Http::SetMaxBodyBytes(1 << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> replies = Replies(std::string_view(reinterpret_cast<const char*>(data), size));

    first->Serve(replies);
    other->Forget();
    offHost->Forget();
    int completions = 0;
    const auto get = Http::Get(first->Url(), [&completions](HttpRequest&) { ++completions; });
    Answered(get, completions);
    FUZZ_CHECK(!PlainReachedOffHost());

    first->Serve(replies);
    other->Forget();
    offHost->Forget();
    completions = 0;
    const auto post = Http::PostForm(first->Url(), {{"uuid", "0123456789abcdef"}, {"data", "{\"n\":1}"}},
                                     [&completions](HttpRequest&) { ++completions; });
    Answered(post, completions);
    FUZZ_CHECK(other->received().empty());
    FUZZ_CHECK(offHost->received().empty());

    FUZZ_CHECK(Http::PendingCount() == 0);
    return 0;
}
