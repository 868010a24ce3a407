// zafirella-sim: plays seeded games headless and reports every broken invariant.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "Player.h"

int main(int argc, char** argv) {
  long games = 1000;
  unsigned long long seed = 1;
  bool quiet = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--games" && i + 1 < argc) games = std::strtol(argv[++i], nullptr, 10);
    else if (arg == "--seed" && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
    else if (arg == "--quiet") quiet = true;
    else {
      std::cerr << "usage: zafirella-sim [--games N] [--seed S] [--quiet]\n"
                   "Plays N games with seeds S, S+1, ... and checks the rules after every event.\n";
      return 2;
    }
  }

  // One table for the run, as in one run of the program: the high scores carry over.
  zaf::RulesTable table;
  zaf::Player player;
  long violations = 0;
  for (long g = 0; g < games; ++g) {
    const zaf::GameResult r = player.play(table, seed + static_cast<unsigned long long>(g));
    if (!quiet) std::cout << zaf::FormatResult(r) << '\n';
    for (const auto& v : r.violations) std::cout << "  violation in game " << r.seed << ": " << v << '\n';
    violations += static_cast<long>(r.violations.size());
  }
  std::cout << games << " games, " << violations << " invariant violations\n";
  return violations == 0 ? 0 : 1;
}
