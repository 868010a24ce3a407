// zafirella-server: the daily hunt's server. Opens its records, then serves until SIGINT or
// SIGTERM; a start after a kill goes on from what the database committed.
#include <pthread.h>
#include <sys/stat.h>

#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <thread>

#include "Api.h"
#include "Clock.h"
#include "Database.h"
#include "Http.h"
#include "Options.h"
#include "RateLimit.h"
#include "Signer.h"
#include "Site.h"
#include "Store.h"

namespace {

using namespace zaf::server;

void Purge(Store& store, Clock& clock) {
  try {
    const auto now = clock.nowMs();
    store.purge(now, HuntAt(now));
  } catch (const std::exception& e) {
    std::cerr << "zafirella-server: forgetting old records failed: " << e.what() << std::endl;
  }
}

// Forgets old records every hour, until told to stop.
class Purger {
 public:
  Purger(Store& store, Clock& clock) : store_(store), clock_(clock), thread_([this] { loop(); }) {}
  ~Purger() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

 private:
  void loop() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, std::chrono::hours(1), [this] { return stop_; })) {
      lock.unlock();
      Purge(store_, clock_);
      lock.lock();
    }
  }

  Store& store_;
  Clock& clock_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;
};

int Serve(const Options& options) {
  namespace fs = std::filesystem;
  const fs::path data(options.data);
  std::error_code error;
  if (!fs::is_directory(data)) {
    fs::create_directories(data, error);
    if (error) {
      std::cerr << "zafirella-server: cannot make the data folder " << data << ": " << error.message() << "\n";
      return 1;
    }
    // Readable by the server alone, as its key is.
    ::chmod(data.c_str(), 0700);
  }
  const Signer signer = Signer::ForDataFolder(data);
  std::unique_ptr<Clock> clock = options.clockFile.empty() ? SystemClock() : FileClock(options.clockFile);
  std::unique_ptr<Database> db, replica;
  std::string where;
  if (options.database.empty()) {
    const auto file = data / "hunt.sqlite";
    db = OpenSqlite(file.string());
    where = "SQLite " + file.string();
  } else {
    db = OpenPostgres(options.database, options.connections);
    where = "PostgreSQL";
    if (!options.replica.empty()) {
      replica = OpenPostgres(options.replica, options.connections);
      where += ", the tables read from its replica";
    }
  }
  Store store(*db, replica.get());
  // What is due is forgotten before the first request is served.
  Purge(store, *clock);
  Api api(store, signer, *clock, std::string(db->kind()));
  RateLimiter limiter(options.rateLimit, options.burst);
  std::unique_ptr<Site> site;
  if (!options.site.empty()) site = std::make_unique<Site>(options.site);

  HttpServer http(options, api, limiter, *clock, site.get());
  const int port = http.bind();
  if (port < 0) {
    std::cerr << "zafirella-server: cannot listen on " << options.bind << ":" << options.port << "\n";
    return 1;
  }
  Purger purger(store, *clock);

  // SIGINT and SIGTERM stop the server from a thread of their own; every other thread has
  // them blocked (they inherit this thread's mask).
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  std::thread waiter([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    http.stop();
  });
  std::cout << "zafirella-server: listening on http://" << options.bind << ":" << port << "/ (records in " << where
            << ")" << std::endl;
  http.run();
  // Stopped by a signal; should the listener have ended on its own, release the waiter.
  pthread_kill(waiter.native_handle(), SIGTERM);
  waiter.join();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::cerr << "zafirella-server: " << error << "\n" << kUsage;
    return 2;
  }
  if (options->help) {
    std::cout << kUsage;
    return 0;
  }
  if (options->version) {
    std::cout << "zafirella-server " << ZAF_VERSION << "\n";
    return 0;
  }
  // A client that hangs up mid-answer must not kill the server.
  std::signal(SIGPIPE, SIG_IGN);
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  try {
    return Serve(*options);
  } catch (const std::exception& e) {
    std::cerr << "zafirella-server: " << e.what() << "\n";
    return 1;
  }
}
