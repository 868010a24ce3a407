// The real program on its own Xvfb screen of 1024 x 768, driven with xdotool and judged by
// screenshots: the first start, a dealt board, clicks, a whole game and the exit.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <thread>

#include "HiscoreRec.h"

namespace {

using namespace std::chrono_literals;

constexpr int kColumns = 22, kRows = 23;
int FieldLeft(int x) { return 268 + 32 * x; }
int FieldTop(int y) { return 32 * y - 17; }

// Polls until ready() holds or the time is up.
template <class F>
bool WaitFor(F ready, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!ready()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// One Xvfb of our own: -displayfd picks a free display, so parallel tests never clash.
class XServer {
 public:
  XServer() {
    xvfb_.setProgram("Xvfb");
    xvfb_.setArguments({"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    xvfb_.setProcessChannelMode(QProcess::SeparateChannels);
    xvfb_.start();
    if (!xvfb_.waitForStarted(5000)) return;
    QByteArray out;
    WaitFor([&] {
      xvfb_.waitForReadyRead(50);
      out += xvfb_.readAllStandardOutput();
      return out.contains('\n');
    }, 10s);
    display_ = ":" + QString::fromLatin1(out.trimmed());
  }
  ~XServer() {
    xvfb_.terminate();
    xvfb_.waitForFinished(3000);
  }
  const QString& display() const { return display_; }

 private:
  QProcess xvfb_;
  QString display_;
};

class E2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(x_.display().isEmpty()) << "Xvfb did not start";
    ASSERT_TRUE(dir_.isValid());
    QDir().mkpath(ZAF_SHOTS);
  }
  void TearDown() override {
    if (game_.state() != QProcess::NotRunning) {
      game_.kill();
      game_.waitForFinished(3000);
    }
  }

  QProcessEnvironment env() const {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("DISPLAY", x_.display());
    e.remove("QT_QPA_PLATFORM");
    e.remove("WAYLAND_DISPLAY");
    return e;
  }

  void startGame() {
    game_.setProgram(ZAF_PROGRAM);
    game_.setWorkingDirectory(dir_.path());
    game_.setProcessEnvironment(env());
    game_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    game_.start();
    ASSERT_TRUE(game_.waitForStarted(5000));
  }

  // Runs xdotool with these arguments; true when it succeeded.
  bool xdotool(const QStringList& args) {
    QProcess p;
    p.setProcessEnvironment(env());
    p.start("xdotool", args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }
  // xdotool's own "click" waits 100 ms; pressing and releasing does not.
  void click(int x, int y) {
    xdotool({"mousemove", QString::number(x), QString::number(y), "mousedown", "1", "mouseup", "1"});
  }

  QImage screenshot(const QString& keepAs = {}) {
    const QString file = keepAs.isEmpty() ? dir_.filePath("shot.png") : QString(ZAF_SHOTS "/") + keepAs;
    QProcess p;
    p.setProcessEnvironment(env());
    p.start("import", {"-display", x_.display(), "-window", "root", file});
    p.waitForFinished(10000);
    return QImage(file).convertToFormat(QImage::Format_RGB32);
  }

  // The picture of every field's 32 x 32 square, column by column.
  static std::vector<QByteArray> squares(const QImage& shot) {
    std::vector<QByteArray> out;
    for (int x = 1; x <= kColumns; ++x)
      for (int y = 1; y <= kRows; ++y) {
        const QImage sq = shot.copy(FieldLeft(x), FieldTop(y), 32, 32);
        out.emplace_back(reinterpret_cast<const char*>(sq.constBits()), qsizetype(sq.sizeInBytes()));
      }
    return out;
  }
  // The commonest square: the covered field once a game is dealt.
  static QByteArray commonest(const std::vector<QByteArray>& sq) {
    std::map<QByteArray, int> count;
    for (const QByteArray& s : sq) ++count[s];
    return std::max_element(count.begin(), count.end(),
                            [](auto& a, auto& b) { return a.second < b.second; })->first;
  }
  // Squares that are (nearly) all white: what the rules picture shows over the board.
  static int whiteSquares(const QImage& shot) {
    int n = 0;
    for (int x = 1; x <= kColumns; ++x)
      for (int y = 1; y <= kRows; ++y)
        if (shot.pixel(FieldLeft(x) + 16, FieldTop(y) + 16) == qRgb(255, 255, 255)) ++n;
    return n;
  }

  // The top-left corner of a visible window whose title matches, if there is one.
  std::optional<QPoint> window(const QString& title) {
    QProcess p;
    p.setProcessEnvironment(env());
    p.start("xdotool", {"search", "--onlyvisible", "--name", title, "getwindowgeometry"});
    if (!p.waitForFinished(10000) || p.exitCode() != 0) return std::nullopt;
    const auto m = QRegularExpression("Position: (\\d+),(\\d+)").match(QString::fromUtf8(p.readAllStandardOutput()));
    if (!m.hasMatch()) return std::nullopt;
    return QPoint(m.captured(1).toInt(), m.captured(2).toInt());
  }

  // Waits for the first frame: the side panel's white card over Xvfb's black.
  bool waitForFirstFrame() {
    return WaitFor([&] {
      const QImage shot = screenshot();
      return !shot.isNull() && shot.pixel(150, 740) != qRgb(0, 0, 0);
    }, 20s);
  }

  bool exitsCleanly() {
    click(235, 711);  // the red cross
    return game_.waitForFinished(10000) && game_.exitStatus() == QProcess::NormalExit &&
           game_.exitCode() == 0;
  }

  qint64 tableSize() const { return QFileInfo(dir_.filePath("HISCORE.DAT")).size(); }

  XServer x_;
  QTemporaryDir dir_;
  QProcess game_;
};

TEST_F(E2eTest, TheFirstStartShowsTheRulesAndCreatesTheTable) {
  startGame();
  ASSERT_TRUE(waitForFirstFrame());
  ASSERT_TRUE(WaitFor([&] { return tableSize() == 160; }, 5s)) << tableSize();
  std::this_thread::sleep_for(300ms);
  const QImage shot = screenshot("first-start.png");
  // The rules picture, mostly white, lies where the board would be.
  EXPECT_GT(whiteSquares(shot), 300);
  EXPECT_TRUE(exitsCleanly());
}

TEST_F(E2eTest, AWholeGameIsPlayedToTheSummary) {
  // Ranks 3 to 5 at 0 points: any positive score is a record.
  QByteArray table;
  for (int rank = 1; rank <= 5; ++rank) {
    zaf::THiscoreRec rec = zaf::DefaultEntry(rank, 45000.0);
    rec.Points = rank <= 2 ? 60000 : 0;
    table.append(reinterpret_cast<const char*>(&rec), sizeof rec);
  }
  QFile f(dir_.filePath("HISCORE.DAT"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(table);
  f.close();

  startGame();
  ASSERT_TRUE(waitForFirstFrame());
  std::this_thread::sleep_for(300ms);

  // New game: 130 obstacles among 376 covered fields.
  click(50, 710);
  std::vector<QByteArray> sq;
  QByteArray covered;
  ASSERT_TRUE(WaitFor([&] {
    sq = squares(screenshot());
    covered = commonest(sq);
    return std::count(sq.begin(), sq.end(), covered) == 376;
  }, 5s)) << std::count(sq.begin(), sq.end(), covered) << " covered fields";
  screenshot("new-game.png");

  // A click reveals a field: its picture changes.
  int first = 0;
  while (sq[std::size_t(first)] != covered) ++first;
  const int fx = first / kRows + 1, fy = first % kRows + 1;
  click(FieldLeft(fx) + 16, FieldTop(fy) + 16);
  EXPECT_TRUE(WaitFor([&] { return squares(screenshot())[std::size_t(first)] != covered; }, 3s));

  // Every covered field, column by column, until the end of the game opens a window.
  // One xdotool run per click, which also looks for the windows: a click that lands on an
  // open window could press its OK button.
  const QString endWindows = "rekord|vége";
  int clicks = 0;
  for (int i = 0; i < int(sq.size()); ++i) {
    if (sq[std::size_t(i)] != covered || i == first) continue;
    if (++clicks == 150) screenshot("game-in-play.png");
    if (xdotool({"mousemove", QString::number(FieldLeft(i / kRows + 1) + 16),
                 QString::number(FieldTop(i % kRows + 1) + 16), "mousedown", "1", "mouseup", "1",
                 "sleep", "0.01", "search", "--onlyvisible", "--name", endWindows}))
      break;
  }
  std::optional<QPoint> nameWindow, summary;
  WaitFor([&] { return bool(nameWindow = window("rekord")) || bool(summary = window("vége")); }, 5s);
  ASSERT_TRUE(nameWindow) << "the game ended without a record";
  std::this_thread::sleep_for(300ms);
  screenshot("name-window.png");
  xdotool({"type", "--delay", "20", "Teszt Elek"});
  std::this_thread::sleep_for(200ms);
  screenshot("name-typed.png");
  click(nameWindow->x() + 200, nameWindow->y() + 248);  // its OK button

  ASSERT_TRUE(WaitFor([&] { return bool(summary = window("vége")); }, 5s));
  std::this_thread::sleep_for(300ms);
  screenshot("summary-window.png");
  // The record was saved before the summary opened.
  QFile saved(dir_.filePath("HISCORE.DAT"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.readAll().contains("\x0aTeszt Elek"));
  click(summary->x() + 352, summary->y() + 248);
  ASSERT_TRUE(WaitFor([&] { return !window("vége"); }, 5s));
  std::this_thread::sleep_for(300ms);
  screenshot("game-over.png");
  EXPECT_TRUE(exitsCleanly());
}

// Installed, the game starts from the menu in the player's data folder, made when missing.
TEST_F(E2eTest, TheInstalledLauncherPlaysInTheDataFolder) {
  QProcess install;
  QProcessEnvironment e = env();
  e.insert("DESTDIR", dir_.filePath("root"));
  install.setProcessEnvironment(e);
  install.start(ZAF_CMAKE, {"--install", ZAF_BUILD_DIR, "--prefix", "/usr"});
  ASSERT_TRUE(install.waitForFinished(60000) && install.exitCode() == 0)
      << install.readAllStandardError().toStdString();
  const QString data = dir_.filePath("data");
  e = env();
  e.insert("XDG_DATA_HOME", data);
  game_.setProgram(dir_.filePath("root/usr/bin/zafirella"));
  game_.setWorkingDirectory(dir_.path());
  game_.setProcessEnvironment(e);
  game_.start();
  ASSERT_TRUE(game_.waitForStarted(5000));
  EXPECT_TRUE(WaitFor([&] { return QFileInfo(data + "/zafirella/HISCORE.DAT").size() == 160; }, 20s));
  EXPECT_FALSE(QFileInfo::exists(dir_.filePath("HISCORE.DAT")));
  ASSERT_TRUE(waitForFirstFrame());
  EXPECT_TRUE(exitsCleanly());
}

}  // namespace
