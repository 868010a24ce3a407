// HISCORE.DAT on a POSIX system's real files: rights as a player without root has them,
// symbolic links, owners and groups, names that are no regular file, and two processes
// that save records at the same moment. Each case that needs another user, a watchdog or a
// second process runs in a forked child, which reports back what went wrong as text.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Hiscore.h"
#include "RecordingView.h"
#include "Tables.h"

namespace zaf {
namespace {

namespace fs = std::filesystem;

constexpr double kNow = 46372.5;
const THiscoreTable kOld = TableOf({{"Elso", 900}, {"Masodik", 800}, {"Harmadik", 700}, {"Negyedik", 600}, {"Otodik", 500}});
const char* const kDefaults = "Kalandor/5000 Kalandor/4000 Kalandor/3000 Kalandor/2000 Kalandor/1000";

struct Ids {
  uid_t uid;
  gid_t gid;
};

// The unprivileged player: nobody, in its own group only.
Ids Nobody() {
  const passwd* pw = ::getpwnam("nobody");
  return pw ? Ids{pw->pw_uid, pw->pw_gid} : Ids{65534, 65534};
}

// Runs body in a forked child, as user when given, and kills it when it takes longer than
// seconds, so that a hang fails the test instead of the whole run. The result is body's
// text (empty when all was well), or why the child did not finish.
std::string InChild(const std::function<std::string()>& body, std::optional<Ids> user = {}, unsigned seconds = 10) {
  int out[2];
  if (::pipe(out) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid < 0) return "no fork";
  if (pid == 0) {
    ::close(out[0]);
    ::alarm(seconds);
    std::string result;
    if (user && (::setgroups(0, nullptr) != 0 || ::setgid(user->gid) != 0 || ::setuid(user->uid) != 0))
      result = "could not become the player";
    if (result.empty()) {
      try {
        result = body();
      } catch (const std::exception& e) {
        result = std::string("threw: ") + e.what();
      }
    }
    const char* p = result.data();
    for (std::size_t left = result.size(); left > 0;) {
      const ssize_t n = ::write(out[1], p, left);
      if (n <= 0) break;
      p += n;
      left -= static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(out[1]);
  std::string text;
  char buf[256];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFSIGNALED(status))
    return WTERMSIG(status) == SIGALRM ? "hung, killed by the watchdog"
                                        : "killed by signal " + std::to_string(WTERMSIG(status));
  return text;
}

// "" when the load or save threw code, else what happened instead.
std::string Throws(const std::function<void()>& step, int code) {
  try {
    step();
  } catch (const HiscoreError& e) {
    return e.code() == code ? "" : std::string("threw ") + e.what();
  }
  return "no error";
}

struct PosixFile : ::testing::Test {
  fs::path dir;
  std::string path;

  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "zaf-hiscore-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    dir = name;
    ::chmod(dir.c_str(), 0755);  // the player may look in, not write
    path = (dir / "HISCORE.DAT").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  void requireRoot() {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as a player without root, and to give files away";
  }
  HiscoreStore store(const std::string& where) const { return HiscoreStore(where, SystemFileSystem(), [] { return kNow; }); }
  HiscoreStore store() const { return store(path); }
  static void put(const std::string& where, const Bytes& bytes) {
    std::ofstream(where, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  static Bytes get(const std::string& where) {
    std::ifstream in(where, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  static struct stat statOf(const std::string& where) {
    struct stat st {};
    ::lstat(where.c_str(), &st);
    return st;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> all;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) all.push_back(entry.path().lexically_relative(dir).string());
    std::sort(all.begin(), all.end());
    return all;
  }
  // A copy of the game in this folder: loads, enters a record as the window layer does,
  // saves it; "" when the record reached the file.
  std::string playRecord(std::string_view name, int score) const {
    auto s = store();
    THiscoreTable table{};
    RecordingView view;
    s.load(table, view);
    const int rank = RecordRank(table, score);
    if (rank == 0 || s.enterRecord(table, rank, name, score, view) == 0) return "no room";
    return Describe(table).find(std::string(name) + "/" + std::to_string(score)) == std::string::npos ? "not read back" : "";
  }
};

// The folder is not the player's, HISCORE.DAT is: a record is written over the file where
// it is, since no new file can be made beside it.
TEST_F(PosixFile, AFolderThePlayerCannotWriteStillTakesTheRecord) {
  requireRoot();
  const Ids player = Nobody();
  put(path, BytesOf(kOld));
  ASSERT_EQ(::chown(path.c_str(), player.uid, player.gid), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  const struct stat before = statOf(path);
  EXPECT_EQ(InChild([&] { return playRecord("Uj", 950); }, player), "");
  EXPECT_EQ(Describe(TableFrom(get(path))), "Uj/950 Elso/900 Masodik/800 Harmadik/700 Negyedik/600");
  EXPECT_EQ(statOf(path).st_ino, before.st_ino);
  EXPECT_EQ(names(), std::vector<std::string>{"HISCORE.DAT"});
}

// A HISCORE.DAT that links elsewhere (a table shared between folders): the table is
// written where the link points, beside its target, and the link stays a link.
TEST_F(PosixFile, ALinkedTableIsWrittenWhereTheLinkPoints) {
  fs::create_directories(dir / "shared");
  const std::string target = (dir / "shared" / "TABLE.DAT").string();
  put(target, BytesOf(kOld));
  fs::create_symlink("shared/middle", path);  // relative, and two links deep
  fs::create_symlink("TABLE.DAT", dir / "shared" / "middle");
  EXPECT_EQ(playRecord("Uj", 950), "");
  auto s = store();
  THiscoreTable table{};
  RecordingView view;
  s.load(table, view);
  EXPECT_TRUE(S_ISLNK(statOf(path).st_mode));
  EXPECT_TRUE(S_ISLNK(statOf((dir / "shared" / "middle").string()).st_mode));
  EXPECT_EQ(Describe(TableFrom(get(target))), "Uj/950 Elso/900 Masodik/800 Harmadik/700 Negyedik/600");
  EXPECT_EQ(names(), (std::vector<std::string>{"HISCORE.DAT", "shared", "shared/TABLE.DAT", "shared/middle"}));

  // A link that points nowhere yet: the first run makes its target.
  fs::remove(target);
  view.log.clear();
  s.load(table, view);
  EXPECT_EQ(view.log.front(), "firstRun");
  EXPECT_TRUE(S_ISLNK(statOf(path).st_mode));
  EXPECT_EQ(get(target), BytesOf(DefaultTable(kNow)));
}

// A table shared by a group: a save keeps the file's owner, group and permissions, by
// giving them to the new file (root may), or else by writing in place.
TEST_F(PosixFile, TheFileKeepsItsPermissionsOwnerAndGroup) {
  requireRoot();
  const Ids player = Nobody();
  struct Case {
    const char* what;
    std::optional<Ids> user;
    Ids owner;
    mode_t mode;
    bool renamed;
  };
  const Case cases[] = {
      {"root gives the new file away", {}, {4321, 4322}, 0640, true},
      {"a player in the file's group", player, {4321, player.gid}, 0664, false},
      {"the player's own, group-shared", player, {player.uid, 4322}, 0660, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(path);
    ::chmod(dir.c_str(), 0777);  // the folder takes new files
    put(path, BytesOf(kOld));
    ASSERT_EQ(::chown(path.c_str(), c.owner.uid, c.owner.gid), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    const struct stat before = statOf(path);
    EXPECT_EQ(InChild([&] { return playRecord("Uj", 950); }, c.user), "");
    const struct stat after = statOf(path);
    EXPECT_EQ(after.st_uid, c.owner.uid);
    EXPECT_EQ(after.st_gid, c.owner.gid);
    EXPECT_EQ(after.st_mode & 07777, c.mode);
    EXPECT_EQ(after.st_ino != before.st_ino, c.renamed);
    EXPECT_EQ(TableFrom(get(path))[0].Points, 950);
    EXPECT_EQ(names(), std::vector<std::string>{"HISCORE.DAT"});
  }
}

// A table that is there but may not be read is no first run: the load reports it, goes on
// with the defaults, and the file keeps the player's table.
TEST_F(PosixFile, ATableWithoutReadRightIsLeftAlone) {
  requireRoot();
  const Ids player = Nobody();
  ::chmod(dir.c_str(), 0777);
  put(path, BytesOf(kOld));
  ASSERT_EQ(::chown(path.c_str(), player.uid, player.gid), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
  EXPECT_EQ(InChild(
                [&] {
                  THiscoreTable table = kOld;
                  RecordingView view;
                  if (auto e = Throws([&] { store().load(table, view); }, HiscoreError::kAccessDenied); !e.empty())
                    return e;
                  if (view.log != std::vector<std::string>{std::string("table ") + kDefaults}) return "labels: " + view.log.front();
                  return Describe(table) == kDefaults ? std::string() : "table: " + Describe(table);
                },
                player),
            "");
  ::chmod(path.c_str(), 0644);
  EXPECT_EQ(get(path), BytesOf(kOld));
}

// A FIFO, a socket or a device named HISCORE.DAT: refused at once with "File access
// denied", never waited on, never replaced. The watchdog fails a load that hangs.
TEST_F(PosixFile, SomethingElseThanAFileIsRefusedAtOnce) {
  struct Case {
    const char* what;
    std::function<bool(const std::string&)> make;
  };
  const Case cases[] = {
      {"FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0666) == 0; }},
      {"socket",
       [](const std::string& p) {
         sockaddr_un addr{};
         addr.sun_family = AF_UNIX;
         if (p.size() >= sizeof addr.sun_path) return false;
         std::memcpy(addr.sun_path, p.c_str(), p.size() + 1);
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         const bool made = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
         if (fd >= 0) ::close(fd);
         return made;
       }},
      {"character device (like /dev/null)",
       [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(path);
    if (!c.make(path)) {
      std::printf("not tried: no %s can be made here\n", c.what);
      continue;
    }
    const mode_t type = statOf(path).st_mode & S_IFMT;
    EXPECT_EQ(InChild(
                  [&] {
                    THiscoreTable table{};
                    RecordingView view;
                    auto s = store();
                    if (auto e = Throws([&] { s.load(table, view); }, HiscoreError::kAccessDenied); !e.empty())
                      return "load: " + e;
                    if (Describe(table) != kDefaults) return "table: " + Describe(table);
                    if (auto e = Throws([&] { s.enterRecord(table, 1, "Uj", 9000, view); }, HiscoreError::kAccessDenied); !e.empty())
                      return "save: " + e;
                    return std::string();
                  },
                  {}, 5),
              "");
    EXPECT_EQ(statOf(path).st_mode & S_IFMT, type);
    EXPECT_EQ(names(), std::vector<std::string>{"HISCORE.DAT"});
  }
}

// Two copies of the game, two processes, each entering a record into the same table at the
// same moment (both at rank 2, so that each would overwrite the other's): both records
// reach the file. The round is repeated, as a race does not show every time.
TEST_F(PosixFile, TwoProcessesSavingAtOnceKeepBothRecords) {
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    put(path, BytesOf(kOld));
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    for (const char* name : {"Anna", "Bea"}) {
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        ::alarm(20);
        ::close(ready[0]);
        ::close(go[1]);
        auto s = store();
        THiscoreTable table{};
        RecordingView view;
        s.load(table, view);
        // The barrier: both are loaded and ready; the parent's close lets both go at once.
        char byte = 1;
        if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
        if (::read(go[0], &byte, 1) != 0) ::_exit(3);
        try {
          ::_exit(s.enterRecord(table, 2, name, 850, view) == 0 ? 2 : 0);
        } catch (const HiscoreError&) {
          ::_exit(1);
        }
      }
      children.push_back(pid);
    }
    ::close(ready[1]);
    ::close(go[0]);
    char bytes[2];
    ASSERT_EQ(::read(ready[0], bytes, 1) + ::read(ready[0], bytes + 1, 1), 2);
    ::close(go[1]);
    ::close(ready[0]);
    for (pid_t pid : children) {
      int status = 0;
      ::waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    const std::string table = Describe(TableFrom(get(path)));
    EXPECT_TRUE(table == "Elso/900 Anna/850 Bea/850 Masodik/800 Harmadik/700" ||
                table == "Elso/900 Bea/850 Anna/850 Masodik/800 Harmadik/700")
        << table;
    EXPECT_EQ(names(), std::vector<std::string>{"HISCORE.DAT"});
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace zaf
