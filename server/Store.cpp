// The schema and the queries, the same text for both databases; every value is bound.
#include "Store.h"

#include <algorithm>

namespace zaf::server {
namespace {

constexpr int kSchemaVersion = 1;

// Types both databases read alike: INTEGER is 32 bits in PostgreSQL, 64 in SQLite; BIGINT
// holds the milliseconds.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS zaf_schema (version INTEGER NOT NULL)",
    // One row a run: made at its start, completed at its finish with the answer it got.
    "CREATE TABLE IF NOT EXISTS runs ("
    " run TEXT PRIMARY KEY,"
    " hunt INTEGER NOT NULL,"
    " player TEXT NOT NULL,"
    " started BIGINT NOT NULL,"
    " finished BIGINT,"
    " name TEXT,"
    " log TEXT,"
    " digest TEXT,"
    " score INTEGER,"
    " place INTEGER,"
    " counted INTEGER)",
    "CREATE INDEX IF NOT EXISTS runs_started ON runs (started)",
    // The day's table: a player's first finished run of each hunt, and no other.
    "CREATE TABLE IF NOT EXISTS counted ("
    " hunt INTEGER NOT NULL,"
    " player TEXT NOT NULL,"
    " run TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " score INTEGER NOT NULL,"
    " finished BIGINT NOT NULL,"
    " PRIMARY KEY (hunt, player))",
    "CREATE INDEX IF NOT EXISTS counted_best ON counted (hunt, score DESC, finished, run)",
};

int Int(const Value& v) { return static_cast<int>(AsInt(v)); }

}  // namespace

Store::Store(Database& db, Database* tables) : db_(db), tables_(tables ? *tables : db) {
  db_.setUp([](Session& s) {
    for (const char* statement : kSchema) s.run(statement);
    const Result version = s.run("SELECT max(version) FROM zaf_schema");
    if (version.rows.empty() || IsNull(version.rows[0][0])) {
      s.run("INSERT INTO zaf_schema (version) VALUES ($1)", {std::int64_t{kSchemaVersion}});
    } else if (AsInt(version.rows[0][0]) > kSchemaVersion) {
      throw DatabaseError("the database was made by a newer server (schema " + AsText(version.rows[0][0]) + ")");
    }
  });
}

void Store::startRun(const std::string& run, int hunt, const std::string& player, std::int64_t startedMs) {
  db_.writeOne("INSERT INTO runs (run, hunt, player, started) VALUES ($1, $2, $3, $4)",
               {run, std::int64_t{hunt}, player, startedMs});
}

std::optional<RunRecord> Store::findRun(const std::string& run) {
  std::optional<RunRecord> found;
  db_.read([&](Session& s) {
    const Result r = s.run(
        "SELECT hunt, player, started, finished, digest, score, place, counted FROM runs WHERE run = $1", {run});
    if (r.rows.empty()) return;
    const Row& row = r.rows[0];
    RunRecord rec;
    rec.hunt = Int(row[0]);
    rec.player = AsText(row[1]);
    rec.startedMs = AsInt(row[2]);
    rec.finished = !IsNull(row[3]);
    if (rec.finished) {
      rec.digest = AsText(row[4]);
      rec.answer = {static_cast<std::int32_t>(AsInt(row[5])), Int(row[6]), AsInt(row[7]) != 0};
    }
    found = std::move(rec);
  });
  return found;
}

Store::Finished Store::finishRun(const Finish& f) {
  // Thrown to roll back a finish whose run another finish took meanwhile.
  struct Raced {};
  Finished out;
  try {
    db_.write([&](Session& s) {
      out = {};
      // The first finished run of the player's day counts; the key refuses a second.
      const Result inserted = s.run(
          "INSERT INTO counted (hunt, player, run, name, score, finished) VALUES ($1, $2, $3, $4, $5, $6)"
          " ON CONFLICT (hunt, player) DO NOTHING",
          {std::int64_t{f.hunt}, f.player, f.run, f.name, std::int64_t{f.score}, f.finishedMs});
      const bool counted = inserted.changed == 1;
      // Whoever sets finished first finishes the run, with the answer kept for it: its place
      // among the day's counted runs as they stand now. A finish racing it changes no row.
      const Result claimed = s.run(
          "UPDATE runs SET finished = $1, name = $2, log = $3, digest = $4, score = $5,"
          " place = 1 + (SELECT count(*) FROM counted WHERE hunt = $6 AND score > $5), counted = $7"
          " WHERE run = $8 AND hunt = $6 AND player = $9 AND finished IS NULL RETURNING place",
          {f.finishedMs, f.name, f.log, f.digest, std::int64_t{f.score}, std::int64_t{f.hunt},
           std::int64_t{counted ? 1 : 0}, f.run, f.player});
      if (claimed.rows.empty()) throw Raced{};
      out.answer = {f.score, Int(claimed.rows[0][0]), counted};
      out.recorded = true;
    });
  } catch (const Raced&) {
    out = {};
  }
  if (!out.recorded) out.before = findRun(f.run);
  return out;
}

DayTable Store::table(int hunt, const std::string* player) {
  // One statement, one round trip: the ten best (their place 0 here) and the player's own run
  // with its place. Neither database keeps a UNION's order, so the best are sorted below.
  Result rows;
  tables_.read([&](Session& s) {
    rows = s.run(
        "SELECT 0, name, score, finished, run FROM"
        " (SELECT name, score, finished, run FROM counted WHERE hunt = $1 ORDER BY score DESC, finished, run LIMIT $2)"
        " AS best"
        " UNION ALL"
        " SELECT 1 + (SELECT count(*) FROM counted AS above WHERE above.hunt = $1 AND above.score > own.score),"
        " name, score, finished, run FROM counted AS own WHERE own.hunt = $1 AND own.player = $3",
        {std::int64_t{hunt}, std::int64_t{kBest}, player ? Value(*player) : Value(nullptr)});
  });
  struct Entry {
    std::int32_t score;
    std::int64_t finished;
    std::string run, name;
  };
  std::vector<Entry> best;
  DayTable t;
  for (const Row& row : rows.rows) {
    const auto score = static_cast<std::int32_t>(AsInt(row[2]));
    if (AsInt(row[0]) != 0) t.player = Placed{Int(row[0]), AsText(row[1]), score};
    else best.push_back({score, AsInt(row[3]), AsText(row[4]), AsText(row[1])});
  }
  std::sort(best.begin(), best.end(), [](const Entry& a, const Entry& b) {
    return a.score != b.score ? a.score > b.score : a.finished != b.finished ? a.finished < b.finished : a.run < b.run;
  });
  for (std::size_t i = 0; i < best.size(); ++i) {
    // Equal scores share a place; the list holds every run above its own.
    const int place = i > 0 && t.best.back().score == best[i].score ? t.best.back().place : static_cast<int>(i) + 1;
    t.best.push_back({place, best[i].name, best[i].score});
  }
  return t;
}

void Store::purge(std::int64_t nowMs, int currentHunt) {
  db_.write([&](Session& s) {
    s.run("DELETE FROM runs WHERE started < $1", {nowMs - std::int64_t{kRunDays} * 86'400'000});
    s.run("DELETE FROM counted WHERE hunt < $1", {std::int64_t{currentHunt - kTableDays}});
  });
}

void Store::ping() {
  db_.read([](Session& s) { s.run("SELECT 1"); });
  if (&tables_ != &db_) tables_.read([](Session& s) { s.run("SELECT 1"); });
}

}  // namespace zaf::server
