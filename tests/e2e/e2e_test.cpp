// The real program on its own Xvfb screen of 1024 x 768, driven with xdotool and judged by
// screenshots: the first start, a dealt board, clicks, a whole game and the exit.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <thread>

#include "TableFile.h"

namespace {

using namespace std::chrono_literals;

constexpr int kColumns = 22, kRows = 23;
int FieldLeft(int x) { return 268 + 32 * x; }
int FieldTop(int y) { return 32 * y - 17; }
// The small windows' titles, in Hungarian or in English.
const QString kNameTitle = "rekord|record";
const QString kSummaryTitle = "vége|Game over";
const QString kEndTitles = kNameTitle + "|" + kSummaryTitle;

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
  explicit XServer(const QString& screen = "1024x768x24") {
    xvfb_.setProgram("Xvfb");
    // -noreset: the server keeps its keymap (below) when its last client leaves.
    xvfb_.setArguments({"-displayfd", "1", "-noreset", "-screen", "0", screen, "-nolisten", "tcp"});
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
    // The names typed hold letters the server's US keymap lacks. For each, xdotool would
    // bind a spare key for a moment, and a program that reads the keymap after the moment
    // reads another letter, or none. Keys of their own, bound before any program starts,
    // type them as any letter is typed.
    QProcess keys;
    keys.start("xmodmap", {"-display", display_, "-e", "keycode 248 = eacute Eacute", "-e",
                           "keycode 230 = udoubleacute Udoubleacute", "-e", "keycode 222 = odoubleacute Odoubleacute",
                           "-e", "keycode 219 = oacute Oacute"});
    keys.waitForFinished(10000);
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
    // The game's own language, Hungarian, whatever the machine's; a test asks for another
    // with --lang.
    e.remove("LANGUAGE");
    e.remove("LC_MESSAGES");
    e.insert("LC_ALL", "C.UTF-8");
    // The drawings the game keeps between runs stay with the test.
    e.insert("XDG_CACHE_HOME", dir_.filePath("cache"));
    return e;
  }

  void startGame(const QStringList& args = {}) {
    game_.setProgram(ZAF_PROGRAM);
    game_.setArguments(args);
    game_.setWorkingDirectory(dir_.path());
    game_.setProcessEnvironment(env());
    game_.setProcessChannelMode(QProcess::SeparateChannels);
    game_.start();
    ASSERT_TRUE(game_.waitForStarted(5000));
  }
  // What the game wrote to its standard error so far, line by line.
  QStringList errorLines() {
    errors_ += QString::fromUtf8(game_.readAllStandardError());
    return errors_.split('\n', Qt::SkipEmptyParts);
  }
  bool endsWith(int code) {
    return game_.waitForFinished(10000) && game_.exitStatus() == QProcess::NormalExit && game_.exitCode() == code;
  }

  void writeTableWithRoom() { zaf::play::WriteTableWithRoom(dir_.path()); }
  QByteArray table() const { return zaf::play::TableIn(dir_.path()); }

  // A new game, every covered field clicked column by column until the end of the game
  // opens a window; returns the name window's place. One xdotool run per click, which also
  // looks for the windows: a click that lands on an open window could press its OK button.
  std::optional<QPoint> playToTheNameWindow(bool keepShots = false) {
    click(50, 710);
    std::vector<QByteArray> sq;
    QByteArray covered;
    const bool dealt = WaitFor([&] {
      sq = squares(screenshot());
      covered = commonest(sq);
      return std::count(sq.begin(), sq.end(), covered) == 376;
    }, 20s);
    EXPECT_TRUE(dealt) << std::count(sq.begin(), sq.end(), covered) << " covered fields";
    if (!dealt) return std::nullopt;
    if (keepShots) screenshot("new-game.png");

    // A click reveals a field: its picture changes.
    int first = 0;
    while (sq[std::size_t(first)] != covered) ++first;
    click(FieldLeft(first / kRows + 1) + 16, FieldTop(first % kRows + 1) + 16);
    EXPECT_TRUE(WaitFor([&] { return squares(screenshot())[std::size_t(first)] != covered; }, 20s));

    const QString endWindows = kEndTitles;
    int clicks = 0;
    for (int i = 0; i < int(sq.size()); ++i) {
      if (sq[std::size_t(i)] != covered || i == first) continue;
      if (++clicks == 150 && keepShots) screenshot("game-in-play.png");
      if (xdotool({"mousemove", QString::number(FieldLeft(i / kRows + 1) + 16),
                   QString::number(FieldTop(i % kRows + 1) + 16), "mousedown", "1", "mouseup", "1",
                   "sleep", "0.01", "search", "--onlyvisible", "--name", endWindows}))
        break;
    }
    std::optional<QPoint> nameWindow, summary;
    WaitFor([&] { return bool(nameWindow = window(kNameTitle)) || bool(summary = window(kSummaryTitle)); }, 20s);
    return nameWindow;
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

  // Whether the X server sends the keys to a window whose title contains this.
  bool focusedWindowIs(const QString& title) {
    QProcess p;
    p.setProcessEnvironment(env());
    p.start("xdotool", {"getwindowfocus", "getwindowname"});
    return p.waitForFinished(10000) && p.exitCode() == 0 && QString::fromUtf8(p.readAllStandardOutput()).contains(title);
  }

  // Where a visible window whose title matches lies, as the X server has it.
  std::optional<QRect> windowGeometry(const QString& title) {
    QProcess p;
    p.setProcessEnvironment(env());
    p.start("xdotool", {"search", "--onlyvisible", "--name", title, "getwindowgeometry"});
    if (!p.waitForFinished(10000) || p.exitCode() != 0) return std::nullopt;
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const auto pos = QRegularExpression("Position: (-?\\d+),(-?\\d+)").match(out);
    const auto size = QRegularExpression("Geometry: (\\d+)x(\\d+)").match(out);
    if (!pos.hasMatch() || !size.hasMatch()) return std::nullopt;
    return QRect(pos.captured(1).toInt(), pos.captured(2).toInt(), size.captured(1).toInt(), size.captured(2).toInt());
  }

  // Whether a selection's highlight shows in an edit box: black text on white is all grey, the
  // highlight is a coloured block.
  static bool selectionShown(const QImage& box) {
    int coloured = 0;
    for (int y = 0; y < box.height(); ++y)
      for (int x = 0; x < box.width(); ++x) {
        const QColor c = box.pixelColor(x, y);
        if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 60) ++coloured;
      }
    return coloured >= 100;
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
  QString errors_;
};

TEST_F(E2eTest, TheFirstStartShowsTheRulesAndCreatesTheTable) {
  startGame();
  ASSERT_TRUE(waitForFirstFrame());
  ASSERT_TRUE(WaitFor([&] { return tableSize() == 160; }, 20s)) << tableSize();
  std::this_thread::sleep_for(300ms);
  const QImage shot = screenshot("first-start.png");
  // The rules picture, mostly white, lies where the board would be.
  EXPECT_GT(whiteSquares(shot), 300);
  EXPECT_TRUE(exitsCleanly());
}

TEST_F(E2eTest, AWholeGameIsPlayedToTheSummary) {
  writeTableWithRoom();
  startGame();
  ASSERT_TRUE(waitForFirstFrame());
  std::this_thread::sleep_for(300ms);

  const std::optional<QPoint> nameWindow = playToTheNameWindow(true);
  ASSERT_TRUE(nameWindow) << "the game ended without a record";
  // In the middle of the 1024 x 768 desktop.
  EXPECT_EQ(*nameWindow, QPoint(312, 234));
  ASSERT_TRUE(WaitFor([&] { return focusedWindowIs("rekord"); }, 20s)) << "the name window never took the keys";
  std::this_thread::sleep_for(300ms);
  screenshot("name-window.png");
  xdotool({"type", "--delay", "20", "Teszt Elek"});
  std::this_thread::sleep_for(200ms);
  screenshot("name-typed.png");
  xdotool({"key", "Return"});  // closes it as its OK button does

  std::optional<QPoint> summary;
  ASSERT_TRUE(WaitFor([&] { return bool(summary = window("vége")); }, 20s));
  std::this_thread::sleep_for(300ms);
  screenshot("summary-window.png");
  // The record was saved before the summary opened.
  EXPECT_TRUE(table().contains("\x0aTeszt Elek"));
  click(summary->x() + 352, summary->y() + 248);  // its OK button
  ASSERT_TRUE(WaitFor([&] { return !window("vége"); }, 20s));
  std::this_thread::sleep_for(300ms);
  screenshot("game-over.png");
  EXPECT_TRUE(exitsCleanly());
}

// In English the windows' titles and the pictures' words change: the side panel, the rules,
// the name and summary windows (the screenshots are kept to be looked at).
TEST_F(E2eTest, AWholeGameInEnglish) {
  const QRect panelWords(20, 200, 240, 320);
  startGame({"--lang", "hu"});
  ASSERT_TRUE(waitForFirstFrame());
  std::this_thread::sleep_for(300ms);
  const QImage hungarian = screenshot();
  ASSERT_TRUE(exitsCleanly());

  writeTableWithRoom();
  startGame({"--lang", "en"});
  ASSERT_TRUE(waitForFirstFrame());
  std::this_thread::sleep_for(300ms);
  const QImage english = screenshot("en-first-start.png");
  EXPECT_FALSE(english.copy(panelWords) == hungarian.copy(panelWords)) << "the side panel's headings stayed Hungarian";

  ASSERT_TRUE(playToTheNameWindow()) << "the game ended without a record";
  EXPECT_TRUE(window("New record"));
  ASSERT_TRUE(WaitFor([&] { return focusedWindowIs("New record"); }, 20s)) << "the name window never took the keys";
  std::this_thread::sleep_for(300ms);
  screenshot("en-name-window.png");
  xdotool({"type", "--delay", "20", "Tess"});
  xdotool({"key", "Return"});
  std::optional<QPoint> summary;
  ASSERT_TRUE(WaitFor([&] { return bool(summary = window("Game over")); }, 20s));
  std::this_thread::sleep_for(300ms);
  screenshot("en-summary-window.png");
  click(summary->x() + 352, summary->y() + 248);
  ASSERT_TRUE(WaitFor([&] { return !window("Game over"); }, 20s));
  xdotool({"mousemove", "620", "380", "key", "F1"});  // the rules, by key
  std::this_thread::sleep_for(500ms);
  screenshot("en-rules.png");
  EXPECT_TRUE(exitsCleanly());
}

// A whole game by keys alone: F2 deals, the arrows walk the board column by column, Space
// reveals, Enter closes the small windows and Ctrl+Q ends the program. The pointer rests on
// the side panel, where the X server sends the keys without a window manager.
class KeyboardGameTest : public E2eTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KeyboardGameTest, AWholeGameByKeysAlone) {
  const bool colourSafe = GetParam();
  const QString look = colourSafe ? "colour-safe-" : "";
  writeTableWithRoom();
  startGame(colourSafe ? QStringList{"--colour-safe"} : QStringList{});
  ASSERT_TRUE(waitForFirstFrame());
  ASSERT_TRUE(WaitFor([&] { return focusedWindowIs("Zafirella"); }, 20s)) << "the main window never took the keys";
  xdotool({"mousemove", "150", "300", "key", "F2"});
  std::vector<QByteArray> sq;
  QByteArray covered;
  ASSERT_TRUE(WaitFor([&] {
    sq = squares(screenshot());
    covered = commonest(sq);
    return std::count(sq.begin(), sq.end(), covered) == 376;
  }, 20s));
  // From the middle to the top-left corner; the cursor shows where it rests.
  QStringList keys{"key", "--delay", "5"};
  for (int i = 0; i < 11; ++i) keys << "Left" << "Up";
  ASSERT_TRUE(xdotool(keys));
  ASSERT_TRUE(WaitFor([&] { return squares(screenshot())[0] != sq[0]; }, 20s)) << "no cursor on field (1, 1)";
  screenshot("keys-" + look + "cursor-covered.png");

  const QString endWindows = "rekord|vége";
  bool ended = false;
  int presses = 0;
  for (int x = 1; x <= kColumns && !ended; ++x)
    for (int y = 1; y <= kRows && !ended; ++y) {
      const QString move = y < kRows ? (x % 2 ? "Down" : "Up") : "Right";
      ended = xdotool({"key", "space", move, "sleep", "0.01", "search", "--onlyvisible", "--name", endWindows});
      if (++presses == 60) screenshot("keys-" + look + "cursor-revealed.png");
    }
  // On a loaded machine the end's window may show only after the last few keys went out,
  // which then land in the name box: the name typed replaces whatever they left there.
  std::optional<QPoint> name;
  ASSERT_TRUE(WaitFor([&] { return bool(name = window("rekord")); }, 20s)) << "the game ended without a record";
  ASSERT_TRUE(WaitFor([&] { return focusedWindowIs("rekord"); }, 20s)) << "the name window never took the keys";
  xdotool({"mousemove", "512", "384", "key", "ctrl+a", "type", "--delay", "20", "Billentyű"});
  xdotool({"key", "Return"});
  ASSERT_TRUE(WaitFor([&] { return bool(window("vége")); }, 20s));
  EXPECT_TRUE(table().contains("\x09" "Billenty\xfb")) << "HISCORE.DAT holds the name in Windows-1250";
  xdotool({"key", "Return"});
  ASSERT_TRUE(WaitFor([&] { return !window("vége"); }, 20s));
  xdotool({"mousemove", "150", "300", "key", "ctrl+q"});
  EXPECT_TRUE(endsWith(0));
}

INSTANTIATE_TEST_SUITE_P(Look, KeyboardGameTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? std::string("ColourSafe") : std::string("Catalogue"); });

// The end of the session while the player types a name: the name goes in as when the window
// is closed, and the program ends as the exit button ends it.
TEST_F(E2eTest, ATermDuringTheNameWindowKeepsTheTypedName) {
  writeTableWithRoom();
  startGame();
  ASSERT_TRUE(waitForFirstFrame());
  const std::optional<QPoint> nameWindow = playToTheNameWindow();
  ASSERT_TRUE(nameWindow) << "the game ended without a record";
  // Keys typed before the window has the keyboard would go to the main window, under it.
  ASSERT_TRUE(WaitFor([&] { return focusedWindowIs("rekord"); }, 20s)) << "the name window never took the keys";
  xdotool({"type", "--delay", "20", "Félbe"});
  // The keys reach the box in order: once the select-all after them shows, the box holds
  // every letter, however slowly a loaded machine delivers them.
  xdotool({"key", "ctrl+a"});
  ASSERT_TRUE(WaitFor([&] { return selectionShown(screenshot().copy(nameWindow->x() + 16, nameWindow->y() + 176, 369, 28)); }, 20s));
  game_.terminate();
  EXPECT_TRUE(endsWith(0));
  EXPECT_TRUE(table().contains("\x05" "F\xe9" "lbe")) << "HISCORE.DAT holds the name in Windows-1250: "
                                                        << table().toHex(' ').toStdString();
}

TEST_F(E2eTest, SignalsEndTheGameAsTheExitButtonDoes) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    startGame();
    ASSERT_TRUE(waitForFirstFrame());
    click(50, 710);  // a game running, its clock ticking
    std::this_thread::sleep_for(300ms);
    ::kill(pid_t(game_.processId()), signal);
    EXPECT_TRUE(endsWith(0));
  }
}

struct NoDisplay {
  const char* display;  // nullptr: not set
};

TEST_F(E2eTest, WithoutADisplayItSaysSoInOneLineAndExits1) {
  for (const NoDisplay& d : {NoDisplay{nullptr}, NoDisplay{":987"}}) {
    QProcessEnvironment e = env();
    if (d.display) e.insert("DISPLAY", d.display);
    else e.remove("DISPLAY");
    QProcess p;
    p.setProcessEnvironment(e);
    p.setWorkingDirectory(dir_.path());
    p.start(ZAF_PROGRAM, QStringList());
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    const QStringList lines = QString::fromUtf8(p.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 1) << lines.join(" | ").toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath("HISCORE.DAT")));
  }
}

// Xvfb has no sound server: the game plays silently and says so once, not once a cue.
TEST_F(E2eTest, WithoutASoundDeviceOneLineSaysSo) {
  startGame();
  ASSERT_TRUE(waitForFirstFrame());
  click(50, 710);
  std::this_thread::sleep_for(1s);
  const QStringList lines = errorLines();
  EXPECT_LE(lines.filter("hang").size(), 1) << lines.join(" | ").toStdString();
  EXPECT_TRUE(lines.filter("No audio device").isEmpty()) << lines.join(" | ").toStdString();
  EXPECT_TRUE(exitsCleanly());
}

TEST_F(E2eTest, HelpAndVersionPrintAndEnd) {
  for (const char* arg : {"--help", "--version"}) {
    QProcess p;
    p.start(ZAF_PROGRAM, {arg});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0) << arg;
    EXPECT_TRUE(p.readAllStandardOutput().contains("zafirella")) << arg;
  }
  QProcess wrong;
  wrong.start(ZAF_PROGRAM, {"--no-such-option"});
  ASSERT_TRUE(wrong.waitForFinished(10000));
  EXPECT_EQ(wrong.exitCode(), 2);
}

// In a window of its own the game shows the whole form scaled to the window, takes clicks
// there, and F11 switches between the window and the full screen; with a window manager
// (openbox) and without one.
class WindowModeTest : public E2eTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WindowModeTest, TheFormScalesInItsWindowAndF11FillsTheScreen) {
  QProcess wm;
  if (GetParam()) {
    wm.setProcessEnvironment(env());
    wm.start("openbox", {"--sm-disable"});
    ASSERT_TRUE(wm.waitForStarted(5000));
    std::this_thread::sleep_for(500ms);
  }
  startGame({"--window"});
  std::optional<QRect> w;
  // A loaded machine may take its time over a first start; should the window not come, say
  // whether the game still runs and what it wrote.
  ASSERT_TRUE(WaitFor([&] { return bool(w = windowGeometry("^Zafirella$")); }, 60s))
      << "running: " << (game_.state() == QProcess::Running) << "; stderr: " << errorLines().join(" | ").toStdString();
  // An ordinary window smaller than the screen, in the form's shape.
  EXPECT_LT(w->width(), 1024);
  EXPECT_NEAR(double(w->width()) / w->height(), 1024.0 / 768, 0.01);
  std::this_thread::sleep_for(500ms);
  const double s = double(w->width()) / 1024;
  const auto at = [&](int fx, int fy) { return QPoint(w->x() + int(fx * s), w->y() + int(fy * s)); };
  // The rules picture of the first start covers the board; the new-game button, where the
  // scaled form has it, hides it and deals a board.
  const QPoint board = at(640, 380);
  const QRgb before = screenshot().pixel(board);
  click(at(50, 710).x(), at(50, 710).y());
  EXPECT_TRUE(WaitFor([&] { return screenshot().pixel(board) != before; }, 20s));
  screenshot(GetParam() ? "window-openbox.png" : "window.png");

  // F11 with the mouse over the window: full screen, and back.
  xdotool({"mousemove", QString::number(board.x()), QString::number(board.y()), "key", "F11"});
  EXPECT_TRUE(WaitFor([&] { return (w = windowGeometry("^Zafirella$")) && w->size() == QSize(1024, 768); }, 20s))
      << (w ? w->width() : 0) << "x" << (w ? w->height() : 0);
  xdotool({"mousemove", "512", "384", "key", "F11"});
  EXPECT_TRUE(WaitFor([&] { return (w = windowGeometry("^Zafirella$")) && w->width() < 1024; }, 20s));
  EXPECT_TRUE(WaitFor([&] { return bool(w = windowGeometry("^Zafirella$")); }, 20s));
  game_.terminate();
  EXPECT_TRUE(endsWith(0));
  if (GetParam()) {
    wm.terminate();
    wm.waitForFinished(3000);
  }
}

INSTANTIATE_TEST_SUITE_P(WindowManager, WindowModeTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? std::string("Openbox") : std::string("None"); });

// On a large screen the form is drawn scaled to the height: the side panel and the rules
// picture fill it, a game deals and plays there, and the pictures (their words in the language
// asked for) are drawn anew at that scale (the screenshots are kept to be looked at).
struct LargeScreen {
  const char* name;
  QString screen;
  QStringList args;
  QString shots;  // the screenshots' prefix
  double scale;   // the screen's height / 768
  int left;       // where the centred form starts
};
void PrintTo(const LargeScreen& l, std::ostream* out) { *out << l.name; }

class LargeScreenTest : public E2eTest, public ::testing::WithParamInterface<LargeScreen> {};

TEST_P(LargeScreenTest, ShowsTheFormScaled) {
  const LargeScreen& l = GetParam();
  XServer large(l.screen);
  ASSERT_FALSE(large.display().isEmpty());
  QProcessEnvironment e = env();
  e.insert("DISPLAY", large.display());
  game_.setProgram(ZAF_PROGRAM);
  game_.setArguments(l.args);
  game_.setWorkingDirectory(dir_.path());
  game_.setProcessEnvironment(e);
  game_.start();
  ASSERT_TRUE(game_.waitForStarted(5000));
  const auto shot = [&](const QString& name) {
    const QString file = QString(ZAF_SHOTS "/") + l.shots + name;
    QProcess p;
    p.start("import", {"-display", large.display(), "-window", "root", file});
    p.waitForFinished(20000);
    return QImage(file).convertToFormat(QImage::Format_RGB32);
  };
  const auto at = [&](double fx, double fy) { return QPoint(l.left + int(fx * l.scale), int(fy * l.scale)); };
  QImage first;
  ASSERT_TRUE(WaitFor([&] {
    first = shot("first-start.png");
    return !first.isNull() && first.pixel(at(150, 740)) != qRgb(0, 0, 0) && tableSize() == 160;
  }, 20s));
  std::this_thread::sleep_for(500ms);
  first = shot("first-start.png");
  // Left of the form lies the margin, in the form's white; the rules picture covers the board.
  EXPECT_EQ(first.pixel(100, 700), qRgb(255, 255, 255));
  QProcess click;
  click.setProcessEnvironment(e);
  const QPoint button = at(50, 710);
  click.start("xdotool", {"mousemove", QString::number(button.x()), QString::number(button.y()), "mousedown", "1",
                          "mouseup", "1"});
  click.waitForFinished(10000);
  // A dealt board: the field at (11, 12) shows a covered button or an obstacle, not white.
  const QPoint field = at(FieldLeft(11) + 16, FieldTop(12) + 16);
  EXPECT_TRUE(WaitFor([&] { return shot("new-game.png").pixel(field) != qRgb(255, 255, 255); }, 20s));
  game_.terminate();
  EXPECT_TRUE(endsWith(0));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LargeScreenTest,
    ::testing::Values(LargeScreen{"Hungarian2560x1440", "2560x1440x24", {}, "large-", 1.875, 320},
                      LargeScreen{"English1920x1080", "1920x1080x24", {"--lang", "en"}, "en-large-", 1440.0 / 1024, 240}),
    [](const ::testing::TestParamInfo<LargeScreen>& p) { return std::string(p.param.name); });

// Installed, the game starts from the menu in the player's data folder, made when missing.
TEST_F(E2eTest, TheInstalledLauncherPlaysInTheDataFolder) {
  QProcess install;
  QProcessEnvironment e = env();
  e.insert("DESTDIR", dir_.filePath("root"));
  install.setProcessEnvironment(e);
  install.start(ZAF_CMAKE, {"--install", ZAF_BUILD_DIR, "--prefix", "/usr"});
  ASSERT_TRUE(install.waitForFinished(60000) && install.exitCode() == 0)
      << install.readAllStandardError().toStdString();
  // What a desktop finds of it: the entry, the metadata and the icons by the application's
  // id, the manual page and the licence.
  for (const char* file : {"share/applications/hu.zafirella.Zafirella.desktop",
                           "share/metainfo/hu.zafirella.Zafirella.metainfo.xml",
                           "share/icons/hicolor/scalable/apps/hu.zafirella.Zafirella.svg",
                           "share/icons/hicolor/256x256/apps/hu.zafirella.Zafirella.png",
                           "share/man/man6/zafirella.6", "share/doc/Zafirella/LICENSE"})
    EXPECT_TRUE(QFileInfo::exists(dir_.filePath(QStringLiteral("root/usr/") + file))) << file;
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
