// Parsing the command line.
#include "Options.h"

#include <charconv>

namespace zaf::server {

// Turns the argument list into an Options value or a reason for refusing it, and holds the help
// text. ParseOptions walks the arguments once, left to right: a flag stands alone, while other
// options consume the argument after them. Rules that involve a missing option or two options
// together are checked only after the walk, so the order of the options does not matter to them.
const char* const kUsage = R"(Usage: zafirella-server --port P --data DIR [options]
Serves the daily hunt's API (and the built page with --site) over HTTP.

  --port P             the TCP port (0: any free one, printed when listening)
  --data DIR           the server's folder: its signing key (made at the first start), and
                       its records in SQLite (hunt.sqlite) unless --database is given
  --site DIR           serve the built page from DIR (build/web/site)
  --database URI       keep the records in PostgreSQL (postgresql://user@host/db); keep the
                       password out of the command line, in ~/.pgpass or PGPASSFILE
 --replica URI        read the day's tables from this streaming replica of --database
                       (a hot standby); everything else goes to --database
  --bind ADDR          the address to listen on (default 127.0.0.1)
  --threads N          connections served at once (default 128)
  --connections N      PostgreSQL connections of this process (default 16)
  --rate-limit R       API requests a second per client address (default 10; 0: no limit)
  --burst B            API requests an address may make at once (default 60)
  --trust-proxy        take the client's address from X-Forwarded-For (its last entry):
                       only behind a reverse proxy that sets it, or clients choose their own
  --clock-file FILE    for tests only: the server's time is the number of milliseconds
                       since 1970 (UTC) that FILE holds, read at every request
  --help, --version
)";

namespace {

template <class T>
bool Number(const std::string& text, T& out) {
  // from_chars skips no spaces and takes no leading plus, so " 80" and "+80" fail. "80x" stores 80
  // in out and still returns false, so out counts only when the result is true.
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Returns before the checks for required options, so --help works without --port or --data. A
    // bad argument that stands before it is still refused first.
    if (a == "--help" || a == "-h") { o.help = true; return o; }
    if (a == "--version") { o.version = true; return o; }
    if (a == "--trust-proxy") { o.trustProxy = true; continue; }
    // What is left needs a value after it, so a last argument here is wrong either way; the
    // leading dashes only choose the message.
    if (i + 1 >= args.size()) {
      error = a.rfind("--", 0) == 0 ? a + " needs a value" : "unknown argument " + a;
      return std::nullopt;
    }
    // Moves i past the value so that the loop does not read it as an option. The value may itself
    // begin with dashes: "--data --site" names a folder "--site".
    const std::string& v = args[++i];
    bool ok = true;
    // The range is tested only once the text has parsed. A repeated option overwrites the earlier
    // value.
    if (a == "--port") ok = Number(v, o.port) && o.port >= 0 && o.port <= 65535;
    else if (a == "--data") o.data = v;
    else if (a == "--site") o.site = v;
    else if (a == "--database") o.database = v;
    else if (a == "--replica") o.replica = v;
    else if (a == "--bind") o.bind = v;
    else if (a == "--threads") ok = Number(v, o.threads) && o.threads >= 1 && o.threads <= 4096;
    else if (a == "--connections") ok = Number(v, o.connections) && o.connections >= 1 && o.connections <= 1000;
    else if (a == "--rate-limit") ok = Number(v, o.rateLimit) && o.rateLimit >= 0;
    else if (a == "--burst") ok = Number(v, o.burst) && o.burst >= 1;
    else if (a == "--clock-file") o.clockFile = v;
    else {
      error = "unknown option " + a;
      return std::nullopt;
    }
    if (!ok) {
      error = "bad value for " + a + ": " + v;
      return std::nullopt;
    }
  }
  // The range check above refuses negative ports, so -1 here can only be the default, meaning that
  // --port was not given.
  if (o.port < 0) error = "--port is required";
  else if (o.data.empty()) error = "--data is required";
  else if (!o.replica.empty() && o.database.empty()) error = "--replica needs --database";
  // Reads error as the verdict, so the caller must pass it in empty: text left from before would
  // refuse good options.
  if (!error.empty()) return std::nullopt;
  return o;
}

}  // namespace zaf::server
