// zaf-bench-server: loads a running hunt server from C clients at once, each on a kept-alive
// connection, and prints per phase the requests a second and the latency (median, 99th
// percentile): starting runs, finishing them (each finish a verified run: the server replays
// its log), and reading the day's table. The logs are whole runs recorded by the hunt's table.
// The server's clock must be its --clock-file, which this client moves past the runs' length
// between the starts and the finishes. With --cpu (the server's pid) and --cpu-tree (the
// database's main process, whose children are its backends) it also prints the CPU time those
// spent per request: a figure that a machine shared with other work changes less than times.
//   zaf-bench-server --port P --clock FILE --hunt N --clients C --runs R [--reads K] [--first I]
//                    [--cpu PID] [--cpu-tree PID]
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "RunPlayer.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

struct Phase {
  std::string name;
  std::size_t requests = 0, failed = 0;
  double seconds = 0;
  std::vector<double> ms;  // each request's latency
  double serverCpuMs = 0, databaseCpuMs = 0;
};

// CPU time (user and system) of the processes watched, in ms by pid.
std::map<int, double> CpuOf(const std::vector<int>& pids) {
  std::map<int, double> out;
  const double tick = 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  for (int pid : pids) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(in, text);
    const auto close = text.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(text.substr(close + 2));
    std::string f;
    double utime = 0, stime = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int i = 3; i <= 15 && fields >> f; ++i) {
      if (i == 14) utime = std::stod(f);
      if (i == 15) stime = std::stod(f);
    }
    out[pid] = (utime + stime) * tick;
  }
  return out;
}

std::vector<int> Tree(int root) {
  std::vector<int> pids{root};
  std::ifstream in("/proc/" + std::to_string(root) + "/task/" + std::to_string(root) + "/children");
  for (int child; in >> child;) pids.push_back(child);
  return pids;
}

// CPU spent between two readings; a process that appeared between them counts from zero.
double Spent(const std::map<int, double>& before, const std::map<int, double>& after) {
  double ms = 0;
  for (const auto& [pid, cpu] : after) {
    const auto was = before.find(pid);
    ms += cpu - (was == before.end() ? 0.0 : was->second);
  }
  return ms;
}

int g_serverPid = 0, g_databasePid = 0;

// Runs job(k) for k in [0, count) from clients threads, each with its own connection.
template <class Job>
Phase Load(const std::string& name, int port, int clients, std::size_t count, Job job) {
  Phase phase{name, count, 0, 0, {}};
  std::atomic<std::size_t> next = 0, failed = 0;
  std::mutex mutex;
  const auto serverBefore = CpuOf(g_serverPid ? std::vector<int>{g_serverPid} : std::vector<int>{});
  const auto databaseBefore = CpuOf(g_databasePid ? Tree(g_databasePid) : std::vector<int>{});
  const auto begin = Clock::now();
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c)
    threads.emplace_back([&] {
      httplib::Client http("127.0.0.1", port);
      http.set_keep_alive(true);
      // As browsers do: without it, a POST's body waits for the headers' delayed ACK.
      http.set_tcp_nodelay(true);
      http.set_read_timeout(60);
      std::vector<double> mine;
      for (std::size_t k; (k = next++) < count;) {
        const auto t0 = Clock::now();
        const bool ok = job(http, k);
        mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (!ok) ++failed;
      }
      std::lock_guard lock(mutex);
      phase.ms.insert(phase.ms.end(), mine.begin(), mine.end());
    });
  for (auto& t : threads) t.join();
  phase.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
  phase.serverCpuMs = Spent(serverBefore, CpuOf(g_serverPid ? std::vector<int>{g_serverPid} : std::vector<int>{}));
  phase.databaseCpuMs = Spent(databaseBefore, CpuOf(g_databasePid ? Tree(g_databasePid) : std::vector<int>{}));
  phase.failed = failed;
  std::sort(phase.ms.begin(), phase.ms.end());
  return phase;
}

double Percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * static_cast<double>(sorted.size())))];
}

void Print(const Phase& p, int clients) {
  const double n = static_cast<double>(p.requests);
  std::printf("{\"phase\": \"%s\", \"clients\": %d, \"requests\": %zu, \"failed\": %zu, \"per_second\": %.0f, "
              "\"median_ms\": %.2f, \"p99_ms\": %.2f, \"server_cpu_ms\": %.3f, \"database_cpu_ms\": %.3f}\n",
              p.name.c_str(), clients, p.requests, p.failed, n / p.seconds, Percentile(p.ms, 0.5),
              Percentile(p.ms, 0.99), p.serverCpuMs / n, p.databaseCpuMs / n);
  std::fflush(stdout);
}

std::int64_t ReadClock(const std::string& path) {
  std::ifstream in(path);
  std::int64_t ms = 0;
  in >> ms;
  return ms;
}

void WriteClock(const std::string& path, std::int64_t ms) {
  const std::string temp = path + ".bench";
  std::ofstream(temp) << ms;
  std::rename(temp.c_str(), path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  int port = 0, hunt = 0, clients = 1;
  std::size_t runs = 100, reads = 0, first = 0;
  std::string clockFile;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i], v = argv[i + 1];
    if (a == "--port") port = std::stoi(v);
    else if (a == "--clock") clockFile = v;
    else if (a == "--hunt") hunt = std::stoi(v);
    else if (a == "--clients") clients = std::stoi(v);
    else if (a == "--runs") runs = std::stoul(v);
    else if (a == "--reads") reads = std::stoul(v);
    else if (a == "--first") first = std::stoul(v);  // the first player's number: runs of earlier loads are others'
    else if (a == "--cpu") g_serverPid = std::stoi(v);
    else if (a == "--cpu-tree") g_databasePid = std::stoi(v);
  }
  if (port <= 0 || hunt < 1 || clockFile.empty() || clients < 1) {
    std::cerr << "usage: zaf-bench-server --port P --clock FILE --hunt N --clients C --runs R [--reads K] [--first I]\n";
    return 2;
  }

  // 64 different whole runs, sent round the players in turn.
  std::vector<std::string> logs;
  std::int64_t longest = 0;
  for (std::uint64_t s = 1; s <= 64; ++s) {
    const auto run = zaf::testing::PlayHunt(hunt, s);
    logs.push_back(zaf::hunt::WriteLog(run.log));
    longest = std::max(longest, run.lastMs);
  }
  const auto player = [&](std::size_t k) {
    char id[32];
    std::snprintf(id, sizeof id, "bench-%014zu", first + k);
    return std::string(id);
  };

  struct Started {
    std::string run, token;
  };
  std::vector<Started> started(runs);
  const Phase starts = Load("start", port, clients, runs, [&](httplib::Client& http, std::size_t k) {
    const json body{{"hunt", hunt}, {"player", player(k)}};
    const auto r = http.Post("/api/hunt/start", body.dump(), "application/json");
    if (!r || r->status != 200) return false;
    const json answer = json::parse(r->body);
    started[k] = {answer["run"], answer["token"]};
    return true;
  });
  Print(starts, clients);

  WriteClock(clockFile, ReadClock(clockFile) + longest + 1000);
  const Phase finishes = Load("finish", port, clients, runs, [&](httplib::Client& http, std::size_t k) {
    if (started[k].run.empty()) return false;
    const json body{{"run", started[k].run}, {"token", started[k].token}, {"name", "Terhelés"}, {"log", logs[k % logs.size()]}};
    const auto r = http.Post("/api/hunt/finish", body.dump(), "application/json");
    return r && r->status == 200;
  });
  Print(finishes, clients);

  if (reads > 0) {
    const Phase table = Load("table", port, clients, reads, [&](httplib::Client& http, std::size_t k) {
      const auto r = http.Get(("/api/hunt/" + std::to_string(hunt) + "/table?player=" + player(k % runs)).c_str());
      return r && r->status == 200;
    });
    Print(table, clients);
  }
  return 0;
}
