// zaf-hunt-runs: prints recorded runs of a day's hunt, one JSON object a line:
//   {"seed": S, "log": "<the log's line>", "score": <the rules' score>, "last_ms": <ms>}
// Usage: zaf-hunt-runs --hunt N [--count K] [--seed S]
#include <cstdlib>
#include <iostream>
#include <string>

#include "RunPlayer.h"

int main(int argc, char** argv) {
  int hunt = 0, count = 1;
  std::uint64_t seed = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--hunt") hunt = std::atoi(argv[i + 1]);
    else if (a == "--count") count = std::atoi(argv[i + 1]);
    else if (a == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
  }
  if (hunt < 1 || count < 1) {
    std::cerr << "usage: zaf-hunt-runs --hunt N [--count K] [--seed S]\n";
    return 2;
  }
  for (int k = 0; k < count; ++k) {
    const auto run = zaf::testing::PlayHunt(hunt, seed + static_cast<std::uint64_t>(k));
    // The log's line is ASCII without quotes or backslashes: it stands in JSON as it is.
    std::cout << "{\"seed\": " << seed + static_cast<std::uint64_t>(k) << ", \"log\": \"" << zaf::hunt::WriteLog(run.log)
              << "\", \"score\": " << run.score << ", \"last_ms\": " << run.lastMs << "}\n";
  }
  return 0;
}
