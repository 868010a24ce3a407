// The seam between the server's queries and its two databases: SQL text with bound
// parameters ($1, $2, ... in the order they first appear, which SQLite and PostgreSQL both
// read), run in transactions. The store's schema and queries are written once, above it.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zaf::server {

using Value = std::variant<std::nullptr_t, std::int64_t, std::string>;
using Row = std::vector<Value>;

struct Result {
  std::vector<Row> rows;
  std::int64_t changed = 0;  // rows an INSERT, UPDATE or DELETE changed
};

std::int64_t AsInt(const Value& v);        // throws DatabaseError for a null or a text that is no number
std::string AsText(const Value& v);        // a number as its decimal text; throws for a null
bool IsNull(const Value& v);

// The database failed (it is gone, full, or refused a statement): the request fails whole.
class DatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One connection's statements inside what Database::write or read runs.
class Session {
 public:
  virtual ~Session() = default;
  // Runs one statement; values go in as bound parameters, never into the text.
  virtual Result run(std::string_view sql, std::initializer_list<Value> params = {}) = 0;
};

class Database {
 public:
  virtual ~Database() = default;
  // Runs work in one transaction, committed to disk (the write-ahead log flushed) before this
  // returns; an exception out of work rolls back what it did and comes out here.
  virtual void write(const std::function<void(Session&)>& work) = 0;
  // One statement alone, durable when it returns as write's work is (and in PostgreSQL
  // without the round trips of BEGIN and COMMIT).
  virtual Result writeOne(std::string_view sql, std::initializer_list<Value> params) = 0;
  // Runs work's reads, each statement seeing what was committed when it ran.
  virtual void read(const std::function<void(Session&)>& work) = 0;
  // Runs work once while no other process sets up the same database (schema creation).
  virtual void setUp(const std::function<void(Session&)>& work) = 0;
  // "SQLite" or "PostgreSQL".
  virtual std::string_view kind() const = 0;
};

// SQLite in WAL mode in file path: one writer thread commits the writes of many requests
// together (one flush for all), readers run beside it on connections of their own.
std::unique_ptr<Database> OpenSqlite(const std::string& path);
// PostgreSQL at a libpq connection string or URI, with up to connections of them at once.
std::unique_ptr<Database> OpenPostgres(const std::string& uri, int connections);

}  // namespace zaf::server
