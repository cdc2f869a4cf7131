#pragma once
// A cpp-httplib server on 127.0.0.1 (an OS-chosen port) that records every form post and answers by path:
// a fixed reply, an error status, or no answer at all until it stops.
// Room for every page of the privacy panel arriving at once (a full backlog delays connections by a second).
#ifndef CPPHTTPLIB_LISTEN_BACKLOG
#define CPPHTTPLIB_LISTEN_BACKLOG 64
#endif
#include <httplib.h>

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sdktest {

class LocalServer {
public:
    struct Post {
        std::string path;
        std::string contentType;
        std::vector<std::pair<std::string, std::string>> fields;  // in the order sent
    };

    LocalServer();
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // "http://127.0.0.1:<port>/"
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    // The answer to POSTs and GETs of a path ("as/login/v2", "privacy/p_1.png"); unknown paths answer 404.
    void Reply(const std::string& path, int status, std::string body);
    // Requests to the path are held without an answer until the server stops.
    void Hang(const std::string& path);

    std::vector<Post> posts() const;
    std::vector<Post> postsTo(const std::string& path) const;
    int getCount(const std::string& path) const;

private:
    struct Answer {
        int status = 404;
        std::string body;
        bool hang = false;
    };
    Answer Find(const std::string& path) const;

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::map<std::string, Answer> answers_;
    std::vector<Post> posts_;
    std::map<std::string, int> gets_;
};

}  // namespace sdktest
