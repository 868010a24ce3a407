// The watchdog's word: only "done", whole and alone, however the line cuts it, stands it down.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "WatchdogWord.h"

namespace zaf::desktop {
namespace {

struct LineCase {
  const char* name;
  std::vector<std::string> chunks;  // as the reads return them, until the line closes
  bool toldDone;
};
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class Line : public testing::TestWithParam<LineCase> {};

TEST_P(Line, CountsAsToldOnlyForTheWholeWordAlone) {
  const LineCase& c = GetParam();
  DoneListener listener;
  for (const std::string& chunk : c.chunks) listener.heard(chunk.data(), chunk.size());
  EXPECT_EQ(listener.toldDone(), c.toldDone);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, Line,
    testing::Values(LineCase{"WholeWord", {"done"}, true},
                    LineCase{"ByteByByte", {"d", "o", "n", "e"}, true},
                    LineCase{"SplitWithEmptyReads", {"", "do", "", "ne", ""}, true},
                    // The game died (killed, crashed) before it could say anything.
                    LineCase{"Nothing", {}, false},
                    LineCase{"CutShort", {"don"}, false},
                    LineCase{"MoreAfter", {"done", "!"}, false},
                    LineCase{"Twice", {"done", "done"}, false},
                    LineCase{"WithLineBreak", {"done\n"}, false},
                    LineCase{"SomethingBefore", {"xdone"}, false},
                    LineCase{"OtherCase", {"Done"}, false},
                    LineCase{"ZeroInside", {std::string("do\0ne", 5)}, false},
                    LineCase{"WrongByteThenWord", {"dx", "done"}, false}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace zaf::desktop
