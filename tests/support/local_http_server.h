#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for download tests.
//
// It listens on an ephemeral port in a thread of its own, answers GET requests
// one at a time from a table of paths (404 for any other path), records the
// paths it was asked for, and stops when the object is destroyed. A path may
// send the client on to another address. Every socket
// wait is bounded so a misbehaving client cannot hang a test. A path may also
// serve a generated body that is never held whole: a large one, or one that
// trickles in a few bytes at a time.

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace lw::test {

class LocalHttpServer {
public:
    LocalHttpServer()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("cannot listen on 127.0.0.1");
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { AcceptLoop(); });
    }
    ~LocalHttpServer()
    {
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const { return port_; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string Url(const std::string& path) const { return BaseUrl() + path; }

    // Serves `body` at `path` (which starts with "/") with the given status.
    void Serve(const std::string& path, std::string body, int status = 200)
    {
        std::lock_guard lock(mutex_);
        routes_[path] = Route{status, std::move(body), {}, {}};
    }
    // Answers `path` with a redirect to `location`.
    void Redirect(const std::string& path, std::string location, int status = 302)
    {
        std::lock_guard lock(mutex_);
        routes_[path] = Route{status, {}, {}, std::move(location)};
    }
    // Serves `total` bytes of "x" at `path`, `chunk` bytes at a time with
    // `pause` after each; the length is announced only when `announce`. The
    // stream ends early when the client hangs up or the server stops.
    void ServeStream(const std::string& path, std::uint64_t total, std::size_t chunk,
                     std::chrono::milliseconds pause, bool announce = true)
    {
        std::lock_guard lock(mutex_);
        routes_[path] = Route{200, {}, Stream{total, chunk, pause, announce}, {}};
    }
    void Remove(const std::string& path)
    {
        std::lock_guard lock(mutex_);
        routes_.erase(path);
    }
    // The request paths received so far, in order.
    std::vector<std::string> Requests() const
    {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    struct Stream {
        std::uint64_t total = 0;
        std::size_t chunk = 0;
        std::chrono::milliseconds pause{0};
        bool announce = true;
    };
    struct Route {
        int status = 200;
        std::string body;
        Stream stream = {};
        std::string location;
    };

    bool SendAll(int client, const char* data, std::size_t size)
    {
        std::size_t sent = 0;
        while (sent < size) {
            const ssize_t n = ::send(client, data + sent, size - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    void SendStream(int client, const Stream& stream)
    {
        std::string head = "HTTP/1.1 200 Status\r\nContent-Type: application/octet-stream\r\n";
        if (stream.announce) {
            head += "Content-Length: " + std::to_string(stream.total) + "\r\n";
        }
        head += "Connection: close\r\n\r\n";
        if (!SendAll(client, head.data(), head.size())) {
            return;
        }
        const std::string chunk(stream.chunk, 'x');
        for (std::uint64_t left = stream.total; left > 0 && !stop_;) {
            const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk.size()));
            if (!SendAll(client, chunk.data(), size)) {
                return; // the client hung up
            }
            left -= size;
            if (stream.pause.count() > 0) {
                std::this_thread::sleep_for(stream.pause);
            }
        }
    }

    void AcceptLoop()
    {
        while (!stop_) {
            pollfd waiting{listener_, POLLIN, 0};
            if (::poll(&waiting, 1, 50) <= 0) {
                continue;
            }
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                Answer(client);
                ::close(client);
            }
        }
    }

    void Answer(int client)
    {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            pollfd readable{client, POLLIN, 0};
            if (::poll(&readable, 1, 1000) <= 0) {
                return;
            }
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) {
                return;
            }
            request.append(buffer, static_cast<size_t>(n));
        }
        // "GET /path HTTP/1.1"
        const auto first = request.find(' ');
        const auto second = request.find(' ', first + 1);
        if (first == std::string::npos || second == std::string::npos) {
            return;
        }
        const std::string path = request.substr(first + 1, second - first - 1);
        Route route{404, "not found", {}, {}};
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(path);
            if (auto found = routes_.find(path); found != routes_.end()) {
                route = found->second;
            }
        }
        if (route.stream.chunk > 0) {
            SendStream(client, route.stream);
            return;
        }
        std::string response = "HTTP/1.1 " + std::to_string(route.status) + " Status\r\n" +
                               "Content-Type: application/octet-stream\r\n" +
                               (route.location.empty() ? "" : "Location: " + route.location + "\r\n") +
                               "Content-Length: " + std::to_string(route.body.size()) + "\r\n" +
                               "Connection: close\r\n\r\n" + route.body;
        SendAll(client, response.data(), response.size());
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

} // namespace lw::test
