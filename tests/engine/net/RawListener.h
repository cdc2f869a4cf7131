#pragma once
// A bare TCP listener on a loopback address for the transport's tests and its fuzz harness.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace nettest {

// A bare TCP listener: one that answers each request with raw bytes of its own (an unfriendly server); one that
// accepts, reads the request and closes without answering (a stand-in for a proxy or for another host); or one
// that never accepts (the kernel completes the handshake, so the client waits for an answer forever). Each keeps
// what arrived.
class RawListener {
public:
    enum Kind { CloseWithoutAnswer, NeverAnswer };
    explicit RawListener(Kind kind, const char* address = "127.0.0.1") : address_(address), answers_(false) {
        Listen();
        if (kind == CloseWithoutAnswer) thread_ = std::thread([this] { Accept(); });
    }
    // Answers the requests with these replies in turn, the last one again once they run out; each is sent as it
    // is, and the connection closed after it.
    explicit RawListener(std::vector<std::string> replies, const char* address = "127.0.0.1")
        : address_(address), answers_(true), replies_(std::move(replies)) {
        Listen();
        thread_ = std::thread([this] { Accept(); });
    }
    ~RawListener() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        close(fd_);
    }
    int port() const { return port_; }
    // The address and port, as a URL has them.
    std::string HostPort() const { return address_ + ":" + std::to_string(port_); }
    std::string Url() const { return "http://" + HostPort() + "/"; }
    // The first line of each request it was sent, in order (a connection that sent nothing gives an empty one).
    std::vector<std::string> received() {
        std::lock_guard lock(mutex_);
        return received_;
    }
    // Answers from now on with these replies, from the first; forgets what arrived.
    void Serve(std::vector<std::string> replies) {
        std::lock_guard lock(mutex_);
        replies_ = std::move(replies);
        next_ = 0;
        received_.clear();
    }
    void Forget() {
        std::lock_guard lock(mutex_);
        received_.clear();
    }

private:
    void Listen() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        inet_pton(AF_INET, address_.c_str(), &addr.sin_addr);
        socklen_t len = sizeof addr;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && listen(fd_, 64) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port_ = ntohs(addr.sin_port);
    }

    void Accept() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            int client = accept(fd_, nullptr, nullptr);
            if (client < 0) continue;
            const std::string request = ReadRequest(client);
            std::string reply;
            {
                std::lock_guard lock(mutex_);
                received_.push_back(request.substr(0, request.find("\r\n")));
                if (!replies_.empty()) reply = replies_[std::min(next_++, replies_.size() - 1)];
            }
            if (answers_) {
                for (size_t sent = 0; sent < reply.size();) {
                    const ssize_t n = send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0) break;
                    sent += static_cast<size_t>(n);
                }
                // Whatever the client still sends is read before the close, which would otherwise reset the
                // connection and could lose the reply; one that keeps the connection open is let go soon.
                shutdown(client, SHUT_WR);
                char drain[4096];
                pollfd c{client, POLLIN, 0};
                while (poll(&c, 1, 20) > 0 && recv(client, drain, sizeof drain, 0) > 0) {
                }
            }
            close(client);
        }
    }

    // The request's head and, with a Content-Length, its body; what arrives within a second at the most. A
    // connection that does not open with a request line (a TLS handshake) gives its first bytes.
    std::string ReadRequest(int client) {
        std::string text;
        char buffer[4096];
        pollfd c{client, POLLIN, 0};
        while (poll(&c, 1, 1000) > 0) {
            const ssize_t n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            text.append(buffer, static_cast<size_t>(n));
            if (!answers_ || !std::isupper(static_cast<unsigned char>(text[0]))) break;
            const size_t end = text.find("\r\n\r\n");
            if (end != std::string::npos && text.size() >= end + 4 + ContentLength(text.substr(0, end))) break;
        }
        return text;
    }

    static size_t ContentLength(std::string head) {
        std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
        const size_t at = head.find("\r\ncontent-length:");
        return at == std::string::npos ? 0 : std::stoul(head.substr(at + 17));
    }

    std::string address_;
    const bool answers_ = false;
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::string> replies_;
    size_t next_ = 0;
    std::vector<std::string> received_;
};

}  // namespace nettest
