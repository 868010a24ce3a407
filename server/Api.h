// The hunt's JSON API without its transport: a start hands out a signed ticket, a finish is
// verified by replaying its log through the rules and ranked by the server's own score, a
// table lists the day's best. Each answers a status and a JSON body; a refusal says why in
// plain words and stores nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Clock.h"
#include "Signer.h"
#include "Store.h"

namespace zaf::server {

// The limits a request is held to.
struct Limits {
  // A body: a log of the most events below takes under 320 kB.
  static constexpr std::size_t kBodyBytes = 512 * 1024;
  // A log's events: a little over eight hours of the clock's ticks with every field revealed.
  static constexpr std::size_t kEvents = 30'000;
  // How much longer a run may be than the server's time from its start to its finish: the
  // start's answer and the finish's request each cross the network once.
  static constexpr std::int64_t kNetworkSlackMs = 2'000;
  // A run is finished within a day of its start, or not at all.
  static constexpr std::int64_t kRunLifetimeMs = 86'400'000;
  // The hunts a run may be started for: the player's calendar day, which in another time zone
  // is at most one day from the server's UTC day.
  static constexpr int kDaysAround = 1;
};

struct Reply {
  int status = 200;
  nlohmann::json body;
};

// A refusal: status and {"error": why}.
Reply Refused(int status, std::string why);

class Api {
 public:
  // database: which kind the store keeps its records in, for the health check.
  Api(Store& store, const Signer& signer, Clock& clock, std::string database)
      : store_(store), signer_(signer), clock_(clock), database_(std::move(database)) {}

  // {"hunt": N, "player": id} -> {"run", "token", "hunt"}
  Reply start(std::string_view body);
  // {"run", "token", "name", "log"} -> {"score", "rank", "counted"}
  Reply finish(std::string_view body);
  // The day's ten best and the player's own place (player may be null).
  Reply table(std::string_view hunt, const std::string* player);
  Reply health();

 private:
  Store& store_;
  const Signer& signer_;
  Clock& clock_;
  std::string database_;
};

}  // namespace zaf::server
