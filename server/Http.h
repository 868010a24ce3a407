// The API and the page over HTTP (cpp-httplib): routes, the per-address limit on the API,
// the body's size limit, and every refusal as JSON with its reason.
#pragma once

#include <memory>
#include <string>

#include "Api.h"
#include "Clock.h"
#include "Options.h"
#include "RateLimit.h"
#include "Site.h"

namespace zaf::server {

class HttpServer {
 public:
  // site may be null: then only the API is served.
  HttpServer(const Options& options, Api& api, RateLimiter& limiter, Clock& clock, const Site* site);
  ~HttpServer();
  // Binds the listening socket; returns the port (the one chosen for --port 0), or -1.
  int bind();
  // Serves until stop() is called from another thread.
  void run();
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zaf::server
