// HISCORE.DAT under Wine with other processes at it: a process that holds the file open
// while the game saves (with each share mode), two copies of the game saving records at
// the same moment, a pipe in the table's place, and a table behind the host's link.
//   hiscore_wine_tests.exe                          the tests
//   hiscore_wine_tests.exe hold SHARE PATH          opens PATH sharing r, rw, rwd or none,
//                                                   says "ready", holds it until its input ends
//   hiscore_wine_tests.exe record NAME SCORE PATH   a copy of the game: loads, enters the
//                                                   record, says "ready", saves it when its
//                                                   input ends; exit code 0 when it is saved
#define NOMINMAX
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Hiscore.h"
#include "Processes.h"
#include "RecordingView.h"
#include "Tables.h"

namespace zaf::wine {
namespace {

constexpr double kNow = 46372.5;
const THiscoreTable kOld = TableOf({{"Elso", 900}, {"Masodik", 800}, {"Harmadik", 700}, {"Negyedik", 600}, {"Otodik", 500}});

// This program started again in one of its other roles, its standard streams piped here.
// At the end its input is closed, which ends its role, and it is stopped only when it hangs.
class Child : public Holder {
 public:
  explicit Child(const std::string& arguments) : Holder(ownProgram(), widened(arguments).c_str()) {}
  ~Child() {
    endInput();
    if (!ended(10000)) kill();
  }

  // Its exit code, or 259 when it has not ended after a while.
  DWORD exitCode() { return ended(30000) ? Holder::exitCode() : STILL_ACTIVE; }

 private:
  // The arguments in the system's code page, as CreateProcessA would read them.
  static std::wstring widened(const std::string& text) {
    std::wstring wide(text.size(), L'\0');
    const int length = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                             static_cast<int>(wide.size()));
    wide.resize(static_cast<std::size_t>(std::max(length, 0)));
    return wide;
  }
};

// The whole file, shared every way so that no test's reading stands in a save's way.
Bytes ReadAll(const std::string& path) {
  HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  Bytes bytes(1000);
  DWORD n = 0;
  ::ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
  ::CloseHandle(h);
  bytes.resize(n);
  return bytes;
}

void waitForEndOfInput() {
  char c = 0;
  DWORD n = 0;
  while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), &c, 1, &n, nullptr) && n == 1) {
  }
}

void sayReady() {
  std::printf("ready\n");
  std::fflush(stdout);
}

int hold(const std::string& share, const std::string& path) {
  const DWORD mode = share == "r"     ? FILE_SHARE_READ
                     : share == "rw"  ? FILE_SHARE_READ | FILE_SHARE_WRITE
                     : share == "rwd" ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE
                                      : 0;
  HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ, mode, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 2;
  sayReady();
  waitForEndOfInput();
  ::CloseHandle(h);
  return 0;
}

int record(const std::string& name, int score, const std::string& path) {
  HiscoreStore store(path, SystemFileSystem(), [] { return kNow; });
  THiscoreTable table{};
  RecordingView view;
  store.load(table, view);
  const int rank = RecordRank(table, score);
  sayReady();
  waitForEndOfInput();
  try {
    return rank != 0 && store.enterRecord(table, rank, name, score, view) != 0 ? 0 : 3;
  } catch (const HiscoreError& e) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), e.what());
    return 1;
  }
}

class HiscoreWine : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    dir_ = std::string(temp) + "zaf-hiscore-" + std::to_string(::GetCurrentProcessId()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ::CreateDirectoryA(dir_.c_str(), nullptr);
    path_ = dir_ + "\\HISCORE.DAT";
    put(BytesOf(kOld));
  }
  void TearDown() override {
    for (const std::string& name : names()) {
      ::SetFileAttributesA((dir_ + "\\" + name).c_str(), FILE_ATTRIBUTE_NORMAL);
      ::DeleteFileA((dir_ + "\\" + name).c_str());
    }
    ::RemoveDirectoryA(dir_.c_str());
  }

  HiscoreStore store() const { return HiscoreStore(path_, SystemFileSystem(), [] { return kNow; }); }
  void put(const Bytes& bytes) const {
    HANDLE h = ::CreateFileA(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD n = 0;
    ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
    ::CloseHandle(h);
  }
  Bytes get() const { return ReadAll(path_); }
  // The folder's names; the lock file is hidden, as the player should not meet it.
  std::vector<std::string> names() const {
    std::vector<std::string> all;
    WIN32_FIND_DATAA found{};
    HANDLE find = ::FindFirstFileA((dir_ + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return all;
    do {
      const std::string name = found.cFileName;
      if (name == "." || name == "..") continue;
      all.push_back(name + ((found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) ? " (hidden)" : ""));
    } while (::FindNextFileA(find, &found));
    ::FindClose(find);
    std::sort(all.begin(), all.end());
    return all;
  }
  // This copy of the game: loaded, with a record entered as the window layer does.
  int saveRecord(HiscoreStore& s, std::string_view name, int score) {
    const int rank = RecordRank(table_, score);
    return rank == 0 ? 0 : s.enterRecord(table_, rank, name, score, view_);
  }

  std::string dir_, path_;
  THiscoreTable table_ = kOld;
  RecordingView view_;
};

const std::vector<std::string> kTableAndLock = {"HISCORE.DAT", "HISCORE.DAT.lock (hidden)"};

// Which file the name holds: Wine gives the host's inode, Windows the file's index.
ULONGLONG FileIndex(const std::string& path) {
  HANDLE h = ::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  BY_HANDLE_FILE_INFORMATION info{};
  ::GetFileInformationByHandle(h, &info);
  ::CloseHandle(h);
  return (ULONGLONG{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
}

// With nobody else at the file, a save replaces it as a whole, so that a failure part-way
// leaves the old one.
TEST_F(HiscoreWine, ATableNobodyHoldsIsReplacedWhole) {
  const ULONGLONG before = FileIndex(path_);
  auto s = store();
  EXPECT_EQ(saveRecord(s, "Uj", 950), 1);
  EXPECT_EQ(Describe(TableFrom(get())), "Uj/950 Elso/900 Masodik/800 Harmadik/700 Negyedik/600");
  EXPECT_NE(FileIndex(path_), before);
  EXPECT_EQ(names(), kTableAndLock);
}

// Windows replaces no file that is open, whatever the holder shares: another copy that is
// reading the table, or a program that holds it letting others write. The save writes the
// table in place then, over the same file, and leaves nothing else in the folder (Wine's
// ReplaceFile would leave a stray file behind if it were tried).
TEST_F(HiscoreWine, AFileHeldOpenByAnotherProcessIsWrittenInPlace) {
  for (const char* share : {"rw", "rwd"}) {
    SCOPED_TRACE(share);
    put(BytesOf(kOld));
    table_ = kOld;
    const ULONGLONG before = FileIndex(path_);
    Child other(std::string("hold ") + share + " \"" + path_ + "\"");
    ASSERT_EQ(other.line(), "ready");
    auto s = store();
    EXPECT_EQ(saveRecord(s, "Uj", 950), 1);
    EXPECT_EQ(Describe(TableFrom(get())), "Uj/950 Elso/900 Masodik/800 Harmadik/700 Negyedik/600");
    EXPECT_EQ(get().size(), 160u);
    EXPECT_EQ(FileIndex(path_), before);
    EXPECT_EQ(names(), kTableAndLock);
  }
}

// A program that lets others only read: the save fails with the sharing violation, the
// file is as it was, and the record goes in with the next save once the program is gone.
TEST_F(HiscoreWine, AProgramThatLetsOthersOnlyReadMakesTheSaveWait) {
  auto s = store();
  {
    Child other("hold r \"" + path_ + "\"");
    ASSERT_EQ(other.line(), "ready");
    try {
      saveRecord(s, "Elobb", 950);
      ADD_FAILURE() << "no error";
    } catch (const HiscoreError& e) {
      EXPECT_EQ(e.code(), static_cast<int>(ERROR_SHARING_VIOLATION));
      EXPECT_STREQ(e.what(), "I/O error 32");
    }
    EXPECT_EQ(get(), BytesOf(kOld));
    EXPECT_TRUE(view_.log.empty());
  }
  EXPECT_EQ(saveRecord(s, "Utana", 850), 3);
  EXPECT_EQ(Describe(TableFrom(get())), "Elobb/950 Elso/900 Utana/850 Masodik/800 Harmadik/700");
  EXPECT_EQ(names(), kTableAndLock);
}

// A table that another program holds without sharing is no first run: the load reports
// the sharing violation, shows the defaults and leaves the file alone.
TEST_F(HiscoreWine, ATableHeldWithoutSharingIsNoFirstRun) {
  {
    Child other("hold none \"" + path_ + "\"");
    ASSERT_EQ(other.line(), "ready");
    THiscoreTable table{};
    try {
      store().load(table, view_);
      ADD_FAILURE() << "no error";
    } catch (const HiscoreError& e) {
      EXPECT_STREQ(e.what(), "I/O error 32");
    }
    EXPECT_EQ(view_.log, std::vector<std::string>{"table " + Describe(DefaultTable(kNow))});
  }
  EXPECT_EQ(get(), BytesOf(kOld));
  EXPECT_EQ(names(), std::vector<std::string>{"HISCORE.DAT"});
}

// Two copies of the game enter a record at the same rank at the same moment: the lock
// beside the table makes them take turns, and both records reach the file.
TEST_F(HiscoreWine, TwoCopiesSavingAtOnceKeepBothRecords) {
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    put(BytesOf(kOld));
    Child anna("record Anna 850 \"" + path_ + "\"");
    Child bea("record Bea 850 \"" + path_ + "\"");
    ASSERT_EQ(anna.line(), "ready");
    ASSERT_EQ(bea.line(), "ready");
    anna.endInput();
    bea.endInput();
    EXPECT_EQ(anna.exitCode(), 0u);
    EXPECT_EQ(bea.exitCode(), 0u);
    const std::string table = Describe(TableFrom(get()));
    EXPECT_TRUE(table == "Elso/900 Anna/850 Bea/850 Masodik/800 Harmadik/700" ||
                table == "Elso/900 Bea/850 Anna/850 Masodik/800 Harmadik/700")
        << table;
    EXPECT_EQ(names(), kTableAndLock);
  }
}

// Something that is no disk file in the table's place (here a named pipe, whose read
// would wait for a writer forever) is refused at once. A load that hangs fails the test.
TEST_F(HiscoreWine, APipeInTheTablesPlaceIsRefusedAtOnce) {
  const std::string pipe = "\\\\.\\pipe\\zaf-hiscore-" + std::to_string(::GetCurrentProcessId());
  HANDLE server = ::CreateNamedPipeA(pipe.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 4, 512, 512, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  int code = 0;
  std::string shown;
  std::atomic<bool> done = false;
  std::thread load([&] {
    HiscoreStore s(pipe, SystemFileSystem(), [] { return kNow; });
    THiscoreTable table{};
    RecordingView view;
    try {
      s.load(table, view);
    } catch (const HiscoreError& e) {
      code = e.code();
    }
    shown = view.log.empty() ? "" : view.log.front();
    done = true;
  });
  for (int waited = 0; !done && waited < 10000; waited += 10) ::Sleep(10);
  if (!done) {
    std::printf("FAILED: the load waits on the pipe\n");
    std::fflush(stdout);
    ::TerminateProcess(::GetCurrentProcess(), 1);
  }
  load.join();
  ::CloseHandle(server);
  EXPECT_EQ(code, HiscoreError::kAccessDenied);
  EXPECT_EQ(shown, "table " + Describe(DefaultTable(kNow)));
}

// The host's symbolic link, which Wine shows as a plain file: the table is written where it
// points. The test's command makes hiscore-link/HISCORE.DAT -> shared/TABLE.DAT and checks
// afterwards that the link is still one.
TEST(HiscoreWineLink, ATableBehindTheHostsLinkIsWrittenWhereItPoints) {
  const std::string link = "hiscore-link\\HISCORE.DAT";
  if (::GetFileAttributesA("hiscore-link") == INVALID_FILE_ATTRIBUTES) GTEST_SKIP() << "no hiscore-link folder made";
  HiscoreStore s(link, SystemFileSystem(), [] { return kNow; });
  THiscoreTable table{};
  RecordingView view;
  s.load(table, view);
  EXPECT_EQ(s.enterRecord(table, 1, "Uj", 9000, view), 1);
  EXPECT_EQ(TableFrom(ReadAll("hiscore-link\\shared\\TABLE.DAT"))[0].Points, 9000);
}

}  // namespace
}  // namespace zaf::wine

int main(int argc, char** argv) {
  const std::string role = argc > 1 ? argv[1] : "";
  if (role == "hold" && argc == 4) return zaf::wine::hold(argv[2], argv[3]);
  if (role == "record" && argc == 5) return zaf::wine::record(argv[2], std::atoi(argv[3]), argv[4]);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
