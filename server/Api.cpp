// The API's requests: their fields checked, runs verified by the rules' replay, the answers.
#include "Api.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <optional>

#include "HiscoreRec.h"
#include "Hunt.h"

namespace zaf::server {
namespace {

using nlohmann::json;

// A request's fields, or the first reason they cannot be read.
class Fields {
 public:
  explicit Fields(std::string_view body) {
    body_ = json::parse(body, nullptr, false);
    if (body_.is_discarded()) why_ = "the body is not JSON";
    else if (!body_.is_object()) why_ = "the body is not a JSON object";
  }
  bool ok() const { return why_.empty(); }
  const std::string& why() const { return why_; }

  // A missing or wrongly typed field gives an empty text and records the refusal, so a caller may
  // read all its fields first and test ok() once before using them.
  std::string text(const char* name) {
    const json* v = field(name);
    if (v && !v->is_string()) refuse(std::string("\"") + name + "\" is not a string");
    return v && v->is_string() ? v->get<std::string>() : std::string();
  }
  std::int64_t number(const char* name) {
    const json* v = field(name);
    if (v && !v->is_number_integer()) refuse(std::string("\"") + name + "\" is not a whole number");
    if (!v || !v->is_number_integer()) return 0;
    // Far outside any hunt, but kept inside an int64 so that nothing downstream overflows.
    if (v->is_number_unsigned()) return static_cast<std::int64_t>(std::min<std::uint64_t>(v->get<std::uint64_t>(), 1'000'000'000));
    return std::clamp<std::int64_t>(v->get<std::int64_t>(), -1'000'000'000, 1'000'000'000);
  }

 private:
  const json* field(const char* name) {
    // After the first refusal nothing more is looked up, so why() names the earliest problem in
    // the order the caller reads the fields.
    if (!ok()) return nullptr;
    const auto found = body_.find(name);
    if (found == body_.end()) {
      refuse(std::string("\"") + name + "\" is missing");
      return nullptr;
    }
    return &*found;
  }
  void refuse(std::string why) {
    if (why_.empty()) why_ = std::move(why);
  }

  json body_;
  std::string why_;
};

std::string Seconds(std::int64_t ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(ms) / 1000.0);
  return text;
}

Reply Answered(const Answer& a) { return {200, json{{"score", a.score}, {"rank", a.place}, {"counted", a.counted}}}; }

// The exception's text goes to the server's log only; the client gets a general 503. The mutex is
// shared by all calls, so lines from several threads do not mix.
Reply DatabaseDown(const DatabaseError& e) {
  static std::mutex logMutex;
  {
    std::lock_guard lock(logMutex);
    std::cerr << "zafirella-server: database: " << e.what() << std::endl;
  }
  return Refused(503, "the server cannot reach its records just now: send it again in a moment");
}

// The day's number of the hunt in a path, or std::nullopt when it is no number.
std::optional<int> HuntInPath(std::string_view text) {
  int n = 0;
  // Nine digits fit an int. "0" and "007" are refused here, while "-5" is a number to from_chars
  // and gets its 404 from table().
  if (text.empty() || text.size() > 9 || text[0] == '0') return std::nullopt;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return n;
}

const std::string kPlayerRule = "the player id must be 16 to 64 characters of A-Z, a-z, 0-9, '-' and '_'";

}  // namespace

Reply Refused(int status, std::string why) { return {status, json{{"error", std::move(why)}}}; }

Reply Api::start(std::string_view body) {
  Fields f(body);
  const std::int64_t hunt = f.number("hunt");
  const std::string player = f.text("player");
  if (!f.ok()) return Refused(400, f.why());
  if (!IsPlayerId(player)) return Refused(400, kPlayerRule);

  // One clock reading serves the day check, the stored row and the ticket, so all three agree on
  // the start.
  const std::int64_t now = clock_.nowMs();
  const int today = HuntAt(now);
  if (hunt < 1) return Refused(404, "there is no hunt " + std::to_string(hunt));
  if (hunt < today - Limits::kDaysAround || hunt > today + Limits::kDaysAround)
    return Refused(422, "a run is started for today's hunt only: the server's day is hunt " + std::to_string(today) +
                            " (the day before and after are taken for time zones), not " + std::to_string(hunt));
  const std::string run = RandomId();
  try {
    // The row is written before the token is signed, so a database failure hands out no ticket.
    store_.startRun(run, static_cast<int>(hunt), player, now);
  } catch (const DatabaseError& e) {
    return DatabaseDown(e);
  }
  const std::string token = signer_.sign({static_cast<int>(hunt), player, run, now});
  return {200, json{{"run", run}, {"token", token}, {"hunt", hunt}}};
}

// The cheaper checks come first: fields, signature, name and event count; then the log is parsed,
// and only then replayed. The player and the start time come from the signed ticket and the score
// from the replay, not from the request's own fields.
Reply Api::finish(std::string_view body) {
  Fields f(body);
  const std::string run = f.text("run");
  const std::string token = f.text("token");
  const std::string name = f.text("name");
  const std::string text = f.text("log");
  if (!f.ok()) return Refused(400, f.why());
  if (!IsRunId(run)) return Refused(400, "\"run\" is not a run id");
  const auto ticket = signer_.verify(token);
  if (!ticket) return Refused(403, "the token is not one this server signed");
  if (ticket->run != run) return Refused(403, "the token belongs to another run");
  if (!IsRecordName(name))
    return Refused(400, "the name cannot stand in the table: at most " + std::to_string(kHiscoreNameMax) +
                            " characters, each one Windows-1250 holds, and no control characters");
  // "zr1 N" and then a space before each event.
  if (static_cast<std::size_t>(std::count(text.begin(), text.end(), ' ')) > Limits::kEvents + 1)
    return Refused(400, "the log holds more than " + std::to_string(Limits::kEvents) + " events");
  const auto read = hunt::ReadLog(text, Limits::kEvents);
  if (!read.log) return Refused(400, "the log cannot be read: " + read.error);
  const hunt::RunLog& log = *read.log;
  if (log.hunt != ticket->hunt)
    return Refused(422, "the log is of hunt " + std::to_string(log.hunt) + ", the run of hunt " +
                            std::to_string(ticket->hunt));

  try {
    // The start's time is the ticket's, signed by this server: the run's row is read only when
    // the finish cannot be recorded, to say why.
    const std::int64_t elapsed = clock_.nowMs() - ticket->startedMs;
    // The newline keeps name and log apart: "ab" with "c" and "a" with "bc" are hashed as
    // different texts.
    const std::string digest = Sha256Hex(name + "\n" + text);
    // Explains from the run's row why a finish was not recorded: no row is 404, another player's
    // or hunt's row 403, and a finished one repeats its answer or gives 409. Only an unfinished
    // run gets the caller's own reply.
    const auto stored = [&](const std::optional<RunRecord>& r, Reply otherwise) {
      if (!r) return Refused(404, "there is no such run (runs are kept for " + std::to_string(kRunDays) + " days)");
      if (r->player != ticket->player || r->hunt != ticket->hunt) return Refused(403, "the token belongs to another run");
      // The same finish sent again (its answer lost on the way) gets the same answer.
      if (r->finished)
        return r->digest == digest ? Answered(r->answer)
                                   : Refused(409, "the run was finished already, with another name or log");
      return otherwise;
    };
    // Tested before the replay, which a late run does not need. A repeat of a finish already
    // recorded still gets its answer after the day is over, while its row is kept.
    if (elapsed > Limits::kRunLifetimeMs)
      return stored(store_.findRun(run), Refused(422, "the run was started more than a day ago"));

    const hunt::Replayed replayed = hunt::Replay(log);
    if (replayed.fault == hunt::Fault::UnknownRules || replayed.fault == hunt::Fault::NotAHunt)
      return Refused(422, "the log cannot be replayed: " + std::string(hunt::FaultText(replayed.fault)));
    if (!replayed.ok())
      return Refused(422, "the run breaks the rules at event " + std::to_string(replayed.step + 1) + ": " +
                              std::string(hunt::FaultText(replayed.fault)));
    if (!replayed.finished) return Refused(422, "the run has not ended: a run is sent once its game is over");
    // Only the upper side is tested, since a run may be sent long after its last event. With 60000
    // ms elapsed, a last event at 62000 passes and one at 62001 is refused.
    if (replayed.lastMs > elapsed + Limits::kNetworkSlackMs)
      return Refused(422, "the run lasts longer than the server saw it: its last event came at " +
                              Seconds(replayed.lastMs) + ", the server started it " + Seconds(elapsed) + " before");

    // The finish time, startedMs + elapsed, is the clock reading taken above, so the stored time
    // matches the one the checks used.
    const auto done = store_.finishRun(
        {run, ticket->hunt, ticket->player, name, text, digest, replayed.score, ticket->startedMs + elapsed});
    if (done.recorded) return Answered(done.answer);
    // If another request finished the run meanwhile and done.before shows it, an identical repeat
    // gets the first answer instead of this 409.
    return stored(done.before, Refused(409, "the run changed while it was finished: send it again"));
  } catch (const DatabaseError& e) {
    return DatabaseDown(e);
  }
}

Reply Api::table(std::string_view huntText, const std::string* player) {
  const auto hunt = HuntInPath(huntText);
  if (!hunt) return Refused(400, "the hunt is not a number");
  if (player && !IsPlayerId(*player)) return Refused(400, kPlayerRule);
  const int today = HuntAt(clock_.nowMs());
  if (*hunt < 1) return Refused(404, "there is no hunt " + std::to_string(*hunt));
  // Tomorrow's table is open too, because a player in another time zone may already be in that
  // day. Past hunts have no limit here.
  if (*hunt > today + Limits::kDaysAround) return Refused(404, "hunt " + std::to_string(*hunt) + " has not begun");
  try {
    const DayTable t = store_.table(*hunt, player);
    json best = json::array();
    for (const Placed& p : t.best) best.push_back({{"place", p.place}, {"name", p.name}, {"score", p.score}});
    // Stays JSON null when the store returns no entry for the player, so the "player" key is in
    // every 200 answer.
    json own = nullptr;
    if (t.player) own = {{"place", t.player->place}, {"name", t.player->name}, {"score", t.player->score}};
    return {200, json{{"hunt", *hunt}, {"best", std::move(best)}, {"player", std::move(own)}}};
  } catch (const DatabaseError& e) {
    return DatabaseDown(e);
  }
}

Reply Api::health() {
  // One reading gives both hunt and time, so the two agree even at a change of day.
  const std::int64_t now = clock_.nowMs();
  try {
    store_.ping();
  } catch (const DatabaseError& e) {
    return DatabaseDown(e);
  }
  return {200, json{{"ok", true}, {"database", database_}, {"hunt", HuntAt(now)}, {"time", now}}};
}

}  // namespace zaf::server
