// The server's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zaf::server {

struct Options {
  int port = -1;             // 0: any free port, printed when listening
  std::string bind = "127.0.0.1";
  std::string data;          // the folder of the key and of SQLite's file
  std::string site;          // empty: no page served
  std::string database;      // a PostgreSQL URI or connection string; empty: SQLite in data
  std::string replica;       // a standby of database that the day's tables are read from
  int threads = 128;         // connections served at once
  int connections = 16;      // PostgreSQL connections of this process
  double rateLimit = 10;     // API requests a second per address; 0: none
  double burst = 60;         // requests an address may make at once
  bool trustProxy = false;   // the client's address is the last one X-Forwarded-For names
  std::string clockFile;     // tests only: the server's time is read from this file
  bool help = false, version = false;
};

// The options, or why not (std::nullopt with error set).
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
extern const char* const kUsage;

}  // namespace zaf::server
