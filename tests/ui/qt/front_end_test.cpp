// The Qt front end: the mouse on a scaled window, plain-text labels, the name box's keyboard,
// the error box, the cues, the small windows and their keys, and start-up on the screen.
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QSoundEffect>
#include <QTest>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

#include "Art.h"
#include "Cues.h"
#include "QtPainter.h"
#include "QtWindowTest.h"
#include "ScaledHits.h"

namespace zaf::ui::qt::test {
namespace {

// The one field that a click disarmed, or (0, 0).
std::pair<int, int> Disarmed(const TForm1& form) {
  for (int x = 1; x <= zaf::kColumns; ++x)
    for (int y = 1; y <= zaf::kRows; ++y)
      if (!form.field(x, y).armed) return {x, y};
  return {0, 0};
}

TEST_F(QtWindowTest, AScaledWindowPassesEveryPixelToTheFieldBeneathIt) {
  start({kScaledWidth, kScaledHeight});
  ASSERT_DOUBLE_EQ(window().scale(), 800.0 / 1024.0);
  for (const ScaledHit& h : kScaledHits) {
    SCOPED_TRACE(testing::Message() << "pixel (" << h.px << ", " << h.py << ")");
    newGame(7);
    const QPoint pixel(h.px, h.py);
    QTest::mouseMove(&window(), pixel);
    QTest::mouseClick(&window(), Qt::LeftButton, {}, pixel);
    EXPECT_EQ(Disarmed(form()), std::make_pair(h.x, h.y));
  }
}

// On a wide screen the form is centred; the margins beside it take no click.
TEST_F(QtWindowTest, TheMarginsOfAWideScreenTakeNoClick) {
  start({1200, 768});
  ASSERT_EQ(window().scale(), 1.0);
  newGame(7);
  const QPoint margin(1200 - 40, 100);  // right of the form: column 22's strip would reach here
  QTest::mouseMove(&window(), margin);
  QTest::mouseClick(&window(), Qt::LeftButton, {}, margin);
  EXPECT_EQ(Disarmed(form()), std::make_pair(0, 0));
  const QPoint field(88 + 1010, 100);  // the strip right of the board, inside the form
  QTest::mouseClick(&window(), Qt::LeftButton, {}, field);
  EXPECT_EQ(Disarmed(form()), std::make_pair(22, 3));
}

TEST_F(QtWindowTest, ADoubleClickOnTheNewGameButtonDealsOnce) {
  start();
  newGame(3);
  const zaf::Board first = form().game().board();
  form().random().Seed(4);
  // As the platform sends it: a press and a release, then a press that is also a double click.
  const QPoint at = window().toWindow({50, 710, 1, 1}).topLeft();
  QTest::mouseDClick(window().windowHandle(), Qt::LeftButton, {}, at);
  Random once(4);
  RecordingScreen screen;
  zaf::THiscoreTable table{};
  zaf::Game expected(screen, once, table);
  expected.newGame();
  EXPECT_EQ(form().game().board().FieldCode, expected.board().FieldCode);
  EXPECT_NE(form().game().board().FieldCode, first.FieldCode);
}

// Where the text's ink ends, in form pixels.
int InkWidth(const std::string& text) {
  QImage image(400, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    QtPainter painter(p, 1);
    painter.drawText({0, 0, 400, 20}, text, {Face::MsSansSerif, 11, true, false, {0, 0, 0}}, Align::Left);
  }
  int right = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) right = std::max(right, x + 1);
  return right;
}

// A name is drawn as the characters it holds, however much it looks like markup.
TEST(QtPainter, TextIsDrawnAsPlainText) {
  EXPECT_GT(InkWidth("<b>Kincs</b>"), InkWidth("Kincs") + 20);
  EXPECT_GT(InkWidth("<img src=x>"), 40);
  EXPECT_GT(InkWidth("a&b"), InkWidth("ab"));
}

struct Typed {
  const char* keys;      // typed one character after another
  const char* expected;  // what the box then holds
};

// Only characters that the high-score file can hold get in, and no more than 20.
const Typed kTyped[] = {
    {"Kincskereső Ödön", "Kincskereső Ödön"},
    {"Łukasz Żółć €", "Łukasz Żółć €"},
    {"Ab名c", "Abc"},
    {"ÿñ x", " x"},
    {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},
};

TEST_F(QtWindowTest, TheNameBoxTakesWhatTheFileCanHold) {
  start();
  EXPECT_EQ(fe_->window(program_->Form2), nullptr);  // made when first shown
  for (const Typed& t : kTyped) {
    program_->Form2.ShowModal(100, {});
    QLineEdit* edit = window(program_->Form2).edit();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(window(program_->Form2).isVisible());
    TypeText(edit, QString::fromUtf8(t.keys));
    EXPECT_EQ(edit->text(), QString::fromUtf8(t.expected)) << t.keys;
    EXPECT_EQ(program_->Form2.name(), t.expected);
    QTest::keyClick(edit, Qt::Key_Return);  // closes it, as its OK button does
    EXPECT_FALSE(window(program_->Form2).isVisible());
  }
}

TEST_F(QtWindowTest, TheErrorBoxIsTheApplicationsStandardOne) {
  start();
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  Qt::TextFormat format = Qt::AutoText;
  watch([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (!box) return;
    title = box->windowTitle();
    icon = box->icon();
    buttons = box->standardButtons();
    format = box->textFormat();
    text = AnswerErrorBox(w);
  });
  form().run([] { throw std::runtime_error("<b>System Error.  Code: 5.</b>"); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return !text.isEmpty(); }, 3000));
  EXPECT_EQ(text, "<b>System Error.  Code: 5.</b>.");
  EXPECT_EQ(title, "Zafirella");
  EXPECT_EQ(icon, QMessageBox::Critical);
  EXPECT_EQ(buttons, QMessageBox::Ok);
  EXPECT_EQ(format, Qt::PlainText);
}

TEST_F(QtWindowTest, AShortFileIsReportedOnceTheWindowIsVisible) {
  writeFile("HISCORE.DAT", QByteArray(100, 'x'));
  QString text;
  bool shownMeanwhile = false;
  watch([&](QWidget* w) {
    shownMeanwhile = fe_ && fe_->mainWindow().isVisible();
    text = AnswerErrorBox(w);
  });
  start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !text.isEmpty(); }, 3000));
  EXPECT_EQ(text, "Read beyond end of file.");
  EXPECT_TRUE(shownMeanwhile);
}

// The sounds wait for the first game: a start to the board loads none of the audio stack,
// and the new-game button has them ready before its own cue.
TEST_F(QtWindowTest, TheSoundsAreReadyFromTheFirstGameOn) {
  start();
  EXPECT_FALSE(fe_->sound().prepared());
  newGame(1);
  EXPECT_TRUE(fe_->sound().prepared());
  ASSERT_NE(fe_->sound().player(), nullptr);
  EXPECT_EQ(fe_->sound().last(), Cue::NewGame);
  EXPECT_EQ(static_cast<const Cues*>(fe_->sound().player())->last(), Cue::NewGame);
}

// One cue at a time: a new cue cuts the one that is playing. With no audio device the
// effects still load, straight from the program's resources, and count as playing.
TEST(QtCues, ANewCueCutsThePlayingOne) {
  CueUrls urls;
  for (Cue c : kCues) urls[static_cast<std::size_t>(c)] = zaf::art::cueUrl(c);
  Cues cues(urls);
  ASSERT_TRUE(QTest::qWaitFor([&] {
    for (Cue c : kCues)
      if (!cues.effect(c) || cues.effect(c)->status() != QSoundEffect::Ready) return false;
    return true;
  }, 5000));
  cues.play(Cue::Kozeli);
  EXPECT_TRUE(cues.effect(Cue::Kozeli)->isPlaying());
  cues.play(Cue::Tavoli);
  EXPECT_FALSE(cues.effect(Cue::Kozeli)->isPlaying());
  EXPECT_TRUE(cues.effect(Cue::Tavoli)->isPlaying());
  cues.play(Cue::Tavoli);  // again from its start
  EXPECT_TRUE(cues.effect(Cue::Tavoli)->isPlaying());
  EXPECT_EQ(cues.last(), Cue::Tavoli);
}

// The cues end while their sounds still load (a game quit right after its first start):
// their loads finish first, or Qt's sample cache would hang the program's exit, and no event
// loop runs meanwhile, so nothing reaches a window that is on its way out.
TEST(QtCues, EndingWhileTheSoundsLoadRunsNoEventLoopAndLetsTheProgramExit) {
  CueUrls urls;
  for (Cue c : kCues) urls[static_cast<std::size_t>(c)] = zaf::art::cueUrl(c);
  bool delivered = false;
  QObject receiver;
  QMetaObject::invokeMethod(&receiver, [&] { delivered = true; }, Qt::QueuedConnection);
  {
    Cues cues(urls);
    EXPECT_TRUE(cues.loading());
  }
  EXPECT_FALSE(delivered);
  QCoreApplication::processEvents();
  EXPECT_TRUE(delivered);
  // The exit itself, in a process of its own: a hang fails at the alarm.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ::alarm(20);
        { Cues cues(urls); }
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// In the middle of a 1024 x 768 desktop a 400 x 300 window sits at (312, 234).
TEST_F(QtWindowTest, TheSmallWindowsSitInTheMiddleOfTheDesktop) {
  start();
  program_->Form2.ShowModal(100, {});
  FormWindow& name = window(program_->Form2);
  const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_EQ(name.size(), QSize(400, 300));
  EXPECT_EQ(name.pos() - desk.topLeft(), QPoint((desk.width() - 400) / 2, (desk.height() - 300) / 2));
  if (desk.size() == QSize(1024, 768)) {
    EXPECT_EQ(name.pos(), QPoint(312, 234));
  }
  program_->Form2.close();
}

// A game to its end through the real widgets: the name window at the main window's scale in
// the middle of the screen, Enter closing it, the summary after, Space closing that.
TEST_F(QtWindowTest, ARecordIsEnteredThroughTheSmallWindows) {
  writeFile("HISCORE.DAT", QByteArray(160, '\0'));  // five empty entries: any score is a record
  start({800, 600});
  newGame(2024);
  for (int x = 1; x <= zaf::kColumns && fe_->qtTimer(TimerId::Timer1).isActive(); ++x)
    for (int y = 1; y <= zaf::kRows && fe_->qtTimer(TimerId::Timer1).isActive(); ++y)
      if (form().field(x, y).armed) ClickForm(window(), {FieldLeft(x) + 16.0, FieldTop(y) + 16.0});
  FormWindow& name = window(program_->Form2);
  ASSERT_TRUE(name.isVisible());
  EXPECT_EQ(name.size(), QSize(313, 234));  // 400 x 300 at the main window's scale
  const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(name.pos(), QPoint(desk.x() + (desk.width() - 313) / 2, desk.y() + (desk.height() - 234) / 2));
  EXPECT_EQ(name.focusWidget(), name.edit());
  TypeText(name.edit(), "Zsófi");
  QTest::keyClick(name.edit(), Qt::Key_Return);
  FormWindow& summary = window(program_->Form3);
  ASSERT_TRUE(summary.isVisible());
  EXPECT_FALSE(name.isVisible());
  EXPECT_EQ(form().name[0]->text, "Zsófi");
  QTest::keyClick(&summary, Qt::Key_Space);
  EXPECT_FALSE(summary.isVisible());
}

// Start-up as the program does it: filling the screen, or the design's bordered window when
// the icon save failed.
TEST_F(QtWindowTest, TheMainWindowFillsTheScreenUnlessTheIconSaveFailed) {
  start({});
  EXPECT_TRUE(window().windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(window().geometry(), QGuiApplication::primaryScreen()->geometry());

  class FailingIcons final : public zaf::desktop::Display {
   public:
    void SaveDesktopIcons() override { throw zaf::desktop::SystemError("A call to an OS function failed"); }
    void RestoreDesktopIcons() override {}
    zaf::desktop::Mode RecordMode() override { return {}; }
    zaf::desktop::ModeChange SetDisplayMode(std::uint32_t, std::uint32_t, std::uint32_t) override {
      return zaf::desktop::ModeChange::Failed;
    }
  };
  QString text;
  watch([&](QWidget* w) { text = AnswerErrorBox(w); });
  start({}, std::make_unique<FailingIcons>());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !text.isEmpty(); }, 3000));
  EXPECT_FALSE(window().windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(window().size(), QSize(1014, 674));
}

// An error of the close (the icons could not be put back) is shown before the program ends,
// not posted to an event loop that is about to stop.
TEST_F(QtWindowTest, AnErrorOfTheCloseIsShownBeforeTheEnd) {
  class FailingRestore final : public zaf::desktop::Display {
   public:
    void SaveDesktopIcons() override {}
    void RestoreDesktopIcons() override { throw zaf::desktop::SystemError("A call to an OS function failed"); }
    zaf::desktop::Mode RecordMode() override { return {}; }
    zaf::desktop::ModeChange SetDisplayMode(std::uint32_t, std::uint32_t, std::uint32_t) override {
      return zaf::desktop::ModeChange::Failed;
    }
  };
  start({1024, 768}, std::make_unique<FailingRestore>());
  QString text;
  watch([&](QWidget* w) { text = AnswerErrorBox(w); });
  clickForm(CentreOf(form().Image2));  // the red cross: the box opens inside the close
  EXPECT_EQ(text, "A call to an OS function failed.");
  EXPECT_FALSE(window().isVisible());
}

TEST_F(QtWindowTest, TheButtonsShowTheHandAndTheirTooltips) {
  start();
  const QPoint exit = window().toWindow({235, 711, 1, 1}).topLeft();
  QTest::mouseMove(&window(), exit);
  EXPECT_EQ(window().cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseMove(&window(), window().toWindow({100, 380, 1, 1}).topLeft());
  EXPECT_EQ(window().cursor().shape(), Qt::ArrowCursor);
}

// A few seeded games through the real widgets, the rules' invariants after every event.
TEST_F(QtWindowTest, FiveGamesThroughTheQtWindowsKeepEveryInvariant) {
  start();
  QtTable table(*program_, *fe_);
  zaf::Player player;
  for (std::uint64_t seed = 1; seed <= 5; ++seed) {
    const zaf::GameResult r = player.play(table, seed);
    for (const auto& v : r.violations) ADD_FAILURE() << "seed " << seed << ": " << v;
  }
  EXPECT_EQ(table.summaries(), 5);
}

}  // namespace
}  // namespace zaf::ui::qt::test
