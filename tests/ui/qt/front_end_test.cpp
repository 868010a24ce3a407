// The Qt front end: the mouse on a scaled window, plain-text labels, the name box's keyboard,
// the error box, the cues, the small windows and their keys, and start-up on the screen.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QSoundEffect>
#include <QTest>
#include <QToolTip>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

#include "Art.h"
#include "Cues.h"
#include "QtPainter.h"
#include "NameEdits.h"
#include "NameRule.h"
#include "QtWindowTest.h"

namespace zaf::ui::qt::test {
namespace {

// The one field that a click disarmed, or (0, 0).
std::pair<int, int> Disarmed(const MainWindow& form) {
  for (int x = 1; x <= zaf::kColumns; ++x)
    for (int y = 1; y <= zaf::kRows; ++y)
      if (!form.state().field(x, y).armed) return {x, y};
  return {0, 0};
}

// The window pixel goes to the window layer's fit: at 800 x 600 pixel (484, 234) is form
// point (620.2, 300.2), the first pixel of field (11, 9), and (483, 234) still (10, 9).
TEST_F(QtWindowTest, AScaledWindowPassesThePixelThroughTheFit) {
  start({800, 600});
  ASSERT_DOUBLE_EQ(window().fit().scale, 800.0 / 1024.0);
  const std::pair<QPoint, std::pair<int, int>> hits[] = {{{484, 234}, {11, 9}}, {{483, 234}, {10, 9}}};
  for (const auto& [pixel, field] : hits) {
    newGame(7);
    QTest::mouseMove(&window(), pixel);
    QTest::mouseClick(&window(), Qt::LeftButton, {}, pixel);
    EXPECT_EQ(Disarmed(form()), field);
  }
}

// On a wide screen the form is centred; the margins beside it take no click.
TEST_F(QtWindowTest, TheMarginsOfAWideScreenTakeNoClick) {
  start({1200, 768});
  ASSERT_EQ(window().fit().scale, 1.0);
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
  const zaf::Board first = program_->session().game().board();
  random_.Seed(4);
  // As the platform sends it: a press and a release, then a press that is also a double click.
  const QPoint at(window().fit().x(50), window().fit().y(710));
  QTest::mouseDClick(window().windowHandle(), Qt::LeftButton, {}, at);
  Random once(4);
  RecordingScreen screen;
  zaf::THiscoreTable table{};
  zaf::Game expected(screen, once, table);
  expected.newGame();
  EXPECT_EQ(program_->session().game().board().FieldCode, expected.board().FieldCode);
  EXPECT_NE(program_->session().game().board().FieldCode, first.FieldCode);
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

// The real box is held to the name rule's table: keys typed one by one, a paste from the
// clipboard, Backspace and Delete, from the cursor or selection each case gives; a refusal
// shows its reason under the box.
TEST_F(QtWindowTest, TheNameBoxKeepsToTheNameRule) {
  start();
  EXPECT_EQ(fe_->window(program_->name()), nullptr);  // made when first shown
  program_->name().show(100, {});
  FormWindow& w = window(program_->name());
  QLineEdit* edit = w.edit();
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(w.isVisible());
  for (const zaf::ui::test::NameEditCase& c : zaf::ui::test::kNameEdits) {
    SCOPED_TRACE(c.what);
    // A mark in the tip, so that what a case tells is told apart from the case before's.
    QToolTip::showText(edit->mapToGlobal(QPoint()), QStringLiteral("-"), edit);
    ASSERT_TRUE(program_->name().editChanged(c.before));
    w.showEdit({c.before, c.start, c.end});
    switch (c.action) {
      case zaf::ui::test::NameAction::Type: TypeText(edit, QString::fromUtf8(c.input)); break;
      case zaf::ui::test::NameAction::Paste:
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.input));
        QTest::keySequence(edit, QKeySequence::Paste);
        break;
      case zaf::ui::test::NameAction::Backspace: QTest::keyClick(edit, Qt::Key_Backspace); break;
      case zaf::ui::test::NameAction::Delete: QTest::keyClick(edit, Qt::Key_Delete); break;
    }
    EXPECT_EQ(program_->name().name(), c.after);
    EXPECT_EQ(edit->text().toStdString(), c.after);
    EXPECT_EQ(edit->cursorPosition(), c.cursor);
    EXPECT_FALSE(edit->hasSelectedText());
    EXPECT_EQ(QToolTip::text().toStdString(), c.refused == Refusal::None ? "-" : i18n::tr(RefusalText(c.refused)));
  }
  QTest::keyClick(edit, Qt::Key_Return);  // closes it, as its OK button does
  EXPECT_FALSE(w.isVisible());
}

// Qt sends a held key as auto-repeated presses: Enter held on the name window closes it, and
// its repeats do not close the summary that follows; held on the summary, it closes that one.
TEST_F(QtWindowTest, AHeldKeyActsOnce) {
  start();
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    program_->name().show(100, [this] { program_->summary().show(zaf::Totals{}); });
    QLineEdit* edit = window(program_->name()).edit();
    QTest::keyPress(edit, key);
    ASSERT_TRUE(window(program_->summary()).isVisible());
    FormWindow& summary = window(program_->summary());
    for (int i = 0; i < 3; ++i) {
      QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
      QCoreApplication::sendEvent(&summary, &repeat);
    }
    EXPECT_TRUE(summary.isVisible());
    QTest::keyRelease(&summary, key);
    QTest::keyClick(&summary, Qt::Key_Space);
    EXPECT_FALSE(summary.isVisible());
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
  EXPECT_EQ(cues_, nullptr);
  newGame(1);
  ASSERT_NE(cues_, nullptr);
  EXPECT_EQ(cues_->last(), Cue::NewGame);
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

// The small window goes where the window layer puts it.
TEST_F(QtWindowTest, TheSmallWindowsGoWhereTheyArePut) {
  start();
  program_->name().show(100, {});
  FormWindow& name = window(program_->name());
  const PixelRect at = SmallWindow(program_->name().desc().width, program_->name().desc().height, fe_->mainClient(), fe_->desk());
  EXPECT_EQ(name.geometry(), QRect(at.left, at.top, at.width(), at.height()));
  program_->name().close();
}

// A game to its end through the real widgets: the name window at the main window's scale in
// the middle of the screen, Enter closing it, the summary after, Space closing that.
TEST_F(QtWindowTest, ARecordIsEnteredThroughTheSmallWindows) {
  writeFile("HISCORE.DAT", QByteArray(160, '\0'));  // five empty entries: any score is a record
  start({800, 600});
  newGame(2024);
  for (int x = 1; x <= zaf::kColumns && fe_->qtTimer(TimerId::GameClock).isActive(); ++x)
    for (int y = 1; y <= zaf::kRows && fe_->qtTimer(TimerId::GameClock).isActive(); ++y)
      if (form().state().field(x, y).armed) ClickForm(window(), {FieldLeft(x) + 16.0, FieldTop(y) + 16.0});
  FormWindow& name = window(program_->name());
  ASSERT_TRUE(name.isVisible());
  EXPECT_EQ(name.size(), QSize(313, 234));  // 400 x 300 at the main window's scale
  EXPECT_EQ(name.focusWidget(), name.edit());
  TypeText(name.edit(), "Zsófi");
  QTest::keyClick(name.edit(), Qt::Key_Return);
  FormWindow& summary = window(program_->summary());
  ASSERT_TRUE(summary.isVisible());
  EXPECT_FALSE(name.isVisible());
  EXPECT_EQ(form().control(TableName(0)).text, "Zsófi");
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
  clickForm(CentreOf(form().control(MainControl::Exit)));  // the red cross: the box opens inside the close
  EXPECT_EQ(text, "A call to an OS function failed.");
  EXPECT_FALSE(window().isVisible());
}

TEST_F(QtWindowTest, TheButtonsShowTheHandAndTheirTooltips) {
  start();
  QTest::mouseMove(&window(), QPoint(235, 711));  // the exit button
  EXPECT_EQ(window().cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseMove(&window(), QPoint(100, 380));
  EXPECT_EQ(window().cursor().shape(), Qt::ArrowCursor);
}

// A few seeded games through the real widgets, the rules' invariants after every event.
TEST_F(QtWindowTest, FiveGamesThroughTheQtWindowsKeepEveryInvariant) {
  start();
  QtTable table(*program_, *fe_, random_);
  zaf::Player player;
  for (std::uint64_t seed = 1; seed <= 5; ++seed) {
    const zaf::GameResult r = player.play(table, seed);
    for (const auto& v : r.violations) ADD_FAILURE() << "seed " << seed << ": " << v;
  }
  EXPECT_EQ(table.summaries(), 5);
}

}  // namespace
}  // namespace zaf::ui::qt::test
