// Start-up and shutdown of the main window against the machine's display and desktop icons,
// and the sound cues' one-at-a-time rule.
#include <QSoundEffect>
#include <QTest>

#include "ErrorBox.h"
#include "UiFixture.h"

namespace zaf::ui::test {
namespace {

// Records what the window asks of the machine, in order.
class RecordingDisplay final : public zaf::desktop::Display {
 public:
  RecordingDisplay(std::vector<std::string>& calls, bool failSave, bool failRestore)
      : calls_(calls), failSave_(failSave), failRestore_(failRestore) {}
  void SaveDesktopIcons() override {
    calls_.push_back("SaveDesktopIcons");
    if (failSave_) throw zaf::desktop::SystemError("System Error.  Code: 5.\nAccess is denied");
  }
  void RestoreDesktopIcons() override {
    calls_.push_back("RestoreDesktopIcons");
    if (failRestore_) throw zaf::desktop::SystemError("A call to an OS function failed");
  }
  zaf::desktop::Mode RecordMode() override {
    calls_.push_back("RecordMode");
    return {1920, 1080, 60};
  }
  long SetDisplayMode(std::uint32_t w, std::uint32_t h, std::uint32_t r) override {
    calls_.push_back("SetDisplayMode " + std::to_string(w) + " " + std::to_string(h) + " " +
                     std::to_string(r));
    return 0;
  }

 private:
  std::vector<std::string>& calls_;
  bool failSave_, failRestore_;
};

struct Session {
  const char* what;
  bool failSave, failRestore;
  std::vector<std::string> atStart;   // calls made by the time the window is shown
  std::vector<std::string> atClose;   // calls made by the exit button
  std::vector<std::string> errors;    // error boxes, in order
};

const Session kSessions[] = {
    {"a normal run", false, false,
     {"SaveDesktopIcons", "RecordMode", "SetDisplayMode 1024 768 70"},
     {"SetDisplayMode 1920 1080 60", "RestoreDesktopIcons"},
     {}},
    // The failed icon save ends the set-up there: no mode recorded, none switched; the
    // close still restores with the zeros it has, then the icons.
    {"icons not saved", true, false,
     {"SaveDesktopIcons"},
     {"SetDisplayMode 0 0 0", "RestoreDesktopIcons"},
     {"System Error.  Code: 5.\nAccess is denied."}},
    // A failed icon restore is reported and the program ends all the same.
    {"icons not restored", false, true,
     {"SaveDesktopIcons", "RecordMode", "SetDisplayMode 1024 768 70"},
     {"SetDisplayMode 1920 1080 60", "RestoreDesktopIcons"},
     {"A call to an OS function failed."}},
};

TEST_F(UiTest, StartAndCloseCallTheDisplayInTheirOrder) {
  writeFile("HISCORE.DAT", TableBytes({{{"A", 5}, {"B", 4}, {"C", 3}, {"D", 2}, {"E", 1}}}));
  for (const Session& s : kSessions) {
    SCOPED_TRACE(s.what);
    std::vector<std::string> calls, errors;
    watch([&](QWidget* w) {
      if (const QString text = AnswerErrorBox(w); !text.isEmpty()) errors.push_back(text.toStdString());
    });
    startWith(std::make_unique<RecordingDisplay>(calls, s.failSave, s.failRestore));
    EXPECT_EQ(calls, s.atStart);
    // Filling the screen, or the design's bordered window when the set-up stopped early.
    EXPECT_EQ(form().windowFlags().testFlag(Qt::FramelessWindowHint), !s.failSave);
    if (s.failSave) {
      EXPECT_EQ(form().size(), QSize(1014, 674));
    }

    calls.clear();
    clickScene({235, 711});  // the red cross
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Form1->isVisible(); }, 2000));
    EXPECT_EQ(calls, s.atClose);
    EXPECT_EQ(errors, s.errors);
    stopWatching();
    delete Form1;
  }
}

// One cue at a time: a new cue cuts the one that is playing. With no audio device the
// effects still load and count as playing, which is all this needs.
TEST_F(UiTest, ANewCueCutsThePlayingOne) {
  Cues cues;
  cues.load();
  ASSERT_TRUE(QTest::qWaitFor([&] {
    for (const char* name : {"kozeli", "tavoli"})
      if (!cues.effect(name) || cues.effect(name)->status() != QSoundEffect::Ready) return false;
    return true;
  }, 5000));
  cues.play("kozeli");
  EXPECT_TRUE(cues.effect("kozeli")->isPlaying());
  cues.play("TAVOLI");  // the name's case does not matter
  EXPECT_FALSE(cues.effect("kozeli")->isPlaying());
  EXPECT_TRUE(cues.effect("tavoli")->isPlaying());
  cues.play("tavoli");  // again from its start
  EXPECT_TRUE(cues.effect("tavoli")->isPlaying());
}

}  // namespace
}  // namespace zaf::ui::test
