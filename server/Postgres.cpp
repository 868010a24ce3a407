// PostgreSQL through libpq: a pool of connections, each statement prepared once per
// connection and run with its values bound; a write is one transaction, committed (and so
// flushed by the server's synchronous commit) before it returns.
#include <libpq-fe.h>

#include <condition_variable>
#include <mutex>
#include <unordered_map>

#include "Database.h"

namespace zaf::server {
namespace {

// The type ids of PostgreSQL's integers (pg_type's oids, fixed since 7.x).
constexpr Oid kInt8 = 20, kInt2 = 21, kInt4 = 23;

struct ResultDeleter {
  void operator()(PGresult* r) const { PQclear(r); }
};
using PgResult = std::unique_ptr<PGresult, ResultDeleter>;

class Connection final : public Session {
 public:
  explicit Connection(const std::string& uri) : conn_(PQconnectdb(uri.c_str())) {
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
      const std::string why = conn_ ? PQerrorMessage(conn_) : "out of memory";
      PQfinish(conn_);
      throw DatabaseError("cannot connect to PostgreSQL: " + why);
    }
    // A finish is answered only once it is durable: never with the commit left unflushed,
    // whatever the database's default says. A stricter setting (a synchronous replica) stays.
    const Result mode = run("SELECT current_setting('synchronous_commit')", {});
    if (AsText(mode.rows.at(0).at(0)) == "off") exec("SET synchronous_commit TO on");
    // A statement stuck behind a lock fails the request rather than holding its thread.
    exec("SET statement_timeout TO 10000");
  }
  ~Connection() override { PQfinish(conn_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool healthy() const { return PQstatus(conn_) == CONNECTION_OK; }
  bool inTransaction() const { return PQtransactionStatus(conn_) != PQTRANS_IDLE; }

  // Returns the command's status word ("COMMIT", "ROLLBACK", ...).
  std::string exec(const char* sql) {
    PgResult r(PQexec(conn_, sql));
    check(r.get(), sql);
    return PQcmdStatus(r.get());
  }

  Result run(std::string_view sql, std::initializer_list<Value> params) override {
    const std::string& name = prepared(sql, static_cast<int>(params.size()));
    std::vector<std::string> texts;
    std::vector<const char*> values;
    texts.reserve(params.size());
    for (const Value& v : params) {
      if (const auto* n = std::get_if<std::int64_t>(&v)) texts.push_back(std::to_string(*n));
      else if (const auto* s = std::get_if<std::string>(&v)) texts.push_back(*s);
      else texts.emplace_back();
    }
    std::size_t k = 0;
    for (const Value& v : params) {
      values.push_back(IsNull(v) ? nullptr : texts[k].c_str());
      ++k;
    }
    PgResult r(PQexecPrepared(conn_, name.c_str(), static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0));
    check(r.get(), sql);
    Result result;
    if (PQresultStatus(r.get()) == PGRES_TUPLES_OK) {
      const int rows = PQntuples(r.get()), columns = PQnfields(r.get());
      result.rows.reserve(static_cast<std::size_t>(rows));
      for (int row = 0; row < rows; ++row) {
        Row out;
        for (int c = 0; c < columns; ++c) {
          if (PQgetisnull(r.get(), row, c)) {
            out.emplace_back(nullptr);
            continue;
          }
          std::string text(PQgetvalue(r.get(), row, c), static_cast<std::size_t>(PQgetlength(r.get(), row, c)));
          const Oid type = PQftype(r.get(), c);
          if (type == kInt8 || type == kInt4 || type == kInt2) out.emplace_back(AsInt(Value(std::move(text))));
          else out.emplace_back(std::move(text));
        }
        result.rows.push_back(std::move(out));
      }
    } else {
      const char* changed = PQcmdTuples(r.get());
      result.changed = changed && *changed ? AsInt(Value(std::string(changed))) : 0;
    }
    return result;
  }

 private:
  const std::string& prepared(std::string_view sql, int count) {
    const std::string key(sql);
    if (auto found = names_.find(key); found != names_.end()) return found->second;
    std::string name = "zaf" + std::to_string(names_.size() + 1);
    PgResult r(PQprepare(conn_, name.c_str(), key.c_str(), count, nullptr));
    check(r.get(), sql);
    return names_.emplace(key, std::move(name)).first->second;
  }
  void check(const PGresult* r, std::string_view sql) const {
    const auto status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
    std::string why = r ? PQresultErrorMessage(r) : PQerrorMessage(conn_);
    while (!why.empty() && why.back() == '\n') why.pop_back();
    throw DatabaseError(why + " in: " + std::string(sql));
  }

  PGconn* conn_;
  std::unordered_map<std::string, std::string> names_;
};

class Postgres final : public Database {
 public:
  Postgres(std::string uri, int connections) : uri_(std::move(uri)), limit_(connections < 1 ? 1 : connections) {
    // Fails the start at once when the database cannot be reached.
    idle_.push_back(std::make_unique<Connection>(uri_));
    open_ = 1;
  }

  void write(const std::function<void(Session&)>& work) override {
    inTransaction(work, [](Connection&) {});
  }
  Result writeOne(std::string_view sql, std::initializer_list<Value> params) override {
    Result result;
    read([&](Session& s) { result = s.run(sql, params); });
    return result;
  }
  // Reads run as single statements, each on its own snapshot: what a table shows needs no
  // more, and a transaction would cost two more round trips.
  void read(const std::function<void(Session&)>& work) override {
    auto connection = take();
    try {
      work(*connection);
    } catch (...) {
      giveBack(std::move(connection));
      throw;
    }
    giveBack(std::move(connection));
  }
  void setUp(const std::function<void(Session&)>& work) override {
    // Two processes starting on an empty database would both create the tables: the second
    // waits here, then finds them made.
    inTransaction(work, [](Connection& c) { c.exec("SELECT pg_advisory_xact_lock(7235001)"); });
  }
  std::string_view kind() const override { return "PostgreSQL"; }

 private:
  template <class First>
  void inTransaction(const std::function<void(Session&)>& work, First first) {
    auto connection = take();
    try {
      connection->exec("BEGIN");
      first(*connection);
      work(*connection);
      // COMMIT of a transaction that failed answers ROLLBACK, not an error.
      if (connection->exec("COMMIT") != "COMMIT") throw DatabaseError("the transaction was rolled back");
    } catch (...) {
      if (connection->healthy() && connection->inTransaction()) {
        try {
          connection->exec("ROLLBACK");
        } catch (...) {
        }
      }
      giveBack(std::move(connection));
      throw;
    }
    giveBack(std::move(connection));
  }

  std::unique_ptr<Connection> take() {
    {
      std::unique_lock lock(mutex_);
      idleReady_.wait(lock, [&] { return !idle_.empty() || open_ < limit_; });
      if (!idle_.empty()) {
        auto c = std::move(idle_.back());
        idle_.pop_back();
        return c;
      }
      ++open_;
    }
    try {
      return std::make_unique<Connection>(uri_);
    } catch (...) {
      std::lock_guard lock(mutex_);
      --open_;
      idleReady_.notify_one();
      throw;
    }
  }

  // A connection that broke is dropped; the next request opens a fresh one.
  void giveBack(std::unique_ptr<Connection> connection) {
    std::lock_guard lock(mutex_);
    if (connection->healthy() && !connection->inTransaction()) {
      idle_.push_back(std::move(connection));
    } else {
      --open_;
    }
    idleReady_.notify_one();
  }

  std::string uri_;
  int limit_;
  std::mutex mutex_;
  std::condition_variable idleReady_;
  std::vector<std::unique_ptr<Connection>> idle_;
  int open_ = 0;
};

}  // namespace

std::unique_ptr<Database> OpenPostgres(const std::string& uri, int connections) {
  return std::make_unique<Postgres>(uri, connections);
}

}  // namespace zaf::server
