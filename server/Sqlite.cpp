// SQLite in WAL mode: one writer thread commits the writes of all the requests waiting for it
// in one transaction, each in a savepoint of its own, so that one flush of the log makes many
// finishes durable at once; reads run beside it on pooled connections of their own; a thread
// of its own copies the log back into the database (the checkpoint), so that no request
// waits for that copy.
#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "Database.h"

namespace zaf::server {
namespace {

class Connection final : public Session {
 public:
  Connection(const std::string& path, int flags) {
    if (sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw DatabaseError("cannot open " + path + ": " + why);
    }
    // A checkpoint or another process may hold the lock for a moment: wait rather than fail.
    sqlite3_busy_timeout(db_, 10000);
  }
  ~Connection() override {
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
      const std::string why = message ? message : sqlite3_errmsg(db_);
      sqlite3_free(message);
      throw DatabaseError(why);
    }
  }
  bool inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }
  sqlite3* handle() const { return db_; }

  Result run(std::string_view sql, std::initializer_list<Value> params) override {
    sqlite3_stmt* statement = prepared(sql);
    if (sqlite3_bind_parameter_count(statement) != static_cast<int>(params.size()))
      throw DatabaseError("wrong number of parameters for: " + std::string(sql));
    int index = 1;
    for (const Value& v : params) {
      int rc = SQLITE_OK;
      if (const auto* n = std::get_if<std::int64_t>(&v)) rc = sqlite3_bind_int64(statement, index, *n);
      else if (const auto* s = std::get_if<std::string>(&v))
        rc = sqlite3_bind_text(statement, index, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
      else rc = sqlite3_bind_null(statement, index);
      if (rc != SQLITE_OK) fail(statement);
      ++index;
    }
    Result result;
    const int columns = sqlite3_column_count(statement);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
      Row row;
      row.reserve(static_cast<std::size_t>(columns));
      for (int c = 0; c < columns; ++c) {
        switch (sqlite3_column_type(statement, c)) {
          case SQLITE_NULL: row.emplace_back(nullptr); break;
          case SQLITE_INTEGER: row.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(statement, c))); break;
          default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
            row.emplace_back(std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, c))));
          }
        }
      }
      result.rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) fail(statement);
    if (!sqlite3_stmt_readonly(statement)) result.changed = sqlite3_changes64(db_);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return result;
  }

 private:
  sqlite3_stmt* prepared(std::string_view sql) {
    const std::string key(sql);
    if (auto found = statements_.find(key); found != statements_.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, key.c_str(), static_cast<int>(key.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                           nullptr) != SQLITE_OK)
      throw DatabaseError(std::string(sqlite3_errmsg(db_)) + " in: " + key);
    // Parameters are numbered in the order they first appear, which is how SQLite numbers
    // "$n" names: a query written otherwise would bind its values to the wrong places.
    for (int i = 1; i <= sqlite3_bind_parameter_count(statement); ++i) {
      const char* name = sqlite3_bind_parameter_name(statement, i);
      if (!name || name != "$" + std::to_string(i)) {
        sqlite3_finalize(statement);
        throw DatabaseError("parameters out of order in: " + key);
      }
    }
    statements_.emplace(key, statement);
    return statement;
  }
  [[noreturn]] void fail(sqlite3_stmt* statement) {
    const std::string why = sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    throw DatabaseError(why);
  }

  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

class Sqlite final : public Database {
 public:
  explicit Sqlite(std::string path) : path_(std::move(path)), writer_(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
    writer_.exec("PRAGMA journal_mode = WAL");
    // FULL: every commit flushes the log, so an answered finish outlives a power cut too (a
    // killed process loses nothing committed in WAL mode even with NORMAL). The flush is
    // shared by every request the batch holds.
    writer_.exec("PRAGMA synchronous = FULL");
    // The writer never checkpoints: it hands that to the checkpoint thread once the log holds
    // kCheckpointPages pages.
    writer_.exec("PRAGMA wal_autocheckpoint = 0");
    sqlite3_wal_hook(writer_.handle(), &Sqlite::logGrew, this);
    checkpointer_ = std::make_unique<Connection>(path_, SQLITE_OPEN_READWRITE);
    // The copy into the database is flushed before the log may start over.
    checkpointer_->exec("PRAGMA synchronous = FULL");
    thread_ = std::thread([this] { writeLoop(); });
    checkpointThread_ = std::thread([this] { checkpointLoop(); });
  }
  ~Sqlite() override {
    {
      std::lock_guard lock(queueMutex_);
      stopping_ = true;
    }
    queueReady_.notify_all();
    thread_.join();
    {
      std::lock_guard lock(checkpointMutex_);
      checkpointStop_ = true;
    }
    checkpointWanted_.notify_all();
    checkpointThread_.join();
  }

  void write(const std::function<void(Session&)>& work) override {
    Job job{&work, {}};
    auto done = job.done.get_future();
    {
      std::lock_guard lock(queueMutex_);
      if (stopping_) throw DatabaseError("the database is closing");
      queue_.push_back(&job);
    }
    queueReady_.notify_one();
    done.get();
  }

  Result writeOne(std::string_view sql, std::initializer_list<Value> params) override {
    Result result;
    write([&](Session& s) { result = s.run(sql, params); });
    return result;
  }

  void read(const std::function<void(Session&)>& work) override {
    std::unique_ptr<Connection> connection;
    {
      std::unique_lock lock(poolMutex_);
      readerFree_.wait(lock, [&] { return !readers_.empty() || openReaders_ < kReaders; });
      if (!readers_.empty()) {
        connection = std::move(readers_.back());
        readers_.pop_back();
      } else {
        ++openReaders_;
      }
    }
    if (!connection) {
      connection = std::make_unique<Connection>(path_, SQLITE_OPEN_READWRITE);
      connection->exec("PRAGMA query_only = 1");
    }
    try {
      work(*connection);
    } catch (...) {
      giveBack(std::move(connection));
      throw;
    }
    giveBack(std::move(connection));
  }

  void setUp(const std::function<void(Session&)>& work) override { write(work); }
  std::string_view kind() const override { return "SQLite"; }

 private:
  struct Job {
    const std::function<void(Session&)>* work;
    std::promise<void> done;
  };

  static constexpr int kCheckpointPages = 1000;

  // Called by SQLite on the writer's thread after each commit, with the log's size in pages.
  static int logGrew(void* self, sqlite3*, const char*, int pages) {
    if (pages >= kCheckpointPages) {
      auto* me = static_cast<Sqlite*>(self);
      {
        std::lock_guard lock(me->checkpointMutex_);
        me->checkpointDue_ = true;
      }
      me->checkpointWanted_.notify_one();
    }
    return SQLITE_OK;
  }

  void checkpointLoop() {
    std::unique_lock lock(checkpointMutex_);
    while (true) {
      checkpointWanted_.wait(lock, [&] { return checkpointStop_ || checkpointDue_; });
      if (checkpointStop_) return;
      checkpointDue_ = false;
      lock.unlock();
      // PASSIVE: copies what no reader still needs, beside the writer and the readers. Once
      // all of it is copied, the writer starts the log over from its beginning.
      int logPages = 0, copied = 0;
      sqlite3_wal_checkpoint_v2(checkpointer_->handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &copied);
      lock.lock();
    }
  }

  void giveBack(std::unique_ptr<Connection> connection) {
    {
      std::lock_guard lock(poolMutex_);
      readers_.push_back(std::move(connection));
    }
    readerFree_.notify_one();
  }

  void writeLoop() {
    std::vector<Job*> batch;
    while (true) {
      {
        std::unique_lock lock(queueMutex_);
        queueReady_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        // Bounded, so that a long queue still gets answers in steady steps.
        while (!queue_.empty() && batch.size() < 256) {
          batch.push_back(queue_.front());
          queue_.pop_front();
        }
      }
      commit(batch);
      batch.clear();
    }
  }

  void commit(std::vector<Job*>& batch) {
    std::vector<std::exception_ptr> errors(batch.size());
    try {
      writer_.exec("BEGIN IMMEDIATE");
      for (std::size_t i = 0; i < batch.size(); ++i) {
        writer_.exec("SAVEPOINT job");
        try {
          (*batch[i]->work)(writer_);
          writer_.exec("RELEASE job");
        } catch (...) {
          errors[i] = std::current_exception();
          // A failed statement may have ended the transaction itself (a full disk): then
          // nothing of the batch is kept, and every request in it fails.
          if (!writer_.inTransaction()) throw DatabaseError("the transaction was rolled back");
          writer_.exec("ROLLBACK TO job");
          writer_.exec("RELEASE job");
        }
      }
      writer_.exec("COMMIT");
    } catch (...) {
      const auto error = std::current_exception();
      if (writer_.inTransaction()) {
        try {
          writer_.exec("ROLLBACK");
        } catch (...) {
        }
      }
      for (auto& e : errors) e = error;
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
      if (errors[i]) batch[i]->done.set_exception(errors[i]);
      else batch[i]->done.set_value();
    }
  }

  std::string path_;
  Connection writer_;
  std::mutex poolMutex_;
  std::vector<std::unique_ptr<Connection>> readers_;
  std::condition_variable readerFree_;
  int openReaders_ = 0;
  // Readers at once, twice the cores: SQLite takes the locks of its shared index under one mutex
  // of the process, so many more connections than cores only queue there, at a higher price
  // than waiting here (measured: 64 readers gave a fifth fewer table reads than 4 on 2 cores).
  const int kReaders = static_cast<int>(std::max(2u, 2 * std::thread::hardware_concurrency()));
  std::mutex queueMutex_;
  std::condition_variable queueReady_;
  std::deque<Job*> queue_;
  bool stopping_ = false;
  std::thread thread_;
  std::unique_ptr<Connection> checkpointer_;
  std::mutex checkpointMutex_;
  std::condition_variable checkpointWanted_;
  bool checkpointDue_ = false, checkpointStop_ = false;
  std::thread checkpointThread_;
};

}  // namespace

std::unique_ptr<Database> OpenSqlite(const std::string& path) { return std::make_unique<Sqlite>(path); }

}  // namespace zaf::server
