// A whole run of a day's hunt: the headless player on the hunt's recording table, with the
// log the game records of it and the score the rules gave on the live game: a log the server
// must take, and the score it must answer, found without the server's replay.
#pragma once

#include <cstdint>

#include "Hunt.h"

namespace zaf::testing {

struct PlayedRun {
  hunt::RunLog log;
  std::int32_t score = 0;
  std::int64_t lastMs = 0;  // the time of the last event, from the deal
};

// The same hunt and seed give the same run.
PlayedRun PlayHunt(int hunt, std::uint64_t seed);

}  // namespace zaf::testing
