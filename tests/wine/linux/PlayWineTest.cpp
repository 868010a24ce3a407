// The Windows program under Wine, played from the Linux side as the Linux program's
// end-to-end test plays it: xdotool's mouse and keyboard on the X server in DISPLAY, judged
// by screenshots of the whole screen. The first start, a dealt board, a click, a whole game
// through the name and summary windows, the same by keys alone, and the exit button.
// Whatever the screen's size, the form lies scaled and centred on it, and the test finds
// every place as the game does.
//   xserver.sh xvfb:WxH zaf_wine_play_tests    (WINEPREFIX names a prepared prefix)
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include "HiscoreRec.h"
#include "TableFile.h"

namespace {

using namespace std::chrono_literals;

constexpr int kColumns = 22, kRows = 23;
constexpr int kCovered = 376, kObstacles = 130;
int FieldLeft(int x) { return 268 + 32 * x; }
int FieldTop(int y) { return 32 * y - 17; }

// The small windows' titles as xdotool matches them, byte by byte: "Új rekord!", "Játék vége",
// or in English, which the game speaks where Wine's interface language is English.
const QString kNameWindow = "rekord|record";
const QString kSummary = "J.*k v.*ge|Game over";

template <class F>
bool WaitFor(F ready, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!ready()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// Where the game puts its form on a screen of this size: as large as fits, centred.
struct Layout {
  double scale = 1, offsetX = 0, offsetY = 0;
  explicit Layout(QSize screen)
      : scale(std::min(screen.width() / 1024.0, screen.height() / 768.0)),
        offsetX((screen.width() - 1024 * scale) / 2),
        offsetY((screen.height() - 768 * scale) / 2) {}
  QPoint at(double x, double y) const {
    return {int(std::lround(offsetX + x * scale)), int(std::lround(offsetY + y * scale))};
  }
  QPoint field(int x, int y) const { return at(FieldLeft(x) + 16, FieldTop(y) + 16); }
  // The pixels a field's square is drawn on.
  QRect square(int x, int y) const {
    return QRect(at(FieldLeft(x), FieldTop(y)), at(FieldLeft(x) + 32, FieldTop(y) + 32)).adjusted(0, 0, -1, -1);
  }
  // A small window of w x h form pixels, centred on the screen at the main window's scale.
  QRect small(QSize screen, int w, int h) const {
    const QSize size(int(std::lround(w * scale)), int(std::lround(h * scale)));
    return QRect(QPoint((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2), size);
  }
};

class WinePlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "run under xserver.sh";
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("WINEPREFIX")) << "run with the Wine fixture's prefix";
    ASSERT_TRUE(dir_.isValid());
    const QImage first = screenshot();
    ASSERT_FALSE(first.isNull()) << "no screenshot of " << qgetenv("DISPLAY").constData();
    screen_ = first.size();
    shots_ = QString(ZAF_SHOTS "/%1x%2").arg(screen_.width()).arg(screen_.height());
    QDir().mkpath(shots_);
  }
  void TearDown() override {
    if (game_.state() != QProcess::NotRunning) {
      game_.kill();
      game_.waitForFinished(5000);
    }
  }

  void startGame() {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("WINEDEBUG", "-all");
    // No sound drivers, as in every Wine test.
    e.insert("WINEDLLOVERRIDES", "mscoree,mshtml=;winemenubuilder.exe=d;winealsa.drv,winepulse.drv,wineoss.drv=d");
    game_.setProgram("wine");
    game_.setArguments({ZAF_WIN_PROGRAM});
    game_.setWorkingDirectory(dir_.path());
    game_.setProcessEnvironment(e);
    game_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    game_.start();
    ASSERT_TRUE(game_.waitForStarted(10000));
  }

  bool xdotool(const QStringList& args, QByteArray* out = nullptr) {
    QProcess p;
    p.start("xdotool", args);
    const bool ok = p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (out) *out = p.readAllStandardOutput();
    return ok;
  }
  void click(QPoint at) {
    xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "mousedown", "1", "mouseup", "1"});
  }

  QImage screenshot(const QString& keepAs = {}) {
    const QString file = keepAs.isEmpty() ? dir_.filePath("shot.png") : shots_ + "/" + keepAs;
    QProcess p;
    p.start("import", {"-window", "root", file});
    p.waitForFinished(10000);
    return QImage(file).convertToFormat(QImage::Format_RGB32);
  }

  // The picture of every field's square, column by column.
  std::vector<QByteArray> squares(const QImage& shot) const {
    std::vector<QByteArray> out;
    for (int x = 1; x <= kColumns; ++x)
      for (int y = 1; y <= kRows; ++y) {
        const QImage sq = shot.copy(layout().square(x, y));
        out.emplace_back(reinterpret_cast<const char*>(sq.constBits()), qsizetype(sq.sizeInBytes()));
      }
    return out;
  }
  static QByteArray commonest(const std::vector<QByteArray>& sq) {
    std::map<QByteArray, int> count;
    for (const QByteArray& s : sq) ++count[s];
    return std::max_element(count.begin(), count.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  }
  static bool white(const QByteArray& square) {
    const auto* px = reinterpret_cast<const QRgb*>(square.constData());
    return std::all_of(px, px + square.size() / 4, [](QRgb c) { return (c & 0xFFFFFF) == 0xFFFFFF; });
  }
  // Squares whose middle is white: what the rules picture shows over the board.
  int whiteSquares(const QImage& shot) const {
    int n = 0;
    for (int x = 1; x <= kColumns; ++x)
      for (int y = 1; y <= kRows; ++y)
        if ((shot.pixel(layout().field(x, y)) & 0xFFFFFF) == 0xFFFFFF) ++n;
    return n;
  }

  // The top-left corner of a visible window whose title matches, if there is one.
  std::optional<QPoint> window(const QString& title) {
    QByteArray out;
    if (!xdotool({"search", "--onlyvisible", "--name", title, "getwindowgeometry"}, &out)) return std::nullopt;
    const auto m = QRegularExpression("Position: (-?\\d+),(-?\\d+)").match(QString::fromUtf8(out));
    if (!m.hasMatch()) return std::nullopt;
    return QPoint(m.captured(1).toInt(), m.captured(2).toInt());
  }

  // The first frame: the side panel's white card over Xvfb's black. Should it never come,
  // the screen is kept and whether the game still runs is said, to tell a hang from an end.
  bool waitForFirstFrame() {
    const bool shown = WaitFor([&] {
      const QImage shot = screenshot();
      return !shot.isNull() && (shot.pixel(layout().at(150, 740)) & 0xFFFFFF) != 0;
    }, 60s);
    if (!shown) {
      screenshot("no-first-frame.png");
      ADD_FAILURE() << "no first frame; the game "
                    << (game_.state() == QProcess::NotRunning
                            ? "ended with " + std::to_string(game_.exitCode())
                            : std::string("still runs"))
                    << "; the screen is in no-first-frame.png";
    }
    return shown;
  }

  bool exitsWithZero() {
    click(layout().at(235, 711));  // the red cross
    return game_.waitForFinished(20000) && game_.exitStatus() == QProcess::NormalExit && game_.exitCode() == 0;
  }

  void writeTableWithRoom() { zaf::play::WriteTableWithRoom(dir_.path()); }
  QByteArray table() const { return zaf::play::TableIn(dir_.path()); }

  Layout layout() const { return Layout(screen_); }

  QTemporaryDir dir_;
  QProcess game_;
  QSize screen_;
  QString shots_;
};

TEST_F(WinePlay, TheFirstStartShowsTheRulesAndCreatesTheTable) {
  startGame();
  ASSERT_TRUE(waitForFirstFrame());
  ASSERT_TRUE(WaitFor([&] { return table().size() == 160; }, 10s)) << table().size();
  // The five default entries: "Kalandor" with 5000 down to 1000 points.
  const QByteArray bytes = table();
  for (int rank = 1; rank <= 5; ++rank) {
    zaf::THiscoreRec rec;
    std::memcpy(&rec, bytes.constData() + 32 * (rank - 1), sizeof rec);
    EXPECT_EQ(zaf::DisplayName(rec), "Kalandor") << "rank " << rank;
    EXPECT_EQ(rec.Points, (6 - rank) * 1000) << "rank " << rank;
  }
  std::this_thread::sleep_for(300ms);
  const QImage shot = screenshot("first-start.png");
  // The rules picture, mostly white, lies where the board would be.
  EXPECT_GT(whiteSquares(shot), 300);
  EXPECT_TRUE(exitsWithZero());
}

TEST_F(WinePlay, AWholeGameIsPlayedToTheSummary) {
  writeTableWithRoom();

  startGame();
  ASSERT_TRUE(waitForFirstFrame());
  std::this_thread::sleep_for(300ms);

  // New game: 130 obstacles in two looks among 376 covered fields.
  click(layout().at(50, 710));
  std::vector<QByteArray> sq;
  QByteArray covered;
  ASSERT_TRUE(WaitFor([&] {
    sq = squares(screenshot());
    covered = commonest(sq);
    return std::count(sq.begin(), sq.end(), covered) == kCovered;
  }, 10s)) << std::count(sq.begin(), sq.end(), covered) << " covered fields";
  screenshot("new-game.png");
  std::set<QByteArray> looks;
  int obstacles = 0;
  for (const QByteArray& s : sq) {
    if (s == covered || white(s)) continue;
    ++obstacles;
    looks.insert(s);
  }
  EXPECT_EQ(obstacles, kObstacles);
  EXPECT_EQ(looks.size(), 2u);

  // A click reveals a field: its picture changes.
  int first = 0;
  while (sq[std::size_t(first)] != covered) ++first;
  click(layout().field(first / kRows + 1, first % kRows + 1));
  EXPECT_TRUE(WaitFor([&] { return squares(screenshot())[std::size_t(first)] != covered; }, 5s));

  // Every covered field, column by column, until the end of the game opens a window: a few
  // clicks per xdotool run, which then looks for the windows. Clicks after the last one land
  // on a disabled main window or beside the small window's button, but for a field where an
  // OK button is about to appear: that one waits until the game has taken the clicks before.
  const QString endWindows = kNameWindow + "|" + kSummary;
  const Layout l = layout();
  const QRect nameOk = QRect(l.small(screen_, 400, 300).topLeft() + QPoint(int(168 * l.scale), int(216 * l.scale)),
                             QSize(int(65 * l.scale), int(65 * l.scale))).adjusted(-8, -8, 8, 8);
  const QRect summaryOk = QRect(l.small(screen_, 399, 300).topLeft() + QPoint(int(320 * l.scale), int(216 * l.scale)),
                                QSize(int(65 * l.scale), int(65 * l.scale))).adjusted(-8, -8, 8, 8);
  QStringList batch;
  // true when the game has ended.
  const auto flush = [&] {
    if (batch.isEmpty()) return false;
    batch << "sleep" << "0.02" << "search" << "--onlyvisible" << "--name" << endWindows;
    const bool ended = xdotool(batch);
    batch.clear();
    return ended;
  };
  int clicks = 0;
  bool ended = false;
  for (int i = 0; i < int(sq.size()) && !ended; ++i) {
    if (sq[std::size_t(i)] != covered || i == first) continue;
    const QPoint at = l.field(i / kRows + 1, i % kRows + 1);
    if (nameOk.contains(at) || summaryOk.contains(at)) {
      if ((ended = flush())) break;
      std::this_thread::sleep_for(500ms);
      if ((ended = xdotool({"search", "--onlyvisible", "--name", endWindows}))) break;
    }
    if (++clicks == 150) {
      ended = flush();
      screenshot("game-in-play.png");
    }
    batch << "mousemove" << QString::number(at.x()) << QString::number(at.y()) << "mousedown" << "1" << "mouseup"
          << "1";
    if (batch.size() >= 6 * 8) ended = flush();
  }
  if (!ended) flush();
  std::optional<QPoint> nameWindow, summary;
  WaitFor([&] { return bool(nameWindow = window(kNameWindow)) || bool(summary = window(kSummary)); }, 10s);
  ASSERT_TRUE(nameWindow) << "the game ended without a record";
  std::this_thread::sleep_for(300ms);
  screenshot("name-window.png");
  // A name with an accented letter, which the file keeps in Windows-1250.
  xdotool({"type", "--delay", "50", "Zsófi"});
  std::this_thread::sleep_for(300ms);
  screenshot("name-typed.png");
  click(*nameWindow + l.at(200, 248) - l.at(0, 0));  // its OK button

  ASSERT_TRUE(WaitFor([&] { return bool(summary = window(kSummary)); }, 10s));
  std::this_thread::sleep_for(300ms);
  screenshot("summary-window.png");
  // The record was saved before the summary opened.
  EXPECT_TRUE(table().contains("\x05Zs\xF3" "fi")) << table().toHex().constData();
  click(*summary + l.at(352, 248) - l.at(0, 0));
  ASSERT_TRUE(WaitFor([&] { return !window(kSummary); }, 10s));
  std::this_thread::sleep_for(300ms);
  screenshot("game-over.png");
  EXPECT_TRUE(exitsWithZero());
}

// A whole game by keys alone: F2 deals, the arrows walk the board column by column, Space
// reveals, Enter closes the small windows, Ctrl+Q ends the program. Keys a column sends
// after the game's end go into the name box, ahead of the name.
TEST_F(WinePlay, AWholeGameByKeysAlone) {
  writeTableWithRoom();

  startGame();
  ASSERT_TRUE(waitForFirstFrame());
  std::this_thread::sleep_for(300ms);
  const Layout l = layout();
  const QPoint panel = l.at(150, 300);
  xdotool({"mousemove", QString::number(panel.x()), QString::number(panel.y()), "key", "F2"});
  std::vector<QByteArray> sq;
  QByteArray covered;
  ASSERT_TRUE(WaitFor([&] {
    sq = squares(screenshot());
    covered = commonest(sq);
    return std::count(sq.begin(), sq.end(), covered) == kCovered;
  }, 10s)) << std::count(sq.begin(), sq.end(), covered) << " covered fields";
  QStringList corner{"key", "--delay", "10"};
  for (int i = 0; i < 11; ++i) corner << "Left" << "Up";
  ASSERT_TRUE(xdotool(corner));
  ASSERT_TRUE(WaitFor([&] { return squares(screenshot())[0] != sq[0]; }, 5s)) << "no cursor on field (1, 1)";
  screenshot("keys-cursor.png");

  const QString endWindows = kNameWindow + "|" + kSummary;
  bool ended = false;
  for (int x = 1; x <= kColumns && !ended; ++x) {
    QStringList column{"key", "--delay", "10"};
    for (int y = 1; y <= kRows; ++y) column << "space" << (y < kRows ? (x % 2 ? "Down" : "Up") : "Right");
    column << "sleep" << "0.05" << "search" << "--onlyvisible" << "--name" << endWindows;
    ended = xdotool(column);
  }
  ASSERT_TRUE(ended);
  std::optional<QPoint> nameWindow;
  ASSERT_TRUE(WaitFor([&] { return bool(nameWindow = window(kNameWindow)); }, 10s)) << "the game ended without a record";
  xdotool({"type", "--delay", "50", "Billentyű"});
  xdotool({"key", "Return"});
  ASSERT_TRUE(WaitFor([&] { return bool(window(kSummary)); }, 10s));
  EXPECT_TRUE(table().contains("Billenty\xFB")) << table().toHex().constData();
  std::this_thread::sleep_for(300ms);
  xdotool({"key", "Return"});
  ASSERT_TRUE(WaitFor([&] { return !window(kSummary); }, 10s));
  xdotool({"key", "ctrl+q"});
  EXPECT_TRUE(game_.waitForFinished(20000) && game_.exitStatus() == QProcess::NormalExit && game_.exitCode() == 0);
}

}  // namespace
