// The hunt's records: runs as they start and finish, and each player's counted run of a day,
// in one schema and one set of queries for SQLite and PostgreSQL. Every decision about a run
// that two requests could race for (its finish, whether it counts) is made inside one
// transaction, so that processes sharing a database agree without talking to each other.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Database.h"

namespace zaf::server {

// How long what the server keeps stays: a run (its ids, times, name and log) for 30 days after
// its start; a day's table (player id, name, score) for 365 days after the day.
inline constexpr int kRunDays = 30;
inline constexpr int kTableDays = 365;

// What a finish was answered, kept so that the same finish sent again gets it again.
struct Answer {
  std::int32_t score = 0;
  int place = 0;        // 1 + the counted runs of the day that scored more, when it finished
  bool counted = false; // the player's first finished run of the day
  friend bool operator==(const Answer&, const Answer&) = default;
};

struct RunRecord {
  int hunt = 0;
  std::string player;
  std::int64_t startedMs = 0;
  bool finished = false;
  std::string digest;  // of the finish's name and log, once finished
  Answer answer;       // once finished
};

struct Finish {
  std::string run;
  int hunt = 0;
  std::string player;
  std::string name;
  std::string log;
  std::string digest;
  std::int32_t score = 0;
  std::int64_t finishedMs = 0;
};

struct Placed {
  int place = 0;
  std::string name;
  std::int32_t score = 0;
};

struct DayTable {
  std::vector<Placed> best;       // the day's ten best counted runs, best first
  std::optional<Placed> player;   // the player's counted run, if there is one
};

class Store {
 public:
  // Makes the tables when the database has none; refuses a database a newer server made.
  // tables, when given, is a replica of db that the day's tables are read from: it may lag
  // behind by what the replication has not yet carried over. Everything else uses db.
  explicit Store(Database& db, Database* tables = nullptr);

  void startRun(const std::string& run, int hunt, const std::string& player, std::int64_t startedMs);
  std::optional<RunRecord> findRun(const std::string& run);
  // Records the finish unless the run was finished meanwhile: then the run as it was finished
  // (std::nullopt when it is gone).
  struct Finished {
    bool recorded = false;
    Answer answer;                    // when recorded
    std::optional<RunRecord> before;  // when not
  };
  Finished finishRun(const Finish& finish);
  DayTable table(int hunt, const std::string* player);
  // Forgets what is older than it is kept for.
  void purge(std::int64_t nowMs, int currentHunt);
  // Throws DatabaseError when the database does not answer.
  void ping();

  static constexpr int kBest = 10;

 private:
  Database& db_;
  Database& tables_;
};

}  // namespace zaf::server
