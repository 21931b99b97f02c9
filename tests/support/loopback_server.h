// A small HTTP/1.1 server on 127.0.0.1 for download tests: fixed routes and a default answer for every other
// path, held routes that answer only after Release() (or when the server stops), bodies without a length
// that end with the connection, and the requests it has seen.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

class LoopbackServer {
 public:
  struct Route {
    int status = 200;
    std::string body;
    std::string headers;    // extra header lines, each ending in \r\n
    bool hold = false;      // answers only after Release(), or when the server stops
    bool noLength = false;  // no Content-Length: the body ends with the connection
  };

  LoopbackServer() {
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(m_listen, 64);
    socklen_t len = sizeof addr;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    m_acceptor = std::thread([this] { AcceptLoop(); });
  }
  ~LoopbackServer() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stopping = true;
    }
    m_cv.notify_all();
    ::shutdown(m_listen, SHUT_RDWR);
    ::close(m_listen);
    m_acceptor.join();
    for (auto& t : m_workers) t.join();
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
  void Set(const std::string& path, Route route) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_routes[path] = std::move(route);
  }
  // The answer for paths without a route of their own.
  void SetDefault(Route route) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_default = std::move(route);
  }
  // Lets every held route answer.
  void Release() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_released = true;
    }
    m_cv.notify_all();
  }
  int Requests() const { return m_requests.load(); }
  std::vector<std::string> Paths() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_paths;
  }

 private:
  void AcceptLoop() {
    for (;;) {
      const int fd = ::accept(m_listen, nullptr, nullptr);
      if (fd < 0) return;
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_stopping) {
        ::close(fd);
        return;
      }
      m_workers.emplace_back([this, fd] { Serve(fd); });
    }
  }
  void Serve(int fd) {
    std::string request;
    char buf[2048];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<size_t>(n));
    }
    std::istringstream first(request.substr(0, request.find("\r\n")));
    std::string method, path;
    first >> method >> path;
    ++m_requests;
    Route route;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_paths.push_back(path);
      auto it = m_routes.find(path);
      route = it != m_routes.end() ? it->second : m_default;
      if (route.hold) m_cv.wait(lock, [this] { return m_released || m_stopping; });
    }
    std::string reply = "HTTP/1.1 " + std::to_string(route.status) + " X\r\nConnection: close\r\n" + route.headers;
    if (!route.noLength) reply += "Content-Length: " + std::to_string(route.body.size()) + "\r\n";
    reply += "\r\n" + route.body;
    size_t sent = 0;
    while (sent < reply.size()) {
      const ssize_t n = ::send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    ::close(fd);
  }

  int m_listen = -1;
  int m_port = 0;
  std::thread m_acceptor;
  std::vector<std::thread> m_workers;
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::map<std::string, Route> m_routes;
  Route m_default{404, "not here", "", false, false};
  std::vector<std::string> m_paths;
  std::atomic<int> m_requests{0};
  bool m_released = false;
  bool m_stopping = false;
};

}  // namespace test_support
