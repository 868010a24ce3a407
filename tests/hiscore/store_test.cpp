// The store's saves and loads against the in-memory files: the order of a save under the
// lock, the fall-backs to writing in place, links, files that are there but cannot be
// opened, records merged with what another copy saved, and a fault at every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FaultyFiles.h"
#include "Hiscore.h"
#include "MemoryFiles.h"
#include "RecordingView.h"
#include "Tables.h"

namespace zaf {
namespace {

using Lines = std::vector<std::string>;

// The rank of the entry with this name and points, 0 when none has them.
int RankHolding(const THiscoreTable& table, std::string_view name, int points) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (DisplayName(table[i]) == name && table[i].Points == points) return static_cast<int>(i) + 1;
  return 0;
}

constexpr double kNow = 46372.5;
const std::string kPath = "HISCORE.DAT";

const THiscoreTable kOld = TableOf({{"Elso", 900}, {"Masodik", 800}, {"Harmadik", 700}, {"Negyedik", 600}, {"Otodik", 500}});

struct Store : ::testing::Test {
  MemoryFiles files;
  RecordingView view;
  THiscoreTable table = kOld;
  // The store's clock.
  double clock = kNow;

  void SetUp() override { files.files[kPath] = BytesOf(kOld); }
  HiscoreStore store(FileSystem& fs) { return HiscoreStore(kPath, fs, [this] { return clock; }); }
  HiscoreStore store() { return store(files); }
  Bytes& disk() { return files.files.at(kPath); }
  // A record entered as the window layer enters it: at the rank its table gives it.
  int enter(HiscoreStore& s, std::string_view name, int score) {
    const int rank = RecordRank(table, score);
    if (rank == 0) {
      ADD_FAILURE() << "the fixture's score makes no record";
      return -1;
    }
    return s.enterRecord(table, rank, name, score, view);
  }
  // table as the window layer holds it once the record is in, before any save.
  THiscoreTable withRecord(std::string_view name, int score) const {
    THiscoreTable t = table;
    InsertRecord(t, RecordRank(t, score), name, score, clock);
    return t;
  }
};

TEST_F(Store, ARecordIsReadMergedAndRenamedUnderTheLock) {
  auto s = store();
  EXPECT_EQ(enter(s, "Uj", 850), 2);
  EXPECT_EQ(Describe(TableFrom(disk())), "Elso/900 Uj/850 Masodik/800 Harmadik/700 Negyedik/600");
  // The table on disk is read and replaced while the lock is held; the read handle is
  // closed before the rename (Windows refuses to replace an open file); the new file is on
  // the medium before it takes the name.
  EXPECT_EQ(files.journal, (Lines{"lock HISCORE.DAT", "open HISCORE.DAT", "close HISCORE.DAT",
                                  "create HISCORE.DAT.tmp1", "sync HISCORE.DAT.tmp1", "close HISCORE.DAT.tmp1",
                                  "replace HISCORE.DAT.tmp1 HISCORE.DAT", "unlock HISCORE.DAT",
                                  "open HISCORE.DAT", "close HISCORE.DAT"}));
  EXPECT_EQ(view.log, (Lines{"table Elso/900 Uj/850 Masodik/800 Harmadik/700 Negyedik/600"}));
  EXPECT_EQ(s.pendingRecords(), 0u);
}

TEST_F(Store, AFolderThatTakesNoNewFileGetsTheTableWrittenInPlace) {
  Bytes longer = BytesOf(kOld);
  longer.resize(200, 0xAB);
  disk() = longer;
  files.folderWritable = false;
  auto s = store();
  EXPECT_EQ(enter(s, "Uj", 950), 1);
  EXPECT_EQ(disk(), BytesOf(table));  // 160 bytes: the tail of the longer file is cut
  EXPECT_EQ(files.journal, (Lines{"lock HISCORE.DAT", "open HISCORE.DAT", "close HISCORE.DAT",
                                  "open HISCORE.DAT", "truncate HISCORE.DAT", "sync HISCORE.DAT",
                                  "close HISCORE.DAT", "unlock HISCORE.DAT", "open HISCORE.DAT",
                                  "close HISCORE.DAT"}));
}

TEST_F(Store, ARefusedRenameFallsBackToWritingInPlace) {
  // As on Windows while another process holds the file open, or in a sticky folder.
  FaultyFiles faulty(files);
  faulty.arm(FileOp::Replace, 1, HiscoreError::kAccessDenied);
  auto s = store(faulty);
  EXPECT_EQ(enter(s, "Uj", 550), 5);
  EXPECT_EQ(Describe(TableFrom(disk())), "Elso/900 Masodik/800 Harmadik/700 Negyedik/600 Uj/550");
  EXPECT_EQ(files.files.size(), 1u);  // the temporary file is gone
}

TEST_F(Store, ASaveWritesThroughALinkToTheFileItNames) {
  files.files.erase(kPath);
  files.files["shared/T.DAT"] = BytesOf(kOld);
  files.links[kPath] = "shared/T.DAT";
  auto s = store();
  enter(s, "Uj", 950);
  EXPECT_EQ(files.links.at(kPath), "shared/T.DAT");
  EXPECT_EQ(TableFrom(files.files.at("shared/T.DAT"))[0].Points, 950);
  EXPECT_EQ(files.files.count(kPath), 0u);
  EXPECT_EQ(files.files.size(), 1u);
  EXPECT_EQ(files.journal[3], "create shared/T.DAT.tmp1");  // beside the target, on its file system
}

TEST_F(Store, AFirstRunThroughALinkThatPointsNowhereMakesItsTarget) {
  files.files.clear();
  files.links[kPath] = "shared/T.DAT";
  store().load(table, view);
  EXPECT_EQ(view.log.front(), "firstRun");
  EXPECT_EQ(files.links.at(kPath), "shared/T.DAT");
  EXPECT_EQ(files.files.at("shared/T.DAT"), BytesOf(DefaultTable(kNow)));
}

// A file that is there but cannot be opened is no first run: the error is reported, the
// file stays as it is, and the game goes on with the defaults, which the labels show.
TEST_F(Store, AFileThatCannotBeOpenedIsLeftAloneAndTheDefaultsAreShown) {
  struct Case {
    const char* what;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {"no right to it", 5, "File access denied"},
      {"held without sharing (Windows)", 32, "I/O error 32"},
      {"too many open files", 4, "Too many open files"},
      {"a folder of the path is a file", 3, "Invalid filename"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FaultyFiles faulty(files);
    faulty.arm(FileOp::Open, 1, c.code);
    view.log.clear();
    files.journal.clear();
    table = kOld;
    try {
      store(faulty).load(table, view);
      ADD_FAILURE() << "no error";
    } catch (const HiscoreError& e) {
      EXPECT_EQ(e.code(), c.code);
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(BytesOf(table), BytesOf(DefaultTable(kNow)));
    EXPECT_EQ(view.log, (Lines{"table Kalandor/5000 Kalandor/4000 Kalandor/3000 Kalandor/2000 Kalandor/1000"}));
    EXPECT_EQ(disk(), BytesOf(kOld));
    EXPECT_TRUE(files.journal.empty());  // nothing created, nothing replaced
  }
}

TEST_F(Store, SomethingElseThanAFileIsRefusedLikeAFileWithoutRights) {
  files.files.erase(kPath);
  files.others.insert(kPath);  // a directory, a FIFO, a device
  auto s = store();
  try {
    s.load(table, view);
    ADD_FAILURE() << "no error";
  } catch (const HiscoreError& e) {
    EXPECT_EQ(e.code(), HiscoreError::kAccessDenied);
  }
  EXPECT_EQ(view.log.size(), 1u);
  EXPECT_THROW(enter(s, "Uj", 9000), HiscoreError);
  EXPECT_TRUE(files.files.empty());
  EXPECT_EQ(files.others.count(kPath), 1u);
}

// Another copy of the game saved after this one loaded: the record goes into the table
// that is on disk now, by the same rule that found its rank in memory.
TEST_F(Store, ARecordIsMergedIntoWhatAnotherCopySaved) {
  struct Case {
    const char* what;
    THiscoreTable onDisk;
    int score;
    int rank;
    const char* file;
  };
  const Case cases[] = {
      {"theirs above ours", TableOf({{"Elso", 900}, {"Masik", 880}, {"Masodik", 800}, {"Harmadik", 700}, {"Negyedik", 600}}),
       850, 3, "Elso/900 Masik/880 Uj/850 Masodik/800 Harmadik/700"},
      {"theirs below ours", TableOf({{"Elso", 900}, {"Masodik", 800}, {"Masik", 750}, {"Harmadik", 700}, {"Negyedik", 600}}),
       850, 2, "Elso/900 Uj/850 Masodik/800 Masik/750 Harmadik/700"},
      {"the same score: theirs came first", TableOf({{"Elso", 900}, {"Masik", 850}, {"Masodik", 800}, {"Harmadik", 700}, {"Negyedik", 600}}),
       850, 3, "Elso/900 Masik/850 Uj/850 Masodik/800 Harmadik/700"},
      {"ours is now the last that fits", TableOf({{"A", 990}, {"B", 980}, {"C", 970}, {"D", 960}, {"E", 500}}),
       850, 5, "A/990 B/980 C/970 D/960 Uj/850"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    table = kOld;
    disk() = BytesOf(c.onDisk);
    view.log.clear();
    auto s = store();
    EXPECT_EQ(enter(s, "Uj", c.score), c.rank);
    EXPECT_EQ(Describe(TableFrom(disk())), c.file);
    EXPECT_EQ(Describe(table), c.file);
    EXPECT_EQ(view.log, Lines{std::string("table ") + c.file});
  }
}

TEST_F(Store, NoRoomLeftWritesNothingAndShowsTheTableOnDisk) {
  const THiscoreTable theirs = TableOf({{"A", 990}, {"B", 980}, {"C", 970}, {"D", 960}, {"E", 950}});
  disk() = BytesOf(theirs);
  auto s = store();
  EXPECT_EQ(enter(s, "Uj", 850), 0);
  EXPECT_EQ(disk(), BytesOf(theirs));
  EXPECT_EQ(files.journal, (Lines{"lock HISCORE.DAT", "open HISCORE.DAT", "close HISCORE.DAT", "unlock HISCORE.DAT",
                                  "open HISCORE.DAT", "close HISCORE.DAT"}));
  EXPECT_EQ(BytesOf(table), BytesOf(theirs));
  EXPECT_EQ(view.log, (Lines{"table A/990 B/980 C/970 D/960 E/950"}));
  EXPECT_EQ(s.pendingRecords(), 0u);  // it will not fit later either
}

// Nothing whole on disk to merge with: the table in memory holds the record and everything
// this run has seen, so that is what gets written.
TEST_F(Store, AMissingOrShortFileGetsTheTableInMemory) {
  for (std::size_t size : {std::size_t{0}, std::size_t{100}, std::size_t{159}}) {
    for (bool missing : {false, true}) {
      SCOPED_TRACE(missing ? std::string("missing") : std::to_string(size) + " bytes");
      table = kOld;
      if (missing) {
        files.files.erase(kPath);
      } else {
        disk() = BytesOf(TableOf({{"A", 990}, {"B", 980}, {"C", 970}, {"D", 960}, {"E", 950}}));
        disk().resize(size);
      }
      auto s = store();
      EXPECT_EQ(enter(s, "Uj", 850), 2);
      EXPECT_EQ(Describe(TableFrom(disk())), "Elso/900 Uj/850 Masodik/800 Harmadik/700 Negyedik/600");
      EXPECT_EQ(disk().size(), 160u);
      EXPECT_EQ(files.files.size(), 1u);
    }
  }
}

// The window layer keeps a record whose save failed in its table; the next record's save,
// later in the same run, must still bring it to the file, once.
// Each record keeps the moment it was entered, through the failure and the retry.
TEST_F(Store, ARecordWhoseSaveFailedIsWrittenByTheNextSave) {
  FaultyFiles faulty(files);
  auto s = store(faulty);
  faulty.arm(FileOp::Replace, 1, 18);
  clock = kNow + 0.25;
  const THiscoreTable inMemory = withRecord("Elobb", 950);
  EXPECT_THROW(enter(s, "Elobb", 950), HiscoreError);
  EXPECT_EQ(BytesOf(table), BytesOf(inMemory));  // the record stays in memory
  EXPECT_TRUE(view.log.empty());                 // the labels show the old table
  EXPECT_EQ(disk(), BytesOf(kOld));
  EXPECT_EQ(s.pendingRecords(), 1u);

  // Meanwhile another copy saved a record of its own.
  disk() = BytesOf(TableOf({{"Masik", 990}, {"Elso", 900}, {"Masodik", 800}, {"Harmadik", 700}, {"Negyedik", 600}}));
  faulty.disarm();
  clock = kNow + 1.5;
  EXPECT_EQ(enter(s, "Utana", 820), 4);
  EXPECT_EQ(Describe(TableFrom(disk())), "Masik/990 Elobb/950 Elso/900 Utana/820 Masodik/800");
  EXPECT_EQ(TableFrom(disk())[1].Stamp, kNow + 0.25);
  EXPECT_EQ(TableFrom(disk())[3].Stamp, kNow + 1.5);
  EXPECT_EQ(s.pendingRecords(), 0u);

  enter(s, "Harmadszor", 810);
  EXPECT_EQ(Describe(TableFrom(disk())), "Masik/990 Elobb/950 Elso/900 Utana/820 Harmadszor/810");
}

// A load between a failed save and the next one (the game shows the table again) does not
// drop the record that waits: the next save writes it too.
TEST_F(Store, ALoadKeepsWhatWaitsForTheNextSave) {
  FaultyFiles faulty(files);
  auto s = store(faulty);
  faulty.arm(FileOp::Write, 2, HiscoreError::kDiskFull);
  EXPECT_THROW(enter(s, "Elobb", 950), HiscoreError);
  faulty.disarm();
  s.load(table, view);
  EXPECT_EQ(s.pendingRecords(), 1u);
  enter(s, "Utana", 820);
  EXPECT_EQ(s.pendingRecords(), 0u);
  EXPECT_EQ(Describe(TableFrom(disk())), "Elobb/950 Elso/900 Utana/820 Masodik/800 Harmadik/700");
}

// A copy that races this one to make the missing file: whatever it wrote is kept.
class RacedFiles : public MemoryFiles {
 public:
  Bytes theirs;
  std::unique_ptr<File> createTemp(const std::string& path, std::string& tempName) override {
    if (!theirs.empty()) files[path] = std::exchange(theirs, {});
    return MemoryFiles::createTemp(path, tempName);
  }
};

TEST(StoreRace, AFileMadeByAnotherCopyMeanwhileIsNeverReplaced) {
  const THiscoreTable theirs = TableOf({{"Masik", 990}, {"A", 900}, {"B", 800}, {"C", 700}, {"D", 600}});
  {
    SCOPED_TRACE("first run");
    RacedFiles files;
    files.theirs = BytesOf(theirs);
    RecordingView view;
    THiscoreTable table{};
    HiscoreStore(kPath, files, [] { return kNow; }).load(table, view);
    EXPECT_EQ(files.files.at(kPath), BytesOf(theirs));
    EXPECT_EQ(BytesOf(table), BytesOf(theirs));
    EXPECT_EQ(view.log.back(), "table " + Describe(theirs));
    EXPECT_EQ(files.files.size(), 1u);
  }
  {
    SCOPED_TRACE("a record saved while the file is missing");
    RacedFiles files;
    files.theirs = BytesOf(theirs);
    RecordingView view;
    THiscoreTable table = kOld;
    EXPECT_EQ(HiscoreStore(kPath, files, [] { return kNow; }).enterRecord(table, 1, "Uj", 950, view), 2);
    EXPECT_EQ(Describe(TableFrom(files.files.at(kPath))), "Masik/990 Uj/950 A/900 B/800 C/700");
    EXPECT_EQ(files.files.size(), 1u);
  }
}

// Every step of a record save made to fail in turn, on the renaming path and on the
// in-place path: the error is reported, no temporary file stays, the lock is let go, and
// the record is never lost: it is on disk, or it waits in the store and the next save
// brings it there, once. A renaming save leaves the old file or the new one, never a mix.
TEST_F(Store, EveryStepOfARecordSaveCanFailWithoutLosingIt) {
  const Bytes renamed = BytesOf(withRecord("Uj", 950));
  for (bool inPlace : {false, true}) {
    FaultyFiles faulty(files);
    files.folderWritable = !inPlace;
    // The steps, counted in a save that works.
    std::map<FileOp, int> steps;
    {
      disk() = BytesOf(kOld);
      table = kOld;
      auto s = store(faulty);
      faulty.disarm();
      enter(s, "Uj", 950);
      for (FileOp op : kFileOps) steps[op] = faulty.calls(op);
    }
    ASSERT_EQ(steps[FileOp::Replace], inPlace ? 0 : 1);
    ASSERT_EQ(steps[FileOp::Truncate], inPlace ? 1 : 0);
    const int opens = steps[FileOp::Open];  // the last one is the load that follows the save
    for (FileOp op : kFileOps) {
      for (int nth = 1; nth <= steps[op]; ++nth) {
        for (bool shortCount : {false, true}) {
          if (shortCount && op != FileOp::Read && op != FileOp::Write) continue;
          SCOPED_TRACE(std::string(inPlace ? "in place, " : "renamed, ") + FileOpName(op) + " " + std::to_string(nth) +
                       (shortCount ? " comes up short" : " fails"));
          disk() = BytesOf(kOld);
          table = kOld;
          view.log.clear();
          auto s = store(faulty);
          const THiscoreTable inMemory = withRecord("Uj", 950);
          faulty.arm(op, nth, 32, shortCount);
          try {
            enter(s, "Uj", 950);
            // Only a short read of the table to merge with goes on: the table in memory,
            // which holds the record, is the base then.
            EXPECT_TRUE(shortCount && op == FileOp::Read && nth <= 5) << "no error";
          } catch (const HiscoreError& e) {
            EXPECT_STREQ(e.what(), !shortCount ? "I/O error 32" : op == FileOp::Write ? "Disk full" : "Read beyond end of file");
          }
          if (faulty.calls(FileOp::Open) < opens) {
            // Failed before the load: the labels show the old table, memory keeps the record.
            EXPECT_EQ(BytesOf(table), BytesOf(inMemory));
            EXPECT_TRUE(view.log.empty());
          }
          const bool onDisk = RankHolding(TableFrom(disk()), "Uj", 950) != 0;
          EXPECT_TRUE(onDisk || s.pendingRecords() == 1u);
          if (!inPlace) {
            EXPECT_TRUE(disk() == BytesOf(kOld) || disk() == renamed) << Describe(TableFrom(disk()));
          }
          EXPECT_EQ(files.files.size(), 1u);
          EXPECT_FALSE(files.locked(kPath));

          // The next save that works has both records, the first one once. (A write in
          // place that came up short has left a torn table, which is why the renaming
          // save comes first wherever the folder allows it.)
          // (A score that beats even the defaults, which the labels show after a failed load.)
          faulty.disarm();
          enter(s, "Masik", 9400);
          EXPECT_EQ(s.pendingRecords(), 0u);
          if (inPlace && op == FileOp::Write && shortCount) continue;
          EXPECT_EQ(Describe(TableFrom(disk())), "Masik/9400 Uj/950 Elso/900 Masodik/800 Harmadik/700");
        }
      }
    }
  }
}

// The first run made to fail at every step: there is either no file or the whole default
// table, and an entry reaches the table in memory only once it has been written.
TEST_F(Store, EveryStepOfTheFirstRunCanFailWithoutLeavingAPartFile) {
  FaultyFiles faulty(files);
  files.files.clear();
  std::map<FileOp, int> steps;
  {
    faulty.disarm();
    THiscoreTable t{};
    store(faulty).load(t, view);
    for (FileOp op : kFileOps) steps[op] = faulty.calls(op);
  }
  for (FileOp op : kFileOps) {
    for (int nth = 1; nth <= steps[op]; ++nth) {
      SCOPED_TRACE(std::string(FileOpName(op)) + " " + std::to_string(nth));
      files.files.clear();
      table = THiscoreTable{};
      faulty.arm(op, nth, 32);
      EXPECT_THROW(store(faulty).load(table, view), HiscoreError);
      if (files.files.empty()) {
        for (const auto& rec : table) EXPECT_TRUE(rec.Points == 0 || rec.Stamp == kNow);
      } else {
        EXPECT_EQ(files.files.size(), 1u);
        EXPECT_EQ(files.files.at(kPath), BytesOf(DefaultTable(kNow)));
      }
    }
  }
}

// The date of a record is the moment it was entered, read from the store's clock, whether
// it goes into the table on disk or the table in memory is written; every entry it pushed
// down keeps its own. (Once the new entry kept the date of the slot it took, which put an
// imported entry's year on a record made today.)
TEST_F(Store, ARecordIsDatedWithTheMomentItWasEntered) {
  THiscoreTable dated = kOld;
  for (std::size_t i = 0; i < dated.size(); ++i) dated[i].Stamp = 44000.0 + static_cast<double>(i);
  for (bool onDisk : {true, false}) {
    SCOPED_TRACE(onDisk ? "merged into the table on disk" : "no table on disk");
    table = dated;
    if (onDisk) disk() = BytesOf(dated);
    else files.files.erase(kPath);
    clock = 46400.75;
    auto s = store();
    ASSERT_EQ(enter(s, "Uj", 850), 2);
    const THiscoreTable saved = TableFrom(disk());
    EXPECT_EQ(saved[0].Stamp, 44000.0);
    EXPECT_EQ(saved[1].Stamp, 46400.75);
    EXPECT_EQ(saved[2].Stamp, 44001.0);
    EXPECT_EQ(saved[3].Stamp, 44002.0);
    EXPECT_EQ(saved[4].Stamp, 44003.0);
    EXPECT_EQ(BytesOf(table), BytesOf(saved));
  }
}

const THiscoreTable kImported =
    TableOf({{"Importalt", 7000}, {"Masik", 6000}, {"Harmadik", 6000}, {"Negyedik", 100}, {"", 0}}, 45123.25);

Bytes ImportedBytes() {
  THiscoreTable t = kImported;
  // Every byte of the file travels: a reserved byte and the tail of an older name too.
  t[1].Reserved = 0x5A;
  t[2].Name[19] = 'x';
  return BytesOf(t);
}

Bytes Resized(Bytes bytes, std::size_t size) {
  bytes.resize(size, 0);
  return bytes;
}

// A file the player brings in place of the table: what could be a table is put in place
// under the lock, replacing the old file whole, and shown; anything else is answered as a
// load of it would be, or refused, and leaves the stored table, the one in memory and the
// labels as they were.
TEST_F(Store, AnImportedFileReplacesTheTableOrChangesNothing) {
  Bytes garbage(160);
  const std::string_view page = "<!DOCTYPE html><html><head><title>Not a table</title></head></html>\n";
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<unsigned char>(page[i % page.size()]);
  Bytes longName = ImportedBytes();
  longName[3 * sizeof(THiscoreRec)] = 21;
  const char* const kRefused = "Ez a fájl nem Zafirella-ranglista (HISCORE.DAT): a tárolt ranglista változatlan";
  const char* const kShort = "Read beyond end of file";
  struct Case {
    const char* what;
    Bytes bytes;
    const char* error;  // nullptr: taken
  };
  const Case cases[] = {
      {"a table", ImportedBytes(), nullptr},
      {"an empty file", {}, kShort},
      {"a short file", Resized(ImportedBytes(), 159), kShort},
      {"a long file", Resized(ImportedBytes(), 161), kRefused},
      {"garbage", garbage, kRefused},
      {"a name longer than 20", longName, kRefused},
      {"scores out of order", BytesOf(TableOf({{"A", 500}, {"B", 900}, {"C", 800}, {"D", 700}, {"E", 600}})), kRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    disk() = BytesOf(kOld);
    table = kOld;
    view.log.clear();
    files.journal.clear();
    auto s = store();
    try {
      s.importTable(c.bytes, table, view);
      EXPECT_EQ(c.error, nullptr) << "taken";
    } catch (const HiscoreError& e) {
      EXPECT_STREQ(e.what(), c.error);
      EXPECT_EQ(e.code(), HiscoreError::kReadBeyondEnd);
    } catch (const NotATableError& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
    if (c.error) {
      EXPECT_EQ(disk(), BytesOf(kOld));
      EXPECT_EQ(BytesOf(table), BytesOf(kOld));
      EXPECT_TRUE(view.log.empty());
      EXPECT_TRUE(files.journal.empty());
    } else {
      EXPECT_EQ(disk(), c.bytes);
      EXPECT_EQ(BytesOf(table), c.bytes);
      EXPECT_EQ(view.log, Lines{"table " + Describe(kImported)});
      EXPECT_EQ(files.journal, (Lines{"lock HISCORE.DAT", "open HISCORE.DAT", "close HISCORE.DAT",
                                      "create HISCORE.DAT.tmp1", "sync HISCORE.DAT.tmp1", "close HISCORE.DAT.tmp1",
                                      "replace HISCORE.DAT.tmp1 HISCORE.DAT", "unlock HISCORE.DAT",
                                      "open HISCORE.DAT", "close HISCORE.DAT"}));
    }
    EXPECT_EQ(files.files.size(), 1u);
  }
}

// Where a save would write, an import writes: over a missing file, into a folder that takes
// no new file (in place), through a link to the file it names.
TEST_F(Store, AnImportIsWrittenWhereASaveWouldBe) {
  {
    SCOPED_TRACE("no stored table yet");
    files.files.clear();
    store().importTable(ImportedBytes(), table, view);
    EXPECT_EQ(files.files.at(kPath), ImportedBytes());
    EXPECT_EQ(std::count(view.log.begin(), view.log.end(), "firstRun"), 0);
  }
  {
    SCOPED_TRACE("a folder that takes no new file");
    files.files.clear();
    files.files[kPath] = Resized(BytesOf(kOld), 200);
    files.folderWritable = false;
    store().importTable(ImportedBytes(), table, view);
    EXPECT_EQ(disk(), ImportedBytes());
    files.folderWritable = true;
  }
  {
    SCOPED_TRACE("a link");
    files.files.clear();
    files.files["shared/T.DAT"] = BytesOf(kOld);
    files.links[kPath] = "shared/T.DAT";
    store().importTable(ImportedBytes(), table, view);
    EXPECT_EQ(files.files.at("shared/T.DAT"), ImportedBytes());
    EXPECT_EQ(files.links.at(kPath), "shared/T.DAT");
    EXPECT_EQ(files.files.size(), 1u);
  }
}

// Another copy of the game holds the lock: the import waits for it, as a save does, and
// then replaces what that copy saved; a holder that never lets go fails the import with the
// lock's error and leaves that copy's table.
class HeldFiles : public MemoryFiles {
 public:
  // What the other copy does before it lets go of the lock.
  std::function<void()> holder;
  std::unique_ptr<FileLock> lock(const std::string& path) override {
    if (holder) std::exchange(holder, {})();
    return MemoryFiles::lock(path);
  }
};

TEST(StoreImport, AnImportWaitsForTheLockAsASaveDoes) {
  const Bytes theirs = BytesOf(TableOf({{"Masik", 990}, {"A", 900}, {"B", 800}, {"C", 700}, {"D", 600}}));
  HeldFiles files;
  files.files[kPath] = BytesOf(kOld);
  files.holder = [&] {
    files.files[kPath] = theirs;
    files.journal.push_back("the other copy saves and lets go");
  };
  RecordingView view;
  THiscoreTable table = kOld;
  HiscoreStore s(kPath, files, [] { return kNow; });
  s.importTable(ImportedBytes(), table, view);
  EXPECT_EQ(files.files.at(kPath), ImportedBytes());
  ASSERT_GE(files.journal.size(), 2u);
  EXPECT_EQ(files.journal[0], "the other copy saves and lets go");
  EXPECT_EQ(files.journal[1], "lock HISCORE.DAT");

  // The holder is stuck: the lock gives up with the system's error, as for a save.
  FaultyFiles faulty(files);
  files.files[kPath] = theirs;
  faulty.arm(FileOp::Lock, 1, HiscoreError::kAccessDenied);
  table = kOld;
  view.log.clear();
  HiscoreStore stuck(kPath, faulty, [] { return kNow; });
  EXPECT_THROW(stuck.importTable(ImportedBytes(), table, view), HiscoreError);
  EXPECT_EQ(files.files.at(kPath), theirs);
  EXPECT_EQ(BytesOf(table), BytesOf(kOld));
  EXPECT_TRUE(view.log.empty());
}

// The player replaced the table: a record whose save failed before does not come back into
// it with the next record.
TEST_F(Store, AnImportDropsWhatWaitedForTheNextSave) {
  FaultyFiles faulty(files);
  auto s = store(faulty);
  faulty.arm(FileOp::Replace, 1, 18);
  EXPECT_THROW(enter(s, "Elobb", 950), HiscoreError);
  ASSERT_EQ(s.pendingRecords(), 1u);
  faulty.disarm();
  s.importTable(ImportedBytes(), table, view);
  EXPECT_EQ(s.pendingRecords(), 0u);
  EXPECT_EQ(enter(s, "Uj", 6500), 2);
  EXPECT_EQ(Describe(TableFrom(disk())), "Importalt/7000 Uj/6500 Masik/6000 Harmadik/6000 Negyedik/100");
}

// The export is the stored file's table, byte for byte, as a load reads it; a file that a
// load cannot read is answered with the load's error, and nothing is made.
TEST_F(Store, AnExportGivesTheStoredBytesOrTheLoadsError) {
  struct Case {
    const char* what;
    std::optional<Bytes> onDisk;  // none: no file
    const char* error;            // nullptr: exported
  };
  const Case cases[] = {
      {"a table", ImportedBytes(), nullptr},
      {"a longer file", Resized(ImportedBytes(), 200), nullptr},
      {"no file", std::nullopt, "File not found"},
      {"a short file", Resized(ImportedBytes(), 100), "Read beyond end of file"},
      {"an empty file", Bytes{}, "Read beyond end of file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    files.files.clear();
    if (c.onDisk) files.files[kPath] = *c.onDisk;
    try {
      const auto bytes = store().exportTable();
      EXPECT_EQ(c.error, nullptr) << "exported";
      EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), ImportedBytes());
    } catch (const HiscoreError& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
    if (c.onDisk) EXPECT_EQ(files.files.at(kPath), *c.onDisk);
    else EXPECT_TRUE(files.files.empty());
  }
}

}  // namespace
}  // namespace zaf
