// A HiscoreView that writes down what the store showed, one line a call: "firstRun", and
// "table Anna/900 Bea/800 ..." for the ten labels.
#pragma once

#include <string>
#include <vector>

#include "Hiscore.h"
#include "Tables.h"

namespace zaf {

class RecordingView final : public HiscoreView {
 public:
  std::vector<std::string> log;
  void firstRun() override { log.push_back("firstRun"); }
  void showTable(const THiscoreTable& table) override { log.push_back("table " + Describe(table)); }
};

}  // namespace zaf
