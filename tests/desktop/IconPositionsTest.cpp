// Saving and restoring icon positions against a simulated shell: 32- and 64-bit shells, and
// each place where the shell may keep the desktop's list view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>

#include "IconPositions.h"
#include "SimOs.h"

namespace zaf::desktop {

// A case's name and a failed expectation say where the shell keeps its view.
void PrintTo(SimOs::Arrangement a, std::ostream* out) {
  using enum SimOs::Arrangement;
  switch (a) {
    case Classic: *out << "Classic"; return;
    case TopLevelWorkerW: *out << "TopLevelWorkerW"; return;
    case WorkerWBeforeView: *out << "WorkerWBeforeView"; return;
    case WorkerWAfterView: *out << "WorkerWAfterView"; return;
  }
}

namespace {

using Item = SimOs::Item;
using Value = SimOs::Value;

std::vector<std::uint8_t> point(std::int32_t x, std::int32_t y) {
  std::vector<std::uint8_t> bytes(8);
  for (std::size_t i = 0; i < 4; ++i) {
    bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(x) >> (8 * i));
    bytes[4 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(y) >> (8 * i));
  }
  return bytes;
}

std::vector<std::pair<std::int32_t, std::int32_t>> positions(const SimOs& os) {
  std::vector<std::pair<std::int32_t, std::int32_t>> out;
  for (const Item& item : os.items) out.emplace_back(item.x, item.y);
  return out;
}

// What the shell does to the icons when the mode switch squeezes them.
void shuffle(SimOs& os) {
  for (std::size_t i = 0; i < os.items.size(); ++i) {
    os.items[i].x = 900 + static_cast<std::int32_t>(i);
    os.items[i].y = 5;
  }
}

// After every save or restore nothing of ours is left in the shell or the registry.
void expectReleased(const SimOs& os) {
  EXPECT_EQ(os.committedBuffers(), 0u);
  EXPECT_EQ(os.openProcessHandles(), 0u);
  EXPECT_EQ(os.openKeys(), 0u);
  EXPECT_EQ(os.shellFaults, 0) << "the list view was handed an address outside our buffer";
}

// The LVITEMA record the list view reads: iSubItem 0, pszText just behind the record, room for 255.
std::vector<std::uint8_t> itemRecord(const RecordLayout& l, Address buffer) {
  std::vector<std::uint8_t> record(l.itemSize, 0);
  const Address text = buffer + l.itemSize;
  for (std::size_t i = 0; i < l.pointerSize; ++i) record[l.itemPszText + i] = static_cast<std::uint8_t>(text >> (8 * i));
  record[l.itemCchTextMax] = 255;
  return record;
}

// The LVFINDINFOA record: LVFI_STRING, psz just behind the record, the name and its zero there.
std::vector<std::uint8_t> findRecord(const RecordLayout& l, Address buffer, const std::string& name) {
  std::vector<std::uint8_t> record{0x02};
  record.resize(l.findSize, 0);
  const Address at = buffer + l.findSize;
  for (std::size_t i = 0; i < l.pointerSize; ++i) record[l.findPsz + i] = static_cast<std::uint8_t>(at >> (8 * i));
  for (const char c : name) record.push_back(static_cast<std::uint8_t>(c));
  record.push_back(0);
  return record;
}

// The start of the shell buffer as the list view last saw it, as long as expected.
std::vector<std::uint8_t> bufferStart(const SimOs& os, const std::vector<std::uint8_t>& expected) {
  const auto size = static_cast<long>(std::min(expected.size(), os.lastBuffer.size()));
  return std::vector<std::uint8_t>(os.lastBuffer.begin(), os.lastBuffer.begin() + size);
}

class Shell : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override { os.shellIs32Bit = GetParam(); }
  const RecordLayout& layout() const { return GetParam() ? kLayout32 : kLayout64; }
  SimOs os;
};

INSTANTIATE_TEST_SUITE_P(Bits, Shell, testing::Values(true, false),
                         [](const auto& p) { return p.param ? "Shell32" : "Shell64"; });

TEST_P(Shell, SaveStoresEveryCaptionWithItsPositionAndMovesNothing) {
  os.items = {{"Lomtár", 10, 20}, {"Sajátgép", -30, 4000}, {"", 7, 8}};
  os.keys["software\\korvex\\iconhold"] = {{"Régi", kRegBinary, point(1, 1)}};
  const auto before = positions(os);
  SaveDesktopIcons(os);

  const auto* key = os.key(kIconKey);
  ASSERT_NE(key, nullptr);
  ASSERT_EQ(key->size(), 3u) << "the values of earlier runs are gone";
  EXPECT_EQ((*key)[0].name, "Lomtár");
  EXPECT_EQ((*key)[0].data, point(10, 20));
  EXPECT_EQ((*key)[1].name, "Sajátgép");
  EXPECT_EQ((*key)[1].data, point(-30, 4000));
  EXPECT_EQ((*key)[2].name, "");
  for (const Value& v : *key) EXPECT_EQ(v.type, kRegBinary);
  EXPECT_EQ(positions(os), before);
  expectReleased(os);
}

TEST_P(Shell, SaveWritesTheItemRecordInTheShellsLayout) {
  os.items = {{"A", 1, 2}};
  SaveDesktopIcons(os);
  EXPECT_EQ(os.lastBuffer.size(), 4095u);
  const auto expected = itemRecord(layout(), os.lastBufferAddress);
  EXPECT_EQ(bufferStart(os, expected), expected);
  expectReleased(os);
}

TEST_P(Shell, RestorePutsMovedIconsBack) {
  os.items = {{"Lomtár", 10, 20}, {"Sajátgép", 300, 4000}, {"Jegyzet", 77, 88}};
  const auto saved = positions(os);
  SaveDesktopIcons(os);
  shuffle(os);
  RestoreDesktopIcons(os);
  EXPECT_EQ(positions(os), saved);
  expectReleased(os);
}

TEST_P(Shell, RestoreWritesTheFindRecordInTheShellsLayout) {
  os.items = {{"Kuka", 0, 0}};
  os.keys["software\\korvex\\iconhold"] = {{"Kuka", kRegBinary, point(5, 6)}};
  RestoreDesktopIcons(os);
  const auto expected = findRecord(layout(), os.lastBufferAddress, "Kuka");
  EXPECT_EQ(bufferStart(os, expected), expected);
  EXPECT_EQ(positions(os), (std::vector<std::pair<std::int32_t, std::int32_t>>{{5, 6}}));
  expectReleased(os);
}

// Registry names do not tell case apart: the later icon's position wins the one value,
// and at restore it goes to the first icon that matches without regard to case.
TEST_P(Shell, TwinsShareOneValueThatTheFirstMatchGets) {
  os.items = {{"Kuka", 10, 10}, {"KUKA", 20, 20}, {"Doc", 1, 1}, {"Doc", 2, 2}};
  SaveDesktopIcons(os);
  const auto* key = os.key(kIconKey);
  ASSERT_NE(key, nullptr);
  ASSERT_EQ(key->size(), 2u);
  EXPECT_EQ((*key)[0].data, point(20, 20));
  EXPECT_EQ((*key)[1].data, point(2, 2));
  shuffle(os);
  RestoreDesktopIcons(os);
  EXPECT_EQ(positions(os), (std::vector<std::pair<std::int32_t, std::int32_t>>{{20, 20}, {901, 5}, {2, 2}, {903, 5}}));
  expectReleased(os);
}

TEST_P(Shell, LongCaptionIsStoredCutAndThenMatchesNothing) {
  const std::string longName(300, 'x');
  os.items = {{longName, 40, 50}, {std::string(254, 'y'), 60, 70}};
  SaveDesktopIcons(os);
  const auto* key = os.key(kIconKey);
  ASSERT_NE(key, nullptr);
  ASSERT_EQ(key->size(), 2u);
  EXPECT_EQ((*key)[0].name, std::string(254, 'x'));
  EXPECT_EQ((*key)[1].name, std::string(254, 'y'));
  shuffle(os);
  RestoreDesktopIcons(os);
  EXPECT_EQ(positions(os), (std::vector<std::pair<std::int32_t, std::int32_t>>{{900, 5}, {60, 70}}));
  expectReleased(os);
}

// Only REG_BINARY values of exactly 8 bytes whose name fits are applied; the rest are
// passed over and the enumeration goes on behind them.
TEST_P(Shell, RestorePassesOverValuesOfTheWrongKind) {
  os.items = {{"a", 0, 0}, {"b", 0, 0}, {"c", 0, 0}, {"d", 0, 0}, {std::string(259, 'n'), 0, 0}, {"z", 0, 0}};
  os.keys["software\\korvex\\iconhold"] = {
      {"a", 4 /* REG_DWORD */, point(1, 1)},
      {"b", kRegBinary, {1, 0, 0, 0}},
      {"c", kRegBinary, std::vector<std::uint8_t>(12, 1)},
      {std::string(260, 'm'), kRegBinary, point(2, 2)},
      {std::string(259, 'n'), kRegBinary, point(3, 3)},
      {"nincs ilyen", kRegBinary, point(4, 4)},
      {"Z", kRegBinary, point(5, 5)},
  };
  RestoreDesktopIcons(os);
  EXPECT_EQ(positions(os),
            (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {3, 3}, {5, 5}}));
  expectReleased(os);
}

TEST_P(Shell, CoordinatesReachTheListViewAsTheirLowWords) {
  os.items = {{"far", 0, 0}, {"neg", 0, 0}};
  os.keys["software\\korvex\\iconhold"] = {{"far", kRegBinary, point(70000, -40000)},
                                           {"neg", kRegBinary, point(-5, 32767)}};
  RestoreDesktopIcons(os);
  ASSERT_EQ(os.setPositionLParams.size(), 2u);
  EXPECT_EQ(os.setPositionLParams[0], 0x63C01170);
  EXPECT_EQ(os.setPositionLParams[1], 0x7FFFFFFB);
  EXPECT_EQ(positions(os), (std::vector<std::pair<std::int32_t, std::int32_t>>{{4464, 25536}, {-5, 32767}}));
}

// Auto-arrange is off while the icons move, so they stay where they are put, and the
// style read at the start is written back whatever it was.
TEST_P(Shell, AutoArrangeIsOffWhileMovingAndTheStyleIsWrittenBack) {
  struct Case {
    std::int32_t style;
    std::vector<std::int32_t> writes;
  };
  for (const Case& c : {Case{0x50000944, {0x50000844, 0x50000944}}, Case{0x50000844, {0x50000844}}}) {
    os.items = {{"a", 1, 2}, {"b", 3, 4}};
    os.style = c.style;
    os.styleWrites.clear();
    SaveDesktopIcons(os);
    shuffle(os);
    RestoreDesktopIcons(os);
    EXPECT_EQ(positions(os), (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 2}, {3, 4}}));
    EXPECT_EQ(os.styleWrites, c.writes);
    EXPECT_EQ(os.style, c.style);
  }
}

TEST_P(Shell, EmptyDesktopRecreatesTheKeyEmptyAndStillTogglesAutoArrange) {
  os.style = 0x0100;
  os.keys["software\\korvex\\iconhold"] = {{"régi", kRegBinary, point(1, 1)}};
  SaveDesktopIcons(os);
  const auto* key = os.key(kIconKey);
  ASSERT_NE(key, nullptr);
  EXPECT_TRUE(key->empty());
  RestoreDesktopIcons(os);
  EXPECT_EQ(os.styleWrites, (std::vector<std::int32_t>{0, 0x0100}));
  expectReleased(os);
}

// A key that cannot be opened moves nothing, and auto-arrange still goes off and on.
TEST_P(Shell, UnopenableKeyMovesNothing) {
  os.items = {{"a", 7, 7}};
  os.style = 0x0100;
  os.keys["software\\korvex\\iconhold"] = {{"a", kRegBinary, point(1, 1)}};
  os.failAt(SimOs::Call::RegOpenKeyExA, 1, 5);
  RestoreDesktopIcons(os);
  EXPECT_EQ(positions(os), (std::vector<std::pair<std::int32_t, std::int32_t>>{{7, 7}}));
  EXPECT_EQ(os.styleWrites, (std::vector<std::int32_t>{0, 0x0100}));
  expectReleased(os);
}

// A key that can be neither deleted nor created keeps what it held.
TEST_P(Shell, UncreatableKeyLeavesTheRegistryAsItWas) {
  os.items = {{"a", 7, 7}};
  const std::vector<Value> old = {{"a", kRegBinary, point(1, 1)}};
  os.keys["software\\korvex\\iconhold"] = old;
  os.failAt(SimOs::Call::RegDeleteKeyA, 1, 5);
  os.failAt(SimOs::Call::RegCreateKeyExA, 1, 5);
  SaveDesktopIcons(os);
  ASSERT_NE(os.key(kIconKey), nullptr);
  EXPECT_EQ(os.key(kIconKey)->at(0).data, old[0].data);
  expectReleased(os);
}

// An enumeration failure other than "more data" ends the loop where it happened.
TEST_P(Shell, EnumerationFailureEndsTheRestore) {
  os.items = {{"a", 0, 0}, {"b", 0, 0}};
  os.keys["software\\korvex\\iconhold"] = {{"a", kRegBinary, point(1, 1)}, {"b", kRegBinary, point(2, 2)}};
  os.failAt(SimOs::Call::RegEnumValueA, 2, 1010 /* ERROR_BADKEY */);
  RestoreDesktopIcons(os);
  EXPECT_EQ(positions(os), (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 1}, {0, 0}}));
  expectReleased(os);
}

using Arrangement = SimOs::Arrangement;

constexpr Arrangement kArrangements[] = {Arrangement::Classic, Arrangement::TopLevelWorkerW,
                                         Arrangement::WorkerWBeforeView, Arrangement::WorkerWAfterView};

// Wherever the shell keeps its view, the icons are saved from and put back into the
// desktop's list view, never the file dialog's that another program has open in front.
class Arranged : public testing::TestWithParam<Arrangement> {
 protected:
  void SetUp() override { os.arrangement = GetParam(); }
  SimOs os;
};

INSTANTIATE_TEST_SUITE_P(Shells, Arranged, testing::ValuesIn(kArrangements),
                         [](const auto& p) { return testing::PrintToString(p.param); });

TEST_P(Arranged, SaveAndRestoreGoThroughTheDesktopsListView) {
  os.items = {{"Lomtár", 10, 20}, {"Sajátgép", -30, 4000}};
  SaveDesktopIcons(os);
  const auto* key = os.key(kIconKey);
  ASSERT_NE(key, nullptr);
  ASSERT_EQ(key->size(), 2u);
  EXPECT_EQ((*key)[0].name, "Lomtár");
  EXPECT_EQ((*key)[0].data, point(10, 20));
  EXPECT_EQ((*key)[1].name, "Sajátgép");
  EXPECT_EQ((*key)[1].data, point(-30, 4000));
  const auto item = itemRecord(kLayout64, os.lastBufferAddress);
  EXPECT_EQ(bufferStart(os, item), item);
  expectReleased(os);

  shuffle(os);
  RestoreDesktopIcons(os);
  EXPECT_EQ(positions(os), (std::vector<std::pair<std::int32_t, std::int32_t>>{{10, 20}, {-30, 4000}}));
  const auto find = findRecord(kLayout64, os.lastBufferAddress, "Sajátgép");
  EXPECT_EQ(bufferStart(os, find), find);
  expectReleased(os);
}

// Without the shell's windows down to the list view, or without its process, neither the key
// nor any icon is touched, in every arrangement.
TEST(NoShell, NothingIsTouched) {
  struct Case {
    int windows;
    std::uint32_t processId;
  };
  for (const Arrangement arrangement : kArrangements) {
    for (const Case c : {Case{0, 4242}, Case{1, 4242}, Case{2, 4242}, Case{3, 0}}) {
      SCOPED_TRACE(testing::PrintToString(arrangement) + ", windows " + std::to_string(c.windows) + ", process " +
                   std::to_string(c.processId));
      SimOs os;
      os.arrangement = arrangement;
      os.windows = c.windows;
      os.shellProcessId = c.processId;
      os.items = {{"a", 1, 1}};
      os.keys["software\\korvex\\iconhold"] = {{"a", kRegBinary, point(9, 9)}};
      SaveDesktopIcons(os);
      RestoreDesktopIcons(os);
      EXPECT_EQ(os.key(kIconKey)->at(0).data, point(9, 9));
      EXPECT_EQ(os.items[0].x, 1);
      for (const std::string& call : os.calls) {
        EXPECT_TRUE(call == "FindWindowA" || call == "FindWindowExA" || call == "GetWindowThreadProcessId") << call;
      }
    }
  }
}

}  // namespace
}  // namespace zaf::desktop
