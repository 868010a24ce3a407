// The soak: the real windows play many seeded games end to end under Qt's offscreen
// platform, with the rules' invariants checked after every click and the resident memory
// reported as the games go by. Exits 1 on any broken invariant or reported error.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "Desktop.h"
#include "Invariants.h"
#include "Random.h"
#include "uEnd.h"
#include "uHisco.h"
#include "uMain.h"

namespace {

using zaf::ui::Form1;
using zaf::ui::Form2;
using zaf::ui::Form3;

struct Options {
  int games = 500;
  std::uint64_t seed = 1;
  int every = 50;     // a memory line every this many games
  int baseline = 50;  // the game whose memory the last one is compared with
};

long RssKb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Where the current treasure can lie, from the hints revealed since it was hidden: each
// arrow cuts the board to one side of it, a near arrow to a 7 x 7 square around it.
struct Suspicion {
  int xlo = 1, xhi = zaf::kColumns, ylo = 1, yhi = zaf::kRows;

  void learn(int hx, int hy, std::uint8_t code) {
    const int d = code % 10;
    if (d == 1 || d == 4 || d == 7) xhi = std::min(xhi, hx - 1);
    if (d == 3 || d == 6 || d == 9) xlo = std::max(xlo, hx + 1);
    if (d == 2 || d == 8) xlo = xhi = hx;
    if (d == 1 || d == 2 || d == 3) ylo = std::max(ylo, hy + 1);
    if (d == 7 || d == 8 || d == 9) yhi = std::min(yhi, hy - 1);
    if (d == 4 || d == 6) ylo = yhi = hy;
    if (code < 10) {
      xlo = std::max(xlo, hx - 3);
      xhi = std::min(xhi, hx + 3);
      ylo = std::max(ylo, hy - 3);
      yhi = std::min(yhi, hy + 3);
    }
  }
};

class Soak {
 public:
  Soak(zaf::ui::TForm1& form, const Options& options) : form_(form), options_(options) {
    // Whatever modal window a click opens (name, summary, error box) is answered from here.
    watcher_.setInterval(1);
    QObject::connect(&watcher_, &QTimer::timeout, [this] { answerModal(); });
    watcher_.start();
    // The clock ticks when the soak says so, so that a seed replays the same game; the
    // timer itself still runs, as the window switches it.
    form_.Timer1.blockSignals(true);
  }

  int run() {
    const auto start = std::chrono::steady_clock::now();
    long baseRss = 0;
    for (int g = 1; g <= options_.games; ++g) {
      play(options_.seed + std::uint64_t(g - 1));
      // What the event loop would have done by now: repaint, and delete what was let go.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QCoreApplication::processEvents();
      const long rss = RssKb();
      if (g == options_.baseline) baseRss = rss;
      if (g % options_.every == 0 || g == options_.games) {
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("game %d: rss %ld kB, %d records, %d summaries, %ld clicks, %.1f s\n", g, rss, records_,
                    summaries_, clicks_, s);
        std::fflush(stdout);
      }
      if (violations_.size() > 20) break;
    }
    const long lastRss = RssKb();
    if (baseRss != 0)
      std::printf("rss at game %d: %ld kB; at game %d: %ld kB; difference: %+ld kB\n", options_.baseline, baseRss,
                  options_.games, lastRss, lastRss - baseRss);
    for (const std::string& v : violations_) std::fprintf(stderr, "%s\n", v.c_str());
    if (!violations_.empty()) {
      std::fprintf(stderr, "%zu violations\n", violations_.size());
      return 1;
    }
    return 0;
  }

 private:
  void play(std::uint64_t seed) {
    seed_ = seed;
    zaf::Random choice(seed ^ 0x9E3779B97F4A7C15ULL);
    newGame(seed);
    // Some players follow the arrows closely, others click about and exhaust the board.
    const std::uint32_t skill = choice(100);
    const int ends = summaries_ + errors_;
    for (int event = 0; summaries_ + errors_ == ends; ++event) {
      if (event > 100000) {
        violation("the game never ended");
        return;
      }
      const std::uint32_t roll = choice(1000);
      if (roll < 1) {
        newGame(seed + 1000003 * std::uint64_t(event));  // starting over in the middle
      } else if (roll < 400) {
        if (!form_.Timer1.isActive()) violation("the clock is off during a game");
        form_.Timer1Timer();
        check(zaf::Phase::Running, "tick");
      } else {
        clickField(choice, skill);
      }
    }
  }

  void newGame(std::uint64_t seed) {
    form_.random().Seed(seed);
    sus_ = {};
    revealed_ = 0;
    clickScene(form_, {50, 710});  // Image3, the new-game picture
    if (!form_.Timer1.isActive()) violation("a new game without the clock");
    check(zaf::Phase::JustHidden, "new game");
  }

  void clickField(zaf::Random& choice, std::uint32_t skill) {
    const zaf::Game& game = form_.game();
    int x = 0, y = 0;
    if (!choose(choice, choice(100) < skill, x, y)) {
      violation("no field takes a click, yet the game has not ended");
      ++errors_;  // ends the game here
      return;
    }
    const bool covered = game.open(x, y) == 0;
    const int bagBefore = game.BagCount;
    const int freeBefore = game.FreeCount;
    const int ends = summaries_ + errors_;

    clickScene(form_, QPointF(zaf::FieldLeft(x) + 16, zaf::FieldTop(y) + 16));
    ++clicks_;
    QCoreApplication::processEvents();  // the repaint the click asked for

    const bool ended = summaries_ + errors_ != ends;
    const bool atTreasure = x == game.TreasureX && y == game.TreasureY;
    const bool shouldEnd =
        covered && ((atTreasure && game.BagCount == zaf::kTreasuresPerGame) || game.FreeCount == 0);
    if (ended != shouldEnd) violation(ended ? "the game ended too soon" : "the game did not end");
    if (form_.field(x, y)->armed()) violation("a clicked field still takes clicks");
    if (game.FreeCount != freeBefore - (covered ? 1 : 0)) violation("FreeCount off after a click");
    if (covered) ++revealed_;
    if (game.StepSum != 50 * revealed_) violation("StepSum off after a click");
    const bool hidden = !ended && game.BagCount > bagBefore;
    if (hidden) sus_ = {};
    else if (covered && game.code(x, y) < zaf::Tile::Treasure) sus_.learn(x, y, game.code(x, y));
    const zaf::Phase phase = ended ? zaf::Phase::Ended
                             : hidden && game.open(game.TreasureX, game.TreasureY) == 0 ? zaf::Phase::JustHidden
                                                                                        : zaf::Phase::Running;
    check(phase, "click");
    checkPictures();
  }

  // A suspect field when the player follows the arrows, else any field that takes clicks.
  bool choose(zaf::Random& choice, bool follow, int& x, int& y) {
    const zaf::Game& game = form_.game();
    auto takes = [&](int cx, int cy) { return form_.field(cx, cy)->armed(); };
    if (follow && sus_.xlo <= sus_.xhi && sus_.ylo <= sus_.yhi) {
      for (int i = 0; i < 16; ++i) {
        x = sus_.xlo + int(choice(std::uint32_t(sus_.xhi - sus_.xlo + 1)));
        y = sus_.ylo + int(choice(std::uint32_t(sus_.yhi - sus_.ylo + 1)));
        if (takes(x, y) && game.open(x, y) == 0) return true;
      }
    }
    for (int i = 0; i < 32; ++i) {
      x = 1 + int(choice(zaf::kColumns));
      y = 1 + int(choice(zaf::kRows));
      if (takes(x, y)) return true;
    }
    std::vector<std::pair<int, int>> armed;
    for (int cx = 1; cx <= zaf::kColumns; ++cx)
      for (int cy = 1; cy <= zaf::kRows; ++cy)
        if (takes(cx, cy)) armed.emplace_back(cx, cy);
    if (armed.empty()) return false;
    std::tie(x, y) = armed[choice(std::uint32_t(armed.size()))];
    return true;
  }

  // The board shows what the rules hold: a revealed field its code, a covered one picture 0.
  void checkPictures() {
    const zaf::Game& game = form_.game();
    for (int x = 1; x <= zaf::kColumns; ++x)
      for (int y = 1; y <= zaf::kRows; ++y) {
        const int want = game.open(x, y) ? game.code(x, y) : 0;
        if (form_.field(x, y)->picture() != want) {
          violation("field (" + std::to_string(x) + ", " + std::to_string(y) + ") shows " +
                    std::to_string(form_.field(x, y)->picture()) + ", not " + std::to_string(want));
          return;
        }
      }
  }

  void check(zaf::Phase phase, const char* event) {
    for (const std::string& v : zaf::CheckInvariants(form_.game(), phase)) violation(std::string(event) + ": " + v);
  }

  void violation(const std::string& what) {
    violations_.push_back("seed " + std::to_string(seed_) + ": " + what);
  }

  void answerModal() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || answering_) return;
    answering_ = true;
    if (modal == Form2) {
      ++records_;
      QLineEdit* edit = Form2->edit("Edit1");
      // The previous name is offered selected: typing replaces it.
      QTest::keyClicks(edit, QStringLiteral("Kincs %1").arg(records_));
      clickScene(*Form2, {200, 248});  // Image2, OK
    } else if (modal == Form3) {
      ++summaries_;
      clickScene(*Form3, {352, 248});  // Image7, OK
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      ++errors_;
      violation("error box: " + box->text().toStdString());
      box->button(QMessageBox::Ok)->click();
    }
    answering_ = false;
  }

  // The mouse moves there first, as a player's does: moving over the gain pop-up hides it.
  static void clickScene(zaf::ui::Form& form, QPointF p) {
    const QPoint at = form.mapFromScene(p);
    QTest::mouseMove(form.viewport(), at);
    QTest::mouseClick(form.viewport(), Qt::LeftButton, {}, at);
  }

  zaf::ui::TForm1& form_;
  Options options_;
  QTimer watcher_;
  bool answering_ = false;
  std::uint64_t seed_ = 0;
  Suspicion sus_;
  int revealed_ = 0;
  int records_ = 0;
  int summaries_ = 0;
  int errors_ = 0;
  long clicks_ = 0;
  std::vector<std::string> violations_;
};

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return false;
    const long long value = std::atoll(argv[++i]);
    if (value <= 0) return false;
    if (arg == "--games") o.games = int(value);
    else if (arg == "--seed") o.seed = std::uint64_t(value);
    else if (arg == "--every") o.every = int(value);
    else if (arg == "--baseline") o.baseline = int(value);
    else return false;
  }
  if (o.baseline > o.games) o.baseline = 1;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: zafirella_soak [--games N] [--seed S] [--every K] [--baseline G]\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Zafirella"));

  // HISCORE.DAT lives in the current directory: a scratch one, so every soak starts with
  // a first run and the player's own table is never touched.
  QTemporaryDir dir;
  if (!dir.isValid() || !QDir::setCurrent(dir.path())) {
    std::fprintf(stderr, "no scratch folder\n");
    return 2;
  }

  using namespace zaf::ui;
  auto* form1 = new TForm1(zaf::desktop::RefusingDisplay());
  new TForm2(form1);
  new TForm3(form1);
  form1->setGeometry(QRect(0, 0, 1024, 768));
  form1->show();
  if (!QTest::qWaitForWindowExposed(form1)) {
    std::fprintf(stderr, "the main window never appeared\n");
    return 2;
  }

  int result = 0;
  {
    Soak soak(*form1, options);
    // Played from inside the event loop, as the player's clicks arrive.
    QTimer::singleShot(0, [&] {
      result = soak.run();
      QApplication::quit();
    });
    QApplication::exec();
  }
  delete form1;  // takes Form2 and Form3 with it
  return result;
}
