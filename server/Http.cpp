// Routes of the API and the site on cpp-httplib's threaded server.
#include "Http.h"

#include <httplib.h>

#include <sys/socket.h>

#include <iostream>

namespace zaf::server {
namespace {

void Send(httplib::Response& res, const Reply& reply) {
  res.status = reply.status;
  // A refusal may quote what it refused; bytes that are no UTF-8 are replaced, never thrown on.
  res.set_content(reply.body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
}

// The text of a refusal that the HTTP layer itself makes.
std::string StatusText(int status) {
  switch (status) {
    case 400: return "the request is not one HTTP allows";
    case 404: return "there is nothing at this address";
    case 405: return "this address does not take this method";
    case 413: return "the body is larger than " + std::to_string(Limits::kBodyBytes / 1024) + " kB";
    case 414: return "the address is too long";
    case 416: return "the range asked for is not in the file";
    default: return "the request failed (HTTP " + std::to_string(status) + ")";
  }
}

// The last address of X-Forwarded-For: the one the proxy in front of us appended.
std::string ForwardedFor(const httplib::Request& req) {
  const std::string header = req.get_header_value("X-Forwarded-For");
  std::string last = header.substr(header.rfind(',') == std::string::npos ? 0 : header.rfind(',') + 1);
  const auto first = last.find_first_not_of(" \t");
  const auto end = last.find_last_not_of(" \t");
  return first == std::string::npos ? std::string() : last.substr(first, end - first + 1);
}

// httplib's server as Debian builds it listens with a backlog of 5: clients that connect at
// once beyond that wait for their SYN's retry, a second later. The listening socket is
// widened once it is bound.
class Server final : public httplib::Server {
 public:
  void widenBacklog() { ::listen(svr_sock_, SOMAXCONN); }
};

}  // namespace

struct HttpServer::Impl {
  Impl(const Options& o, Api& a, RateLimiter& l, Clock& c, const Site* s)
      : options(o), api(a), limiter(l), clock(c), site(s) {}
  const Options& options;
  Api& api;
  RateLimiter& limiter;
  Clock& clock;
  const Site* site;
  Server server;
};

HttpServer::HttpServer(const Options& options, Api& api, RateLimiter& limiter, Clock& clock, const Site* site)
    : impl_(std::make_unique<Impl>(options, api, limiter, clock, site)) {
  auto& s = impl_->server;
  Impl& m = *impl_;
  const int threads = options.threads;
  // A kept-alive connection holds its thread between requests: the pool is sized for the
  // connections served at once, not for the cores.
  s.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  s.set_payload_max_length(Limits::kBodyBytes);
  s.set_keep_alive_max_count(1000);
  s.set_keep_alive_timeout(5);
  s.set_read_timeout(10);
  s.set_write_timeout(10);
  s.set_tcp_nodelay(true);

  s.set_pre_routing_handler([&m](const httplib::Request& req, httplib::Response& res) {
    if (req.path.rfind("/api/", 0) != 0) return httplib::Server::HandlerResponse::Unhandled;
    res.set_header("Cache-Control", "no-store");
    const std::string address = m.options.trustProxy ? ForwardedFor(req) : req.remote_addr;
    const int wait = m.limiter.take(address.empty() ? req.remote_addr : address, m.clock.nowMs());
    if (wait == 0) return httplib::Server::HandlerResponse::Unhandled;
    res.set_header("Retry-After", std::to_string(wait));
    Send(res, Refused(429, "too many requests from your address: wait " + std::to_string(wait) + " s"));
    return httplib::Server::HandlerResponse::Handled;
  });

  s.Post("/api/hunt/start", [&m](const httplib::Request& req, httplib::Response& res) { Send(res, m.api.start(req.body)); });
  s.Post("/api/hunt/finish", [&m](const httplib::Request& req, httplib::Response& res) { Send(res, m.api.finish(req.body)); });
  s.Get(R"(/api/hunt/([^/]*)/table)", [&m](const httplib::Request& req, httplib::Response& res) {
    const bool has = req.has_param("player");
    const std::string player = has ? req.get_param_value("player") : std::string();
    Send(res, m.api.table(req.matches[1].str(), has ? &player : nullptr));
  });
  s.Get("/api/health", [&m](const httplib::Request&, httplib::Response& res) { Send(res, m.api.health()); });
  s.Get(".*", [&m](const httplib::Request& req, httplib::Response& res) {
    if (!m.site || req.path.rfind("/api/", 0) == 0) {
      Send(res, Refused(404, StatusText(404)));
      return;
    }
    const auto file = m.site->find(req.path, req.get_header_value("If-None-Match"), req.get_header_value("If-Modified-Since"));
    if (!file) {
      Send(res, Refused(404, StatusText(404)));
      return;
    }
    res.set_header("ETag", file->etag);
    res.set_header("Last-Modified", file->lastModified);
    res.set_header("Cache-Control", "no-cache");
    res.set_header("X-Content-Type-Options", "nosniff");
    if (file->notModified) {
      res.status = 304;
      return;
    }
    res.set_content(file->body, file->type.c_str());
  });

  s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty() && res.status != 304) Send(res, Refused(res.status, StatusText(res.status)));
  });
  s.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr error) {
    std::string what = "unknown";
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    std::cerr << "zafirella-server: " << req.method << " " << req.path << ": " << what << std::endl;
    Send(res, Refused(500, "the server failed on this request"));
  });
}

HttpServer::~HttpServer() = default;

int HttpServer::bind() {
  auto& s = impl_->server;
  const int port = impl_->options.port;
  const int bound = port == 0 ? s.bind_to_any_port(impl_->options.bind) : s.bind_to_port(impl_->options.bind, port) ? port : -1;
  if (bound > 0) s.widenBacklog();
  return bound;
}

void HttpServer::run() { impl_->server.listen_after_bind(); }
void HttpServer::stop() { impl_->server.stop(); }

}  // namespace zaf::server
