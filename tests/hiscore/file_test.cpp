// HISCORE.DAT: first run, the read path with its short files, saving, and the errors.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "FaultyFiles.h"
#include "Hiscore.h"
#include "RecordingView.h"
#include "Tables.h"

namespace zaf {
namespace {

namespace fs = std::filesystem;

constexpr double kNow = 46372.5;
const char* const kDefaults = "table Kalandor/5000 Kalandor/4000 Kalandor/3000 Kalandor/2000 Kalandor/1000";

struct HiscoreFile : ::testing::Test {
  fs::path dir;
  std::string path;
  RecordingView view;
  THiscoreTable table{};

  void SetUp() override {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("zaf-hiscore-" + std::to_string(rd()));
    fs::create_directories(dir);
    path = (dir / "HISCORE.DAT").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  HiscoreStore store(FileSystem& files = SystemFileSystem()) { return HiscoreStore(path, files, [] { return kNow; }); }

  void write(const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  Bytes read() const {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // Entry i (0-based) of a file of n bytes: every byte distinct, Points = 100 * (i + 1).
  static Bytes pattern(std::size_t n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>(i * 7 + 3);
    for (std::size_t e = 0; e * 32 + 24 <= n; ++e) {
      b[e * 32] = 5;
      b[e * 32 + 22] = static_cast<unsigned char>((100 * (e + 1)) & 0xFF);
      b[e * 32 + 23] = static_cast<unsigned char>((100 * (e + 1)) >> 8);
    }
    return b;
  }
  Bytes tableBytes() const {
    Bytes b(sizeof table);
    std::memcpy(b.data(), &table, sizeof table);
    return b;
  }
  // The Windows binding keeps its lock file beside the table; it is no leftover.
  std::size_t filesInDir() const {
    std::size_t n = 0;
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().filename() != "HISCORE.DAT.lock") ++n;
    return n;
  }
};

TEST_F(HiscoreFile, FirstRunCreatesTheDefaultTable) {
  auto s = store();
  s.load(table, view);
  EXPECT_EQ(view.log, (std::vector<std::string>{"firstRun", kDefaults}));
  const Bytes file = read();
  ASSERT_EQ(file.size(), 160u);
  EXPECT_EQ(file, tableBytes());
  for (const auto& rec : table) EXPECT_EQ(rec.Stamp, kNow);
  EXPECT_EQ(file[22], 0x88);
  EXPECT_EQ(file[23], 0x13);
  EXPECT_EQ(filesInDir(), 1u);

  // The second start reads it back and does not open the rules again.
  view.log.clear();
  s.load(table, view);
  EXPECT_EQ(view.log.size(), 1u);
}

// A save writes exactly what the insertion makes of the table as it was loaded: every other
// byte, the reserved ones, the stamps and the bytes after each name, goes back as it was.
TEST_F(HiscoreFile, LoadAndSaveKeepEveryByte) {
  for (std::size_t size : {160u, 200u}) {
    SCOPED_TRACE(size);
    const Bytes original = pattern(size);
    write(original);
    auto s = store();
    s.load(table, view);
    EXPECT_EQ(tableBytes(), Bytes(original.begin(), original.begin() + 160));
    THiscoreTable expected = table;
    InsertRecord(expected, 1, "Uj", 9000, kNow);
    EXPECT_EQ(s.enterRecord(table, 1, "Uj", 9000, view), 1);
    EXPECT_EQ(read(), BytesOf(expected));  // a longer file ends at 160
    EXPECT_EQ(filesInDir(), 1u);
  }
}

TEST_F(HiscoreFile, ShortFilesFailWithReadBeyondEnd) {
  for (std::size_t size : {100u, 0u, 159u}) {
    const struct { std::size_t size; } c{size};
    SCOPED_TRACE(c.size);
    const Bytes original = pattern(c.size);
    write(original);
    std::memset(&table, 0xEE, sizeof table);
    view.log.clear();
    try {
      store().load(table, view);
      ADD_FAILURE() << "no error";
    } catch (const HiscoreError& e) {
      EXPECT_EQ(e.code(), 100);
      EXPECT_STREQ(e.what(), "Read beyond end of file");
    }
    EXPECT_TRUE(view.log.empty());  // the labels keep what they showed
    const Bytes got = tableBytes();
    // Whole entries before the short one, its bytes at its start, old bytes after them.
    for (std::size_t i = 0; i < 160; ++i)
      ASSERT_EQ(got[i], i < c.size ? original[i] : 0xEE) << "byte " << i;
    EXPECT_EQ(read(), original);
  }
}

TEST_F(HiscoreFile, HighestPointsReadUnsigned) {
  Bytes b = pattern(160);
  b[22] = 0xFF;
  b[23] = 0xFF;
  write(b);
  store().load(table, view);
  EXPECT_EQ(table[0].Points, 65535);
}

// A directory is there, so it is no first run: the load reports it and goes on with the
// defaults; a save reports it and leaves the labels. Neither puts a file in its place.
TEST_F(HiscoreFile, DirectoryInTheWayIsAccessDenied) {
  fs::create_directory(path);
  for (bool save : {false, true}) {
    SCOPED_TRACE(save ? "save" : "load");
    view.log.clear();
    try {
      if (save)
        store().enterRecord(table, 1, "Uj", 9000, view);
      else
        store().load(table, view);
      ADD_FAILURE() << "no error";
    } catch (const HiscoreError& e) {
      EXPECT_EQ(e.code(), 5);
      EXPECT_STREQ(e.what(), "File access denied");
    }
    EXPECT_EQ(view.log, save ? std::vector<std::string>{} : std::vector<std::string>{kDefaults});  // no rules picture
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(filesInDir(), 1u);
  }
}

TEST_F(HiscoreFile, UnusablePathsMapToTheirCodes) {
  std::ofstream(dir / "plain");
  struct Case { fs::path where; int code; const char* message; };
  const Case cases[] = {
#ifdef _WIN32
      {dir / "missing" / "HISCORE.DAT", 3, "Invalid filename"},  // Windows: path not found
#else
      {dir / "missing" / "HISCORE.DAT", 2, "File not found"},
#endif
      {dir / "plain" / "HISCORE.DAT", 3, "Invalid filename"},
  };
  for (const auto& c : cases) {
    HiscoreStore s(c.where.string(), SystemFileSystem(), [] { return kNow; });
    try {
      s.load(table, view);
      ADD_FAILURE() << c.where;
    } catch (const HiscoreError& e) {
      EXPECT_EQ(e.code(), c.code) << c.where;
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST_F(HiscoreFile, FailedSaveLeavesThePreviousFileWhole) {
  struct Case { FileOp op; int nth; int code; bool shortCount; const char* message; };
  const Case cases[] = {
      {FileOp::Write, 3, 0, true, "Disk full"},
      {FileOp::Write, 3, HiscoreError::kDiskFull, false, "Disk full"},
      {FileOp::Sync, 1, 5, false, "File access denied"},
      {FileOp::CloseNew, 1, 5, false, "File access denied"},
      {FileOp::Replace, 1, 18, false, "I/O error 18"},
      {FileOp::Lock, 1, 33, false, "I/O error 33"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(FileOpName(c.op)) + ": " + c.message);
    const Bytes original = pattern(160);
    write(original);
    store().load(table, view);
    THiscoreTable inMemory = table;
    InsertRecord(inMemory, 1, "Uj", 9000, kNow);
    view.log.clear();

    FaultyFiles faulty;
    auto s = store(faulty);
    faulty.arm(c.op, c.nth, c.code, c.shortCount);
    try {
      s.enterRecord(table, 1, "Uj", 9000, view);
      ADD_FAILURE() << "no error";
    } catch (const HiscoreError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(read(), original);
    EXPECT_EQ(filesInDir(), 1u);  // no temporary file left behind
    EXPECT_TRUE(view.log.empty());
    EXPECT_EQ(std::memcmp(&table, &inMemory, sizeof table), 0);  // the record waits in memory

    // The next save that works writes the new table, the record that waited included.
    faulty.disarm();
    s.enterRecord(table, 1, "Masik", 9500, view);
    EXPECT_EQ(read(), tableBytes());
    EXPECT_EQ(table[0].Points, 9500);
    EXPECT_EQ(table[1].Points, 9000);
  }
}

TEST_F(HiscoreFile, FailedCreationLeavesNoFile) {
  FaultyFiles faulty;
  faulty.arm(FileOp::Write, 3, HiscoreError::kDiskFull);
  EXPECT_THROW(store(faulty).load(table, view), HiscoreError);
  EXPECT_EQ(filesInDir(), 0u);
  // Entries written before the failure are in the table; the rest are as they were.
  EXPECT_EQ(table[0].Points, 5000);
  EXPECT_EQ(table[1].Points, 4000);
  EXPECT_EQ(table[2].Points, 0);
  EXPECT_TRUE(view.log.empty());
}

// Two copies of the game in one folder, one after the other on the real file: the second
// copy's record goes into the table that the first one saved, not over it.
TEST_F(HiscoreFile, RecordsOfTwoCopiesAreMerged) {
  write(BytesOf(TableOf({{"Elso", 900}, {"Masodik", 800}, {"Harmadik", 700}, {"Negyedik", 600}, {"Otodik", 500}})));
  auto first = store();
  auto second = store();
  THiscoreTable mine{}, theirs{};
  first.load(mine, view);
  second.load(theirs, view);
  EXPECT_EQ(first.enterRecord(mine, 2, "Anna", 850, view), 2);
  EXPECT_EQ(second.enterRecord(theirs, 1, "Bea", 950, view), 1);
  EXPECT_EQ(Describe(TableFrom(read())), "Bea/950 Elso/900 Anna/850 Masodik/800 Harmadik/700");
  EXPECT_EQ(Describe(theirs), "Bea/950 Elso/900 Anna/850 Masodik/800 Harmadik/700");
  EXPECT_EQ(filesInDir(), 1u);
}

}  // namespace
}  // namespace zaf
