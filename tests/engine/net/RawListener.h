#pragma once
// A bare TCP listener on 127.0.0.1 for the transport's tests.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

// A bare TCP listener: one that accepts, reads the request and closes without answering (and keeps what
// arrived: a stand-in for a proxy or for another host), or one that never accepts (the kernel completes the
// handshake, so the client waits for an answer forever).
class RawListener {
public:
    enum Kind { CloseWithoutAnswer, NeverAnswer };
    explicit RawListener(Kind kind) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && listen(fd_, 64) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port_ = ntohs(addr.sin_port);
        if (kind == CloseWithoutAnswer) thread_ = std::thread([this] { AcceptAndClose(); });
    }
    ~RawListener() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        close(fd_);
    }
    int port() const { return port_; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    // The first line of each request it was sent, in order.
    std::vector<std::string> received() {
        std::lock_guard lock(mutex_);
        return received_;
    }

private:
    void AcceptAndClose() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            int client = accept(fd_, nullptr, nullptr);
            if (client < 0) continue;
            pollfd c{client, POLLIN, 0};
            char buffer[4096];
            ssize_t n = poll(&c, 1, 1000) > 0 ? recv(client, buffer, sizeof buffer, 0) : 0;
            {
                std::lock_guard lock(mutex_);
                const std::string text(buffer, n > 0 ? static_cast<size_t>(n) : 0);
                received_.push_back(text.substr(0, text.find("\r\n")));
            }
            close(client);
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::string> received_;
};

}  // namespace nettest
