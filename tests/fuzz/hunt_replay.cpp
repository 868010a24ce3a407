// Fuzz target: any bytes as a run's log of today's hunt, read and replayed as the server
// does. What reads writes back to the same bytes; a replay stops within the log, and the
// events before a refused one replay to the same result without a fault.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Hunt.h"

using namespace zaf::hunt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ReadResult read = ReadLog(text);
  if (!read.log) {
    if (read.error.empty()) std::abort();
    return 0;
  }
  const RunLog& log = *read.log;
  if (!read.error.empty() || WriteLog(log) != text) std::abort();

  const Replayed r = Replay(log);
  if (r.step > log.events.size() || (r.ok() && r.step != log.events.size())) std::abort();
  if (r.arrowsPerBag.size() != r.totals.BagCount || r.bagsFound > zaf::kTreasuresPerGame) std::abort();
  if (FaultText(r.fault).empty()) std::abort();
  if (r.ok() || r.fault == Fault::UnknownRules || r.fault == Fault::NotAHunt) return 0;

  RunLog before = log;
  before.events.resize(r.step);
  const Replayed prefix = Replay(before);
  if (!prefix.ok() || prefix.score != r.score || prefix.lastMs != r.lastMs || prefix.runningMs != r.runningMs ||
      prefix.finished != r.finished || prefix.arrowsPerBag != r.arrowsPerBag)
    std::abort();
  return 0;
}
