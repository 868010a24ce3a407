// The mode request's bytes, the recording of the mode, and switch and restore on a simulated display.
#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <string>

#include "DisplayMode.h"
#include "SimOs.h"

namespace zaf::desktop {

// A failed expectation names the result.
void PrintTo(ModeChange change, std::ostream* out) { *out << NameOf(change); }

namespace {

SimOs displayWith(std::vector<SimOs::Mode> modes, SimOs::Mode current) {
  SimOs os;
  os.modes = std::move(modes);
  os.current = current;
  os.stored = current;
  return os;
}

struct RequestCase {
  std::uint32_t width, height, refresh;
};
// Names and printed values stay short and the same from run to run.
std::string modeText(std::uint32_t width, std::uint32_t height, std::uint32_t refresh) {
  return std::to_string(width) + "x" + std::to_string(height) + "at" + std::to_string(refresh);
}
void PrintTo(const RequestCase& c, std::ostream* out) { *out << modeText(c.width, c.height, c.refresh); }

class ModeRequestBytes : public testing::TestWithParam<RequestCase> {};

// Every byte but the five members is zero, so colour depth, position and flags stay untouched.
TEST_P(ModeRequestBytes, AreZeroButTheFiveMembers) {
  const RequestCase c = GetParam();
  SimOs os;
  SetDisplayMode(os, c.width, c.height, c.refresh);
  ASSERT_EQ(os.modeRequests.size(), 1u);
  std::array<std::uint8_t, 156> expected{};
  const auto put = [&](std::size_t at, std::uint32_t v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) expected[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put(36, 156, 2);
  put(40, 0x00580000, 4);
  put(108, c.width, 4);
  put(112, c.height, 4);
  put(120, c.refresh, 4);
  EXPECT_EQ(os.modeRequests[0], expected);
  EXPECT_EQ(os.modeFlags[0], 1u) << "CDS_UPDATEREGISTRY";
}

INSTANTIATE_TEST_SUITE_P(Requests, ModeRequestBytes,
                         testing::Values(RequestCase{1024, 768, 70}, RequestCase{1920, 1080, 60},
                                         RequestCase{0, 0, 0}, RequestCase{0xFFFF, 0xFFFF, 0xFFFF}),
                         [](const auto& p) { return modeText(p.param.width, p.param.height, p.param.refresh); });

TEST(SetDisplayMode, SwitchesAndStoresTheUsersSettingKeepingColourDepth) {
  SimOs os = displayWith({{1280, 1024, 60, 16}, {1024, 768, 70, 16}}, {1280, 1024, 60, 16});
  EXPECT_EQ(SetDisplayMode(os, 1024, 768, 70), 0);
  EXPECT_EQ(os.current.width, 1024u);
  EXPECT_EQ(os.current.refresh, 70u);
  EXPECT_EQ(os.current.bits, 16u);
  EXPECT_EQ(os.stored.width, 1024u);
}

// A display without 1024 × 768 at 70 Hz stays as it is, and the refusal is only a result.
TEST(SetDisplayMode, RefusedModeLeavesTheDisplayAndRaisesNothing) {
  SimOs os = displayWith({{1280, 1024, 60}, {1024, 768, 60}}, {1280, 1024, 60});
  long result = 0;
  EXPECT_NO_THROW(result = SetDisplayMode(os, 1024, 768, 70));
  EXPECT_NE(result, 0);
  EXPECT_EQ(os.current.width, 1280u);
  EXPECT_EQ(os.stored.width, 1280u);
}

struct RecordCase {
  const char* name;
  SimOs::Mode current;
  std::uint32_t platform;
  bool versionFails;
  Mode expected;
};
void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.name; }

class Recording : public testing::TestWithParam<RecordCase> {};

TEST_P(Recording, TakesSizeAlwaysAndRefreshOnlyOnNt) {
  const RecordCase c = GetParam();
  SimOs os = displayWith({}, c.current);
  os.platformId = c.platform;
  if (c.versionFails) os.failAt(SimOs::Call::GetVersionExA, 1, 0);
  const Mode m = RecordMode(os);
  EXPECT_EQ(m.OrigWidth, c.expected.OrigWidth);
  EXPECT_EQ(m.OrigHeight, c.expected.OrigHeight);
  EXPECT_EQ(m.OrigRefresh, c.expected.OrigRefresh);
}

INSTANTIATE_TEST_SUITE_P(
    Systems, Recording,
    testing::Values(RecordCase{"Nt", {1920, 1080, 60}, 2, false, {1920, 1080, 60}},
                    RecordCase{"Windows9x", {1280, 1024, 85}, 1, false, {1280, 1024, 0}},
                    RecordCase{"VersionCallFails", {1280, 1024, 85}, 2, true, {1280, 1024, 0}},
                    RecordCase{"KeptIn16Bits", {70000, 65536 + 768, 65536 + 70}, 2, false, {4464, 768, 70}}),
    [](const auto& p) { return std::string(p.param.name); });

// The handlers' sequence: record, switch, restore; the restore brings back the recorded mode
// even when the game switched to a display already at 1024 × 768 at 70 Hz.
TEST(DisplaySequence, RestoreSetsTheRecordedMode) {
  for (const SimOs::Mode start : {SimOs::Mode{1600, 1200, 75}, SimOs::Mode{1024, 768, 70}}) {
    SimOs os = displayWith({{1600, 1200, 75}, {1024, 768, 70}}, start);
    auto display = OsDisplay(os);
    const Mode orig = display->RecordMode();
    EXPECT_EQ(display->SetDisplayMode(1024, 768, 70), ModeChange::Changed);
    EXPECT_EQ(os.current.width, 1024u);
    EXPECT_EQ(display->SetDisplayMode(orig.OrigWidth, orig.OrigHeight, orig.OrigRefresh), ModeChange::Changed);
    EXPECT_EQ(os.current.width, start.width);
    EXPECT_EQ(os.current.refresh, start.refresh);
    EXPECT_EQ(os.modeRequests.size(), 2u) << "both calls are made, needed or not";
  }
}

// The display tells a mode it lacks from a switch that failed, in its own terms rather than
// Windows' codes: every code but success and "bad mode" is a failure (restart, bad flags...).
TEST(DisplaySequence, SystemCodesBecomePlatformNeutralResults) {
  SimOs os = displayWith({{1280, 1024, 60}, {1024, 768, 60}}, {1280, 1024, 60});
  EXPECT_EQ(OsDisplay(os)->SetDisplayMode(1024, 768, 70), ModeChange::Refused);
  EXPECT_EQ(os.current.width, 1280u);
  const std::pair<long, ModeChange> codes[] = {
      {0, ModeChange::Changed}, {-2, ModeChange::Refused}, {-1, ModeChange::Failed}, {1, ModeChange::Failed},
      {-3, ModeChange::Failed}, {-4, ModeChange::Failed},  {-5, ModeChange::Failed}, {-6, ModeChange::Failed}};
  for (const auto& [code, change] : codes) EXPECT_EQ(ModeChangeOf(code), change) << code;
}

}  // namespace
}  // namespace zaf::desktop

