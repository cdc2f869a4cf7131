/*
 * Runs an HTTP server on its own thread while the test thread scripts its answers and reads back
 * what was asked. The constructor installs the handlers, binds a port and returns once the server
 * is running. A request is first recorded under mutex_, then answered from answers_, with 404 for
 * a path that has no entry. Worker threads and the test thread share the maps, the post list and
 * stopping_ through that one mutex.
 */
#include "tests/sdk/LocalServer.h"

#include <chrono>

namespace sdktest {

LocalServer::LocalServer() {
    // A hung request keeps its worker until it is let go, so up to 15 can hang while other paths
    // are still answered.
    server_.new_task_queue = [] { return new httplib::ThreadPool(16); };
    // One request per connection, so that stopping never waits for an idle keep-alive connection.
    server_.set_keep_alive_max_count(1);
    auto answer = [this](const std::string& path, httplib::Response& res) {
        const Answer a = Find(path);
        if (a.hang) {
            std::unique_lock<std::mutex> lock(mutex_);
            // Waiting releases the mutex, so other requests go on meanwhile; the predicate also
            // catches a stop that came before the wait began.
            stopped_.wait_for(lock, std::chrono::seconds(30), [this] { return stopping_; });
            res.status = 503;
            return;
        }
        res.status = a.status;
        res.set_content(a.body, "application/octet-stream");
    };
    server_.Post(R"(/(.*))", [this, answer](const httplib::Request& req, httplib::Response& res) {
        Post post;
        post.path = req.matches[1];
        post.contentType = req.get_header_value("Content-Type");
        // The body as sent, field by field, so the order and the count are seen as they are.
        size_t start = 0;
        // "a=1&b=2" gives two pairs, "a=1&" gives a second pair that is empty, and an empty body
        // gives none.
        while (start <= req.body.size() && !req.body.empty()) {
            size_t end = req.body.find('&', start);
            if (end == std::string::npos) end = req.body.size();
            const std::string field = req.body.substr(start, end - start);
            const size_t eq = field.find('=');
            post.fields.emplace_back(httplib::detail::decode_url(field.substr(0, eq), true),
                                     eq == std::string::npos ? "" : httplib::detail::decode_url(field.substr(eq + 1), true));
            start = end + 1;
        }
        {
            // Recorded before the answer goes out, so a client that holds its reply finds the post
            // in posts().
            std::lock_guard<std::mutex> lock(mutex_);
            posts_.push_back(post);
        }
        answer(post.path, res);
    });
    server_.Get(R"(/(.*))", [this, answer](const httplib::Request& req, httplib::Response& res) {
        const std::string path = req.matches[1];
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++gets_[path];
        }
        answer(path, res);
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalServer::~LocalServer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set before stop() and join(), which would otherwise wait for held requests to reach
        // their 30 s limit.
        stopping_ = true;
    }
    stopped_.notify_all();
    server_.stop();
    if (thread_.joinable()) thread_.join();
}

void LocalServer::Reply(const std::string& path, int status, std::string body) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[path] = Answer{status, std::move(body), false};
}

void LocalServer::Hang(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[path] = Answer{0, "", true};
}

LocalServer::Answer LocalServer::Find(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = answers_.find(path);
    // A copy, because the handler reads it after this lock is released.
    return it == answers_.end() ? Answer{} : it->second;
}

std::vector<LocalServer::Post> LocalServer::posts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return posts_;
}

std::vector<LocalServer::Post> LocalServer::postsTo(const std::string& path) const {
    std::vector<Post> out;
    for (const Post& p : posts())
        if (p.path == path) out.push_back(p);
    return out;
}

int LocalServer::getCount(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = gets_.find(path);
    return it == gets_.end() ? 0 : it->second;
}

}  // namespace sdktest
