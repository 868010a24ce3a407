// VADASZAT.DAT against the in-memory files: a missing file is an empty record, a counted run
// is saved under the lock and merged with what another copy counted, a broken file is never
// written over unless the player says so, and a fault at any step loses no counted run.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "FaultyFiles.h"
#include "HiscoreError.h"
#include "HuntStore.h"
#include "MemoryFiles.h"

namespace zaf {
namespace {

using Lines = std::vector<std::string>;
const std::string kPath = "VADASZAT.DAT";

HuntResult Finished(int hunt, int score) { return {hunt, score, {2, 5, 0}}; }

struct HuntFile : ::testing::Test {
  MemoryFiles files;
  HuntStore store(FileSystem& fs) { return HuntStore(kPath, fs); }
  HuntStore store() { return store(files); }
  std::string disk() const {
    const auto& bytes = files.files.at(kPath);
    return {bytes.begin(), bytes.end()};
  }
  void put(const std::string& text) { files.files[kPath].assign(text.begin(), text.end()); }
  HuntRecord onDisk() const {
    const HuntRecordRead read = ReadHuntRecord(disk());
    EXPECT_TRUE(read.record) << read.error;
    return read.record.value_or(HuntRecord{});
  }
  // The record of hunt 10 counted on its day.
  static HuntRecord Day10() {
    HuntRecord r;
    r.count(Finished(10, 1200), 10);
    return r;
  }
};

TEST_F(HuntFile, AMissingFileIsAnEmptyRecordAndNothingIsMade) {
  EXPECT_EQ(store().load(), HuntRecord{});
  EXPECT_TRUE(files.files.empty());
}

TEST_F(HuntFile, ACountedRunIsReadMergedAndRenamedUnderTheLock) {
  put(WriteHuntRecord(Day10()));
  auto s = store();
  HuntRecord record = s.load();
  files.journal.clear();
  EXPECT_TRUE(s.recordRun(record, Finished(11, 900), 11));
  EXPECT_EQ(files.journal, (Lines{"lock VADASZAT.DAT", "open VADASZAT.DAT", "close VADASZAT.DAT",
                                  "create VADASZAT.DAT.tmp1", "sync VADASZAT.DAT.tmp1", "close VADASZAT.DAT.tmp1",
                                  "replace VADASZAT.DAT.tmp1 VADASZAT.DAT", "unlock VADASZAT.DAT"}));
  EXPECT_EQ(record.streak, 2);
  EXPECT_EQ(onDisk(), record);
  EXPECT_EQ(s.pendingRuns(), 0u);
}

TEST_F(HuntFile, TheFirstCountedRunMakesTheFileAndPracticeWritesNothing) {
  auto s = store();
  HuntRecord record = s.load();
  EXPECT_TRUE(s.recordRun(record, Finished(10, 1200), 10));
  EXPECT_EQ(record, Day10());
  EXPECT_EQ(disk(), WriteHuntRecord(Day10()));
  files.journal.clear();
  EXPECT_FALSE(s.recordRun(record, Finished(10, 4000), 10));  // the day's second run
  EXPECT_FALSE(s.recordRun(record, Finished(9, 4000), 10));   // a past day's hunt
  EXPECT_TRUE(files.journal.empty());
  EXPECT_EQ(record, Day10());
}

// Two copies of the game open at once, each with the record it loaded: the run finished
// first counts, and the other copy's counts go on from it.
TEST_F(HuntFile, TwoCopiesCountTheFirstFinishedRunOnce) {
  auto first = store();
  auto second = store();
  HuntRecord mine = first.load(), theirs = second.load();
  EXPECT_TRUE(first.recordRun(mine, Finished(10, 1200), 10));
  EXPECT_FALSE(second.recordRun(theirs, Finished(10, 3000), 10));
  EXPECT_EQ(theirs, Day10());
  EXPECT_EQ(onDisk(), Day10());

  HuntRecord stale;  // a copy that has not seen hunt 10's run
  EXPECT_TRUE(second.recordRun(stale, Finished(11, 700), 11));
  EXPECT_EQ(stale.played, 2);
  EXPECT_EQ(stale.streak, 2);
  EXPECT_EQ(onDisk(), stale);
}

TEST_F(HuntFile, ABrokenFileIsRefusedAndLeftAsItIsUntilThePlayerStartsOver) {
  struct Case {
    std::string text;
    bool newer;
  };
  const Case cases[] = {
      {std::string(160, 'x'), false},
      {WriteHuntRecord(Day10()).substr(0, 40), false},
      {"ZAFIRELLA-VADASZAT 1\nplayed 1\nstreak 1\nbest-streak 1\nbest-score 5\n", false},
      {std::string(70000, '\n'), false},
      {"ZAFIRELLA-VADASZAT 2\nstreaks 4 7\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    put(c.text);
    auto s = store();
    try {
      s.load();
      ADD_FAILURE() << "loaded";
    } catch (const HuntRecordError& e) {
      EXPECT_EQ(e.newer(), c.newer);
      EXPECT_FALSE(e.detail().empty());
      EXPECT_NE(std::string(e.what()).find("VADASZAT.DAT"), std::string::npos);
    }
    // The run counts in memory and waits; the file stays as it was.
    HuntRecord record;
    EXPECT_THROW(s.recordRun(record, Finished(10, 1200), 10), HuntRecordError);
    EXPECT_EQ(record, Day10());
    EXPECT_EQ(s.pendingRuns(), 1u);
    EXPECT_EQ(disk(), c.text);
    EXPECT_EQ(files.files.size(), 1u);
    EXPECT_FALSE(files.locked(kPath));

    s.startOver(record);
    EXPECT_EQ(record, Day10());
    EXPECT_EQ(disk(), WriteHuntRecord(Day10()));
    EXPECT_EQ(s.pendingRuns(), 0u);
    EXPECT_EQ(s.load(), Day10());
  }
}

TEST_F(HuntFile, ALoadShowsTheRunsThatWait) {
  put(WriteHuntRecord(Day10()));
  FaultyFiles faulty(files);
  auto s = store(faulty);
  HuntRecord record = s.load();
  faulty.arm(FileOp::Replace, 1, HiscoreError::kDiskFull);
  EXPECT_THROW(s.recordRun(record, Finished(11, 900), 11), HiscoreError);
  faulty.disarm();
  EXPECT_EQ(onDisk(), Day10());
  const HuntRecord loaded = s.load();
  EXPECT_EQ(loaded.played, 2);
  EXPECT_EQ(loaded.currentStreak(11), 2);
  EXPECT_EQ(s.pendingRuns(), 1u);
}

// Every step of a save made to fail in turn, on the renaming path and on the in-place path:
// the error is reported, no temporary file stays, the lock is let go, the file is the old
// record or the new one (renamed), and the run is on disk or waits for the next save, which
// brings it there once.
TEST_F(HuntFile, EveryStepOfASaveCanFailWithoutLosingTheRun) {
  HuntRecord both = Day10();
  both.count(Finished(11, 900), 11);
  HuntRecord three = both;
  three.count(Finished(12, 300), 12);
  for (bool inPlace : {false, true}) {
    FaultyFiles faulty(files);
    files.folderWritable = !inPlace;
    std::map<FileOp, int> steps;
    {
      put(WriteHuntRecord(Day10()));
      auto s = store(faulty);
      HuntRecord record = Day10();
      faulty.disarm();
      ASSERT_TRUE(s.recordRun(record, Finished(11, 900), 11));
      for (FileOp op : kFileOps) steps[op] = faulty.calls(op);
    }
    ASSERT_EQ(steps[FileOp::Replace], inPlace ? 0 : 1);
    ASSERT_EQ(steps[FileOp::Truncate], inPlace ? 1 : 0);
    for (FileOp op : kFileOps) {
      for (int nth = 1; nth <= steps[op]; ++nth) {
        for (bool shortCount : {false, true}) {
          if (shortCount && op != FileOp::Read && op != FileOp::Write) continue;
          SCOPED_TRACE(std::string(inPlace ? "in place, " : "renamed, ") + FileOpName(op) + " " + std::to_string(nth) +
                       (shortCount ? " comes up short" : " fails"));
          put(WriteHuntRecord(Day10()));
          auto s = store(faulty);
          HuntRecord record = Day10();
          faulty.arm(op, nth, 32, shortCount);
          bool failed = false;
          try {
            s.recordRun(record, Finished(11, 900), 11);
          } catch (const HiscoreError&) {
            failed = true;
          }
          // A short read is read on: the whole file is read in as many reads as it takes.
          EXPECT_EQ(failed, !(shortCount && op == FileOp::Read));
          EXPECT_EQ(record, both);
          if (!inPlace) {
            EXPECT_TRUE(disk() == WriteHuntRecord(Day10()) || disk() == WriteHuntRecord(both)) << disk();
          }
          EXPECT_TRUE(disk() == WriteHuntRecord(both) || s.pendingRuns() == 1u);
          EXPECT_EQ(files.files.size(), 1u);
          EXPECT_FALSE(files.locked(kPath));

          // A write in place that came up short has torn the file: it is refused from then
          // on, which is why the renaming save comes first wherever the folder allows it.
          faulty.disarm();
          if (inPlace && op == FileOp::Write && shortCount) {
            EXPECT_THROW(s.recordRun(record, Finished(12, 300), 12), HuntRecordError);
            continue;
          }
          EXPECT_TRUE(s.recordRun(record, Finished(12, 300), 12));
          EXPECT_EQ(s.pendingRuns(), 0u);
          EXPECT_EQ(onDisk(), three);
        }
      }
    }
  }
}

}  // namespace
}  // namespace zaf
